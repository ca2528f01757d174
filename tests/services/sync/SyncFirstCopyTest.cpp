// A computer whose copy of the settings never met the shared row: a new computer of the studio, and one whose data
// folder was lost while its preferences stayed. Its built-in items have ids of their own that the studio never
// held; none of them may enter the studio's lists, also when a person changed something here before the first sync
// that worked. What the person added or changed here reaches the studio, and the studio's deletions stay deleted.
#include "TwoComputers.h"
#include "model/Json.h"
#include "services/sync/SettingsMerge.h"
#include "store/core/SaveQueue.h"
#include "store/core/SyncedLists.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

/// The ids of each of the thirteen synced lists of a payload, list by list.
std::vector<std::set<QUuid>> listIDs(const store::SyncPayload& payload) {
    std::vector<std::set<QUuid>> lists;
    store::forEachSyncedList([&](size_t, auto list, auto) {
        std::set<QUuid> ids;
        for (const auto& item : list(payload)) ids.insert(item.id);
        lists.push_back(std::move(ids));
    });
    return lists;
}

class SyncFirstCopyTest : public test::TwoComputersTest {
protected:
    store::SyncPayload rowPayload() {
        const QByteArray data = QJsonDocument(rawRow().value(QStringLiteral("data")).toObject()).toJson();
        auto payload = json::parse<store::SyncPayload>(data);
        EXPECT_TRUE(payload);
        return payload ? *payload : store::SyncPayload{};
    }
    /// A makes the studio: its own VAT, a moulding, one of its built-in print sizes deleted.
    void studioOnA() {
        test::Computer& a = open(m_a);
        a.catalogue().editSettings([](AppSettings& s) {
            s.vatRatePercent = 17.5;
            s.printSizes.erase(s.printSizes.begin());
        });
        a.store->performSave(true);
        addFrame(a, QStringLiteral("Oak"));
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(rowPayload().settings.printSizes.size(), AppSettings::defaultPrintSizes().size() - 1);
    }
    /// Computer `c` becomes a new computer: no data folder, preferences of its own (the `n`th), no store yet.
    void makeNew(test::Computer& c, int n) {
        c.sync.reset();
        c.store.reset();
        QDir(c.dataRoot).removeRecursively();
        c.prefs = std::make_unique<platform::Preferences>(c.dataRoot + QStringLiteral("-prefs-%1.ini").arg(n));
        c.prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    }
    /// B as a new computer (with the `n`th preferences) whose sync at sign-in meets a 503.
    test::Computer& newBSignedInUnderA503(int n) {
        makeNew(m_b, n);
        test::Computer& b = open(m_b);
        m_proxy->answerNext("GET", "/rest/v1/velmoraviewer_settings", test::httpAnswer(503, "{}"));
        EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::error);
        return b;
    }
    /// A changes the row again, after what B did meanwhile.
    void aChangesTheRow() {
        test::Computer& a = open(m_a);
        setSlideDuration(a, 9);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
    /// A person on `c` adds a print size and sets the tax label; the new size's id.
    static QUuid personsWork(test::Computer& c) {
        SizePreset own;
        own.widthInches = 19;
        own.heightInches = 13;
        c.catalogue().editSettings([&](AppSettings& s) {
            s.printSizes.push_back(own);
            s.vatLabel = QStringLiteral("Sales tax");
        });
        c.store->performSave(true);
        return own.id;
    }
    /// The row's lists are the studio's as `before` held them, with `added` (a print size) besides.
    void expectStudioListsWith(const store::SyncPayload& before, const QUuid& added) {
        std::vector<std::set<QUuid>> expected = listIDs(before);
        expected[9].insert(added);  // the print sizes
        EXPECT_EQ(listIDs(rowPayload()), expected);
    }
};

}  // namespace

