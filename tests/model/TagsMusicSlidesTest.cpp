/*
 * Checks how tags, music tracks and welcome slides are read from and written to JSON, and the
 * texts, durations and file paths worked out from them. Missing keys are treated differently: a
 * tag without its id, name or key fails to read, while a track or slide takes defaults and a fresh
 * id. Most tests run a table of inputs through one function and report the failing row. The last
 * test covers stored file names, which are reduced to their final part before they are joined to a
 * folder.
 */
#include "model/Json.h"
#include "model/MusicTrack.h"
#include "model/TagDef.h"
#include "model/WelcomeSlide.h"

#include "DesignTestSupport.h"

#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

using namespace corvane;

namespace {
using corvane::test::kId;

// Lets tests join JSON pieces as std::string. T appears only in the result, so the caller has to
// name it.
template <class T>
json::Result<T> parse(const std::string& text) {
    return json::parse<T>(QByteArray::fromStdString(text));
}

// Sets only what the duration and title tests vary; the name and picture keep their defaults.
WelcomeSlide slide(double duration, WelcomeSlide::Kind kind = WelcomeSlide::Kind::image) {
    WelcomeSlide s;
    s.kind = kind;
    s.duration = duration;
    return s;
}
}  // namespace

// ---- TagDef -------------------------------------------------------------------------------------------

TEST(TagDef, requiredKeysFailTheTagAndItsList) {
    const std::string id = kId;
    // The first three rows each lack one required key. The last two show that null does not stand
    // in for a required text, and that an optional colour of the wrong type fails the tag instead
    // of being ignored.
    const std::string rows[] = {
        R"({"name":"Digital","key":"d"})",
        R"({"id":")" + id + R"(","key":"d"})",
        R"({"id":")" + id + R"(","name":"Digital"})",
        R"({"id":")" + id + R"(","name":"Digital","key":null})",
        R"({"id":")" + id + R"(","name":"Digital","key":"d","colorHex":5})",
    };
    for (const std::string& row : rows) {
        EXPECT_FALSE(parse<TagDef>(row)) << row;
        // One bad tag fails the whole list; it is not skipped.
        EXPECT_FALSE(parse<std::vector<TagDef>>("[" + row + "]")) << row;
    }
}

