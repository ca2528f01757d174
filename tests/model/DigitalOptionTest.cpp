/*
 * Checks the small records behind digital sales: options, quantity price tiers and collection
 * presets. Each is built in code or from JSON text, sent through encode and decode or serialize
 * and parse, and compared with the original. A shared table then feeds broken objects of all three
 * types through lists to see where the error points. Apart from JSON, the tests pin which counts a
 * tier covers and that the built-in options are one shared list, the same for all threads.
 */
#include "model/CollectionPreset.h"
#include "model/DigitalOption.h"
#include "model/IdHash.h"
#include "model/Json.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <future>
#include <limits>
#include <set>

using namespace corvane;

namespace {
using corvane::test::kId;

// Uses a non-fatal check because gtest's fatal assertions work only in functions returning void.
// On bad text the test is marked failed and carries on with an empty value.
json::Value object(const char* text) {
    auto v = json::parseText(QByteArray(text));
    EXPECT_TRUE(v) << text;
    return v ? *v : json::Value();
}
}  // namespace

// Unlike tiers and presets, an option has no required key, so even an empty object reads. Note
// that enabled defaults to true, so leaving the key out gives an option that is switched on.
TEST(DigitalOption, emptyObjectGivesDefaultsAndAFreshIdEachRead) {
    const auto first = json::decode<DigitalOption>(object("{}"));
    const auto second = json::decode<DigitalOption>(object("{}"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->id.isNull());
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->name, QString());
    EXPECT_FALSE(first->perImage);
    EXPECT_EQ(first->price, 0.0);
    EXPECT_TRUE(first->enabled);
}

TEST(DigitalOption, roundTripKeepsEveryFieldInOrder) {
    // Name, price and enabled all differ from their defaults, so a key dropped in either direction
    // would show up in the comparison.
    DigitalOption option{QUuid::createUuid(), QStringLiteral("Slideshow"), false, 49.5, false};
    const auto v = json::encode(option);
    ASSERT_TRUE(v);
    std::vector<std::string> keys;
    for (auto it = v->begin(); it != v->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "perImage", "price", "enabled"}));
    // Comparing a result with a plain value is true only if the result holds a value and that
    // value is equal, so a failed decode fails here too.
    EXPECT_EQ(json::decode<DigitalOption>(*v), option);
}

TEST(DigitalOption, defaultsAreTheThreeBuiltInOptions) {
    const auto& options = DigitalOption::defaults();
    ASSERT_EQ(options.size(), 3u);
    struct Row {
        const char* name;
        bool perImage;
    };
    const Row rows[] = {{"Digital File", true}, {"Slideshow", false}, {"Low-res files", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(options[i].name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(options[i].perImage, rows[i].perImage) << rows[i].name;
        EXPECT_EQ(options[i].price, 0.0);
        EXPECT_TRUE(options[i].enabled);
    }
    // A set drops duplicates, so a size of 3 proves that the three ids differ from one another.
    EXPECT_EQ(IdSet({options[0].id, options[1].id, options[2].id}).size(), 3);
}

TEST(DigitalOption, defaultsAreBuiltOnceEvenWhenFirstUsedFromSeveralThreads) {
    // Each test runs in a process of its own, so this is the first use.
    std::vector<std::future<const std::vector<DigitalOption>*>> calls;
    // The async policy is required: the default policy may defer a call until get(), which would
    // run it on this thread and remove the race being tested.
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [] { return &DigitalOption::defaults(); }));
    std::set<const std::vector<DigitalOption>*> lists;
    // Addresses are collected rather than contents, because two separately built lists could look
    // alike. One entry left in the set means that all eight calls returned the same object.
    for (auto& call : calls) lists.insert(call.get());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(*lists.begin(), &DigitalOption::defaults());
    EXPECT_EQ(DigitalOption::defaults()[0].id, (*lists.begin())->at(0).id);
}

