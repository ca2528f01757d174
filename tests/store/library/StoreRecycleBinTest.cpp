/*
 * Checks what the store does with deletion records: which ones its recycle bin shows, what
 * restoring one puts back, what emptying the bin keeps, and which removals make a record at all.
 * Tests lay down a list of records with useRecords, call the catalogue, then read the synced
 * lists, the records and the effects. A table of thirteen lists, each paired with its key, lets
 * the same steps run over every kind of item. Setup has to settle before the call under test,
 * because effects() would otherwise report the setup's own changes too.
 */
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/cart/SettledStore.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncedLists.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::store;

namespace {

// The record keeps the id a new SyncTombstone comes with. Tests that need it to stand for a
// certain item overwrite the id with that item's own.
SyncTombstone record(const QString& collection, double deletedAt, std::optional<QByteArray> payload = {}) {
    SyncTombstone t;
    t.collection = collection;
    t.deletedAt = Date{deletedAt};
    t.payload = std::move(payload);
    return t;
}

template <class Item>
QByteArray payloadOf(const Item& item) {
    auto bytes = json::serialize(item);
    // An ASSERT_ macro needs a function returning void, so a failed serialization is reported here
    // and the test goes on with empty bytes.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

template <class Item>
std::vector<QUuid> idsOf(const std::vector<Item>& list) {
    std::vector<QUuid> ids;
    for (const auto& item : list) ids.push_back(item.id);
    return ids;
}

/// One synchronised list: a deleted item's payload and id, and how to read the list's ids from the store.
struct Collection {
    QString key;
    std::function<std::pair<QUuid, QByteArray>()> deletedItem;
    std::function<std::vector<QUuid>(const store::FolioDocument&)> ids;
};

// Builds the table entry for one list. The item is made anew on each call of deletedItem, and its
// id and payload come from that same object, so the two agree. A name is set only on types that
// have one, which lets a single template serve them all.
template <class Item>
Collection collection(const char* key, std::function<const std::vector<Item>&(const store::FolioDocument&)> list) {
    return {QString::fromLatin1(key),
            [] {
                Item item;
                if constexpr (requires { item.name; }) item.name = QStringLiteral("Restored");
                return std::pair{item.id, payloadOf(item)};
            },
            [list](const store::FolioDocument& s) { return idsOf(list(s)); }};
}

// The accessors say "-> const auto&" because a plain lambda would return a copy, and the reference
// that std::function hands on would then point at a destroyed vector.
std::vector<Collection> allCollections() {
    using S = const store::FolioDocument&;
    // Two types serve two lists each: SizePreset for printSizes and canvasSizes, AlbumColour for
    // albumColours and ribbonColours. Only the key tells these apart, so an item restored by its
    // type alone could land in the wrong list and fail the check.
    return {
        collection<FrameStyle>(
            "frames", [](S s) -> const auto& { return s.catalogue().frames(); }),
        collection<CustomLayout>(
            "customLayouts", [](S s) -> const auto& { return s.catalogue().customLayouts(); }),
        collection<RoomScene>(
            "roomScenes", [](S s) -> const auto& { return s.catalogue().settings().roomScenes; }),
        collection<WelcomeSlide>(
            "welcomeSlides", [](S s) -> const auto& { return s.catalogue().settings().welcomeSlides; }),
        collection<MusicTrack>(
            "musicTracks", [](S s) -> const auto& { return s.catalogue().settings().musicTracks; }),
        collection<TagDef>(
            "tags", [](S s) -> const auto& { return s.catalogue().settings().tags; }),
        collection<AlbumType>(
            "albumTypes", [](S s) -> const auto& { return s.catalogue().settings().albumTypes; }),
        collection<PrintBoxType>(
            "printBoxTypes", [](S s) -> const auto& { return s.catalogue().settings().printBoxTypes; }),
        collection<DigitalPriceTier>(
            "digitalPriceTiers", [](S s) -> const auto& { return s.catalogue().settings().digitalPriceTiers; }),
        collection<SizePreset>(
            "printSizes", [](S s) -> const auto& { return s.catalogue().settings().printSizes; }),
        collection<SizePreset>(
            "canvasSizes", [](S s) -> const auto& { return s.catalogue().settings().canvasSizes; }),
        collection<AlbumColour>(
            "albumColours", [](S s) -> const auto& { return s.catalogue().settings().albumColours; }),
        collection<AlbumColour>(
            "ribbonColours", [](S s) -> const auto& { return s.catalogue().settings().ribbonColours; }),
    };
}

/// Removes the item `id` from the list `key` of `lists` (anything with settings, frames and custom layouts).
template <class Lists>
void removeFrom(Lists& lists, const QString& key, const QUuid& id) {
    // The walk passes an index and an accessor for each list. The index is looked up in
    // kCollections to get the key, so both must keep the same order. A key that matches no entry
    // removes nothing.
    store::forEachSyncedList([&](std::size_t index, auto list, auto) {
        if (QLatin1String(recycleBin::kCollections[index].key.data()) == key)
            std::erase_if(list(lists), [&](const auto& x) { return x.id == id; });
    });
}

/// Removes the item `id` from the list `key` through the catalogue's setters, as the settings screens do.
void removeThroughSetters(StudioCatalogue& catalogue, const QString& key, const QUuid& id) {
    // Works on copies, so the catalogue still holds the item until one of the setters below is
    // called and the removal reaches it only that way.
    store::SyncPayload lists{catalogue.settings(), catalogue.frames(), catalogue.customLayouts()};
    removeFrom(lists, key, id);
    // Frames and custom layouts have setters of their own; the other eleven lists are part of the
    // settings and go through setSettings.
    if (key == u"frames") return catalogue.setFrames(std::move(lists.frames));
    if (key == u"customLayouts") return catalogue.setCustomLayouts(std::move(lists.customLayouts));
    catalogue.setSettings(std::move(lists.settings));
}

bool holds(const std::vector<QUuid>& ids, const QUuid& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

class StoreRecycleBinTest : public test::SettledStoreTest {
protected:
    // Replaces the whole record list, keeping the given order, so a record's position here is the
    // index to pass to stored(). Settling afterwards leaves no effects pending from the setup.
    void useRecords(std::vector<SyncTombstone> records) {
        store->catalogue().editSettings([&](AppSettings& s) { s.syncTombstones = std::move(records); });
        settle();
    }
    // Refers into the live list, so copy the record if it is needed after a call that may change
    // the list.
    const SyncTombstone& stored(std::size_t i) const { return store->catalogue().settings().syncTombstones[i]; }
};

TEST_F(StoreRecycleBinTest, theBinListsDeletedRecordsLatestFirst) {
    auto ten = record("tags", 10 * 3600), noon = record("tags", 12 * 3600), eleven = record("tags", 11 * 3600);
    // The two latest records are the ones that must be missing: noon was restored and the one at
    // 14 hours was purged.
    noon.restoredAt = Date{13 * 3600};
    auto purged = record("tags", 14 * 3600);
    purged.purgedAt = Date{15 * 3600};
    auto tieA = record("frames", 9 * 3600), tieB = record("frames", 9 * 3600);
    useRecords({tieA, ten, noon, eleven, purged, tieB});
    // Of six records four remain: 11 hours, 10 hours, then the two at 9 hours. That pair keeps its
    // stored order, tieA at index 0 before tieB at index 5.
    EXPECT_EQ(idsOf(store->catalogue().recycleBin()), (std::vector<QUuid>{eleven.id, ten.id, tieA.id, tieB.id}));
    EXPECT_EQ(effects(), test::kNoEffects);
}

TEST_F(StoreRecycleBinTest, restoringPutsEachKindOfItemBackAtTheEndOfItsList) {
    for (const Collection& c : allCollections()) {
        // The store is shared by all turns of the loop, so the list is read afresh and the result
        // is compared with it plus one id.
        const auto before = c.ids(*store);
        const auto [id, payload] = c.deletedItem();
        auto deleted = record(c.key, 100, payload);
        deleted.id = id;
        useRecords({deleted});

        store->catalogue().restoreDeletedItem(deleted);
        auto expected = before;
        expected.push_back(id);
        EXPECT_EQ(c.ids(*store), expected) << c.key.toStdString();
        EXPECT_TRUE(stored(0).restoredAt.has_value()) << c.key.toStdString();
        EXPECT_EQ(stored(0).payload, payload) << "the record keeps its payload";
        EXPECT_TRUE(store->catalogue().recycleBin().empty());
        EXPECT_EQ(effects(), test::kLibraryChanged) << c.key.toStdString();

        // Restoring again while the item is back changes no list.
        settle();
        // The local copy still has its payload and no restore date, so only the id already in the
        // list can keep a second item out.
        store->catalogue().restoreDeletedItem(deleted);
        EXPECT_EQ(c.ids(*store), expected) << c.key.toStdString();
    }
}

TEST_F(StoreRecycleBinTest, recordsThatCannotComeBackStillLeaveTheBin) {
    const TagDef tag{QUuid::createUuid(), QStringLiteral("Sepia"), QStringLiteral("s"), std::nullopt};
    // Each row fails at a different point: no bytes at all, a key that differs only in its capital
    // T, JSON whose id is no UUID, and JSON that breaks off.
    struct Row {
        const char* what;
        SyncTombstone record;
    } rows[] = {
        {"no payload", record("tags", 1)},
        {"unknown list", record("Tags", 1, payloadOf(tag))},
        {"payload of another record", record("tags", 1, QByteArray(R"({"id":"not an id"})"))},
        {"not JSON", record("frames", 1, QByteArray("{"))},
    };
    for (const Row& row : rows) {
        // Copies, not references: a reference would compare the list with itself after the
        // restore.
        const auto tags = store->catalogue().settings().tags;
        const auto frames = store->catalogue().frames();
        useRecords({row.record});
        store->catalogue().restoreDeletedItem(row.record);
        EXPECT_EQ(store->catalogue().settings().tags, tags) << row.what;
        EXPECT_EQ(store->catalogue().frames(), frames) << row.what;
        EXPECT_TRUE(stored(0).restoredAt.has_value()) << row.what;
        EXPECT_TRUE(store->catalogue().recycleBin().empty()) << row.what;
        EXPECT_EQ(effects(), test::kLibraryChanged) << row.what;
    }

    // A record no longer in the list may still bring its item back; no record is marked.
    auto gone = record("tags", 1, payloadOf(tag));
    // The store's list holds only the other record, so this one is restored purely from what the
    // caller passes in.
    gone.id = tag.id;
    auto other = record("tags", 2);
    useRecords({other});
    store->catalogue().restoreDeletedItem(gone);
    EXPECT_EQ(store->catalogue().settings().tags.back(), tag) << "a tag goes back into the global tags";
    EXPECT_TRUE(store->photoLibrary().folioTags().empty());
    EXPECT_FALSE(stored(0).restoredAt.has_value());

    // Nothing restored and no record found: only the Folio is marked.
    useRecords({});
    store->catalogue().restoreDeletedItem(record("tags", 1));
    EXPECT_EQ(effects(), test::kFolioChanged);
}

TEST_F(StoreRecycleBinTest, emptyingPurgesOnlyTheBin) {
    store->catalogue().emptyRecycleBin();
    EXPECT_EQ(effects(), test::kFolioChanged) << "an empty bin changes no record but saves";

    const TagDef tag{QUuid::createUuid(), QStringLiteral("Sepia"), QStringLiteral("s"), std::nullopt};
    // The restored record sits between the two in the bin, so indices 0 and 2 must be purged and
    // index 1 skipped.
    auto first = record("tags", 1, payloadOf(tag)), second = record("frames", 2, QByteArray("{}"));
    auto restored = record("tags", 3, payloadOf(tag));
    restored.restoredAt = Date{4};
    useRecords({first, restored, second});

    store->catalogue().emptyRecycleBin();
    EXPECT_TRUE(store->catalogue().recycleBin().empty());
    EXPECT_EQ(store->catalogue().settings().syncTombstones.size(), 3u) << "no record is removed";
    for (std::size_t i : {0u, 2u}) {
        EXPECT_TRUE(stored(i).purgedAt.has_value());
        EXPECT_FALSE(stored(i).payload.has_value());
        EXPECT_FALSE(stored(i).restoredAt.has_value());
    }
    EXPECT_EQ(stored(0).deletedAt, first.deletedAt);
    EXPECT_EQ(stored(0).collection, first.collection);
    EXPECT_EQ(stored(1), restored) << "a restored record is left alone";
    EXPECT_EQ(effects(), test::kLibraryChanged);

    // A purged record restores nothing and only gains its restore date.
    const auto tags = store->catalogue().settings().tags;
    // Copied before the call, since stored(0) is about to gain its restore date. Its payload went
    // with the purge, so there is nothing to put back.
    const SyncTombstone purged = stored(0);
    store->catalogue().restoreDeletedItem(purged);
    EXPECT_EQ(store->catalogue().settings().tags, tags);
    EXPECT_TRUE(stored(0).restoredAt.has_value());
    EXPECT_TRUE(stored(0).purgedAt.has_value());
}

TEST_F(StoreRecycleBinTest, aRecordTakenFromTheStoresOwnListIsMarkedRestored) {
    // Without scribbling, freed memory may still hold its old bytes, and a read from it could pass
    // unnoticed.
    if (!test::ScribbleFreedMemory::active()) GTEST_SKIP() << "needs an allocator that scribbles freed memory";
    const TagDef tag{QUuid::createUuid(), QStringLiteral("Sepia"), QStringLiteral("s"), std::nullopt};
    // Enough records that the list's storage goes back to the allocator's main heap when it is replaced.
    std::vector<SyncTombstone> records;
    for (int i = 0; i < 100; ++i) records.push_back(record("tags", i));
    // Only record 7 has a payload, so the restored tag can come from no other record.
    records[7] = record("tags", 7, payloadOf(tag));
    records[7].id = tag.id;
    useRecords(records);
    {
        test::ScribbleFreedMemory scribble;
        // The argument refers to an element of the very list that the restore updates, so what is
        // needed from it must be read before that list is replaced.
        store->catalogue().restoreDeletedItem(store->catalogue().settings().syncTombstones[7]);
    }
    EXPECT_EQ(store->catalogue().settings().tags.back(), tag);
    EXPECT_TRUE(stored(7).restoredAt.has_value());
    // All 100 records start in the bin and one is restored, which leaves 99.
    EXPECT_EQ(store->catalogue().recycleBin().size(), 99u);
}

// A person's deletion from any of the synced lists, through any of the catalogue's setters, is recorded at once:
// the item lands in the bin with its list's key and comes back from there. What a sync gives the store, which
// lacks an item, records nothing.
TEST_F(StoreRecycleBinTest, aPersonsDeletionFromEachListIsRecordedAndRestores) {
    for (const Collection& c : allCollections()) {
        SCOPED_TRACE(c.key.toStdString());
        const auto [id, payload] = c.deletedItem();
        auto put = record(c.key, 100, payload);
        put.id = id;
        useRecords({put});
        store->catalogue().restoreDeletedItem(put);
        // The restore only served to put an item with a known id into the list. Clearing its
        // record means the single bin entry below can come only from the removal.
        useRecords({});
        ASSERT_TRUE(holds(c.ids(*store), id));

        removeThroughSetters(store->catalogue(), c.key, id);
        EXPECT_FALSE(holds(c.ids(*store), id));
        const std::vector<SyncTombstone> bin = store->catalogue().recycleBin();
        ASSERT_EQ(bin.size(), 1u);
        EXPECT_EQ(bin[0].id, id);
        EXPECT_EQ(bin[0].collection, c.key);
        store->catalogue().restoreDeletedItem(bin[0]);
        EXPECT_TRUE(holds(c.ids(*store), id));

        // Taken over from a sync, a copy without the item removes it here, and makes no record.
        store::SyncPayload synced = *store->catalogue().syncSnapshot();
        // The snapshot carries the record restored just above. It is emptied so that any record
        // found after the payload is applied must have been made by applying it.
        synced.settings.syncTombstones.clear();
        removeFrom(synced, c.key, id);
        store->catalogue().applySyncPayload(synced);
        EXPECT_FALSE(holds(c.ids(*store), id));
        EXPECT_TRUE(store->catalogue().settings().syncTombstones.empty());
    }
}

// Start-up mends what it reads (an old album palette replaced by the current one) and records none of it as a
// person's deletion; the first edit after it does record.
TEST_F(StoreRecycleBinTest, startUpRecordsNoDeletion) {
    AppSettings old;
    // Exactly three colours, so a count above three after start-up shows that the palette was
    // replaced.
    old.albumColours.resize(3);
    const QByteArray globals = json::serialize(store::Globals{old, std::nullopt, std::nullopt}).value();
    // The running store is let go first, and the file and the preference are both in place before
    // the next one is made, because start-up is what acts on them.
    store.reset();
    writeFile(platform::DataFolders::globalsFile(), globals);
    prefs().setValue(QStringLiteral("vmv.didSetVadedeAlbumPalette"), false);
    store = makeDocument();
    EXPECT_GT(store->catalogue().settings().albumColours.size(), 3u) << "the palette was replaced";
    EXPECT_TRUE(store->catalogue().settings().syncTombstones.empty());

    // The id is copied out because the tag itself is about to leave the list.
    const QUuid tag = store->catalogue().settings().tags.front().id;
    removeThroughSetters(store->catalogue(), QStringLiteral("tags"), tag);
    // A single entry shows that the edit recorded the tag alone and did not bring in the three old
    // colours late.
    ASSERT_EQ(store->catalogue().recycleBin().size(), 1u);
    EXPECT_EQ(store->catalogue().recycleBin().front().id, tag);
}
