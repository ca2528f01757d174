// The main window's start-up work driven without a window: the chain's steps in order across sign-in,
// sign-out and a second sign-in, What's New from one version to a later one, the update-feed loop on a
// clock the test moves, and returning to the application.
#include "ShellFixture.h"

#include "app/shell/startup/StartupTasks.h"

#include <QCoreApplication>
#include <QPromise>

#include <gtest/gtest.h>

using namespace corvane;
using namespace std::chrono_literals;
using app::StartupTasks;

namespace {

class StartupTasksTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gate.setSignedIn(false);
    }

    /// Tasks whose every action and client writes one line into `steps`.
    std::unique_ptr<StartupTasks> makeTasks(bool withClients = true) {
        app::StartupActions actions;
        actions.showOnboarding = [this] { steps << QStringLiteral("onboarding"); };
        actions.showWhatsNew = [this](std::vector<ChangeEntry> entries) {
            QStringList versions;
            for (const ChangeEntry& entry : entries) versions << entry.version;
            steps << QStringLiteral("whatsNew:") + versions.join(QLatin1Char(','));
        };
        actions.openPendingFolio = [this] { steps << QStringLiteral("pendingFolio"); };
        actions.updateStandbyScreen = [this] { steps << QStringLiteral("standby"); };
        app::StartupClients clients;
        if (withClients) {
            clients.checkReleasePolicy = [this] {
                steps << QStringLiteral("releaseCheck");
                return releaseCheck.future();
            };
            clients.checkUpdateFeed = [this] {
                steps << QStringLiteral("feed");
                QPromise<void> done;
                done.start();
                done.finish();
                return done.future();
            };
            clients.lastSyncAt = [this] { return lastSync; };
            clients.syncNow = [this] { steps << QStringLiteral("sync"); };
        }
        auto tasks = std::make_unique<StartupTasks>(gate, prefs(), std::move(actions), std::move(clients));
        tasks->setClocks([this] { return bootClock; }, [this] { return wallClock; });
        tasks->setCurrentVersion(QStringLiteral("1.61"));
        return tasks;
    }

    /// Ends the release check the chain waits for (without an error) and lets its continuation run.
    void finishReleaseCheck() {
        releaseCheck.start();
        releaseCheck.addResult(std::optional<QString>());
        releaseCheck.finish();
        releaseCheck = QPromise<std::optional<QString>>();
        QCoreApplication::processEvents();
    }

    QStringList takeSteps() { return std::exchange(steps, {}); }

    QStringList steps;
    QPromise<std::optional<QString>> releaseCheck;
    std::chrono::milliseconds bootClock{1000};
    QDateTime wallClock = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
    std::optional<QDateTime> lastSync;
};

TEST_F(StartupTasksTest, ChainRunsInOrderAtLaunchSignInSignOutAndSecondSignIn) {
    auto tasks = makeTasks();
    tasks->start(nullptr);
    // Signed out at launch: nothing that needs an account; the feed loop's first check at once.
    EXPECT_EQ(takeSteps(),
              (QStringList{QStringLiteral("pendingFolio"), QStringLiteral("standby"), QStringLiteral("feed")}));

    gate.setSignedIn(true);
    EXPECT_EQ(takeSteps(), QStringList{QStringLiteral("releaseCheck")}) << "the rest waits for the release check";
    finishReleaseCheck();
    // A first signed-in run: the welcome sheet (never closed), no What's New (no version seen yet).
    EXPECT_EQ(takeSteps(),
              (QStringList{QStringLiteral("onboarding"), QStringLiteral("pendingFolio"), QStringLiteral("standby")}));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("vmv.lastSeenVersion")), QStringLiteral("1.61"));

    gate.setSignedIn(false);
    EXPECT_EQ(takeSteps(), (QStringList{QStringLiteral("pendingFolio"), QStringLiteral("standby")}));

    prefs().setValue(QStringLiteral("vmv.onboarded"), true);
    gate.setSignedIn(true);
    finishReleaseCheck();
    EXPECT_EQ(takeSteps(),
              (QStringList{QStringLiteral("releaseCheck"), QStringLiteral("pendingFolio"), QStringLiteral("standby")}));
}

TEST_F(StartupTasksTest, FailedReleaseCheckIsLoggedAndTheChainGoesOn) {
    auto tasks = makeTasks();
    gate.setSignedIn(true);
    prefs().setValue(QStringLiteral("vmv.onboarded"), true);
    tasks->start(nullptr);
    releaseCheck.start();
    releaseCheck.addResult(std::optional<QString>(QStringLiteral("offline")));
    releaseCheck.finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(takeSteps(), (QStringList{QStringLiteral("releaseCheck"), QStringLiteral("feed"),
                                        QStringLiteral("pendingFolio"), QStringLiteral("standby")}));
}

