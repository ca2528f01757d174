/*
 * Starts a local backend process, learns its address from the first line it prints, and signs up
 * one account on it through the application's own account client. The order matters: the address
 * must be known before the sign-up, and tokens and preferences must be written before the
 * application starts. The object owns the backend process, so the account is reachable only as
 * long as the object lives.
 */
#include "BenchAccount.h"

#include "platform/Preferences.h"
#include "services/AuthManager.h"
#include "services/BackendConfig.h"
#include "services/KeychainTokenStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>

#include <cstdio>

namespace corvane::bench {
namespace {

/// A session bus that does not exist: qtkeychain fails at once and the sign-in goes to its file.
const QString kNoSessionBus = QStringLiteral("unix:path=/nonexistent/corvane-bench-bus");

// Runs this thread's event loop in short rounds, so that work posted to it can complete the
// future. True means only that the future finished, not that its operation succeeded; signUp
// therefore checks the sign-in state separately.
bool waitFor(const QFuture<void>& future, int msecs) {
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < msecs) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return future.isFinished();
}

void fail(const QString& why) { std::fprintf(stderr, "bench account: %s\n", qPrintable(why)); }

}  // namespace

std::unique_ptr<BenchAccount> BenchAccount::create(const QString& backend, const QString& folder,
                                                   const QString& configHome) {
    std::unique_ptr<BenchAccount> account(new BenchAccount);
    // Only standard error is passed through; standard output stays readable here, since the
    // address arrives on it.
    account->m_backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    account->m_backend.start(
        backend, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), folder,
                  QStringLiteral("--anon-key"), QString::fromLatin1(services::BackendConfig::kDefaultPublishableKey)});
    if (!account->m_backend.waitForStarted()) {
        fail(QStringLiteral("could not start ") + backend);
        return {};
    }
    // Its first line: "listening on http://127.0.0.1:PORT".
    while (!account->m_backend.canReadLine() && account->m_backend.waitForReadyRead(30000)) {
    }
    const QString line = QString::fromUtf8(account->m_backend.readLine()).trimmed();
    // An exit or 30 seconds of silence also ends the loop above, with an empty line that fails
    // this test.
    if (!line.startsWith(QLatin1String("listening on "))) {
        fail(QStringLiteral("the backend did not start: ") + line);
        return {};
    }
    account->m_url = line.mid(int(qstrlen("listening on ")));
    if (!account->signUp(configHome)) return {};
    return account;
}

// Also runs when create gives up early, so a backend already started does not outlive the failed
// attempt.
BenchAccount::~BenchAccount() {
    m_backend.terminate();
    if (!m_backend.waitForFinished(10000)) m_backend.kill();
}

bool BenchAccount::signUp(const QString& configHome) {
    // The application's own account client, signing up against the stand-in and storing the sign-in in the
    // files the application reads: "<config>/Corvane/Corvane View.ini" and the token file beside it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus.toUtf8());
    const QString folder = configHome + QStringLiteral("/Corvane");
    platform::Preferences preferences(folder + QStringLiteral("/Corvane View.ini"));
    services::BackendConfig config;
    config.baseUrl = m_url;
    config.publishableKey = services::BackendConfig::kDefaultPublishableKey;
    config.resetPageUrl = m_url + QStringLiteral("/reset-password");
    auto tokens = std::make_unique<services::KeychainTokenStore>(folder + QStringLiteral("/Corvane View Tokens.json"),
                                                                 &preferences, QStringLiteral("Corvane View bench"));
    // Taken before the move below: auth then owns the store, and this reference holds only while
    // auth lives.
    services::KeychainTokenStore& tokenStore = *tokens;
    services::AuthManager auth(config, std::move(tokens), &preferences);
    if (!waitFor(auth.restoreSession(), 30000) ||
        !waitFor(auth.signUp(QStringLiteral("Bench"), QStringLiteral("Mark"), QStringLiteral("bench@example.com"),
                             QStringLiteral("Bench Studio"), QStringLiteral("bench-password-1234")),
                 30000) ||
        !auth.state().isAuthenticated()) {
        fail(QStringLiteral("could not sign up on the backend stand-in: ") + auth.errorMessage().value_or(QString()));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // The sign-up can finish before its tokens are written, and returning destroys auth together
    // with the store.
    while (tokenStore.isWriting() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return preferences.sync();
}

QProcessEnvironment BenchAccount::environment(QProcessEnvironment base) const {
    // Replaces any values already in the copy; the bus matches the one used at sign-up.
    base.insert(QStringLiteral("CORVANE_BACKEND_URL"), m_url);
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), kNoSessionBus);
    return base;
}

}  // namespace corvane::bench
