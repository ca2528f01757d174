// The settings-sync client end to end: two computers (each its own data folder, preferences and store,
// used one after the other as two machines would be) and one real local backend. A frame edited on one
// appears on the other; a deletion on one beats a rename on the other; an edit made while the backend is
// down is pushed once it is back; a burst of changes makes one push; sync switched off sends nothing.
#include "core/BackendServer.h"
#include "platform/DataFolders.h"
#include "services/AuthManager.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SettingsSync.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"
#include "support/QuietStoreHooks.h"
#include "support/TestEnvironment.h"
#include "SyncFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

/// One computer: its data folder and preferences, and while in use its store and sync client.
struct Computer {
    QString dataRoot;
    std::unique_ptr<platform::Preferences> prefs;
    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<SettingsSync> sync;

    store::StudioCatalogue& catalogue() { return store->catalogue(); }
    std::vector<QString> frameNames() {
        std::vector<QString> names;
        for (const FrameStyle& f : catalogue().frames()) names.push_back(f.name);
        return names;
    }
};

class SettingsSyncTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        test::IsolatedTest::SetUp();
        m_backendConfig.dataDir = root() + QStringLiteral("/backend");
        m_backendConfig.anonKey = test::kLocalBackendKey;
        startBackend(0);
        platform::Preferences accountPrefs(root() + QStringLiteral("/account.ini"));
        AuthManager auth(clientConfig(), std::make_unique<MemoryTokenStore>(), &accountPrefs);
        ASSERT_TRUE(
            test::finish(auth.signUp(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@example.test"),
                                     QString(), QStringLiteral("secret-pass-1"))));
        ASSERT_TRUE(auth.state().isAuthenticated());
        m_rowID = auth.state().profile.id;
        m_token = auth.tokenStore().tokens()->accessToken.toUtf8();
        for (Computer* c : {&m_a, &m_b}) {
            c->dataRoot = root() + (c == &m_a ? QStringLiteral("/computer-a") : QStringLiteral("/computer-b"));
            c->prefs = std::make_unique<platform::Preferences>(c->dataRoot + QStringLiteral("-prefs.ini"));
            c->prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
        }
    }
    void TearDown() override {
        for (Computer* c : {&m_a, &m_b}) {
            c->sync.reset();
            c->store.reset();
        }
        m_backend.reset();
        test::IsolatedTest::TearDown();
    }

    void startBackend(quint16 port) {
        auto started = backend::BackendServer::start(m_backendConfig, port);
        ASSERT_TRUE(started.has_value()) << started.error().toStdString();
        m_backend = std::move(*started);
        m_port = m_backend->port();
    }
    BackendConfig clientConfig() const {
        BackendConfig config;
        config.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
        config.publishableKey = test::kLocalBackendKey;
        return config;
    }

    /// Puts `c` to work: its data folder becomes the process's, its store and client are made.
    Computer& open(Computer& c, std::chrono::milliseconds pushDelay = std::chrono::hours(1)) {
        for (Computer* other : {&m_a, &m_b}) {
            other->sync.reset();
            other->store.reset();
        }
        qputenv("CORVANE_DATA_ROOT", c.dataRoot.toUtf8());
        DataFolders::resetForTesting();
        c.store = std::make_unique<store::FolioDocument>(test::quietStoreHooks(*c.prefs));
        SettingsSyncOptions options;
        options.config = clientConfig();
        options.preferences = c.prefs.get();
        options.writerLabel = QStringLiteral("Test · v1");
        options.disabled = false;
        options.pushDelay = pushDelay;
        c.sync = std::make_unique<SettingsSync>(c.store->catalogue(), options);
        c.sync->setRowID(m_rowID);
        const QByteArray token = m_token;
        c.sync->linkAccount({[token] { return token; }, [] { return QtFuture::makeReadyFuture(false); }});
        return c;
    }
    /// Runs one operation to its end and gives the status it left.
    SyncStatus run(Computer& c, QFuture<void> operation) {
        EXPECT_TRUE(test::finish(operation));
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.sync->status().kind != SyncStatus::Kind::syncing; }, 20000));
        return c.sync->status();
    }
    void addFrame(Computer& c, const QString& name) {
        writeFile(DataFolders::framesFolder() + QLatin1Char('/') + name + QStringLiteral(".png"), test::swatchPng());
        FrameStyle f;
        f.name = name;
        f.swatchPath = name + QStringLiteral(".png");
        auto frames = c.catalogue().frames();
        frames.push_back(f);
        c.catalogue().setFrames(frames);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
    QUuid frameId(Computer& c, const QString& name) {
        for (const FrameStyle& f : c.catalogue().frames())
            if (f.name == name) return f.id;
        return {};
    }

    backend::BackendConfig m_backendConfig;
    std::unique_ptr<backend::BackendServer> m_backend;
    quint16 m_port = 0;
    QString m_rowID;
    QByteArray m_token;
    Computer m_a, m_b;
};

}  // namespace

