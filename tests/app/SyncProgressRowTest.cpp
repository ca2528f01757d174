// A sync's files under way in the sidebar, under the sync button that started it: what the sync is doing and
// how far, and a Cancel there that ends the pass with nothing of it applied.
#include "app/shell/Sidebar.h"
#include "app/shell/SyncStatusButton.h"
#include "platform/DataFolders.h"
#include "services/ScriptedServer.h"
#include "services/sync/SettingsSync.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncFixtures.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "support/QuietStoreHooks.h"
#include "support/TestEnvironment.h"
#include "ui/account/SyncProgressRow.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::services::sync::SettingsSync;
using corvane::services::sync::SyncStatus;

namespace {

class SyncProgressRowTest : public test::IsolatedTest {};

/// The settings row another computer left: `frames` frames, each naming its swatch ("Frame 0.png" …).
QByteArray rowWithFrames(int frames) {
    store::SyncPayload payload;
    for (int i = 0; i < frames; ++i) {
        FrameStyle frame;
        frame.name = QStringLiteral("Frame %1").arg(i);
        frame.swatchPath = frame.name + QStringLiteral(".png");
        payload.frames.push_back(frame);
    }
    return test::httpAnswer(
        200, "[{\"data\":" + services::sync::syncBytes(payload).value() + ",\"updated_at\":\"2030-01-01T00:00:00Z\"}]");
}

}  // namespace

TEST_F(SyncProgressRowTest, theSidebarShowsTheFilesUnderWayAndItsCancelAppliesNothing) {
    test::ScriptedServer server;
    QStringList swatches;
    for (int i = 0; i < 10; ++i) swatches.append(QStringLiteral("Frame %1.png").arg(i));
    test::listFolders(server, swatches);
    server.setHold(true);
    server.script({rowWithFrames(10)});
    server.setFallback(test::httpAnswer(200, test::swatchPng(), "image/png"));
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::StoreHooks hooks = test::quietStoreHooks(prefs);
    hooks.makeSyncClient = [&](store::StudioCatalogue& catalogue) -> std::unique_ptr<store::SettingsSyncClient> {
        services::sync::SettingsSyncOptions options;
        options.config = test::configFor(server.baseUrl());
        options.preferences = &prefs;
        options.disabled = false;
        return std::make_unique<SettingsSync>(catalogue, options);
    };
    store::FolioDocument store(hooks);
    SettingsSync* sync = SettingsSync::of(store.catalogue());
    ASSERT_TRUE(sync);
    sync->setRowID(QStringLiteral("user-1"));
    app::Sidebar sidebar(store);
    auto* row = sidebar.findChild<ui::SyncProgressRow*>();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isHidden());
    const std::vector<FrameStyle> framesBefore = store.catalogue().frames();

    sidebar.syncButton()->click();
    ASSERT_TRUE(server.waitForRequests(1));  // the row
    server.answerHeld();
    ASSERT_TRUE(server.waitForRequests(1 + 4));  // four swatches at a time
    server.answerHeld();
    ASSERT_TRUE(server.waitForRequests(1 + 8));
    // The ten swatches the bucket holds.
    ASSERT_TRUE(test::waitUntil([&] { return row->caption().startsWith(QStringLiteral("Receiving files 4/")); }))
        << row->caption().toStdString();
    const int total = sync->job()->progress().maximum;
    EXPECT_GE(total, 10);
    EXPECT_EQ(row->caption(), QStringLiteral("Receiving files 4/%1").arg(total));
    EXPECT_FALSE(row->isHidden());
    EXPECT_NEAR(row->fraction(), 4.0 / total, 0.001);

    row->cancelButton()->click();
    EXPECT_TRUE(row->isHidden());
    ASSERT_TRUE(test::waitUntil([&] { return sync->job()->isDelivered(); }));
    EXPECT_EQ(sync->status(), SyncStatus{});
    EXPECT_TRUE(row->isHidden());
    // Nothing of the pass is applied: the catalogue is as it was and no swatch, whole or half, is kept.
    EXPECT_EQ(store.catalogue().frames().size(), framesBefore.size());
    for (const QString& folder : {platform::DataFolders::framesFolder(), platform::DataFolders::musicFolder()}) {
        const QStringList kept = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(kept.isEmpty()) << kept.join(' ').toStdString();
    }
}
