// The settings sync section: the status line for each status of the client, and the forced directions,
// which ask first and do nothing at all when the answer is "Cancel".
#include "DocumentFixture.h"
#include "SettingsPageContextFor.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/Prompter.h"
#include "services/ScriptedServer.h"
#include "settings/SettingsView.h"
#include "settings/sections/SyncSection.h"
#include "support/EventWaits.h"
#include "ui/Button.h"
#include "ui/Tokens.h"
#include "ui/section/NoShellRequests.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::services::sync::SyncStatus;

TEST(SyncSectionTest, statusLineForEachStatus) {
    const QDateTime earlierDay(QDate(2020, 1, 2), QTime(14, 5));
    struct Case {
        SyncStatus status;
        QString text;
        const char* symbol;
        QColor color;
    };
    const std::vector<Case> cases{
        {SyncStatus{}, QStringLiteral("Not synced yet"), "circle.dashed", ui::colors::secondaryLabel()},
        {SyncStatus::syncing(), QStringLiteral("Syncing\u2026"), "", ui::colors::secondaryLabel()},
        // Only the time of day, also for a sync on an earlier day.
        {SyncStatus::synced(earlierDay),
         QStringLiteral("Synced ") + QLocale().toString(earlierDay.time(), QLocale::ShortFormat), "checkmark.icloud",
         ui::colors::secondaryLabel()},
        {SyncStatus::error(QStringLiteral("HTTP 500: down")), QStringLiteral("HTTP 500: down"),
         "exclamationmark.triangle", ui::colors::orange()},
    };
    for (const Case& c : cases) {
        const settings::SyncStatusLine line = settings::syncStatusLine(c.status);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(line.color, c.color);
    }
}

// Mouldings and rooms waiting for their pictures, a file that keeps failing to arrive, and settings a sync without its
// base set aside are news where a sync ended well or none ran yet; a failure and a sync under way say their own.
TEST(SyncSectionTest, statusLineSaysItemsAreWaiting) {
    const QDateTime at(QDate(2020, 1, 2), QTime(14, 5));
    const QString synced = QStringLiteral("Synced ") + QLocale().toString(at.time(), QLocale::ShortFormat);
    SyncStatus failing = SyncStatus::synced(at);
    failing.failing = QStringLiteral("the picture of Oak failed 3 syncs in a row");
    SyncStatus setAside = SyncStatus::synced(at);
    setAside.setAside = QStringLiteral(
        "settings here that differed from the studio's were replaced by them, as this computer's sync base was lost, "
        "and kept in the sync history (syncHistory/2020-01-02 14-04-59 local-before-pull.json)");
    struct Case {
        SyncStatus status;
        std::size_t waiting;
        QString text;
        const char* symbol;
        QColor color;
    };
    const std::vector<Case> cases{
        {SyncStatus::synced(at), 1, synced + QStringLiteral(" \u00B7 1 item is waiting for its picture"),
         "icloud.and.arrow.down", ui::colors::orange()},
        {SyncStatus{}, 3, QStringLiteral("Not synced yet \u00B7 3 items are waiting for their pictures"),
         "icloud.and.arrow.down", ui::colors::orange()},
        {SyncStatus::error(QStringLiteral("The server is busy (503). The next sync tries again.")), 2,
         QStringLiteral("The server is busy (503). The next sync tries again."), "exclamationmark.triangle",
         ui::colors::orange()},
        {SyncStatus::syncing(), 2, QStringLiteral("Syncing\u2026"), "", ui::colors::secondaryLabel()},
        // A file the server keeps failing to give is named, with the items waiting or without them.
        {failing, 1,
         synced + QStringLiteral(
                      " \u00B7 1 item is waiting for its picture \u00B7 the picture of Oak failed 3 syncs in a row"),
         "icloud.and.arrow.down", ui::colors::orange()},
        {failing, 0, synced + QStringLiteral(" \u00B7 the picture of Oak failed 3 syncs in a row"),
         "icloud.and.arrow.down", ui::colors::orange()},
        {setAside, 0, synced + QStringLiteral(" \u00B7 ") + setAside.setAside, "icloud.and.arrow.down",
         ui::colors::orange()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const settings::SyncStatusLine line = settings::syncStatusLine(c.status, c.waiting);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(line.color, c.color);
    }
}

namespace {

class SyncSectionConfirmTest : public test::DocumentTest {};
class SyncSectionWaitingTest : public test::DocumentTest {};
class SyncSectionUnsavedTest : public test::DocumentTest {};

}  // namespace

// A moulding and a room the catalogue holds back for want of their pictures are listed, with their kind, and
// the status line counts them; "Remove" takes one out of the synced settings, and its row goes.
TEST_F(SyncSectionWaitingTest, listsTheWaitingItemsAndRemovesOne) {
    store::SyncPayload payload;
    FrameStyle walnut;
    walnut.name = QStringLiteral("Walnut");
    walnut.swatchPath = QStringLiteral("Walnut.png");
    payload.frames = {walnut};
    RoomScene loft;
    loft.name = QStringLiteral("Loft");
    loft.filename = QStringLiteral("loft.jpg");
    payload.settings.roomScenes = {loft};
    store->catalogue().applySyncPayload(payload);
    ASSERT_EQ(store->catalogue().heldSyncItems().frames.size(), 1u);

    ui::NoShellRequests shell;
    settings::SettingsPageContext context = test::settingsPageContextFor(*store, shell);
    settings::SyncSection section(nullptr, context);
    ASSERT_EQ(section.waitingRows().size(), 2u);
    EXPECT_EQ(settings::SyncSection::rowTexts(section.waitingRows()[0]),
              (QStringList{QStringLiteral("Walnut"), QStringLiteral("Frame moulding"),
                           QStringLiteral("waiting for its picture")}));
    EXPECT_EQ(settings::SyncSection::rowTexts(section.waitingRows()[1]),
              (QStringList{QStringLiteral("Loft"), QStringLiteral("Room"), QStringLiteral("waiting for its picture")}));
    EXPECT_EQ(section.statusLabel()->text(),
              QStringLiteral("Not synced yet \u00B7 2 items are waiting for their pictures"));

    QTest::mouseClick(settings::SyncSection::removeButton(section.waitingRows()[0]), Qt::LeftButton);
    EXPECT_EQ(store->catalogue().heldSyncItems().frames.size(), 0u);
    EXPECT_TRUE(store->catalogue().syncSnapshot()->frames.empty()) << "no longer in what this computer syncs";
    ASSERT_EQ(section.waitingRows().size(), 1u);
    EXPECT_EQ(settings::SyncSection::rowTexts(section.waitingRows()[0]).first(), QStringLiteral("Loft"));
    EXPECT_EQ(section.statusLabel()->text(), QStringLiteral("Not synced yet \u00B7 1 item is waiting for its picture"));
    store->flushPendingSave();
    const auto held = json::parse<store::HeldSyncItems>(readFile(store::heldSyncItemsFile()));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->frames.empty());
    EXPECT_EQ(held->rooms.size(), 1u);
}

