/*
 * Checks a mount colour as a plain value: the fixed built-in list, the JSON rules for reading and
 * writing, and equality. The tests that need a sample colour copy an entry of the built-in list
 * before changing it, because that list is shared by its callers. Reading goes through
 * json::parse; writing goes through json::encode where the keys are inspected and through
 * json::serialize where text is needed for a round trip.
 */
#include "model/IdHash.h"
#include "model/MountColour.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>

using namespace corvane;
using corvane::test::keysOf;

namespace {

const QString someId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");

}  // namespace

TEST(MountColour, builtInColoursAreExactlyTheFive) {
    struct Row {
        const char* name;
        const char* fill;
        std::optional<QString> keyline;
    };
    const Row rows[] = {
        {"Black", "#1A1A1A", std::nullopt}, {"Black with white keyline", "#1A1A1A", QStringLiteral("#FFFFFF")},
        {"Grey", "#9B9B9B", std::nullopt},  {"White", "#FAFAFA", std::nullopt},
        {"Cream", "#F2EAD6", std::nullopt},
    };
    const auto& colours = MountColour::builtInMountColours();
    // Stops the test on a size mismatch, because the loop below uses one index for both the list
    // and the rows.
    ASSERT_EQ(colours.size(), std::size(rows));
    IdSet ids;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(colours[i].name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(colours[i].fillHex, QString::fromUtf8(rows[i].fill));
        EXPECT_EQ(colours[i].keylineHex, rows[i].keyline);
        EXPECT_FALSE(colours[i].id.isNull());
        // Equal identifiers would collapse in the set, so the final size of 5 proves that the
        // identifiers differ from each other.
        ids.insert(colours[i].id);
    }
    EXPECT_EQ(ids.size(), 5);
}

TEST(MountColour, builtInListIsBuiltOnceEvenFromManyThreads) {
    // Sized before any thread starts, so each thread writes its own slot and the vector never
    // reallocates; that is why no lock is needed.
    std::vector<const std::vector<MountColour>*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &MountColour::builtInMountColours(); });
    // The joins must come before the slots are read, otherwise the main thread would race with the
    // writers.
    for (auto& t : threads) t.join();
    // Comparing addresses, not contents, shows that the callers share one list object and not
    // equal copies.
    for (const auto* list : seen) EXPECT_EQ(list, &MountColour::builtInMountColours());

    const std::vector<MountColour> first = MountColour::builtInMountColours();
    EXPECT_EQ(MountColour::builtInMountColours(), first);  // identifiers included
}

TEST(MountColour, readingRequiresIdNameAndFill) {
    struct Row {
        QString json;
        bool reads;
    };
    const QString id = someId;
    // A null or absent keylineHex and an unknown key are accepted, while a null name fails just as
    // a missing one does. A keyline of the wrong kind fails the colour and is not treated as
    // absent.
    const Row rows[] = {
        {QStringLiteral(R"({"id":"%1","name":"Black","fillHex":"#1A1A1A"})").arg(id), true},
        {QStringLiteral(R"({"id":"%1","name":"Black","fillHex":"#1A1A1A","keylineHex":null})").arg(id), true},
        {QStringLiteral(R"({"id":"%1","name":"Black","fillHex":"#1A1A1A","extra":1})").arg(id), true},
        {QStringLiteral(R"({"name":"Black","fillHex":"#1A1A1A"})"), false},
        {QStringLiteral(R"({"id":"%1","fillHex":"#1A1A1A"})").arg(id), false},
        {QStringLiteral(R"({"id":"%1","name":"Black"})").arg(id), false},
        {QStringLiteral(R"({"id":"%1","name":null,"fillHex":"#1A1A1A"})").arg(id), false},
        {QStringLiteral(R"({"id":"%1","name":5,"fillHex":"#1A1A1A"})").arg(id), false},
        {QStringLiteral(R"({"id":"nope","name":"Black","fillHex":"#1A1A1A"})"), false},
        {QStringLiteral(R"({"id":"%1","name":"Black","fillHex":"#1A1A1A","keylineHex":1})").arg(id), false},
        {QStringLiteral(R"([])"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json.toStdString());
        EXPECT_EQ(json::parse<MountColour>(row.json.toUtf8()).has_value(), row.reads);
    }

    auto plain = json::parse<MountColour>(rows[0].json.toUtf8());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->id, QUuid::fromString(id));
    EXPECT_EQ(plain->name, QStringLiteral("Black"));
    EXPECT_EQ(plain->fillHex, QStringLiteral("#1A1A1A"));
    EXPECT_FALSE(plain->keylineHex);

    // A bad colour fails the list that holds it.
    const QByteArray list = "[" + rows[0].json.toUtf8() + "," + rows[4].json.toUtf8() + "]";
    // rows[4] is the colour without a name, so one good entry beside it does not save the list.
    EXPECT_FALSE(json::parse<std::vector<MountColour>>(list));
}

TEST(MountColour, writesKeylineOnlyWhenPresent) {
    // A copy, since the shared list is const; entry 0 is Black, which has no keyline.
    MountColour colour = MountColour::builtInMountColours()[0];
    auto plain = json::encode(colour);
    ASSERT_TRUE(plain);
    // The vectors are compared in order, so this fixes the order of the keys as well as their
    // presence.
    EXPECT_EQ(keysOf(*plain), (std::vector<std::string>{"id", "name", "fillHex"}));
    EXPECT_EQ((*plain)["id"], json::uuidText(colour.id).toStdString());

    colour.keylineHex = QStringLiteral("#FFFFFF");
    auto keyed = json::encode(colour);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keysOf(*keyed), (std::vector<std::string>{"id", "name", "fillHex", "keylineHex"}));

    for (const auto& original : MountColour::builtInMountColours()) {
        auto text = json::serialize(original);
        ASSERT_TRUE(text);
        EXPECT_EQ(*json::parse<MountColour>(*text), original);
    }
}

TEST(MountColour, equalityComparesAllFieldsKeylineIncluded) {
    const MountColour base = MountColour::builtInMountColours()[0];
    MountColour other = base;
    EXPECT_EQ(other, base);
    other.keylineHex = QStringLiteral("#FFFFFF");
    EXPECT_NE(other, base);
    // Starting again from base leaves one field different at a time, so each inequality can only
    // come from the field just changed.
    other = base;
    other.name = QStringLiteral("Noir");
    EXPECT_NE(other, base);
    other = base;
    other.id = QUuid::createUuid();
    EXPECT_NE(other, base);
}
