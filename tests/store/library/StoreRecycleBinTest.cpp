#include "model/Json.h"
#include "store/cart/SettledStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::store;

namespace {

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
    std::function<std::vector<QUuid>(const test::StoreUnderTest&)> ids;
};

template <class Item>
Collection collection(const char* key, std::function<const std::vector<Item>&(const test::StoreUnderTest&)> list) {
    return {QString::fromLatin1(key),
            [] {
                Item item;
                if constexpr (requires { item.name; }) item.name = QStringLiteral("Restored");
                return std::pair{item.id, payloadOf(item)};
            },
            [list](const test::StoreUnderTest& s) { return idsOf(list(s)); }};
}

std::vector<Collection> allCollections() {
    using S = const test::StoreUnderTest&;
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

}  // namespace

class StoreRecycleBinTest : public test::SettledStoreTest {
protected:
    void useRecords(std::vector<SyncTombstone> records) {
        store->catalogue().editSettings([&](AppSettings& s) { s.syncTombstones = std::move(records); });
        settle();
    }
    const SyncTombstone& stored(std::size_t i) const { return store->catalogue().settings().syncTombstones[i]; }
};

TEST_F(StoreRecycleBinTest, theBinListsDeletedRecordsLatestFirst) {
    auto ten = record("tags", 10 * 3600), noon = record("tags", 12 * 3600), eleven = record("tags", 11 * 3600);
    noon.restoredAt = Date{13 * 3600};
    auto purged = record("tags", 14 * 3600);
    purged.purgedAt = Date{15 * 3600};
    auto tieA = record("frames", 9 * 3600), tieB = record("frames", 9 * 3600);
    useRecords({tieA, ten, noon, eleven, purged, tieB});
    EXPECT_EQ(idsOf(store->catalogue().recycleBin()), (std::vector<QUuid>{eleven.id, ten.id, tieA.id, tieB.id}));
    EXPECT_EQ(effects(), test::kNoEffects);
}

TEST_F(StoreRecycleBinTest, restoringPutsEachKindOfItemBackAtTheEndOfItsList) {
    for (const Collection& c : allCollections()) {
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
        store->catalogue().restoreDeletedItem(deleted);
        EXPECT_EQ(c.ids(*store), expected) << c.key.toStdString();
    }
}

TEST_F(StoreRecycleBinTest, recordsThatCannotComeBackStillLeaveTheBin) {
    const TagDef tag{QUuid::createUuid(), QStringLiteral("Sepia"), QStringLiteral("s"), std::nullopt};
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
    const SyncTombstone purged = stored(0);
    store->catalogue().restoreDeletedItem(purged);
    EXPECT_EQ(store->catalogue().settings().tags, tags);
    EXPECT_TRUE(stored(0).restoredAt.has_value());
    EXPECT_TRUE(stored(0).purgedAt.has_value());
}

TEST_F(StoreRecycleBinTest, aRecordTakenFromTheStoresOwnListIsMarkedRestored) {
    if (!test::ScribbleFreedMemory::active()) GTEST_SKIP() << "needs an allocator that scribbles freed memory";
    const TagDef tag{QUuid::createUuid(), QStringLiteral("Sepia"), QStringLiteral("s"), std::nullopt};
    // Enough records that the list's storage goes back to the allocator's main heap when it is replaced.
    std::vector<SyncTombstone> records;
    for (int i = 0; i < 100; ++i) records.push_back(record("tags", i));
    records[7] = record("tags", 7, payloadOf(tag));
    records[7].id = tag.id;
    useRecords(records);
    {
        test::ScribbleFreedMemory scribble;
        store->catalogue().restoreDeletedItem(store->catalogue().settings().syncTombstones[7]);
    }
    EXPECT_EQ(store->catalogue().settings().tags.back(), tag);
    EXPECT_TRUE(stored(7).restoredAt.has_value());
    EXPECT_EQ(store->catalogue().recycleBin().size(), 99u);
}
