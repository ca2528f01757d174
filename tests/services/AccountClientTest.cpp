// The real account client against the real local backend, started in-process on a free port (and once as
// the corvane-backend program itself, as the application meets it): sign-up
// with and without e-mail confirmation, sign-in, a wrong password, restore at launch with token renewal,
// sign-out, the privacy of one account's profile from another, the user's token on the settings row, and
// error reports arriving in the diagnostic table.
#include "ScriptedServer.h"
#include "core/BackendServer.h"
#include "core/Database.h"
#include "services/AuthManager.h"
#include "services/BackendRequest.h"
#include "services/ErrorReporter.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"
#include "support/BackendProgram.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;

namespace {

constexpr const char* kStandInKey = "cv_publishable_localbackend_standin_0123456789";
const QString kPassword = QStringLiteral("correct horse");

class AccountClientTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        test::IsolatedTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        startServer(false);
    }
    void TearDown() override {
        m_auth.reset();
        m_server.reset();
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished(test::kPatienceMs);
        }
        test::IsolatedTest::TearDown();
    }

    /// Replaces the in-process server by the corvane-backend program on a free port.
    void startProgram() {
        m_server.reset();
        m_program = std::make_unique<QProcess>();
        const auto address = test::startBackendProgram(*m_program, backendData(), QString::fromLatin1(kStandInKey));
        ASSERT_TRUE(address) << address.error().toStdString();
        m_baseUrl = *address;
    }

    void startServer(bool confirmSignups) {
        m_server.reset();
        backend::BackendConfig config;
        config.dataDir = backendData();
        config.anonKey = kStandInKey;
        config.confirmSignups = confirmSignups;
        config.clock = m_clock;
        auto started = backend::BackendServer::start(config, 0);
        ASSERT_TRUE(started.has_value()) << started.error().toStdString();
        m_server = std::move(*started);
        m_baseUrl = m_server->baseUrl();
    }
    QString backendData() const { return root() + QStringLiteral("/backend"); }

    BackendConfig clientConfig() const {
        BackendConfig config;
        config.baseUrl = m_baseUrl;
        config.publishableKey = kStandInKey;
        config.resetPageUrl = QStringLiteral("https://corvane.example.test/reset");
        return config;
    }

    /// A fresh account client (as at a new launch) over the same token store and preferences.
    AuthManager& launch() {
        std::unique_ptr<TokenStore> tokens = std::make_unique<MemoryTokenStore>();
        if (m_auth && m_auth->tokenStore().tokens()) tokens->store(*m_auth->tokenStore().tokens());
        m_auth = std::make_unique<AuthManager>(clientConfig(), std::move(tokens), m_prefs.get());
        m_auth->onAuthenticated = [this](const UserProfile& p) { m_authenticated.append(p); };
        return *m_auth;
    }
    void run(const QFuture<void>& task) { ASSERT_TRUE(test::finish(task)); }
    void signUpSignInRestoreAndSignOut();

    std::optional<SessionTokens> storedTokens() const { return m_auth->tokenStore().tokens(); }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<backend::BackendServer> m_server;
    std::unique_ptr<QProcess> m_program;
    QString m_baseUrl;
    /// The in-process backend's clock (seconds since 1970); empty: the system's.
    std::function<std::int64_t()> m_clock;
    std::unique_ptr<AuthManager> m_auth;
    QList<UserProfile> m_authenticated;
};

const UserProfile kAnn{
    {}, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@example.test"), QStringLiteral("Lee Studio")};

}  // namespace

