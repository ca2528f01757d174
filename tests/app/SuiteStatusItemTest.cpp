// The tray item shared by the suite: the owner rule, the menu, its actions, and following the other
// members on a private session bus (the test runs itself again under dbus-run-session).
#include "app/shell/suite/SuiteStatusItem.h"
#include "platform/Prompter.h"
#include "support/EventWaits.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace corvane;
using app::SuiteStatusItem;

namespace {

// These ids play two parts: they name members in the owner rule and the menu, and the session bus
// test registers the same strings as bus names.
const QString copy = QStringLiteral("com.corvane.Copy");
const QString view = QStringLiteral("com.corvane.View");
const QString social = QStringLiteral("com.corvane.Social");

TEST(SuiteStatusItemTest, TheFirstRunningMemberInTheTableShowsTheItem) {
    // The rows fix the order copy, view, social: an id owns the item when no member ahead of it is
    // running. View with social running gives true, since social comes later; view with copy
    // running gives false. An id outside the table owns the item only while no member runs, as the
    // last two rows show.
    const struct {
        QString id;
        QSet<QString> running;
        bool owner;
    } rows[] = {
        {view, {view}, true},
        {view, {view, copy}, false},
        {view, {view, social}, true},
        {copy, {copy, view, social}, true},
        {social, {view, social}, false},
        {social, {social}, true},
        {QStringLiteral("org.example.Other"), {}, true},
        {QStringLiteral("org.example.Other"), {social}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(
            (row.id + QLatin1Char(' ') + QStringList(row.running.values()).join(QLatin1Char(','))).toStdString());
        EXPECT_EQ(app::isStatusItemOwner(row.id, row.running), row.owner);
    }
}

TEST(SuiteStatusItemTest, MenuListsTheInstalledMembersAndItsActions) {
    QStringList launched, mailed;
    bool broughtForward = false;
    SuiteStatusItem::Desktop desktop;
    // Only this application counts as running, so it owns the item and the visibility check below
    // can hold.
    desktop.running = [] { return QSet<QString>{view}; };
    // Only social is reported as installed. This application's own entry is listed all the same,
    // while copy, neither installed nor the current application, gets none.
    desktop.isInstalled = [](const app::SuiteApp& app) { return app.id == social; };
    desktop.launch = [&](const app::SuiteApp& app) {
        launched << app.id;
        return true;
    };
    desktop.openUrl = [&](const QString& url) {
        mailed << url;
        return true;
    };
    SuiteStatusItem item(view, desktop);
    EXPECT_FALSE(item.statusItem());
    item.runCheckForUpdates();  // nothing stored yet: nothing happens

    int checks = 0;
    item.installStatusItem([&] { ++checks; }, [&] { broughtForward = true; });
    ASSERT_TRUE(item.statusItem());
    EXPECT_TRUE(item.statusItem()->isVisible());
    QStringList titles;
    // Separators are kept as "-" so that positions in the list match the action indexes triggered
    // below: 0 and 1 open applications, 2 is the separator, 3 checks for updates and 4 contacts
    // support.
    for (QAction* action : item.menu()->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Open Corvane View"), QStringLiteral("Open Corvane Social"),
                                   QStringLiteral("-"), QStringLiteral("Check for Updates\u2026"),
                                   QStringLiteral("Contact Support\u2026")}));

    item.menu()->actions()[0]->trigger();
    EXPECT_TRUE(broughtForward) << "this application comes forward, it is not started again";
    item.menu()->actions()[1]->trigger();
    EXPECT_EQ(launched, QStringList{social});
    item.openApp(copy);  // not installed: nothing
    EXPECT_EQ(launched, QStringList{social});
    item.menu()->actions()[3]->trigger();
    EXPECT_EQ(checks, 1);
    item.menu()->actions()[4]->trigger();
    EXPECT_EQ(mailed, QStringList{app::kSupportMailUrl});

    // Installing again keeps the one item and only replaces the action.
    QSystemTrayIcon* first = item.statusItem();
    // A separate counter tells replacing from adding: after the second install one more check must
    // leave the first counter at 1 and bring this one to 1.
    int laterChecks = 0;
    item.installStatusItem([&] { ++laterChecks; });
    EXPECT_EQ(item.statusItem(), first);
    EXPECT_EQ(item.menu()->actions().size(), 5);
    item.runCheckForUpdates();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(laterChecks, 1);
}