TEST_F(SettingsSyncTest, aFrameAddedOnOneComputerAppearsOnTheOther) {
    Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    const std::vector<QString> framesOfA = a.frameNames();
    const size_t tagsOfA = a.catalogue().settings().tags.size();

    // B never synced nor changed anything: it takes A's catalogue whole instead of doubling its lists
    // with its own starter items.
    Computer& b = open(m_b);
    EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b.frameNames(), framesOfA);
    EXPECT_EQ(b.catalogue().settings().tags.size(), tagsOfA);
    EXPECT_TRUE(b.catalogue().settings().syncTombstones.empty());
    // The swatch came along, into B's own frames folder, and the archive kept B's copy from before.
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/Oak.png")), test::swatchPng());
    EXPECT_FALSE(
        QDir(DataFolders::syncHistoryFolder()).entryList({QStringLiteral("*local-before-pull.json")}).isEmpty());
}

TEST_F(SettingsSyncTest, aDeletionOnOneComputerBeatsARenameOnTheOther) {
    Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    run(a, a.sync->syncNow());
    Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    const QUuid oak = frameId(b, QStringLiteral("Oak"));
    ASSERT_FALSE(oak.isNull());
    b.catalogue().deleteFrame(oak);
    b.store->flushPendingSave();
    EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    // A renamed it meanwhile, without having heard of the deletion.
    Computer& a2 = open(m_a);
    a2.catalogue().renameFrame(oak, QStringLiteral("Oak renamed"));
    a2.store->flushPendingSave();
    EXPECT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(frameId(a2, QStringLiteral("Oak renamed")), QUuid());
    ASSERT_FALSE(a2.catalogue().settings().syncTombstones.empty());
    EXPECT_EQ(a2.catalogue().settings().syncTombstones.front().id, oak);

    Computer& b2 = open(m_b);
    run(b2, b2.sync->syncNow());
    EXPECT_EQ(frameId(b2, QStringLiteral("Oak")), QUuid());
    EXPECT_EQ(frameId(b2, QStringLiteral("Oak renamed")), QUuid());
}

TEST_F(SettingsSyncTest, anEditMadeWhileTheBackendIsDownIsPushedWhenItIsBack) {
    Computer& a = open(m_a, std::chrono::milliseconds(10));
    run(a, a.sync->syncNow());
    m_backend.reset();
    addFrame(a, QStringLiteral("Walnut"));
    // The scheduled push fails with a status the person can read; the edit stays here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.sync->status().kind == SyncStatus::Kind::error; }, 20000));
    EXPECT_FALSE(a.sync->status().message.isEmpty());
    EXPECT_FALSE(frameId(a, QStringLiteral("Walnut")).isNull());

    startBackend(m_port);
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    EXPECT_FALSE(frameId(b, QStringLiteral("Walnut")).isNull());
}