TEST(TagDef, colourIsOptionalAndWrittenOnlyWhenPresent) {
    const auto plain = parse<TagDef>(std::string(R"({"id":")") + kId + R"(","name":"Digital","key":"d"})");
    ASSERT_TRUE(plain) << plain.error().text().toStdString();
    EXPECT_FALSE(plain->colorHex);
    const auto written = json::encode(*plain);
    ASSERT_TRUE(written);
    // Comparing the whole text fixes the key order and shows that an absent colour leaves no key
    // behind.
    EXPECT_EQ(written->dump(), std::string(R"({"id":")") + kId + R"(","name":"Digital","key":"d"})");

    TagDef coloured = *plain;
    coloured.colorHex = QStringLiteral("#FF8800");
    const auto text = json::serialize(coloured);
    ASSERT_TRUE(text);
    EXPECT_EQ(json::parse<TagDef>(*text), coloured);
}

// A colour that is present but empty is not the same as no colour. The set therefore merges a and
// b but keeps emptyColour, giving 2.
TEST(TagDef, equalTagsHashAlikeInASet) {
    TagDef a{QUuid::createUuid(), QStringLiteral("Print"), QStringLiteral("p"), std::nullopt};
    TagDef b = a;
    TagDef emptyColour = a;
    emptyColour.colorHex = QString();
    // QSet finds duplicates only if equal values hash alike. Nothing is asked of the hashes of
    // unequal tags, as those may collide.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, emptyColour);
    EXPECT_EQ(QSet<TagDef>({a, b, emptyColour}).size(), 2);
}

// ---- MusicTrack ---------------------------------------------------------------------------------------

TEST(MusicTrack, emptyObjectGivesDefaults) {
    const auto first = parse<MusicTrack>("{}");
    const auto second = parse<MusicTrack>("{}");
    ASSERT_TRUE(first && second);
    // A missing id is generated on each read, so two empty objects give two different tracks.
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->filename, QString());
    EXPECT_EQ(first->duration, 0.0);
    EXPECT_EQ(first->durationText(), QStringLiteral("0:00"));
}

// Seconds are rounded to the nearest whole number before they are split, so 59.5 becomes 60 and
// reads "1:00", not "0:60". Minutes never turn into hours: 7325.6 rounds to 7326, which is 122
// minutes and 6 seconds.
TEST(MusicTrack, formatMinutesSeconds) {
    struct Row {
        double seconds;
        const char* text;
    };
    // NaN, infinity and 1e300 give "0:00". The last is finite but far beyond any built-in integer
    // type, and converting such a value in C++ is undefined, so a check for finite numbers alone
    // would not do.
    const Row rows[] = {
        {185.4, "3:05"},    {59.5, "1:00"},   {59.49, "0:59"},        {0, "0:00"},
        {0.5, "0:01"},      {3600, "60:00"},  {600, "10:00"},         {61, "1:01"},
        {7325.6, "122:06"}, {754.2, "12:34"}, {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"},
        {1e300, "0:00"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(formatMinutesSeconds(row.seconds), QString::fromUtf8(row.text)) << row.seconds;
        // The track's own text must agree with the free function for every row.
        MusicTrack track;
        track.duration = row.seconds;
        EXPECT_EQ(track.durationText(), QString::fromUtf8(row.text)) << row.seconds;
    }
}

TEST(MusicTrack, roundTrip) {
    MusicTrack track{QUuid::createUuid(), QStringLiteral("Snapshot in Time.mp3"), 187.25};
    const auto text = json::serialize(track);
    ASSERT_TRUE(text);
    EXPECT_EQ(json::parse<MusicTrack>(*text), track);
}

// ---- WelcomeSlide -------------------------------------------------------------------------------------

TEST(WelcomeSlide, emptyObjectGivesDefaults) {
    const auto first = parse<WelcomeSlide>("{}");
    const auto second = parse<WelcomeSlide>("{}");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->kind, WelcomeSlide::Kind::image);
    EXPECT_FALSE(first->imageFilename);
    EXPECT_EQ(first->duration, 6.0);
    EXPECT_EQ(first->name, QString());
    EXPECT_EQ(first->displayTitle(), QStringLiteral("Image slide"));
}

// Texts must match exactly, including case. An empty text is an error, unlike a missing key, which
// gives an image slide.
TEST(WelcomeSlide, kindReadsOnlyItsExactTexts) {
    struct Row {
        const char* text;
        std::optional<WelcomeSlide::Kind> kind;
    };
    const Row rows[] = {
        {"image", WelcomeSlide::Kind::image},   {"customerName", WelcomeSlide::Kind::customerName},
        {"notice", WelcomeSlide::Kind::notice}, {"Image", std::nullopt},
        {"customername", std::nullopt},         {"NOTICE", std::nullopt},
        {"customer_name", std::nullopt},        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::string object = std::string(R"({"kind":")") + row.text + R"("})";
        const auto one = parse<WelcomeSlide>(object);
        // A valid empty slide comes first so that the error path has to name index 1, not merely
        // the start of the list.
        const auto list = parse<std::vector<WelcomeSlide>>("[{}," + object + "]");
        if (row.kind) {
            ASSERT_TRUE(one) << row.text;
            EXPECT_EQ(one->kind, *row.kind);
            EXPECT_TRUE(list) << row.text;
        } else {
            EXPECT_FALSE(one) << row.text;
            ASSERT_FALSE(list) << row.text;
            EXPECT_EQ(list.error().path, "[1].kind");
        }
    }
}

// Only an empty name falls back to the title of its kind; a single space counts as a name and is
// not trimmed.
TEST(WelcomeSlide, displayTitle) {
    struct Row {
        WelcomeSlide::Kind kind;
        const char* name;
        const char* title;
    };
    const Row rows[] = {
        {WelcomeSlide::Kind::image, "", "Image slide"},
        {WelcomeSlide::Kind::customerName, "", "Customer's name"},
        {WelcomeSlide::Kind::notice, "", "“No photography” notice"},
        {WelcomeSlide::Kind::image, "Studio logo", "Studio logo"},
        {WelcomeSlide::Kind::customerName, "Hello", "Hello"},
        {WelcomeSlide::Kind::notice, " ", " "},
    };
    for (const Row& row : rows) {
        WelcomeSlide s = slide(6, row.kind);
        s.name = QString::fromUtf8(row.name);
        EXPECT_EQ(s.displayTitle(), QString::fromUtf8(row.title)) << row.title;
    }
}

TEST(WelcomeSlide, roundTripLeavesOutAnAbsentPicture) {
    WelcomeSlide notice = slide(4.5, WelcomeSlide::Kind::notice);
    const auto v = json::encode(notice);
    ASSERT_TRUE(v);
    std::vector<std::string> keys;
    for (auto it = v->begin(); it != v->end(); ++it) keys.push_back(it.key());
    // An image slide without a picture and a notice are both written without imageFilename, so the
    // key appears only when there is a name to store.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "kind", "duration", "name"}));
    EXPECT_EQ(json::decode<WelcomeSlide>(*v), notice);

    WelcomeSlide picture = slide(6);
    picture.imageFilename = QStringLiteral("logo.png");
    picture.name = QStringLiteral("Logo");
    const auto text = json::serialize(picture);
    ASSERT_TRUE(text);
    EXPECT_EQ(json::parse<WelcomeSlide>(*text), picture);
    // The repeated picture collapses into one entry, which needs equality and hash to agree.
    EXPECT_EQ(QSet<WelcomeSlide>({picture, picture, notice}).size(), 2);
}

// With n slides, the time to share is the intro less 1 s and less 2n + 1 fades, but at least n
// seconds. It is split in proportion to the base durations. For two slides, 30 s and a fade of 2
// that is 30 - 1 - 10 = 19, so 9.5 each.
TEST(WelcomeSlide, fitDurations) {
    struct Row {
        const char* what;
        std::vector<double> durations;
        // Fitting happens only for a finite intro longer than 1 s. Otherwise the base durations
        // are returned, each raised to at least 0.3 s.
        std::optional<double> intro;
        double fade;
        std::vector<double> expected;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // In the short row 5 - 1 - 7 is negative, so three slides share 3 s as 6:3:3. The one second a
    // slide is thus an average, and single slides may get 0.75 s. A NaN duration becomes 0.3
    // before the split, so it weighs the same as a real 0.3.
    const Row rows[] = {
        {"two slides share the time left", {6, 6}, 30, 2, {9.5, 9.5}},
        {"too short a track gives a second a slide", {6, 3, 3}, 5, 1, {1.5, 0.75, 0.75}},
        {"one slide fills the track", {2}, 20, 1, {16}},
        {"one long slide squeezed", {40}, 20, 1, {16}},
        {"proportions kept", {1, 3}, 15.5, 0.5, {3, 9}},
        {"no intro track keeps the bases", {6, 0.1, 2}, std::nullopt, 1, {6, 0.3, 2}},
        {"an intro of exactly 1 s keeps the bases", {6, 0.1}, 1.0, 0, {6, 0.3}},
        {"a shorter intro keeps the bases", {6}, 0.5, 0, {6}},
        {"an unreadable intro keeps the bases", {6}, nan, 1, {6}},
        {"an infinite intro keeps the bases", {6}, inf, 1, {6}},
        {"a NaN duration counts as 0.3 s", {nan}, std::nullopt, 1, {0.3}},
        {"a NaN duration fitted", {nan, 0.3}, 12, 1, {3, 3}},
        {"negative durations raised", {-5, 0}, std::nullopt, 1, {0.3, 0.3}},
        {"no slides", {}, 30, 1, {}},
    };
    for (const Row& row : rows) {
        std::vector<WelcomeSlide> slides;
        for (double d : row.durations) slides.push_back(slide(d));
        const std::vector<double> got = fitWelcomeSlideDurations(slides, row.intro, row.fade);
        // The result has one entry per slide, and the loop below indexes both lists, so a wrong
        // size has to stop the test.
        ASSERT_EQ(got.size(), row.expected.size()) << row.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], row.expected[i], 1e-9) << row.what << " #" << i;
    }
}

TEST(WelcomeSlide, nonFiniteDurationFailsToReadAndToWrite) {
    // JSON text cannot spell an infinity (an overflowing literal is refused by the parser), but a value tree
    // built in code can hold one; either way reading fails with a clear error.
    EXPECT_FALSE(parse<std::vector<WelcomeSlide>>(R"([{"duration":1e999}])"));
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        json::Value list = json::Value::array({json::Value::object({{"duration", bad}})});
        const auto read = json::decode<std::vector<WelcomeSlide>>(list);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().text(), QStringLiteral("[0].duration: number is not finite"));
        // The minus sign makes the infinite case cover negative infinity as well; NaN stays NaN.
        EXPECT_FALSE(json::decode<MusicTrack>(json::Value::object({{"duration", -bad}})));
    }
    // Writing refuses such numbers too, so a slide or track cannot produce JSON that later fails
    // to read.
    EXPECT_FALSE(json::serialize(slide(std::nan(""))));
    EXPECT_FALSE(json::serialize(
        MusicTrack{QUuid::createUuid(), QStringLiteral("a.mp3"), std::numeric_limits<double>::infinity()}));
}