TEST(SuiteStatusItemTest, ContactSupportWithoutAMailProgramGivesTheAddress) {
    // Nothing hands the prompter to the item, yet it records the item's question, so it has to
    // exist before contactSupport() runs.
    platform::ScriptedPrompter prompter;
    SuiteStatusItem::Desktop desktop;
    desktop.running = [] { return QSet<QString>{}; };
    desktop.isInstalled = [](const app::SuiteApp&) { return false; };
    // Refusing the mail link is what sends contactSupport() on to the prompt.
    desktop.openUrl = [](const QString&) { return false; };
    SuiteStatusItem item(view, desktop);
    item.contactSupport();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].informativeText.contains(app::kSupportMailUrl));
}

TEST(SuiteStatusItemTest, DesktopEntryLaunchesItsProgramWithoutFieldCodes) {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/desktop-entry-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("started"));
    const QString entry = dir.filePath(QStringLiteral("corvane-copy.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The marker appears only if the Exec line of the main group is run. The second group ends
    // with its own Exec, which would create nothing if it were taken instead.
    file.write("[Desktop Entry]\nType=Application\nName=Corvane Copy\nExec=touch " + marker.toUtf8() +
               " %U\n[Desktop Action other]\nExec=false\n");
    // Closing writes out the buffered text before the launcher reads the entry.
    file.close();
    EXPECT_TRUE(app::launchDesktopEntry(entry));
    EXPECT_TRUE(test::waitUntil([&] { return QFile::exists(marker); }));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("%U"))));
    EXPECT_FALSE(app::launchDesktopEntry(dir.filePath(QStringLiteral("missing.desktop"))));
}

/// Runs the named test of this program again under a private session bus; true when it passed there.
bool passesUnderPrivateBus(const char* test) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable tells the inner run that it already has its private bus; without it that run
    // would start yet another one.
    env.insert(QStringLiteral("CORVANE_PRIVATE_BUS"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                                                   QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    // A program that cannot start, a timeout, a crash and a failed test all give false, because
    // gtest exits with a non-zero code when a test fails.
    return run.waitForFinished(test::kPatienceMs) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

TEST(SuiteStatusItemTest, ItemHidesWhileTheOffloadAppRunsOnTheSessionBus) {
    // The outer run goes no further than this block and takes its result from the inner run, which
    // skips it and does the real work below.
    if (qEnvironmentVariableIsEmpty("CORVANE_PRIVATE_BUS")) {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            GTEST_SKIP() << "dbus-run-session is not installed";
        // The text must match this test's suite and name exactly, since a filter that selects
        // nothing can still end with exit code 0.
        EXPECT_TRUE(passesUnderPrivateBus("SuiteStatusItemTest.ItemHidesWhileTheOffloadAppRunsOnTheSessionBus"));
        return;
    }
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    // Unlike in the tests above, no running set is scripted, so visibility follows the names held
    // on the bus.
    SuiteStatusItem::Desktop desktop;
    desktop.isInstalled = [](const app::SuiteApp&) { return false; };
    SuiteStatusItem item(view, desktop);
    item.installStatusItem();
    EXPECT_TRUE(app::runningSuiteApps().contains(view)) << "installing claims this application's name";
    EXPECT_TRUE(item.statusItem()->isVisible());

    // The siblings are other connections to the same bus, as other programs would be.
    auto* watcher = item.findChild<QDBusServiceWatcher*>();
    ASSERT_NE(watcher, nullptr);
    QSignalSpy registered(watcher, &QDBusServiceWatcher::serviceRegistered);
    // Each connection name opens a connection of its own, where sessionBus() would return the one
    // this application shares.
    QDBusConnection socialApp = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("social"));
    ASSERT_TRUE(socialApp.registerService(social));
    // The item heard of it before this spy did: it was connected first.
    ASSERT_TRUE(registered.wait(test::kPatienceMs));
    EXPECT_TRUE(item.statusItem()->isVisible()) << "the social application comes later in the order";

    {
        // The inner scope matters: a QDBusConnection is a counted handle, and disconnectFromBus()
        // closes the connection only once no handle is left. With copyApp still alive, the name
        // would stay registered and the item would stay hidden.
        QDBusConnection copyApp = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("copy"));
        ASSERT_TRUE(copyApp.registerService(copy));
        EXPECT_TRUE(test::waitUntil([&] { return !item.statusItem()->isVisible(); }));
    }
    // The offload application quits: its connection, and with it its name, goes.
    QDBusConnection::disconnectFromBus(QStringLiteral("copy"));
    // View and social remain, the same set as in the third row of the owner table, so the item is
    // this application's again.
    EXPECT_TRUE(test::waitUntil([&] { return item.statusItem()->isVisible(); })) << "shown again when it quits";
    QDBusConnection::disconnectFromBus(QStringLiteral("social"));
}

}  // namespace
