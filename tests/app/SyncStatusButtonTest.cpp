// The sidebar's sync button: symbol, colour and help text for each status, the idle look without a
// client, and the symbol turning while a sync runs.
#include "app/shell/SyncStatusButton.h"

#include "platform/DataFolders.h"
#include "services/ScriptedServer.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/core/StoreRecords.h"
#include "support/EventWaits.h"
#include "support/ManualClock.h"
#include "support/QuietStoreHooks.h"
#include "support/TestEnvironment.h"
#include "ui/Tokens.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::services::sync::SyncStatus;

TEST(SyncStatusButtonTest, eachStatusHasItsLook) {
    const QDateTime at(QDate(2024, 5, 1), QTime(14, 5));
    const QString longMessage(200, QLatin1Char('m'));
    struct Case {
        SyncStatus status;
        std::size_t waiting;
        const char* symbol;
        QColor color;
        bool turning;
        QString help;
        /// The latest changes here are not saved.
        bool unsaved = false;
    };
    const QString synced = QStringLiteral("Synced ") + QLocale().toString(at.time(), QLocale::ShortFormat);
    // Pictures that did not come for a reason that may pass: the client asks for them again by itself.
    SyncStatus asksAgain = SyncStatus::synced(at);
    asksAgain.retryAt = at.addSecs(300);
    // Changes made here that a sync set aside.
    SyncStatus setAside = SyncStatus::synced(at);
    setAside.setAside = QStringLiteral("1 change made here before \u2026 was replaced by it");
    const QString notSaved =
        QStringLiteral("Not synced: the latest changes here are not saved \u2014 click to sync now");
    const std::vector<Case> cases{
        {SyncStatus{}, 0, "icloud", ui::colors::secondaryLabel(), false, QStringLiteral("Sync now")},
        {SyncStatus::syncing(), 0, "arrow.triangle.2.circlepath", ui::colors::accent(), true,
         QStringLiteral("Syncing\u2026")},
        {SyncStatus::synced(at), 0, "checkmark.icloud", ui::colors::secondaryLabel(), false,
         synced + QStringLiteral(" \u2014 click to sync now")},
        {SyncStatus::error(longMessage), 0, "exclamationmark.icloud", ui::colors::orange(), false,
         QStringLiteral("Sync failed: ") + longMessage + QStringLiteral(" \u2014 click to retry")},
        // Mouldings and rooms held back for their pictures: a sync that ended well is not a bare "Synced".
        {SyncStatus::synced(at), 3, "icloud.and.arrow.down", ui::colors::orange(), false,
         synced + QStringLiteral(" \u00B7 3 items are waiting for their pictures \u2014 click to sync now")},
        {asksAgain, 2, "icloud.and.arrow.down", ui::colors::orange(), false,
         synced + QStringLiteral(" \u00B7 2 items are waiting for their pictures \u00B7 tries again at ") +
             QLocale().toString(QTime(14, 10), QLocale::ShortFormat) + QStringLiteral(" \u2014 click to sync now")},
        {setAside, 0, "icloud.and.arrow.down", ui::colors::orange(), false,
         synced +
             QStringLiteral(" \u00B7 1 change made here before \u2026 was replaced by it \u2014 click to sync now")},
        {SyncStatus{}, 1, "icloud.and.arrow.down", ui::colors::orange(), false,
         QStringLiteral("Not synced yet \u00B7 1 item is waiting for its picture \u2014 click to sync now")},
        {SyncStatus::error(longMessage), 2, "exclamationmark.icloud", ui::colors::orange(), false,
         QStringLiteral("Sync failed: ") + longMessage + QStringLiteral(" \u2014 click to retry")},
        {SyncStatus::syncing(), 2, "arrow.triangle.2.circlepath", ui::colors::accent(), true,
         QStringLiteral("Syncing\u2026")},
        // What is not saved here is not sent either: never "Synced" over it. A sync under way, or one that failed,
        // tells its own.
        {SyncStatus::synced(at), 0, "exclamationmark.icloud", ui::colors::orange(), false, notSaved, true},
        {SyncStatus{}, 0, "exclamationmark.icloud", ui::colors::orange(), false, notSaved, true},
        {setAside, 2, "exclamationmark.icloud", ui::colors::orange(), false, notSaved, true},
        {SyncStatus::syncing(), 0, "arrow.triangle.2.circlepath", ui::colors::accent(), true,
         QStringLiteral("Syncing\u2026"), true},
        {SyncStatus::error(longMessage), 0, "exclamationmark.icloud", ui::colors::orange(), false,
         QStringLiteral("Sync failed: ") + longMessage + QStringLiteral(" \u2014 click to retry"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help.toStdString());
        const app::SyncButtonLook look = app::syncButtonLook(c.status, c.waiting, c.unsaved);
        EXPECT_EQ(look.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.turning, c.turning);
        EXPECT_EQ(look.help, c.help);
    }
}

TEST(SyncStatusButtonTest, withoutAClientTheButtonIsIdleAndAClickDoesNothing) {
    app::SyncStatusButton button(nullptr);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Sync now"));
    button.click();
    EXPECT_EQ(button.look().symbol, QStringLiteral("icloud"));
    EXPECT_TRUE(button.isEnabled());
}

namespace {

class SyncStatusButtonTurnTest : public test::IsolatedTest {};
class SyncStatusButtonWaitingTest : public test::IsolatedTest {};
class SyncStatusButtonUnsavedTest : public test::IsolatedTest {};

}  // namespace

// While a sync runs the symbol turns continuously, one turn a second; when it ends it stands still at
// once, and the next sync turns from the rest position.
TEST_F(SyncStatusButtonTurnTest, theSymbolTurnsWhileSyncing) {
    test::ManualClock clock;
    test::ScriptedServer server;
    server.setHold(true);
    server.setFallback(test::httpAnswer(500, "down"));
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::FolioDocument store(test::quietStoreHooks(prefs));
    services::sync::SettingsSyncOptions options;
    options.config = test::configFor(server.baseUrl());
    options.preferences = &prefs;
    options.disabled = false;
    services::sync::SettingsSync sync(store.catalogue(), options);
    sync.setRowID(QStringLiteral("user-1"));  // signed in: sync sends nothing before the account is known
    app::SyncStatusButton button(&sync);
    EXPECT_EQ(button.angle(), 0);

    const auto syncUntilHeld = [&](int requests) {
        button.click();
        ASSERT_EQ(sync.status().kind, SyncStatus::Kind::syncing);
        ASSERT_TRUE(server.waitForRequests(requests));
    };
    const auto endSync = [&] {
        server.answerHeld();
        ASSERT_TRUE(test::waitUntil([&] { return sync.status().kind == SyncStatus::Kind::error; }));
    };
    syncUntilHeld(1);
    EXPECT_TRUE(button.look().turning);
    const struct {
        int advanceMs;
        double angle;
    } steps[] = {{250, 90}, {500, 270}, {500, 90}, {1000, 90}, {125, 135}};
    for (const auto& step : steps) {
        clock.advance(step.advanceMs);
        EXPECT_NEAR(button.angle(), step.angle, 0.5) << step.advanceMs;
    }
    endSync();
    EXPECT_EQ(button.angle(), 0);
    clock.advance(300);
    EXPECT_EQ(button.angle(), 0);

    syncUntilHeld(2);
    EXPECT_EQ(button.angle(), 0);
    clock.advance(100);
    EXPECT_NEAR(button.angle(), 36, 0.5);
    endSync();
}

// The button counts the mouldings and rooms its client's catalogue holds back as they come and go.
TEST_F(SyncStatusButtonWaitingTest, theHelpTextFollowsTheItemsWaitingForTheirPictures) {
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::FolioDocument store(test::quietStoreHooks(prefs));
    services::sync::SettingsSyncOptions options;
    options.preferences = &prefs;
    services::sync::SettingsSync sync(store.catalogue(), options);
    app::SyncStatusButton button(&sync);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Sync now"));

    store::SyncPayload payload;
    FrameStyle walnut;
    walnut.name = QStringLiteral("Walnut");
    walnut.swatchPath = QStringLiteral("Walnut.png");  // no such picture here: the moulding is held back
    payload.frames = {walnut};
    store.catalogue().applySyncPayload(payload);
    ASSERT_EQ(store.catalogue().heldSyncItems().size(), 1u);
    EXPECT_EQ(button.toolTip(),
              QStringLiteral("Not synced yet \u00B7 1 item is waiting for its picture \u2014 click to sync now"));
    EXPECT_EQ(button.look().symbol, QStringLiteral("icloud.and.arrow.down"));

    store.catalogue().removeHeldSyncItem(walnut.id);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Sync now"));
}

// The disk refuses the settings file: while the latest change is not saved, the button says so over the last sync's
// "Synced"; once a save lands, it says "Synced" again.
TEST_F(SyncStatusButtonUnsavedTest, theHelpTextSaysWhileTheSettingsAreNotSaved) {
    test::ScriptedServer server;
    server.route("GET", "/rest/v1/velmoraviewer_settings",
                 [](const test::ReceivedRequest&) { return test::httpAnswer(200, "[]"); });
    server.setFallback(test::httpAnswer(201, "[]"));
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    prefs.setValue(QStringLiteral("vmv.sync.assetReupload.v2"), true);
    store::FolioDocument store(test::quietStoreHooks(prefs));
    services::sync::SettingsSyncOptions options;
    options.config = test::configFor(server.baseUrl());
    options.preferences = &prefs;
    options.disabled = false;
    options.pushDelay = std::chrono::hours(1);
    services::sync::SettingsSync sync(store.catalogue(), options);
    sync.setRowID(QStringLiteral("user-1"));
    app::SyncStatusButton button(&sync, nullptr, &store);
    const auto synced = [&] { return button.toolTip().startsWith(QStringLiteral("Synced ")); };
    button.click();
    ASSERT_TRUE(test::waitUntil(synced)) << button.toolTip().toStdString();

    const QString globals = platform::DataFolders::globalsFile();
    QFile::remove(globals);
    ASSERT_TRUE(QDir().mkpath(globals + QStringLiteral("/held")));
    store.catalogue().editSettings([](AppSettings& s) { s.slideDuration += 1; });
    store.performSave(true);
    ASSERT_TRUE(store.globalsWriteFailure());
    EXPECT_EQ(button.toolTip(),
              QStringLiteral("Not synced: the latest changes here are not saved \u2014 click to sync now"));
    EXPECT_EQ(button.look().symbol, QStringLiteral("exclamationmark.icloud"));

    ASSERT_TRUE(QDir(globals).removeRecursively());
    store.flushPendingSave();
    ASSERT_FALSE(store.globalsWriteFailure());
    EXPECT_TRUE(synced()) << button.toolTip().toStdString();
}