TEST_F(SettingsSyncTest, aBurstOfSavesMakesOnePushAndSyncOffSendsNothing) {
    Computer& a = open(m_a, std::chrono::milliseconds(200));
    int pushes = 0;
    QObject::connect(a.sync.get(), &SettingsSync::statusChanged, [&] {
        if (a.sync->status().kind == SyncStatus::Kind::syncing) ++pushes;
    });
    addFrame(a, QStringLiteral("One"));
    addFrame(a, QStringLiteral("Two"));
    addFrame(a, QStringLiteral("Three"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.sync->status().kind == SyncStatus::Kind::synced; }, 20000));
    EXPECT_EQ(pushes, 1);
    // A save that leaves the synced part as it was notes nothing.
    a.store->performSave(true);
    QTest::qWait(400);
    EXPECT_EQ(pushes, 1);

    SettingsSyncOptions off;
    off.config = clientConfig();
    off.preferences = a.prefs.get();
    off.disabled = true;
    a.sync = std::make_unique<SettingsSync>(a.store->catalogue(), off);
    EXPECT_TRUE(test::finish(a.sync->syncNow()));
    EXPECT_TRUE(test::finish(a.sync->forcePush()));
    EXPECT_TRUE(test::finish(a.sync->forcePull()));
    EXPECT_EQ(a.sync->status().kind, SyncStatus::Kind::idle);
}

TEST_F(SettingsSyncTest, forcedDirectionsOverwriteOneSideWithTheOther) {
    Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    EXPECT_EQ(run(a, a.sync->forcePush()).kind, SyncStatus::Kind::synced);
    Computer& b = open(m_b);
    addFrame(b, QStringLiteral("Ash"));
    EXPECT_EQ(run(b, b.sync->forcePull()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(frameId(b, QStringLiteral("Oak")).isNull());
    EXPECT_TRUE(frameId(b, QStringLiteral("Ash")).isNull());
}

TEST(SettingsSyncStatusTest, errorTextIsCutAfterEightyCharacters) {
    const QString eighty(80, QLatin1Char('x'));
    EXPECT_EQ(statusText(eighty), eighty);
    EXPECT_EQ(statusText(eighty + QLatin1Char('y')), eighty + QChar(0x2026));
}

TEST_F(SettingsSyncTest, aRefusedTokenIsRenewedOnceThroughTheAccount) {
    Computer& a = open(m_a);
    int renewals = 0;
    QByteArray token = "expired";
    a.sync->linkAccount({[&] { return token; },
                         [&] {
                             ++renewals;
                             token = m_token;
                             return QtFuture::makeReadyFuture(true);
                         }});
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(renewals, 1);

    a.sync->linkAccount({[] { return QByteArray("expired"); }, [] { return QtFuture::makeReadyFuture(false); }});
    const SyncStatus refused = run(a, a.sync->syncNow());
    EXPECT_EQ(refused.kind, SyncStatus::Kind::error);
    EXPECT_EQ(refused.message, QStringLiteral("Signed out: sign in again to sync settings"));
}

// The pull merges in what this computer added since the last sync; the push that follows sends it on
// instead of reading it as deleted on the backend.
TEST_F(SettingsSyncTest, anAdditionHereSurvivesAPullOfANewerRow) {
    Computer& a = open(m_a);
    run(a, a.sync->syncNow());
    Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    addFrame(b, QStringLiteral("Ash"));

    Computer& a2 = open(m_a);
    addFrame(a2, QStringLiteral("Oak"));
    run(a2, a2.sync->syncNow());

    Computer& b2 = open(m_b);
    EXPECT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(frameId(b2, QStringLiteral("Ash")).isNull());
    EXPECT_FALSE(frameId(b2, QStringLiteral("Oak")).isNull());
    EXPECT_TRUE(b2.catalogue().settings().syncTombstones.empty());

    Computer& a3 = open(m_a);
    run(a3, a3.sync->syncNow());
    EXPECT_FALSE(frameId(a3, QStringLiteral("Ash")).isNull());
}
