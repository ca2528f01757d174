/*
 * Checks a deletion record: the dates that decide its latest event and whether it is still in the
 * recycle bin, the label for the kind of item, and its JSON form. Records are either filled in
 * field by field or read from JSON, and the round-trip tests write them, read them back and
 * compare. The failure tests show that one bad value makes a whole list unreadable and that the
 * error says where it sits.
 */
#include "model/Json.h"
#include "model/SyncTombstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;

namespace {
// Takes seconds relative to Date's reference date, so negative values lie before it.
Date at(double seconds) { return Date{seconds}; }
}  // namespace

TEST(SyncTombstone, emptyObjectIsAFreshDeletionInTheBin) {
    // The two clock readings enclose only the first parse, because a missing deletedAt is filled
    // with the current time. The second parse is there to show that a missing id is made anew each
    // time.
    const Date before = Date::now();
    const auto first = json::parse<SyncTombstone>("{}");
    const Date after = Date::now();
    const auto second = json::parse<SyncTombstone>("{}");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_GE(first->deletedAt, before);
    EXPECT_LE(first->deletedAt, after);
    EXPECT_FALSE(first->restoredAt);
    EXPECT_FALSE(first->purgedAt);
    EXPECT_EQ(first->collection, QString());
    EXPECT_EQ(first->name, QString());
    EXPECT_FALSE(first->payload);
    EXPECT_TRUE(first->isInRecycleBin());
    EXPECT_EQ(first->itemKindLabel(), QStringLiteral("Item"));
}

// The latest event is the greatest of the dates that are present. The bin depends only on
// presence: a restore at 50 before a deletion at 100 leaves the last event at 100, yet the item
// still counts as out of the bin.
TEST(SyncTombstone, lastEventDateAndRecycleBin) {
    struct Row {
        const char* what;
        double deleted;
        std::optional<double> restored;
        std::optional<double> purged;
        double last;
        bool inBin;
    };
    const Row rows[] = {
        {"deleted", 100, {}, {}, 100, true},
        {"restored later", 100, 200, {}, 200, false},
        {"restored earlier than deleted", 100, 50, {}, 100, false},
        {"restored then purged", 100, 200, 300, 300, false},
        {"purged then restored", 100, 300, 200, 300, false},
        {"purged", 100, {}, 150, 150, false},
        {"before the reference date", -500, {}, -400, -400, false},
    };
    for (const Row& row : rows) {
        SyncTombstone t;
        t.deletedAt = at(row.deleted);
        // Assigned only when the row has a value, since a date that is set at all takes the record
        // out of the bin.
        if (row.restored) t.restoredAt = at(*row.restored);
        if (row.purged) t.purgedAt = at(*row.purged);
        EXPECT_EQ(t.lastEventDate(), at(row.last)) << row.what;
        EXPECT_EQ(t.isInRecycleBin(), row.inBin) << row.what;
    }
    // The far past comes back unchanged, so no lower limit such as zero is applied to the result.
    SyncTombstone ancient;
    ancient.deletedAt = Date::distantPast();
    EXPECT_EQ(ancient.lastEventDate(), Date::distantPast());
}

TEST(SyncTombstone, itemKindLabel) {
    // The collection is matched exactly. Another case, a leading space, a singular or a different
    // spelling falls through to "Item", as the empty text does.
    const std::pair<const char*, const char*> rows[] = {
        {"frames", "Frame moulding"},
        {"customLayouts", "Custom layout"},
        {"roomScenes", "Room"},
        {"welcomeSlides", "Welcome slide"},
        {"musicTracks", "Music track"},
        {"tags", "Tag"},
        {"albumTypes", "Album"},
        {"printBoxTypes", "Print box"},
        {"digitalPriceTiers", "Digital price tier"},
        {"printSizes", "Print size"},
        {"canvasSizes", "Canvas size"},
        {"albumColours", "Album colour"},
        {"ribbonColours", "Ribbon colour"},
        {"Frames", "Item"},
        {"FRAMES", "Item"},
        {"frame", "Item"},
        {" frames", "Item"},
        {"albumColors", "Item"},
        {"", "Item"},
    };
    for (const auto& [collection, label] : rows) {
        SyncTombstone t;
        t.collection = QString::fromUtf8(collection);
        EXPECT_EQ(t.itemKindLabel(), QString::fromUtf8(label)) << collection;
    }
}