// B is new: a person's work reached its "globals.json" and B was killed before the date that notes the change did,
// so at the next start its copy reads as one no person changed. What the person did is still theirs: B's first
// sync that works sends it into the studio's lists instead of taking the studio's settings whole over it.
TEST_F(SyncFirstCopyTest, aNewComputersChangeWhoseDateAKillLostStillReachesTheStudio) {
    useProxy();
    ASSERT_NO_FATAL_FAILURE(studioOnA());
    const store::SyncPayload studio = rowPayload();
    const QString before = root() + QStringLiteral("/before"), killed = root() + QStringLiteral("/killed");
    QUuid own;
    {
        test::Computer& b = newBSignedInUnderA503(1);
        b.store->saveQueue().drain();
        b.prefs->sync();
        saveDisk(b, before);
        own = personsWork(b);
        b.store->flushPendingSave();
        b.store->saveQueue().drain();
        saveDisk(b, killed);
    }
    QFile::remove(killed + QStringLiteral("/prefs.ini"));
    ASSERT_TRUE(QFile::copy(before + QStringLiteral("/prefs.ini"), killed + QStringLiteral("/prefs.ini")));
    restoreDisk(m_b, killed);
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    expectStudioListsWith(studio, own);
    EXPECT_EQ(rowPayload().settings.vatRatePercent, 17.5);
    EXPECT_EQ(rowPayload().settings.vatLabel, QStringLiteral("Sales tax"));
}

// B had synced the studio and lost its data folder, its preferences kept (the date of its last sync among them).
// Its next sync takes the studio's settings instead of calling built-in values synced; a change made first is
// merged in without its built-in items.
TEST_F(SyncFirstCopyTest, aLostDataFolderTakesTheStudiosSettings) {
    ASSERT_NO_FATAL_FAILURE(studioOnA());
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_EQ(b.catalogue().settings().vatRatePercent, 17.5);
    const store::SyncPayload studio = rowPayload();

    for (const bool changeFirst : {false, true}) {
        SCOPED_TRACE(changeFirst ? "a change made before the sync" : "a plain sync");
        m_b.sync.reset();
        m_b.store.reset();
        QDir(m_b.dataRoot).removeRecursively();
        test::Computer& b2 = open(m_b);
        ASSERT_NE(b2.catalogue().settings().vatRatePercent, 17.5) << "B starts from built-in values";
        const QUuid own = changeFirst ? personsWork(b2) : QUuid();
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        b2.store->flushPendingSave();
        EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 17.5);
        EXPECT_EQ(b2.frameNames(), std::vector<QString>{QStringLiteral("Oak")});
        if (changeFirst) {
            expectStudioListsWith(studio, own);
            EXPECT_EQ(rowPayload().settings.vatLabel, QStringLiteral("Sales tax"));
        } else {
            EXPECT_EQ(listIDs(rowPayload()), listIDs(studio));
        }
        EXPECT_EQ(listIDs(*b2.catalogue().syncSnapshot()), listIDs(rowPayload()));
    }
}

namespace {

template <class List>
auto findSize(List& sizes, double width, double height) {
    return std::find_if(sizes.begin(), sizes.end(),
                        [&](const SizePreset& s) { return s.widthInches == width && s.heightInches == height; });
}

}  // namespace

