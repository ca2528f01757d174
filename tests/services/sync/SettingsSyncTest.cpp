// The settings-sync client end to end: two computers (each its own data folder, preferences and store,
// used one after the other as two machines would be) and one real local backend. A frame edited on one
// appears on the other; a deletion on one beats a rename on the other; an edit made while the backend is
// down is pushed once it is back; a burst of changes makes one push; sync switched off sends nothing; the
// archive keeps the 40 newest copies over many syncs in turn.
#include "TwoComputers.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncFiles.h"
#include "support/EventWaits.h"

#include <QDir>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SettingsSyncTest : public test::TwoComputersTest {};

}  // namespace

TEST_F(SettingsSyncTest, aFrameAddedOnOneComputerAppearsOnTheOther) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    const std::vector<QString> framesOfA = a.frameNames();
    const size_t tagsOfA = a.catalogue().settings().tags.size();

    // B never synced nor changed anything: it takes A's catalogue whole instead of doubling its lists
    // with its own starter items.
    test::Computer& b = open(m_b);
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
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    run(a, a.sync->syncNow());
    test::Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    const QUuid oak = frameId(b, QStringLiteral("Oak"));
    ASSERT_FALSE(oak.isNull());
    b.catalogue().deleteFrame(oak);
    b.store->flushPendingSave();
    EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    // A renamed it meanwhile, without having heard of the deletion.
    test::Computer& a2 = open(m_a);
    a2.catalogue().renameFrame(oak, QStringLiteral("Oak renamed"));
    a2.store->flushPendingSave();
    EXPECT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(frameId(a2, QStringLiteral("Oak renamed")), QUuid());
    ASSERT_FALSE(a2.catalogue().settings().syncTombstones.empty());
    EXPECT_EQ(a2.catalogue().settings().syncTombstones.front().id, oak);

    test::Computer& b2 = open(m_b);
    run(b2, b2.sync->syncNow());
    EXPECT_EQ(frameId(b2, QStringLiteral("Oak")), QUuid());
    EXPECT_EQ(frameId(b2, QStringLiteral("Oak renamed")), QUuid());
}

TEST_F(SettingsSyncTest, anEditMadeWhileTheBackendIsDownIsPushedWhenItIsBack) {
    test::Computer& a = open(m_a, std::chrono::milliseconds(10));
    run(a, a.sync->syncNow());
    m_backend.reset();
    addFrame(a, QStringLiteral("Walnut"));
    // The scheduled push fails with a status the person can read; the edit stays here.
    ASSERT_TRUE(test::waitUntil([&] { return a.sync->status().kind == SyncStatus::Kind::error; }));
    EXPECT_FALSE(a.sync->status().message.isEmpty());
    EXPECT_FALSE(frameId(a, QStringLiteral("Walnut")).isNull());

    startBackend(m_port);
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    EXPECT_FALSE(frameId(b, QStringLiteral("Walnut")).isNull());
}

TEST_F(SettingsSyncTest, aBurstOfSavesMakesOnePushAndSyncOffSendsNothing) {
    const std::chrono::milliseconds pushDelay(200);
    test::Computer& a = open(m_a, pushDelay);
    int pushes = 0;
    QObject::connect(a.sync.get(), &SettingsSync::statusChanged, [&] {
        if (a.sync->status().kind == SyncStatus::Kind::syncing) ++pushes;
    });
    addFrame(a, QStringLiteral("One"));
    addFrame(a, QStringLiteral("Two"));
    addFrame(a, QStringLiteral("Three"));
    ASSERT_TRUE(test::waitUntil([&] { return a.sync->status().kind == SyncStatus::Kind::synced; }));
    EXPECT_EQ(pushes, 1);
    // A save that leaves the synced part as it was notes nothing: no push falls due.
    a.store->performSave(true);
    test::runTimersDueWithin(pushDelay);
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
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    EXPECT_EQ(run(a, a.sync->forcePush()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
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
    test::Computer& a = open(m_a);
    int renewals = 0;
    QByteArray token = "expired";
    a.sync->linkAccount({[&] { return token; },
                         [&](const QByteArray& refused) {
                             ++renewals;
                             EXPECT_EQ(refused, "expired");
                             return QtFuture::makeReadyFuture(m_token);
                         }});
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(renewals, 1);

    a.sync->linkAccount(AccountLink::fixed("expired"));
    const SyncStatus refused = run(a, a.sync->syncNow());
    EXPECT_EQ(refused.kind, SyncStatus::Kind::error);
    EXPECT_EQ(refused.message, QStringLiteral("Signed out. Sign in again to sync the settings."));
}

// The pull merges in what this computer added since the last sync; the push that follows sends it on
// instead of reading it as deleted on the backend.
TEST_F(SettingsSyncTest, anAdditionHereSurvivesAPullOfANewerRow) {
    test::Computer& a = open(m_a);
    run(a, a.sync->syncNow());
    test::Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    addFrame(b, QStringLiteral("Ash"));

    test::Computer& a2 = open(m_a);
    addFrame(a2, QStringLiteral("Oak"));
    run(a2, a2.sync->syncNow());

    test::Computer& b2 = open(m_b);
    EXPECT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(frameId(b2, QStringLiteral("Ash")).isNull());
    EXPECT_FALSE(frameId(b2, QStringLiteral("Oak")).isNull());
    EXPECT_TRUE(b2.catalogue().settings().syncTombstones.empty());

    test::Computer& a3 = open(m_a);
    run(a3, a3.sync->syncNow());
    EXPECT_FALSE(frameId(a3, QStringLiteral("Ash")).isNull());
}

// A computer keeps the 40 newest copies its syncs replaced, however often the two computers sync in turn.
TEST_F(SettingsSyncTest, theArchiveKeepsTheFortyNewestCopies) {
    QDateTime now(QDate(2025, 3, 3), QTime(9, 0));
    test::Computer* current = nullptr;
    std::map<test::Computer*, QStringList> stamps;
    m_wallClock = [&] {
        now = now.addSecs(61);
        stamps[current].append(
            QLocale(QLocale::English, QLocale::UnitedKingdom).toString(now, QStringLiteral("yyyy-MM-dd HH-mm-ss")));
        return now;
    };
    const auto editAndSync = [&](test::Computer& c, const QString& frame, bool sync) {
        current = &c;
        test::Computer& here = open(c);
        addFrame(here, frame);
        if (sync) {
            EXPECT_EQ(run(here, here.sync->syncNow()).kind, SyncStatus::Kind::synced);
        }
    };
    // A changes something; B changes something later and pushes it; A's sync then finds the row newer: it
    // archives its own copy, merges, and archives the row's copy before it pushes the merge back.
    for (int round = 0; round < 21; ++round) {
        editAndSync(m_a, QStringLiteral("A %1").arg(round), false);
        editAndSync(m_b, QStringLiteral("B %1").arg(round), true);
        current = &m_a;
        test::Computer& a = open(m_a);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
    ASSERT_GT(stamps[&m_a].size(), 40);
    ASSERT_LT(stamps[&m_b].size(), 40);
    for (test::Computer* c : {&m_a, &m_b}) {
        open(*c);
        const QDir history(DataFolders::syncHistoryFolder());
        QStringList keptStamps;
        for (const QString& name : history.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            keptStamps.append(name.left(19));
            EXPECT_TRUE(readSyncBase(history.filePath(name)).value_or(std::nullopt)) << name.toStdString();
        }
        const QStringList& written = stamps[c];
        EXPECT_EQ(keptStamps, written.mid(std::max<qsizetype>(0, written.size() - 40)));
    }
}