TEST_F(StartupTasksTest, WithoutClientsTheirStepsAreSkipped) {
    auto tasks = makeTasks(false);
    gate.setSignedIn(true);
    tasks->start(nullptr);
    EXPECT_EQ(takeSteps(),
              (QStringList{QStringLiteral("onboarding"), QStringLiteral("pendingFolio"), QStringLiteral("standby")}));
    wallClock = wallClock.addSecs(60);
    tasks->applicationBecameActive();
    QCoreApplication::processEvents();
    EXPECT_EQ(takeSteps(), QStringList{QStringLiteral("pendingFolio")});
}

TEST_F(StartupTasksTest, WhatsNewShowsExactlyTheEntriesSinceTheVersionLastSeen) {
    const struct {
        const char* seen;
        const char* current;
        const char* shown;  // versions listed; empty: no sheet
    } rows[] = {
        {"", "1.61", ""},               // first run: only recorded
        {"1.59", "1.61", "1.61,1.60"},  // an update over two releases
        {"1.60", "1.61", "1.61"},       // one release
        {"1.61", "1.61", ""},           // the same version again
        {"1.62", "1.61", ""},           // a downgrade
        {"1.61.0", "1.61", ""},         // equal by parts
        {"1.10", "1.9", ""},            // parts compare as numbers: 1.10 is newer, a downgrade
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seen);
        auto tasks = makeTasks();
        tasks->setCurrentVersion(QString::fromLatin1(row.current));
        prefs().setValue(QStringLiteral("vmv.lastSeenVersion"), QString::fromLatin1(row.seen));
        tasks->checkWhatsNew();
        const QString shown = QString::fromLatin1(row.shown);
        EXPECT_EQ(takeSteps(), shown.isEmpty() ? QStringList() : QStringList{QStringLiteral("whatsNew:") + shown});
        EXPECT_EQ(prefs().stringValue(QStringLiteral("vmv.lastSeenVersion")), QString::fromLatin1(row.current));
        tasks->checkWhatsNew();
        EXPECT_TRUE(takeSteps().isEmpty()) << "shown once";
    }
}

TEST_F(StartupTasksTest, FeedLoopChecksEveryThreeHoursOfTheContinuousClock) {
    auto tasks = makeTasks();
    tasks->start(nullptr);
    QCoreApplication::processEvents();
    takeSteps();
    bootClock += StartupTasks::kFeedInterval - 1s;
    tasks->pollFeed();
    QCoreApplication::processEvents();
    EXPECT_TRUE(takeSteps().isEmpty());
    // The computer slept through the due time: the first look after waking checks once.
    bootClock += 5h;
    tasks->pollFeed();
    tasks->pollFeed();
    QCoreApplication::processEvents();
    EXPECT_EQ(takeSteps(), QStringList{QStringLiteral("feed")});
    bootClock += StartupTasks::kFeedInterval;
    tasks->pollFeed();
    QCoreApplication::processEvents();
    EXPECT_EQ(takeSteps(), QStringList{QStringLiteral("feed")});
}

TEST_F(StartupTasksTest, ReturningSyncsOnlyWhenTheLastSyncIsOlderThanFifteenSeconds) {
    auto tasks = makeTasks();
    prefs().setValue(QStringLiteral("vmv.onboarded"), true);
    tasks->start(nullptr);
    QCoreApplication::processEvents();
    takeSteps();
    const struct {
        int secondsAgo;  // -1: never synced
        bool signedIn;
        bool syncs;
    } rows[] = {{10, true, false}, {15, true, false}, {20, true, true}, {-1, true, true}, {20, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.secondsAgo);
        gate.setSignedIn(row.signedIn);
        QCoreApplication::processEvents();
        takeSteps();
        lastSync = row.secondsAgo < 0 ? std::nullopt : std::optional(wallClock.addSecs(-row.secondsAgo));
        tasks->applicationBecameActive();
        QCoreApplication::processEvents();
        // The Folio handed in goes first, signed in or not; the sync follows.
        QStringList expected{QStringLiteral("pendingFolio")};
        if (row.syncs) expected << QStringLiteral("sync");
        EXPECT_EQ(takeSteps(), expected);
    }
}

}  // namespace