// B is new: its first sync at sign-in meets a 503, and before a sync works its person adds a print size and sets the
// tax label, and changes B's own starter items: prices its 20×20 canvas at 55, renames its "Digital" tag, prices its
// 10×8 print size and adds a canvas. Then B syncs, pushing at once or after A changed the row again (so that B pulls
// first). A starter item is one item across the studio's computers, though each seeded its own with ids of its own:
// the studio (A) priced its 30×30 canvas and coloured its "Digital" tag, and deleted its 10×8 print size, and each of
// B's changes lands on the studio's item of the same starter content, field by field beside the studio's own, the
// change to the deleted size meeting its deletion. None of B's built-in items enters the studio's lists: they grow by
// the added print size and canvas alone, and every other id is the studio's. C, another new computer, then prices its
// 8×8 print size, which lands the same way, and A takes all of it.
TEST_F(SyncFirstCopyTest, aNewComputersWorkLandsOnTheStudiosItemsAndBringsNoBuiltInItem) {
    useProxy();
    for (const bool rowNewer : {false, true}) {
        SCOPED_TRACE(rowNewer ? "the row changed after the person's edits" : "the person's edits are the newest");
        ASSERT_NO_FATAL_FAILURE(studioOnA());
        {
            test::Computer& a = open(m_a);
            a.catalogue().editSettings([](AppSettings& s) {
                findSize(s.canvasSizes, 30, 30)->price = 40;
                s.tags.front().colorHex = QStringLiteral("#112233");
            });
            a.store->performSave(true);
            ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        }
        const store::SyncPayload studio = rowPayload();
        ASSERT_EQ(findSize(studio.settings.printSizes, 10, 8), studio.settings.printSizes.end());

        test::Computer& b = newBSignedInUnderA503(rowNewer ? 2 : 1);
        const QUuid own = personsWork(b);
        SizePreset added;
        added.widthInches = 10;
        added.heightInches = 8;
        added.price = 99;
        b.catalogue().editSettings([&](AppSettings& s) {
            findSize(s.canvasSizes, 20, 20)->price = 55;
            s.canvasSizes.push_back(added);
            s.tags.front().name = QStringLiteral("Digital files");
            findSize(s.printSizes, 10, 8)->price = 12;
        });
        b.store->performSave(true);
        if (rowNewer) {
            ASSERT_NO_FATAL_FAILURE(aChangesTheRow());
        }
        test::Computer& b2 = open(m_b);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        b2.store->flushPendingSave();

        std::vector<std::set<QUuid>> expected = listIDs(studio);
        expected[9].insert(own);        // the print sizes
        expected[10].insert(added.id);  // the canvas sizes
        const store::SyncPayload row = rowPayload();
        EXPECT_EQ(listIDs(row), expected);
        EXPECT_EQ(row.settings.vatRatePercent, 17.5);
        EXPECT_EQ(row.settings.vatLabel, QStringLiteral("Sales tax"));
        const auto& canvases = row.settings.canvasSizes;
        ASSERT_NE(findSize(canvases, 20, 20), canvases.end());
        EXPECT_EQ(findSize(canvases, 20, 20)->id, findSize(studio.settings.canvasSizes, 20, 20)->id);
        EXPECT_EQ(findSize(canvases, 20, 20)->price, 55);
        EXPECT_EQ(findSize(canvases, 30, 30)->price, 40);
        ASSERT_EQ(row.settings.tags.size(), studio.settings.tags.size());
        EXPECT_EQ(row.settings.tags.front().id, studio.settings.tags.front().id);
        EXPECT_EQ(row.settings.tags.front().name, QStringLiteral("Digital files"));
        EXPECT_EQ(row.settings.tags.front().colorHex, QStringLiteral("#112233"));
        EXPECT_EQ(findSize(row.settings.printSizes, 10, 8), row.settings.printSizes.end()) << "the deletion holds";
        const QUuid deletedSize = studio.settings.syncTombstones.front().id;
        EXPECT_TRUE(std::ranges::any_of(row.settings.syncTombstones,
                                        [&](const SyncTombstone& t) { return t.id == deletedSize && !t.restoredAt; }));
        EXPECT_EQ(listIDs(*b2.catalogue().syncSnapshot()), listIDs(row));

        // C, another new computer, prices its 8×8 print size.
        makeNew(m_b, rowNewer ? 4 : 3);
        test::Computer& c = open(m_b);
        c.catalogue().editSettings([](AppSettings& s) { findSize(s.printSizes, 8, 8)->price = 7; });
        c.store->performSave(true);
        ASSERT_EQ(run(c, c.sync->syncNow()).kind, SyncStatus::Kind::synced);
        const store::SyncPayload afterC = rowPayload();
        EXPECT_EQ(listIDs(afterC), expected);
        EXPECT_EQ(findSize(afterC.settings.printSizes, 8, 8)->price, 7);
        EXPECT_EQ(findSize(afterC.settings.canvasSizes, 20, 20)->price, 55);

        test::Computer& a2 = open(m_a);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(listIDs(*a2.catalogue().syncSnapshot()), expected);
        EXPECT_EQ(findSize(a2.catalogue().settings().canvasSizes, 20, 20)->price, 55);
        EXPECT_EQ(a2.catalogue().settings().vatLabel, QStringLiteral("Sales tax"));
        ASSERT_NO_FATAL_FAILURE(putRow({}));
        makeNew(m_a, rowNewer ? 2 : 1);
    }
}