// Without a maximum a tier covers exactly its minimum count. With one it covers both ends, so 5 to
// 7 takes 5, 6 and 7. A maximum below the minimum does not empty the tier: with 5 and 3 the count
// 5 is still covered, while 4 and 3 are not.
TEST(DigitalPriceTier, coversItsExactCountOrItsRange) {
    struct Row {
        std::int64_t min;
        std::optional<std::int64_t> max;
        std::int64_t count;
        bool covered;
    };
    const Row rows[] = {
        {5, 7, 4, false}, {5, 7, 5, true},   {5, 7, 6, true},   {5, 7, 7, true},   {5, 7, 8, false},
        {5, 5, 5, true},  {5, 5, 6, false},  {5, 3, 5, true},   {5, 3, 4, false},  {5, 3, 3, false},
        {5, {}, 5, true}, {5, {}, 6, false}, {5, {}, 4, false}, {-2, 1, -1, true}, {0, {}, 0, true},
    };
    for (const Row& row : rows) {
        DigitalPriceTier tier;
        tier.minQty = row.min;
        tier.maxQty = row.max;
        // The -99 only labels a missing maximum in the failure message and takes no part in the
        // check.
        EXPECT_EQ(tier.covers(row.count), row.covered)
            << "min " << row.min << " max " << row.max.value_or(-99) << " count " << row.count;
    }
}

TEST(DigitalPriceTier, maxQtyIsWrittenOnlyWhenPresent) {
    // The values are given by position as id, price, minimum and maximum, so 50 is the price and 5
    // the count. Swapping the two numeric fields in the record would change what these lines mean.
    DigitalPriceTier flat{QUuid::createUuid(), 50, 5, std::nullopt};
    const auto flatJson = json::encode(flat);
    ASSERT_TRUE(flatJson);
    // The key must be left out altogether, not written as null, when the tier has no maximum.
    EXPECT_FALSE(flatJson->contains("maxQty"));
    const auto back = json::decode<DigitalPriceTier>(*flatJson);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->maxQty.has_value());
    EXPECT_EQ(*back, flat);

    DigitalPriceTier range{QUuid::createUuid(), 75, 5, 7};
    const auto rangeJson = json::encode(range);
    ASSERT_TRUE(rangeJson);
    EXPECT_EQ((*rangeJson)["maxQty"], 7);
    EXPECT_EQ(json::decode<DigitalPriceTier>(*rangeJson), range);
}

TEST(CollectionPreset, roundTrip) {
    CollectionPreset preset{QUuid::createUuid(), QStringLiteral("Wall collection"), 895};
    // Goes through text rather than the value tree, so the formatting and parsing of the JSON are
    // covered as well.
    const auto text = json::serialize(preset);
    ASSERT_TRUE(text);
    EXPECT_EQ(json::parse<CollectionPreset>(*text), preset);
}

