/*
 * Checks the stored form of a room picture and of two settings enumerations. A room needs an id, a
 * name and a filename; its scale and line position are optional and stay out of the JSON until
 * they are set. The room tests start from one sample text, which roomValue() parses anew so that
 * each can damage its own copy. The enumeration tests share a table helper that checks reading,
 * and also writing for the texts that are accepted.
 */
#include "model/Json.h"
#include "model/RoomScene.h"
#include "model/SettingsTypes.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The identifier is in lower case so that the tests can see it written back in upper case.
const char* const kRoom = R"({"id":"6f1c2d3e-0000-4000-8000-0000000000aa","name":"Lounge","filename":"lounge.jpg",)"
                          R"("pixelsPerInch":14.5,"lineMidX":812,"lineMidY":400.25})";

// Dereferences without a check, which relies on kRoom being valid JSON.
json::Value roomValue() { return *json::parseText(QByteArray(kRoom)); }

}  // namespace

TEST(RoomScene, readsAndWritesEveryField) {
    auto room = json::decode<RoomScene>(roomValue());
    ASSERT_TRUE(room) << room.error().text().toStdString();
    EXPECT_EQ(json::uuidText(room->id), "6F1C2D3E-0000-4000-8000-0000000000AA");
    EXPECT_EQ(room->name, "Lounge");
    EXPECT_EQ(room->filename, "lounge.jpg");
    EXPECT_EQ(room->pixelsPerInch, 14.5);
    EXPECT_EQ(room->lineMidX, 812);
    EXPECT_EQ(room->lineMidY, 400.25);

    auto back = json::encode(*room);
    ASSERT_TRUE(back);
    // Keys are collected in iteration order, so the comparison fixes the order in which they are
    // written.
    std::vector<std::string> keys;
    for (auto it = back->begin(); it != back->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "filename", "pixelsPerInch", "lineMidX", "lineMidY"}));
    EXPECT_EQ(back->at("id"), "6F1C2D3E-0000-4000-8000-0000000000AA");
    EXPECT_EQ(json::decode<RoomScene>(*back).value(), *room);
}

TEST(RoomScene, anUncalibratedRoomWritesNoCalibrationKeys) {
    // Two calibration keys are removed and one is set to null, so both ways of being absent are
    // covered.
    json::Value v = roomValue();
    v.erase("pixelsPerInch");
    v["lineMidX"] = nullptr;
    v.erase("lineMidY");
    auto room = json::decode<RoomScene>(v);
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->pixelsPerInch);
    EXPECT_FALSE(room->lineMidX);
    auto back = json::encode(*room);
    ASSERT_TRUE(back);
    // Only id, name and filename remain, so the null that was read is not written back.
    EXPECT_EQ(back->size(), 3u);
    EXPECT_FALSE(back->contains("pixelsPerInch"));
}

TEST(RoomScene, requiredKeysAndTypesAreEnforced) {
    // Null is refused for the three required keys, unlike the calibration keys, where it means
    // absent. A calibration value of the wrong kind still fails the room.
    const std::vector<std::pair<std::string, json::Value>> rows = {
        {"id", nullptr},         {"name", nullptr},  {"filename", nullptr},
        {"id", "lounge"},        {"name", 3},        {"filename", json::Value::array()},
        {"pixelsPerInch", "14"}, {"lineMidY", true},
    };
    for (const auto& [key, value] : rows) {
        json::Value v = roomValue();
        v[key] = value;
        EXPECT_FALSE(json::decode<RoomScene>(v)) << key << " = " << value.dump();
    }
    for (const char* key : {"id", "name", "filename"}) {
        json::Value v = roomValue();
        v.erase(key);
        auto r = json::decode<RoomScene>(v);
        ASSERT_FALSE(r) << key;
        // The message has to name the missing key, so a failed load can be traced to its cause.
        EXPECT_NE(r.error().message.find(key), std::string::npos) << r.error().message;
    }
}

TEST(RoomScene, equalityComparesEveryField) {
    RoomScene a;
    a.name = QStringLiteral("Hall");
    a.filename = QStringLiteral("hall.jpg");
    // Copying also copies the identifier; two rooms made separately would differ by that alone.
    RoomScene b = a;
    EXPECT_EQ(a, b);
    b.pixelsPerInch = 10;
    EXPECT_NE(a, b);
    a.pixelsPerInch = 10;
    EXPECT_EQ(a, b);
    // Zero is a real position and differs from unset, so a reader must test for presence, not for
    // a non-zero value.
    b.lineMidY = 0;
    EXPECT_NE(a, b);
    EXPECT_NE(RoomScene{}, RoomScene{});  // each gets a new id
}

namespace {

/// Each row: a stored text and the case it reads as, or none when it must fail to read.
template <class E>
void expectEnumTexts(const std::vector<std::pair<const char*, std::optional<E>>>& rows) {
    for (const auto& [text, expected] : rows) {
        // The text is read as the single item of a list, so front() below is the decoded case.
        auto r = json::decode<std::vector<E>>(json::Value::array({text}));
        if (!expected) {
            EXPECT_FALSE(r) << text;
            continue;
        }
        // A failed ASSERT leaves this helper only, so the remaining rows are skipped but the
        // calling test carries on.
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->front(), *expected) << text;
        // Writing must give back the same text that was read, so stored files keep their wording.
        EXPECT_EQ(json::encode(*expected).value(), text);
    }
}

}  // namespace

// Matching is exact: case, spaces and longer names such as "inches" all matter, and the empty text
// fails instead of giving a default.
TEST(SettingsTypes, enumerationsReadOnlyTheirExactRawTexts) {
    expectEnumTexts<LengthUnit>({
        {"in", LengthUnit::inches},
        {"cm", LengthUnit::centimetres},
        {"mm", LengthUnit::millimetres},
        {"CM", std::nullopt},
        {"inches", std::nullopt},
        {"", std::nullopt},
    });
    expectEnumTexts<PresenterMode>({
        {"bestFit", PresenterMode::bestFit},
        {"actualSize", PresenterMode::actualSize},
        {"mirror", PresenterMode::mirror},
        {"ActualSize", std::nullopt},
        {"actual size", std::nullopt},
    });
    // The factor is the number of units in one inch, so 10 inches are 25.4 cm.
    EXPECT_EQ(lengthFactor(LengthUnit::centimetres), 2.54);
    EXPECT_EQ(lengthFactor(LengthUnit::millimetres), 25.4);
    EXPECT_EQ(lengthSuffix(LengthUnit::millimetres), "mm");
}