void AccountClientTest::signUpSignInRestoreAndSignOut() {
    AuthManager& first = launch();
    run(first.restoreSession());
    EXPECT_EQ(first.state(), AuthState::needsAuth());

    run(first.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company, kPassword));
    ASSERT_TRUE(first.state().isAuthenticated()) << first.errorMessage().value_or(QString()).toStdString();
    const UserProfile signedUp = first.state().profile;
    EXPECT_FALSE(signedUp.id.isEmpty());
    EXPECT_EQ(signedUp, (UserProfile{signedUp.id, kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company}));
    EXPECT_EQ(signedUp.displayName(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(m_authenticated, (QList<UserProfile>{signedUp}));
    const SessionTokens afterSignUp = storedTokens().value();

    // Next launch: the refresh token is exchanged for a new pair and the profile read again.
    AuthManager& second = launch();
    EXPECT_EQ(second.state(), AuthState::loading());
    run(second.restoreSession());
    EXPECT_EQ(second.state(), AuthState::authenticated(signedUp));
    ASSERT_TRUE(storedTokens().has_value());
    EXPECT_NE(storedTokens()->refreshToken, afterSignUp.refreshToken);
    EXPECT_NE(storedTokens()->accessToken, afterSignUp.accessToken);
    EXPECT_EQ(m_authenticated.size(), 2);

    run(second.signOut());
    EXPECT_EQ(second.state(), AuthState::needsAuth());
    EXPECT_FALSE(storedTokens().has_value());
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("vmv.auth.profile")));

    AuthManager& third = launch();
    run(third.restoreSession());
    EXPECT_EQ(third.state(), AuthState::needsAuth());

    run(third.signIn(kAnn.email, QStringLiteral("wrong password")));
    EXPECT_EQ(third.errorMessage(), QStringLiteral("Invalid login credentials"));
    EXPECT_EQ(third.state(), AuthState::needsAuth());
    EXPECT_FALSE(third.busy());
    EXPECT_FALSE(storedTokens().has_value());

    run(third.signIn(kAnn.email, kPassword));
    EXPECT_EQ(third.state(), AuthState::authenticated(signedUp));
    EXPECT_FALSE(third.errorMessage().has_value());
    EXPECT_EQ(m_authenticated.size(), 3);
}

TEST_F(AccountClientTest, SignUpSignInRestoreAndSignOut) { signUpSignInRestoreAndSignOut(); }

TEST_F(AccountClientTest, TheBackendProgramServesTheSameAccountFlow) {
    startProgram();
    signUpSignInRestoreAndSignOut();
}

TEST_F(AccountClientTest, ASpentRefreshTokenSignsOutAtTheNextLaunch) {
    AuthManager& first = launch();
    run(first.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company, kPassword));
    ASSERT_TRUE(first.state().isAuthenticated());
    const SessionTokens original = storedTokens().value();
    run(launch().restoreSession());
    ASSERT_TRUE(m_auth->state().isAuthenticated());

    // Another copy of the old sign-in (say, a restored backup) presents the spent token.
    m_auth->tokenStore().store(original);
    AuthManager& replay = launch();
    run(replay.restoreSession());
    EXPECT_EQ(replay.state(), AuthState::needsAuth());
    EXPECT_FALSE(storedTokens().has_value());
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("vmv.auth.profile")));
}