// "Cancel" in either confirmation sends nothing and changes nothing; "Continue" starts the forced direction.
TEST_F(SyncSectionConfirmTest, cancellingAForcedDirectionChangesNothing) {
    platform::ScriptedPrompter prompter;  // the page asks the prompter there is when it is made
    test::ScriptedServer server;
    services::sync::SettingsSyncOptions options;
    options.config = test::configFor(server.baseUrl());
    options.preferences = &prefs();
    options.disabled = false;
    services::sync::SettingsSync sync(store->catalogue(), options);
    sync.setRowID(QStringLiteral("user-1"));  // signed in: sync sends nothing before the account is known
    ui::NoShellRequests shell;
    settings::SettingsView page(test::settingsPageContextFor(*store, shell), settings::SettingsTab::account,
                                std::nullopt);
    settings::SettingsPageContext context = test::settingsPageContextFor(*store, shell);
    context.page = &page;
    settings::SyncSection section(&sync, context);
    const QString statusBefore = section.statusLabel()->text();
    const QByteArray globalsBefore = readFile(dataRoot() + QStringLiteral("/globals.json"));

    struct Case {
        ui::Button* button;
        const char* title;
        const char* message;
    };
    const std::vector<Case> cases{
        {section.uploadButton(), "Upload to cloud?",
         "This overwrites the studio's cloud settings with THIS computer's copy. Other computers will pull this "
         "version."},
        {section.downloadButton(), "Download from cloud?",
         "This replaces THIS computer's settings with the cloud copy. Any unsynced changes here are lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        prompter.answer(QStringLiteral("Cancel"));
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked().last().message, QString::fromUtf8(c.title));
        EXPECT_EQ(prompter.asked().last().informativeText, QString::fromUtf8(c.message));
        EXPECT_EQ(sync.status().kind, SyncStatus::Kind::idle);
        EXPECT_EQ(section.statusLabel()->text(), statusBefore);
        EXPECT_TRUE(server.requests().isEmpty());
    }
    EXPECT_EQ(readFile(dataRoot() + QStringLiteral("/globals.json")), globalsBefore);
    EXPECT_TRUE(QDir(platform::DataFolders::syncHistoryFolder()).entryList(QDir::Files).isEmpty());

    // The same button answered "Continue" reads the row's date and sends the row, and that is all that was
    // ever sent.
    prompter.answer(QStringLiteral("Continue"));
    QTest::mouseClick(section.uploadButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return sync.status().kind == SyncStatus::Kind::synced; }));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[1].method, "POST");
    for (const auto& request : server.requests())
        EXPECT_TRUE(request.target.startsWith("/rest/v1/velmoraviewer_settings"));
}

// While the settings file cannot be written, the section says the changes here are neither saved nor sent, not the
// last sync's time; once the file is written it says what the sync says again.
TEST_F(SyncSectionUnsavedTest, theStatusSaysWhileTheSettingsAreNotSaved) {
    ui::NoShellRequests shell;
    settings::SettingsPageContext context = test::settingsPageContextFor(*store, shell);
    settings::SyncSection section(nullptr, context);
    EXPECT_EQ(section.statusLabel()->text(), QStringLiteral("Not synced yet"));

    const QString globals = platform::DataFolders::globalsFile();
    QFile::remove(globals);
    ASSERT_TRUE(QDir().mkpath(globals + QStringLiteral("/held")));
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration += 1; });
    store->performSave(true);
    ASSERT_TRUE(store->globalsWriteFailure());
    EXPECT_EQ(section.statusLabel()->text(), QStringLiteral("Not synced: the latest changes here are not saved"));

    ASSERT_TRUE(QDir(globals).removeRecursively());
    store->flushPendingSave();
    ASSERT_FALSE(store->globalsWriteFailure());
    EXPECT_EQ(section.statusLabel()->text(), QStringLiteral("Not synced yet"));
}
