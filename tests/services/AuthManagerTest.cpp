// The account client's rules against a scripted server: what launch does with the stored sign-in (none,
// half, offline, refused), how sign-in, sign-up and password reset end on odd answers, and that the
// published values move as the screen expects.
#include "ScriptedServer.h"
#include "model/Json.h"
#include "services/AuthManager.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;
using corvane::test::httpAnswer;

namespace {

// Must be the key AuthManager itself uses. The sign-in test reads a profile back through it; with
// a different key, the checks that the profile is gone would pass without proving anything.
const QString kProfileKey = QStringLiteral("vmv.auth.profile");
// The complete profile of an earlier sign-in. Its exact JSON form is spelled out in the
// UserProfile test, so a changed field here has to be changed there too.
const UserProfile kStored{QStringLiteral("user-1"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                          QStringLiteral("ann@example.test"), QStringLiteral("Lee Studio")};

// A successful token answer built from raw pieces around the two parameters. tokenAnswer("user-1",
// "3") gives access-3, refresh-3 and user id user-1. The default suffix 2 differs from the stored
// access-1 and refresh-1, so a test can tell renewed tokens from old ones.
QByteArray tokenAnswer(const QByteArray& id = "user-1", const QByteArray& suffix = "2") {
    return httpAnswer(200, R"({"access_token":"access-)" + suffix + R"(","refresh_token":"refresh-)" + suffix +
                               R"(","user":{"id":")" + id + R"("}})");
}

// Runs an AuthManager over real preferences, an in-memory token store and the scripted server. A
// new manager is in the loading state until a launch, sign-in or sign-out moves it; tests that
// compare with needsAuth after a failed sign-in run restoreSession first for that reason.
class AuthManagerTest : public test::IsolatedTest {
protected:
    // The base class goes first because the preferences file lies under its root(), and the
    // preferences have to exist before make() hands them to the manager.
    void SetUp() override {
        test::IsolatedTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        make(m_server.baseUrl());
    }

    // Replaces the manager with one for another address, like a restart with a changed
    // configuration. Stored tokens are copied over and the preferences are shared, so a stored
    // sign-in survives; state and messages start afresh.
    void make(const QString& baseUrl) {
        BackendConfig config = test::configFor(baseUrl);
        // The space and the query are there for the password-reset test, which checks how this
        // address is encoded inside another one.
        config.resetPageUrl = QStringLiteral("https://corvane.example.test/reset password?x=1");
        auto tokens = std::make_unique<MemoryTokenStore>();
        // Taken before the store is moved into the manager, which owns it from then on. The
        // pointer is good only as long as that manager lives.
        m_tokens = tokens.get();
        // Has to happen before m_auth is replaced, since the old store goes with the old manager.
        // On the first call there is no manager yet and nothing is copied.
        if (m_auth && m_auth->tokenStore().tokens()) tokens->store(*m_auth->tokenStore().tokens());
        m_auth = std::make_unique<AuthManager>(config, std::move(tokens), m_prefs.get());
        m_auth->onAuthenticated = [this](const UserProfile& p) { m_authenticated.append(p); };
        // The value is read when the signal arrives, so one complete request leaves {true, false}
        // in the trail.
        QObject::connect(m_auth.get(), &AuthManager::busyChanged, [this] { m_busyTrail.append(m_auth->busy()); });
    }
    void goOffline() { make(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort())); }

    // Writes the sign-in straight into the stores, as if an earlier run had left it. With false
    // the profile is not written, but one already stored is not removed either.
    void storeSignIn(bool withProfile = true) {
        m_tokens->store({QStringLiteral("access-1"), QStringLiteral("refresh-1")});
        if (withProfile) m_prefs->setValue(kProfileKey, json::serialize(kStored).value());
    }
    // A failing ASSERT leaves only this helper. The test is marked as failed, yet the caller goes
    // on to its next line.
    void run(const QFuture<void>& task) { ASSERT_TRUE(test::finish(task)); }
    // The index counts from the first request the server received in this test, not from the
    // latest script() call.
    QJsonObject body(int index) const { return QJsonDocument::fromJson(m_server.requests().at(index).body).object(); }

    test::ScriptedServer m_server;
    std::unique_ptr<platform::Preferences> m_prefs;
    MemoryTokenStore* m_tokens = nullptr;
    // Declared after m_prefs and so destroyed before it, which matters because the manager holds a
    // plain pointer to the preferences.
    std::unique_ptr<AuthManager> m_auth;
    QList<UserProfile> m_authenticated;
    QList<bool> m_busyTrail;
};

}  // namespace