// Sign-out ends this computer's session on the backend: the tokens it held are worthless afterwards, while
// the account stays signed in on its other computers. An access token that had expired still ends the
// session (its refresh token is spent on the way); a backend out of reach leaves this computer signed out.
TEST_F(AccountClientTest, SignOutEndsThisComputersSessionOnTheBackend) {
    std::int64_t now = QDateTime::currentSecsSinceEpoch();
    m_clock = [&now] { return now; };
    startServer(false);
    QNetworkAccessManager network;
    const auto renews = [&](const SessionTokens& tokens) {
        BackendRequest request;
        request.method = "POST";
        request.url = *authUrl(clientConfig(), QStringLiteral("token?grant_type=refresh_token"));
        request.contentType = "application/json";
        request.body = R"({"refresh_token":")" + tokens.refreshToken.toUtf8() + R"("})";
        auto task = send(network, clientConfig(), request);
        EXPECT_TRUE(test::finish(task));
        return test::resultOf(task).status == 200;
    };
    const auto reads = [&](const SessionTokens& tokens, const QString& id) {
        BackendRequest request;
        request.url = tableUrl(clientConfig(), QStringLiteral("rest/v1/profiles"),
                               {{QStringLiteral("id"), QStringLiteral("eq.") + id}});
        request.bearer = tokens.accessToken.toUtf8();
        auto task = send(network, clientConfig(), request);
        EXPECT_TRUE(test::finish(task));
        return test::resultOf(task).status == 200;
    };

    AuthManager& studio = launch();
    run(studio.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company, kPassword));
    ASSERT_TRUE(studio.state().isAuthenticated());
    const QString id = studio.state().profile.id;
    AuthManager laptop(clientConfig(), std::make_unique<MemoryTokenStore>(), m_prefs.get());
    run(laptop.signIn(kAnn.email, kPassword));
    const SessionTokens laptopTokens = laptop.tokenStore().tokens().value();

    const SessionTokens held = storedTokens().value();
    ASSERT_TRUE(reads(held, id));
    run(studio.signOut());
    EXPECT_EQ(studio.state(), AuthState::needsAuth());
    EXPECT_FALSE(storedTokens().has_value());
    EXPECT_FALSE(reads(held, id));
    EXPECT_FALSE(renews(held));
    EXPECT_TRUE(reads(laptopTokens, id)) << "the other computer stays signed in";

    // An hour on the access token has expired; the refresh token, spent to end the session, is worthless.
    AuthManager& again = launch();
    run(again.signIn(kAnn.email, kPassword));
    const SessionTokens expiring = storedTokens().value();
    now += 3600;
    EXPECT_FALSE(reads(expiring, id));
    run(again.signOut());
    EXPECT_FALSE(renews(expiring));

    // The backend gone: signed out here all the same.
    AuthManager& offline = launch();
    run(offline.signIn(kAnn.email, kPassword));
    ASSERT_TRUE(offline.state().isAuthenticated());
    m_server.reset();
    run(offline.signOut());
    EXPECT_EQ(offline.state(), AuthState::needsAuth());
    EXPECT_FALSE(storedTokens().has_value());
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("vmv.auth.profile")));
}

TEST_F(AccountClientTest, SignUpWaitingForConfirmation) {
    startServer(true);
    AuthManager& auth = launch();
    run(auth.restoreSession());
    run(auth.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, QString(), kPassword));
    EXPECT_EQ(auth.infoMessage(), QStringLiteral("Account created. Check your email to confirm it, then log in."));
    EXPECT_EQ(auth.state(), AuthState::needsAuth());
    EXPECT_FALSE(storedTokens().has_value());
    EXPECT_TRUE(m_authenticated.isEmpty());

    // Until the address is confirmed the backend refuses the sign-in in its own words.
    run(auth.signIn(kAnn.email, kPassword));
    EXPECT_EQ(auth.errorMessage(), QStringLiteral("Email not confirmed"));
    EXPECT_EQ(auth.state(), AuthState::needsAuth());
}

TEST_F(AccountClientTest, PasswordResetReachesTheOutbox) {
    AuthManager& auth = launch();
    run(auth.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company, kPassword));
    run(auth.sendPasswordReset(QStringLiteral("  ann@example.test ")));
    EXPECT_EQ(auth.infoMessage(), QStringLiteral("If that email has an account, a password-reset link is on its way."));
    const QStringList mails = QDir(backendData() + QStringLiteral("/outbox")).entryList(QDir::Files);
    ASSERT_EQ(mails.size(), 1);
    const QByteArray mail = test::IsolatedTest::readFile(backendData() + QStringLiteral("/outbox/") + mails.first());
    EXPECT_TRUE(mail.contains("https://corvane.example.test/reset")) << mail.toStdString();
}