TEST(SyncTombstone, absentDatesAndPayloadAreLeftOut) {
    SyncTombstone deleted;
    deleted.deletedAt = at(800000000);
    deleted.collection = QStringLiteral("tags");
    deleted.name = QStringLiteral("Digital");
    // Copied before purgedAt is set, so the two records differ in that date alone.
    SyncTombstone purged = deleted;
    purged.purgedAt = at(800000100);
    for (const SyncTombstone& t : {deleted, purged}) {
        const auto v = json::encode(t);
        ASSERT_TRUE(v);
        EXPECT_FALSE(v->contains("payload"));
        EXPECT_FALSE(v->contains("restoredAt"));
        // Dates are written as plain numbers of seconds, not as text.
        EXPECT_EQ((*v)["deletedAt"], 800000000.0);
        EXPECT_EQ(json::decode<SyncTombstone>(*v), t);
    }
    // Looks at the written text as well: an absent date leaves no key at all, not even one holding
    // null.
    EXPECT_EQ(json::encode(purged)->dump().find("\"restoredAt\""), std::string::npos);
}

TEST(SyncTombstone, fullRecordRoundTripsWithFieldsInOrder) {
    SyncTombstone t;
    // A quarter second has an exact binary value, so the round trip can be compared for equality.
    t.deletedAt = at(800000000.25);
    t.restoredAt = at(800000050);
    t.purgedAt = at(800000060);
    t.collection = QStringLiteral("musicTracks");
    t.name = QStringLiteral("Snapshot in Time.mp3");
    t.payload = QByteArray(R"({"filename":"Snapshot in Time.mp3","duration":187})");
    const auto v = json::encode(t);
    ASSERT_TRUE(v);
    // The expected order is not alphabetical, so this also requires the value tree to keep keys in
    // the order they were added.
    std::vector<std::string> keys;
    for (auto it = v->begin(); it != v->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "deletedAt", "restoredAt", "purgedAt", "collection", "name", "payload"}));
    // The payload is kept as raw bytes and written as Base64, even though these bytes happen to be
    // JSON themselves.
    EXPECT_EQ((*v)["payload"], t.payload->toBase64().toStdString());
    const auto text = json::dumpText(*v);
    ASSERT_TRUE(text);
    EXPECT_EQ(json::parse<SyncTombstone>(*text), t);
}

TEST(SyncTombstone, badValuesFailTheTombstoneAndItsList) {
    // Each path gives the index in the list and then the key. An id in braces is refused, although
    // that is a common way to write a UUID.
    const std::pair<const char*, const char*> rows[] = {
        {R"({"deletedAt":"2026-07-05"})", "[0].deletedAt"},
        {R"({"payload":"not base64!"})", "[0].payload"},
        {R"({"collection":7})", "[0].collection"},
        {R"({"id":"{6F1C2B7E-0A4D-4F5B-9C3E-2D8A1B7C6E50}"})", "[0].id"},
    };
    for (const auto& [object, path] : rows) {
        const auto list = json::parse<std::vector<SyncTombstone>>(QByteArray("[") + object + "]");
        ASSERT_FALSE(list) << object;
        EXPECT_EQ(list.error().path, path) << object;
    }
    // A non-finite date cannot come from JSON text, only from a value tree built in code.
    for (const char* key : {"deletedAt", "restoredAt", "purgedAt"}) {
        const json::Value list = json::Value::array({json::Value::object({{key, std::nan("")}})});
        // Decoding the tree directly skips the text parser, so the check for finite numbers has to
        // be made by the decoder itself.
        const auto read = json::decode<std::vector<SyncTombstone>>(list);
        ASSERT_FALSE(read) << key;
        EXPECT_EQ(read.error().text(), QString::fromLatin1("[0].") + key + ": number is not finite");
    }
    // Writing must refuse it too, as JSON has no way to spell an infinity.
    SyncTombstone infinite;
    infinite.purgedAt = Date{std::numeric_limits<double>::infinity()};
    EXPECT_FALSE(json::serialize(infinite));

    // Lower-case ids are accepted on reading and come out in upper case.
    const auto lower = json::parse<SyncTombstone>(R"({"id":"6f1c2b7e-0a4d-4f5b-9c3e-2d8a1b7c6e50"})");
    ASSERT_TRUE(lower);
    EXPECT_EQ(json::uuidText(lower->id), QStringLiteral("6F1C2B7E-0A4D-4F5B-9C3E-2D8A1B7C6E50"));
}