// Three launches in a row: no tokens, tokens without a profile, and tokens with a profile that
// cannot be parsed because fields are missing. The decision is made from the stores alone, so no
// request goes out, and the incomplete data is left where it was.
TEST_F(AuthManagerTest, LaunchWithoutAUsableStoredSignInAsksNothing) {
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());

    storeSignIn(false);  // tokens, but no profile
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_TRUE(m_tokens->tokens().has_value());  // nothing removed

    m_prefs->setValue(kProfileKey, QByteArray(R"({"id":"user-1","firstName":"Ann"})"));  // unreadable
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_TRUE(m_prefs->contains(kProfileKey));
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_TRUE(m_authenticated.isEmpty());
}

// A renewal that cannot reach the backend is not a refusal. The person is signed in with the
// stored profile, and refresh-1 stays in place for a later try.
TEST_F(AuthManagerTest, OfflineLaunchKeepsTheStoredSignIn) {
    goOffline();
    storeSignIn();
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::authenticated(kStored));
    ASSERT_EQ(m_authenticated.size(), 1);
    EXPECT_EQ(m_authenticated.first(), kStored);
    EXPECT_EQ(m_tokens->tokens()->refreshToken, QStringLiteral("refresh-1"));
    EXPECT_TRUE(m_prefs->contains(kProfileKey));
}

// A 400 means the backend itself turned the refresh token down, so tokens and profile are both
// removed. No message is left, as the person has not asked for anything yet at launch.
TEST_F(AuthManagerTest, RefusedRenewalForgetsTheSignInSilently) {
    storeSignIn();
    m_server.script({httpAnswer(400, R"({"error_description":"Invalid Refresh Token"})")});
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_FALSE(m_tokens->tokens().has_value());
    EXPECT_FALSE(m_prefs->contains(kProfileKey));
    EXPECT_FALSE(m_auth->errorMessage().has_value());
    EXPECT_FALSE(m_auth->infoMessage().has_value());
    EXPECT_TRUE(m_authenticated.isEmpty());
    EXPECT_EQ(body(0).value(QStringLiteral("refresh_token")).toString(), QStringLiteral("refresh-1"));
}

TEST_F(AuthManagerTest, RenewalFallsBackToTheStoredProfileAndStoresTheNewTokens) {
    storeSignIn();
    // The renewal succeeds, the profiles read answers 500: the stored profile stands.
    m_server.script({tokenAnswer(), httpAnswer(500, "boom")});
    // Two requests are made here: the renewal, then the profile read. The second already carries
    // access-2, so the new tokens must be in use before the profile is fetched.
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::authenticated(kStored));
    EXPECT_EQ(m_tokens->tokens(), (SessionTokens{QStringLiteral("access-2"), QStringLiteral("refresh-2")}));
    EXPECT_EQ(m_server.requests().at(1).header("Authorization"), "Bearer access-2");

    // A renewal answered without tokens: "Session expired", which forgets the sign-in.
    m_server.script({httpAnswer(200, "{}")});
    run(m_auth->restoreSession());
    // The status was 200, but without tokens the renewal counts as refused, unlike an unreachable
    // backend, which keeps the sign-in.
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_FALSE(m_tokens->tokens().has_value());
}

