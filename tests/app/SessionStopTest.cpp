// A stop asked for by the session (SIGTERM at log-out or from kill, SIGINT, SIGHUP) ends the application as its
// Quit does, without asking: it exits with status 0, the change waiting for the debounced save is in the working
// files, the closing backup is written, the session lock is gone and the next launch reports no unclean
// shutdown. The application runs in a process of its own, wired as the program wires it.
#include "ShellFixture.h"
#include "app/shell/SessionEnd.h"
#include "app/shell/SingleInstance.h"
#include "platform/DataFolders.h"
#include "platform/SessionSignals.h"
#include "services/CrashSentinel.h"
#include "support/EventWaits.h"
#include "support/ManualClock.h"
#include "support/NamedPhotos.h"
#include "support/QuietStoreHooks.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace corvane::test {
namespace {

const char* kStopChildRole = "CORVANE_SESSION_STOP_CHILD";
const char* kStopChildRoot = "CORVANE_SESSION_STOP_ROOT";
namespace named_photos = test::named_photos;

QString stopChildRoot() { return qEnvironmentVariable(kStopChildRoot); }
QString stopChildPreferences(const QString& root) { return root + QStringLiteral("/prefs.ini"); }

/// Error reports of the crash sentinel, as the backend's error table would receive them.
struct SentReports {
    services::CrashSentinel::Reporter recorder() {
        return [this](const QString& kind, const QString& message, const QString&) { sent << kind + u':' + message; };
    }
    QStringList sent;
};

// The application: a viewing with a change still waiting for its debounced save (the clock never moves, so only
// quitting can write it), its main window up; it runs until something ends its event loop.
TEST(SessionStopChild, runsUntilTheSessionStopsIt) {
    if (qEnvironmentVariable(kStopChildRole) != QLatin1String("child")) GTEST_SKIP() << "runs as the application only";
    isolateEnvironment(stopChildRoot());
    platform::Preferences prefs(stopChildPreferences(stopChildRoot()));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    ManualClock clock;
    store::StoreHooks hooks = quietStoreHooks(prefs);
    hooks.clock = &clock;
    store::FolioDocument store(hooks);
    named_photos::set(store, {QStringLiteral("a"), QStringLiteral("b")});
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")}) {
        // Display copies on disk, as an import leaves them: the closing backup carries them.
        const QString copy = platform::DataFolders::cacheFolder() + u'/' + name + QStringLiteral("_display.jpg");
        IsolatedTest::writeFile(copy, QByteArrayLiteral("display copy"));
        named_photos::edit(store, name, [&](ImageItem& photo) { photo.displayPath = copy; });
    }
    store.flushPendingSave();
    store.photoLibrary().setDecision(Decision::maybe, named_photos::ids(store, QStringLiteral("a")));
    ASSERT_TRUE(store.isSavePending());

    platform::ScriptedPrompter prompter;
    app::SignInGate gate;
    gate.setSignedIn(true);
    app::SingleInstance instance(stopChildRoot() + QStringLiteral("/instance.sock"));
    app::FolioFileOps ops = app::storeFolioOps(store);
    ops.finishSession = [&store, &instance] { app::finishSession(store, instance); };
    app::FolioCommands folio(std::move(ops), gate);
    SentReports reports;
    services::CrashSentinel sentinel(platform::DataFolders::dataRoot(), reports.recorder());
    platform::SessionSignals signals;
    sentinel.checkPreviousSession();
    app::MainWindow window(store, folio, {});
    app::wireApplicationEnd(window, folio, sentinel, signals);
    window.show();
    IsolatedTest::writeFile(stopChildRoot() + QStringLiteral("/ready"), {});

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(prompter.asked().isEmpty()) << "no question at a stop nobody may be there to answer";
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(reports.sent.isEmpty());
}

class SessionStopTest : public IsolatedTest {};

TEST_F(SessionStopTest, eachStopSignalQuitsAsQuitDoesAndTheNextLaunchReportsNothing) {
    for (const int signal : platform::SessionSignals::kSignals) {
        SCOPED_TRACE(::strsignal(signal));
        const QString run = root() + QStringLiteral("/run-") + QString::number(signal);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kStopChildRole), QStringLiteral("child"));
        env.insert(QString::fromLatin1(kStopChildRoot), run);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SessionStopChild.runsUntilTheSessionStopsIt")});
        ASSERT_TRUE(child.waitForStarted(test::kPatienceMs));
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(run + QStringLiteral("/ready")); }))
            << child.readAll().toStdString();
        const QString dataRoot = run + QStringLiteral("/data");
        const QString lock = dataRoot + QStringLiteral("/session.lock");
        ASSERT_TRUE(QFileInfo::exists(lock)) << "the running application holds the session lock";

        ASSERT_EQ(::kill(pid_t(child.processId()), signal), 0);
        ASSERT_TRUE(child.waitForFinished(120000));
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

        EXPECT_FALSE(QFileInfo::exists(lock));
        EXPECT_EQ(QDir(run + QStringLiteral("/home/Documents/Corvane Backups"))
                      .entryList({QStringLiteral("*.cvf")}, QDir::Files)
                      .size(),
                  1)
            << "the closing backup is written";

        // The next launch: the change is in the working Folio, and nothing is reported.
        isolateEnvironment(run);
        platform::Preferences prefs(stopChildPreferences(run));
        store::FolioDocument relaunched(quietStoreHooks(prefs));
        ASSERT_EQ(relaunched.photoLibrary().items().size(), 2u);
        EXPECT_EQ(named_photos::find(relaunched, QStringLiteral("a")).decision, Decision::maybe);
        SentReports reports;
        services::CrashSentinel(dataRoot, reports.recorder()).checkPreviousSession();
        EXPECT_TRUE(reports.sent.isEmpty()) << reports.sent.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace corvane::test