// ---- files named by stored data -----------------------------------------------------------------------

class StoredFileNames : public test::IsolatedTest {};

// A stored name may carry a path from another machine or climb out with "..". Only the part after
// the last slash is used, so "../../../etc/passwd" becomes "passwd" inside the music or branding
// folder.
TEST_F(StoredFileNames, areUsedOnlyAsBareNamesInTheirFolders) {
    const QString music = platform::DataFolders::musicFolder();
    const QString branding = platform::DataFolders::brandingFolder();
    struct Row {
        const char* stored;
        // "music/" has nothing after its slash and "a/.." ends in "..", so neither leaves a file
        // name and no path is returned.
        const char* bare;  ///< nullptr: no usable file
    };
    const Row rows[] = {
        {"Song.mp3", "Song.mp3"},
        {"/Users/someone/Music/Song.mp3", "Song.mp3"},
        {"../../../etc/passwd", "passwd"},
        {"", nullptr},
        {"..", nullptr},
        {".", nullptr},
        {"music/", nullptr},
        {"a/..", nullptr},
    };
    for (const Row& row : rows) {
        MusicTrack track;
        track.filename = QString::fromUtf8(row.stored);
        WelcomeSlide picture;
        picture.imageFilename = QString::fromUtf8(row.stored);
        if (row.bare) {
            EXPECT_EQ(track.filePath(), music + "/" + row.bare) << row.stored;
            EXPECT_EQ(picture.imagePath(), branding + "/" + row.bare) << row.stored;
        } else {
            EXPECT_FALSE(track.filePath()) << row.stored;
            EXPECT_FALSE(picture.imagePath()) << row.stored;
        }
    }
    // A slide with no picture name at all gives no path either, just like an empty one.
    EXPECT_FALSE(WelcomeSlide{}.imagePath());
}