// The error text comes from the backend where it gives one. A 200 without tokens has none, so the
// client's own "Incorrect email or password." is shown. In the last row replace() edits the raw
// answer to put a Retry-After header before Content-Type; the message is still the one from the
// body.
TEST_F(AuthManagerTest, SignInFailuresLeaveTheMessageAndNothingStored) {
    const struct Row {
        const char* name;
        QByteArray answer;
        QString message;
    } rows[] = {
        {"backend's own text",
         httpAnswer(400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})"),
         QStringLiteral("Invalid login credentials")},
        {"success without tokens", httpAnswer(200, R"({"user":{"id":"u"}})"),
         QStringLiteral("Incorrect email or password.")},
        {"500 not JSON", httpAnswer(500, "down", "text/plain"), QStringLiteral("HTTP 500")},
        {"too many tries",
         httpAnswer(429, R"({"error":"over_request_rate_limit",)"
                         R"("error_description":"Too many failed sign-in attempts. Try again in 240 seconds."})")
             .replace("Content-Type:", "Retry-After: 240\r\nContent-Type:"),
         QStringLiteral("Too many failed sign-in attempts. Try again in 240 seconds.")},
    };
    // With nothing stored this moves the state from loading to needsAuth, the state each failed
    // sign-in below has to leave unchanged.
    run(m_auth->restoreSession());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the changes of the previous row, so that the comparison below sees a single
        // sign-in.
        m_busyTrail.clear();
        m_server.script({row.answer});
        run(m_auth->signIn(QStringLiteral("ann@example.test"), QStringLiteral("secret1")));
        EXPECT_EQ(m_auth->errorMessage(), row.message);
        EXPECT_EQ(m_busyTrail, (QList<bool>{true, false}));
        EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
        EXPECT_FALSE(m_tokens->tokens().has_value());
    }
    // Brings a new manager without a message, so the text checked next cannot be left over from
    // the last row.
    goOffline();
    run(m_auth->signIn(QStringLiteral("ann@example.test"), QStringLiteral("secret1")));
    EXPECT_EQ(m_auth->errorMessage(), QStringLiteral("No internet connection. Please try again."));
    EXPECT_FALSE(m_auth->busy());
}

TEST_F(AuthManagerTest, SignInOfAnAccountWithoutAProfileRowCreatesOne) {
    // A notice of an earlier request goes when this one starts: a message belongs to the last request.
    m_auth->setInfoMessage(QStringLiteral("If that email has an account, a password-reset link is on its way."));
    // In order: the tokens, a profile read that finds no row, the save that creates one, and a
    // second read. That read is empty too, so the profile is the one the client built itself.
    m_server.script({tokenAnswer("user-9"), httpAnswer(200, "[]"), httpAnswer(201), httpAnswer(200, "[]")});
    run(m_auth->signIn(QStringLiteral("nobody@example.test"), QStringLiteral("secret1")));
    // Only the id is known, from the token answer. The address typed at sign-in is not put into
    // the profile, so the email is empty both here and in the saved row.
    const UserProfile built{QStringLiteral("user-9"), {}, {}, {}, {}};
    EXPECT_EQ(m_auth->state(), AuthState::authenticated(built));
    EXPECT_EQ(built.displayName(), QString());
    // Index 2 is the save, after the token request and the first profile read.
    EXPECT_EQ(body(2),
              (QJsonObject{{QStringLiteral("id"), QStringLiteral("user-9")}, {QStringLiteral("email"), QString()}}));
    EXPECT_FALSE(m_auth->infoMessage().has_value());
    EXPECT_EQ(m_authenticated.size(), 1);
    EXPECT_EQ(json::parse<UserProfile>(m_prefs->value(kProfileKey).toByteArray()).value(), built);
}

