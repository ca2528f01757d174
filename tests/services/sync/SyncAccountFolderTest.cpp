// Where sync puts the account's files and row: two computers syncing frames and their swatches through the
// account's own folder of the bucket ("<user id>/frames/…"); a computer whose files an earlier version sent
// under names without the account, read from there by another computer and moved at its own next push; and
// a client that sends nothing at all until it knows the account.
#include "../ScriptedServer.h"
#include "TwoComputers.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "services/sync/SyncFiles.h"
#include "support/EventWaits.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;
using store::SyncPayload;

namespace {

class SyncAccountFolderTest : public test::TwoComputersTest {
protected:
    /// The account's folder in the bucket, as every computer of the account names it.
    QString folder() const { return accountFolder(m_rowID).value(); }
    /// The names of the files the bucket holds in `path` ("<folder>/frames"), as the backend lists them.
    QStringList listed(const QString& path) {
        services::BackendRequest request;
        request.method = "POST";
        request.url =
            services::tableUrl(backendConfig(), QStringLiteral("storage/v1/object/list/velmoraviewer-assets"));
        request.contentType = "application/json";
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("prefix"), path}}).toJson(QJsonDocument::Compact);
        QStringList names;
        for (const QJsonValue& entry : QJsonDocument::fromJson(exchangeRaw(request).body).array())
            if (entry.toObject().value(QStringLiteral("metadata")).isObject())
                names.append(entry.toObject().value(QStringLiteral("name")).toString());
        return names;
    }
    services::BackendReply getObject(const QString& key) {
        services::BackendRequest request;
        request.url = services::storageUrl(backendConfig(), QStringLiteral("velmoraviewer-assets"), key);
        return exchangeRaw(request);
    }
    /// What a version that named files without the account leaves behind after its last sync on `c`: the
    /// row holding `c`'s settings, its files under their bare names ("frames/Walnut.png"), and `c` in step
    /// with that row.
    void syncedByAnEarlierVersion(test::Computer& c, const QString& file) {
        const SyncPayload payload{c.catalogue().settings(), c.catalogue().frames(), c.catalogue().customLayouts()};
        const QByteArray bytes = syncBytes(payload).value();
        const QString date = QStringLiteral("2025-01-02T03:04:05.000Z");
        writeRawRow(QJsonDocument::fromJson(bytes).object(), date);
        c.prefs->setValue(QStringLiteral("vmv.settings.localModifiedAt"), date);
        writeSyncBase(DataFolders::dataFile(QStringLiteral("syncBase.json")), bytes);
        services::BackendRequest upload;
        upload.method = "POST";
        upload.url = services::storageUrl(backendConfig(), QStringLiteral("velmoraviewer-assets"),
                                          QStringLiteral("frames/") + file);
        upload.contentType = "image/png";
        upload.upsert = true;
        upload.body = readFile(DataFolders::framesFolder() + QLatin1Char('/') + file);
        ASSERT_TRUE(exchangeRaw(upload).isHttpSuccess());
    }
};

}  // namespace

TEST_F(SyncAccountFolderTest, twoComputersSyncTheirFilesThroughTheAccountsFolder) {
    ASSERT_EQ(folder(), m_rowID.toUpper());
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/Oak.png")), test::swatchPng());
    addFrame(b, QStringLiteral("Ash"));
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(frameId(a2, QStringLiteral("Ash")).isNull());
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/Ash.png")), test::swatchPng());

    // Both files live in the account's folder, and nothing under the names without it.
    EXPECT_EQ(listed(folder() + QStringLiteral("/frames")),
              (QStringList{QStringLiteral("Ash.png"), QStringLiteral("Oak.png")}));
    EXPECT_EQ(getObject(folder() + QStringLiteral("/frames/Oak.png")).body, test::swatchPng());
    EXPECT_EQ(getObject(QStringLiteral("frames/Oak.png")).status, 404);
}

TEST_F(SyncAccountFolderTest, filesUnderTheirOldNamesAreReadFromThereAndMovedAtTheNextPush) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Walnut"));
    syncedByAnEarlierVersion(a, QStringLiteral("Walnut.png"));
    ASSERT_TRUE(listed(folder() + QStringLiteral("/frames")).isEmpty());

    // A new computer finds the swatch under its old name.
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(frameId(b, QStringLiteral("Walnut")).isNull());
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/Walnut.png")), test::swatchPng());

    // The computer that holds it sends it under its new name at its next push, with what changed since.
    test::Computer& a2 = open(m_a);
    addFrame(a2, QStringLiteral("Ash"));
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(listed(folder() + QStringLiteral("/frames")),
              (QStringList{QStringLiteral("Ash.png"), QStringLiteral("Walnut.png")}));
    EXPECT_EQ(getObject(folder() + QStringLiteral("/frames/Walnut.png")).body, test::swatchPng());
}

class SyncBeforeSignInTest : public test::IsolatedTest {};

// Until the shell names the account nothing is sent, not even by a forced direction or the push a local
// change schedules; the change is kept and goes with the first sync under the account's own id.
TEST_F(SyncBeforeSignInTest, nothingIsSentBeforeTheAccountIsKnown) {
    test::ScriptedServer server;
    server.setFallback(test::httpAnswer(200, "[]"));
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::FolioDocument store(test::quietStoreHooks(prefs));
    SettingsSyncOptions options;
    options.config = test::configFor(server.baseUrl());
    options.preferences = &prefs;
    options.disabled = false;
    options.pushDelay = std::chrono::milliseconds(10);
    SettingsSync sync(store.catalogue(), options);
    sync.linkAccount(AccountLink::fixed("t"));
    EXPECT_TRUE(sync.rowID().isEmpty());

    EXPECT_TRUE(test::finish(sync.syncNow()));
    EXPECT_TRUE(test::finish(sync.forcePush()));
    EXPECT_TRUE(test::finish(sync.forcePull()));
    FrameStyle frame;
    frame.name = QStringLiteral("Oak");
    store.catalogue().setFrames({frame});
    store.flushPendingSave();
    store.performSave(true);
    // The push the change scheduled falls due (one that ran would show as syncing at once), and the change's
    // date reaches the preferences behind the save.
    test::runTimersDueWithin(options.pushDelay);
    store.flushPendingSave();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(sync.status().kind, SyncStatus::Kind::idle);
    EXPECT_TRUE(prefs.contains(QStringLiteral("vmv.settings.localModifiedAt")));

    sync.setRowID(QStringLiteral("4c1f2a9e-0b1d-4e6f-9a3b-5d7e8f901234"));
    EXPECT_TRUE(test::finish(sync.syncNow()));
    ASSERT_FALSE(server.requests().isEmpty());
    bool wroteRow = false;
    for (const auto& r : server.requests()) {
        if (r.method != "POST" || !r.target.startsWith("/rest/v1/velmoraviewer_settings")) continue;
        wroteRow = true;
        EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value(QStringLiteral("id")).toString(),
                  QStringLiteral("4c1f2a9e-0b1d-4e6f-9a3b-5d7e8f901234"));
    }
    EXPECT_TRUE(wroteRow);
}