TEST_F(AccountClientTest, OneAccountCannotReadAnothersProfile) {
    AuthManager& ann = launch();
    run(ann.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company, kPassword));
    ASSERT_TRUE(ann.state().isAuthenticated());
    const QString annId = ann.state().profile.id;
    ann.signOut();

    AuthManager& bob = launch();
    run(bob.signUp(QStringLiteral("Bob"), QStringLiteral("Ray"), QStringLiteral("bob@example.test"), QString(),
                   kPassword));
    ASSERT_TRUE(bob.state().isAuthenticated());
    const QString bobId = bob.state().profile.id;
    ASSERT_NE(annId, bobId);

    auto others = bob.requests().fetchProfile(annId);
    ASSERT_TRUE(test::finish(others));
    const auto otherRow = test::resultOf(others);
    ASSERT_TRUE(otherRow.has_value());
    EXPECT_FALSE(otherRow->has_value()) << "Bob read Ann's profile";

    auto own = bob.requests().fetchProfile(bobId);
    ASSERT_TRUE(test::finish(own));
    const auto ownRow = test::resultOf(own);
    ASSERT_TRUE(ownRow.has_value() && ownRow->has_value());
    EXPECT_EQ((*ownRow)->firstName, QStringLiteral("Bob"));

    // Nor can Bob overwrite it: the upsert lands on no row of Ann's.
    auto overwrite = bob.requests().saveProfile(UserProfile{annId, QStringLiteral("Mallory"), {}, {}, {}});
    ASSERT_TRUE(test::finish(overwrite));
    bob.signOut();
    AuthManager& annAgain = launch();
    run(annAgain.signIn(kAnn.email, kPassword));
    EXPECT_EQ(annAgain.state().profile.firstName, QStringLiteral("Ann"));
}

TEST_F(AccountClientTest, TheSettingsRowNeedsTheUsersToken) {
    AuthManager& auth = launch();
    run(auth.signUp(kAnn.firstName, kAnn.lastName, kAnn.email, kAnn.company, kPassword));
    ASSERT_TRUE(auth.state().isAuthenticated());
    QNetworkAccessManager network;
    const auto read = [&](const QByteArray& bearer) {
        BackendRequest request;
        request.url = tableUrl(clientConfig(), QStringLiteral("rest/v1/velmoraviewer_settings"),
                               {{QStringLiteral("id"), QStringLiteral("eq.") + auth.state().profile.id},
                                {QStringLiteral("select"), QStringLiteral("data,updated_at")}});
        request.bearer = bearer;
        auto task = send(network, clientConfig(), request);
        EXPECT_TRUE(test::finish(task));
        return test::resultOf(task);
    };
    const BackendReply anonymous = read(kStandInKey);
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(checkStatus(anonymous, QStringLiteral("SettingsSync")).error().code, 401);
    const BackendReply asUser = read(auth.requests().userCredential());
    EXPECT_EQ(asUser.status, 200);
    EXPECT_EQ(asUser.body, "[]");
}

TEST_F(AccountClientTest, ErrorReportsReachTheDiagnosticTable) {
    {
        ErrorReporter reporter(clientConfig(), AppIdentity::of(QStringLiteral("2.4.1"), QStringLiteral("57")));
        reporter.report(QStringLiteral("crash"), QStringLiteral("Unclean shutdown"), QStringLiteral("stack"));
        QJsonObject row;
        ASSERT_TRUE(test::waitUntil([&] {
            auto reopened = backend::Database::open(backendData() + QStringLiteral("/backend.sqlite3"));
            if (!reopened) return false;
            auto rows = (*reopened)->query("SELECT body FROM rest_rows WHERE table_name = 'app_errors'");
            if (!rows->step()) return false;
            row = QJsonDocument::fromJson(rows->text(0).toUtf8()).object();
            return true;
        }));
        EXPECT_EQ(row.value(QStringLiteral("kind")).toString(), QStringLiteral("crash"));
        EXPECT_EQ(row.value(QStringLiteral("message")).toString(), QStringLiteral("Unclean shutdown"));
        EXPECT_EQ(row.value(QStringLiteral("app_version")).toString(), QStringLiteral("v2.4.1 (57) · beta"));
    }
}