TEST_F(AuthManagerTest, SignUpOutcomes) {
    // The backend wants the address confirmed first: a notice, nothing stored, no state change.
    m_server.script({httpAnswer(200, R"({"id":"u5","email":"ann@example.test"})")});
    run(m_auth->signUp(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@example.test"), QString(),
                       QStringLiteral("secret1")));
    EXPECT_EQ(m_auth->infoMessage(), QStringLiteral("Account created. Check your email to confirm it, then log in."));
    // No launch has run in this test, so a sign-up that ends in a notice leaves the manager in its
    // initial state.
    EXPECT_EQ(m_auth->state(), AuthState::loading());
    EXPECT_FALSE(m_tokens->tokens().has_value());
    EXPECT_FALSE(m_prefs->contains(kProfileKey));
    const QJsonObject data = body(0).value(QStringLiteral("data")).toObject();
    // QJsonObject returns its keys sorted, hence company first. It is present although the company
    // was left empty, unlike in a profile save, which omits empty fields.
    EXPECT_EQ(data.keys(),
              (QStringList{QStringLiteral("company"), QStringLiteral("first_name"), QStringLiteral("last_name")}));

    // Tokens at once but the profile save and read fail: signed in with what was entered.
    m_server.script({tokenAnswer("u5"), httpAnswer(500, "no"), httpAnswer(503, "no")});
    run(m_auth->signUp(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@example.test"),
                       QStringLiteral("Lee Studio"), QStringLiteral("secret1")));
    const UserProfile entered{QStringLiteral("u5"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                              QStringLiteral("ann@example.test"), QStringLiteral("Lee Studio")};
    EXPECT_EQ(m_auth->state(), AuthState::authenticated(entered));
    // One entry for two sign-ups: the first, still waiting for confirmation, must not report
    // anyone as signed in.
    EXPECT_EQ(m_authenticated, (QList<UserProfile>{entered}));
    EXPECT_FALSE(m_auth->errorMessage().has_value());

    m_server.script({httpAnswer(422, R"({"msg":"Password should be at least 6 characters"})")});
    run(m_auth->signUp(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x@y.z"), QString(),
                       QStringLiteral("123")));
    EXPECT_EQ(m_auth->errorMessage(), QStringLiteral("Password should be at least 6 characters"));
}

// An unknown address, an unreachable backend and a successful request have to look the same, so
// the notice is shown in place of the error. Input without an @ is the exception: it is rejected
// here before anything is sent, and so gives nothing away about an account.
TEST_F(AuthManagerTest, PasswordResetNeverTellsWhetherTheAddressExists) {
    m_auth->setErrorMessage(QStringLiteral("old"));
    run(m_auth->sendPasswordReset(QStringLiteral("  no-at-sign  ")));
    EXPECT_EQ(m_auth->errorMessage(), QStringLiteral("Enter your account email first."));
    EXPECT_TRUE(m_server.requests().isEmpty());

    m_server.script({httpAnswer(400, R"({"msg":"User not found"})")});
    m_busyTrail.clear();
    // Spaces and tabs around the address are trimmed; the body checked below holds the bare
    // address.
    run(m_auth->sendPasswordReset(QStringLiteral(" \tann@example.test \t")));
    EXPECT_EQ(m_auth->infoMessage(),
              QStringLiteral("If that email has an account, a password-reset link is on its way."));
    // The error left by the rejected input is cleared once a request goes through.
    EXPECT_FALSE(m_auth->errorMessage().has_value());
    EXPECT_EQ(m_busyTrail, (QList<bool>{true, false}));
    const auto& sent = m_server.requests().last();
    // The space of the configured page becomes %20, while its own "?x=1" stays as it is inside the
    // redirect_to value.
    EXPECT_EQ(sent.target, "/auth/v1/recover?redirect_to=https://corvane.example.test/reset%20password?x=1");
    EXPECT_EQ(body(0), (QJsonObject{{QStringLiteral("email"), QStringLiteral("ann@example.test")}}));
    EXPECT_FALSE(sent.hasHeader("Authorization"));

    // The new manager has no notice yet, so the one checked below must come from this request.
    goOffline();
    run(m_auth->sendPasswordReset(QStringLiteral("ann@example.test")));
    EXPECT_EQ(m_auth->infoMessage(),
              QStringLiteral("If that email has an account, a password-reset link is on its way."));
}

// Sign-out forgets everything here at once, then ends this computer's session on the backend with the
// tokens it held. An access token the backend refuses (it expired) is renewed once and the renewed session
// ended; however the backend answers, or if it cannot be reached, this computer stays signed out.
TEST_F(AuthManagerTest, SignOutForgetsEverythingAndEndsTheSessionOnTheBackend) {
    const struct Row {
        const char* name;
        std::vector<QByteArray> answers;
        // A request without an Authorization header leaves nothing after the space, which is why
        // the refresh_token entries end in a blank.
        QList<QByteArray> sent;  ///< "target bearer" of each request after the restore
    } rows[] = {
        {"ended", {httpAnswer(204, {})}, {"/auth/v1/logout?scope=local Bearer access-2"}},
        {"expired access token",
         {httpAnswer(401, R"({"error":"bad_jwt"})"), tokenAnswer("user-1", "3"), httpAnswer(204, {})},
         {"/auth/v1/logout?scope=local Bearer access-2", "/auth/v1/token?grant_type=refresh_token ",
          "/auth/v1/logout?scope=local Bearer access-3"}},
        {"expired, and the refresh token spent",
         {httpAnswer(401, R"({"error":"bad_jwt"})"), httpAnswer(400, R"({"error":"invalid_grant"})")},
         {"/auth/v1/logout?scope=local Bearer access-2", "/auth/v1/token?grant_type=refresh_token "}},
        {"server error", {httpAnswer(500, "down")}, {"/auth/v1/logout?scope=local Bearer access-2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Needed for each row, because the sign-out of the row before emptied both stores. The
        // restore then turns access-1 into access-2, the bearer the first logout is expected to
        // carry.
        storeSignIn();
        m_server.script({tokenAnswer(), httpAnswer(200, "[]")});
        run(m_auth->restoreSession());
        ASSERT_TRUE(m_auth->state().isAuthenticated());
        // The server keeps the requests of earlier rows, so this row's part starts here. In the
        // first row the restore makes 2 requests and the sign-out 1; in the second row the restore
        // ends at 5, and the three sign-out requests are numbers 5 to 7.
        const qsizetype before = m_server.requests().size();
        for (const QByteArray& answer : row.answers) m_server.script({answer});
        // The future is kept and not waited for yet: the three checks that follow have to hold as
        // soon as signOut() returns.
        const QFuture<void> signingOut = m_auth->signOut();
        // Signed out before the backend has answered anything.
        EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
        EXPECT_FALSE(m_tokens->tokens().has_value());
        EXPECT_FALSE(m_prefs->contains(kProfileKey));
        run(signingOut);
        QList<QByteArray> sent;
        for (qsizetype i = before; i < m_server.requests().size(); ++i) {
            const auto& r = m_server.requests()[i];
            EXPECT_EQ(r.method, "POST");
            sent.append(r.target + ' ' + r.header("Authorization"));
        }
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
        // Checked again after the answers, because the row with the expired token brings back
        // access-3, which must serve to end the session without being stored.
        EXPECT_FALSE(m_tokens->tokens().has_value());
    }

    // Out of reach: signed out all the same.
    goOffline();
    // Stored in the new manager's store; m_tokens was switched over by goOffline().
    storeSignIn();
    run(m_auth->signOut());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_FALSE(m_tokens->tokens().has_value());
}

// A renewal that was under way when the person signed out (a sync worker's, after the backend refused its
// token) does not store the tokens it brings back.
TEST_F(AuthManagerTest, ARenewalUnderWayAtSignOutStoresNothing) {
    storeSignIn();
    m_server.script({tokenAnswer(), httpAnswer(200, "[]")});
    run(m_auth->restoreSession());
    // From here requests are received but not answered, which keeps the renewal open while the
    // sign-out starts.
    m_server.setHold(true);
    const QFuture<QByteArray> renewing = m_auth->renewal()->renewedToken("access-2");
    // The restore made requests 1 and 2, so the third is the renewal. Waiting for it fixes the
    // order: without that the logout could arrive first and take the answer meant for the renewal.
    ASSERT_TRUE(m_server.waitForRequests(3));
    const QFuture<void> signingOut = m_auth->signOut();
    ASSERT_TRUE(m_server.waitForRequests(4));
    // The held requests get these in the order they came: access-3 for the renewal, 204 for the
    // logout.
    m_server.script({tokenAnswer("user-1", "3"), httpAnswer(204, {})});
    m_server.setHold(false);
    m_server.answerHeld();
    ASSERT_TRUE(test::finish(renewing));
    run(signingOut);
    // The caller that asked for a new token gets an empty one, even though the backend did send
    // access-3.
    EXPECT_TRUE(renewing.result().isEmpty());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_FALSE(m_tokens->tokens().has_value());
    EXPECT_FALSE(m_prefs->contains(kProfileKey));
}

// A backend address that is not https, unless it is this computer, gets no password and no token: the
// sign-in screen says why, and the stored sign-in waits for the address to be put right.
TEST_F(AuthManagerTest, AnAddressThatIsNotHttpsIsRefusedWithItsReason) {
    const QString refusal = QStringLiteral(
        "The backend address must begin with https:// (plain http:// is only for this computer): "
        "http://backend.example.test");
    make(QStringLiteral("http://backend.example.test"));
    storeSignIn();
    run(m_auth->restoreSession());
    EXPECT_EQ(m_auth->state(), AuthState::needsAuth());
    EXPECT_EQ(m_auth->errorMessage(), refusal);
    EXPECT_TRUE(m_tokens->tokens().has_value());
    EXPECT_TRUE(m_prefs->contains(kProfileKey));
    run(m_auth->signIn(QStringLiteral("ann@example.test"), QStringLiteral("secret1")));
    EXPECT_EQ(m_auth->errorMessage(), refusal);
    run(m_auth->sendPasswordReset(QStringLiteral("ann@example.test")));
    EXPECT_EQ(m_auth->errorMessage(), refusal);
    EXPECT_FALSE(m_auth->infoMessage().has_value());
}

TEST_F(AuthManagerTest, AManagerDestroyedMidSignInRunsNothingMoreAndCancels) {
    run(m_auth->restoreSession());
    m_server.setHold(true);
    const QFuture<void> signingIn = m_auth->signIn(QStringLiteral("ann@example.test"), QStringLiteral("secret1"));
    // Makes sure the sign-in is really on its way; otherwise the manager might be destroyed before
    // there was anything to cancel.
    ASSERT_TRUE(m_server.waitForRequests(1));
    // The token store goes with the manager, so m_tokens must not be used after this.
    m_auth.reset();
    ASSERT_TRUE(test::finish(signingIn));
    EXPECT_TRUE(signingIn.isCanceled());
    // Gives work still queued for the destroyed manager the chance to run, so that a late
    // onAuthenticated would show up in the list.
    test::runPostedEvents();
    EXPECT_TRUE(m_authenticated.isEmpty());
}

// The name is first and last joined by a space, leaving out a blank part, and the email when both
// are blank. A part made of whitespace counts as blank, but a part that is shown is not trimmed:
// "Ann\n" stays as it is.
TEST(UserProfileTest, DisplayNameAndStoredForm) {
    const struct Row {
        QString first, last, email, shown;
    } rows[] = {
        {QStringLiteral("Ann"), QString(), QStringLiteral("a@b.c"), QStringLiteral("Ann")},
        {QString(), QStringLiteral("Lee"), QStringLiteral("a@b.c"), QStringLiteral("Lee")},
        {QStringLiteral("Ann"), QStringLiteral("Lee"), QString(), QStringLiteral("Ann Lee")},
        {QString(), QString(), QStringLiteral("a@b.c"), QStringLiteral("a@b.c")},
        {QStringLiteral("\t"), QStringLiteral(" "), QStringLiteral("a@b.c"), QStringLiteral("a@b.c")},
        {QStringLiteral("Ann\n"), QString(), QString(), QStringLiteral("Ann\n")},
    };
    for (const Row& row : rows) {
        const UserProfile p{QStringLiteral("id"), row.first, row.last, row.email, {}};
        EXPECT_EQ(p.displayName(), row.shown);
    }
    // Compared as text, so the order of the fields counts too. The stored names are firstName and
    // lastName, while the backend's columns are first_name and last_name.
    EXPECT_EQ(
        json::serialize(kStored).value(),
        R"({"id":"user-1","firstName":"Ann","lastName":"Lee","email":"ann@example.test","company":"Lee Studio"})");
    // Just the company is missing, and that is enough to reject the stored profile. An empty
    // company therefore has to be written out as a field for the profile to be readable at the
    // next launch.
    EXPECT_FALSE(json::parse<UserProfile>(R"({"id":"u","firstName":"A","lastName":"B","email":"e"})").has_value());
}