// Required keys, wrong types and non-finite numbers fail the record and the list that holds it, with the
// path of the bad key in the error. JSON text cannot spell a non-finite number, so "INF", "-INF" and "NAN"
// stand for one put into the value tree in code.
TEST(DigitalRecords, badObjectsFailTheRecordAndItsList) {
    // A missing or null required key is reported at the object, "[1]", with the key named in the
    // message. A value that is present but wrong is reported at the key itself, such as
    // "[1].minQty".
    struct Row {
        const char* type;
        std::string object;
        const char* errorPath;
        const char* errorWords;
    };
    const std::string id = kId;
    const Row rows[] = {
        {"tier", R"({"price":50,"minQty":5})", "[1]", "missing required key 'id'"},
        {"tier", R"({"id":")" + id + R"(","minQty":5})", "[1]", "missing required key 'price'"},
        {"tier", R"({"id":")" + id + R"(","price":50})", "[1]", "missing required key 'minQty'"},
        {"tier", R"({"id":")" + id + R"(","price":null,"minQty":5})", "[1]", "missing required key 'price'"},
        {"tier", R"({"id":")" + id + R"(","price":50,"minQty":5.5})", "[1].minQty", "fraction"},
        {"tier", R"({"id":")" + id + R"(","price":50,"minQty":true})", "[1].minQty", "expected an integer"},
        {"tier", R"({"id":")" + id + R"(","price":"50","minQty":5})", "[1].price", "expected a number"},
        {"tier", R"({"id":")" + id + R"(","price":"INF","minQty":5})", "[1].price", "not finite"},
        {"tier", R"({"id":")" + id + R"(","price":50,"minQty":5,"maxQty":7.5})", "[1].maxQty", "fraction"},
        {"preset", R"({"name":"A","price":10})", "[1]", "missing required key 'id'"},
        {"preset", R"({"id":")" + id + R"(","price":10})", "[1]", "missing required key 'name'"},
        {"preset", R"({"id":")" + id + R"(","name":"A"})", "[1]", "missing required key 'price'"},
        {"preset", R"({"id":")" + id + R"(","name":"A","price":"-INF"})", "[1].price", "not finite"},
        {"option", R"({"price":"NAN"})", "[1].price", "not finite"},
        {"option", R"({"enabled":1})", "[1].enabled", "expected a Boolean"},
        {"option", R"({"id":"not-a-uuid"})", "[1].id", "invalid UUID"},
    };
    for (const Row& row : rows) {
        const std::string type = row.type;
        // The valid entry at index 0 makes the bad one index 1, so the error path has to carry the
        // real position. An option needs no keys, hence the empty object.
        const std::string good = type == "tier"     ? R"({"id":")" + id + R"(","price":1,"minQty":1})"
                                 : type == "preset" ? R"({"id":")" + id + R"(","name":"B","price":1})"
                                                    : "{}";
        json::Value list = object(("[" + good + "," + row.object + "]").c_str());
        // The loop variable refers into the list, so assigning to it replaces the marker in place
        // before the list is decoded.
        for (auto& [key, value] : list[1].items()) {
            if (value == "INF") value = std::numeric_limits<double>::infinity();
            if (value == "-INF") value = -std::numeric_limits<double>::infinity();
            if (value == "NAN") value = std::nan("");
        }
        // The three decodes return different types. The lambda reduces them to one result that
        // keeps only the error, so the checks below serve every row.
        json::Result<bool> result = [&]() -> json::Result<bool> {
            if (type == "tier") {
                auto r = json::decode<std::vector<DigitalPriceTier>>(list);
                if (!r) return std::unexpected(r.error());
            } else if (type == "preset") {
                auto r = json::decode<std::vector<CollectionPreset>>(list);
                if (!r) return std::unexpected(r.error());
            } else {
                auto r = json::decode<std::vector<DigitalOption>>(list);
                if (!r) return std::unexpected(r.error());
            }
            return true;
        }();
        ASSERT_FALSE(result) << row.object;
        EXPECT_EQ(result.error().path, row.errorPath) << row.object;
        // Only a fragment of the message is compared, which leaves its remaining wording free to
        // change.
        EXPECT_NE(result.error().message.find(row.errorWords), std::string::npos)
            << row.object << " -> " << result.error().message;
    }
}

TEST(DigitalRecords, nonFiniteMoneyFailsToWrite) {
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity()};
    for (double price : bad) {
        EXPECT_FALSE(json::serialize(DigitalOption{QUuid::createUuid(), QStringLiteral("x"), true, price, true}));
        EXPECT_FALSE(json::serialize(DigitalPriceTier{QUuid::createUuid(), price, 1, std::nullopt}));
        // Encoding alone already reports the bad number, so the failure does not depend on turning
        // the tree into text.
        const auto preset = json::encode(CollectionPreset{QUuid::createUuid(), QStringLiteral("x"), price});
        ASSERT_FALSE(preset);
        EXPECT_EQ(preset.error().text(), QStringLiteral("price: number is not finite"));
    }
}
