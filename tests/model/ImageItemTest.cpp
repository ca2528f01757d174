/*
 * Checks how a photo record is read from and written to JSON, and what its equality compares.
 * Reading is lenient about missing keys, which take defaults, but strict about values of the wrong
 * kind, which fail the whole record. Writing puts out every key except an absent crop, and what
 * was written must read back equal.
 */
#include "model/ImageItem.h"
#include "model/Json.h"

#include <gtest/gtest.h>

using namespace corvane;

// A record without an id gets a newly generated one on each read, so two reads of the same text
// are not the same photo.
TEST(ImageItem, emptyObjectReadsAsFreshPhoto) {
    auto a = json::parse<ImageItem>("{}");
    auto b = json::parse<ImageItem>("{}");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id, b->id);
    EXPECT_TRUE(a->filename.isEmpty() && a->displayPath.isEmpty() && a->thumbnailPath.isEmpty());
    EXPECT_EQ(a->decision, Decision::undecided);
    EXPECT_FALSE(a->isFavorite);
    EXPECT_EQ(a->pixelWidth, 0);
    EXPECT_TRUE(a->tagIDs.empty());
    EXPECT_FALSE(a->blackAndWhite);
    EXPECT_FALSE(a->crop);
}

TEST(ImageItem, readingRules) {
    struct Row {
        const char* json;
        bool reads;
    };
    // A null decision or crop counts as absent, but a crop that is present must be complete: one
    // without h fails.
    const Row rows[] = {
        {R"({"decision":"maybe"})", true},
        {R"({"decision":"Maybe"})", false},
        {R"({"decision":"unsure"})", false},
        {R"({"decision":null})", true},
        {R"({"crop":null})", true},
        {R"({"crop":{"x":0,"y":0,"w":1}})", false},
        {R"({"crop":{"x":0,"y":0,"w":1,"h":1}})", true},
        {R"({"pixelWidth":4000})", true},
        {R"({"pixelWidth":4000.5})", false},
        {R"({"tagIDs":["not-a-uuid"]})", false},
        {R"({"isFavorite":"yes"})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(json::parse<ImageItem>(row.json).has_value(), row.reads);
    }
    // The rows only check whether a text reads; this checks that the decision also arrives.
    EXPECT_EQ(json::parse<ImageItem>(R"({"decision":"maybe"})")->decision, Decision::maybe);
}

TEST(ImageItem, writesEveryKeyInOrderAndCropOnlyWhenPresent) {
    ImageItem item;
    item.filename = QStringLiteral("a.jpg");
    item.tagIDs = {QUuid::createUuid()};
    auto text = json::serialize(item);
    ASSERT_TRUE(text);
    auto parsed = json::parseText(*text);
    std::vector<std::string> keys;
    for (auto it = parsed->begin(); it != parsed->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "filename", "originalPath", "displayPath", "thumbnailPath", "decision",
                                              "isFavorite", "pixelWidth", "pixelHeight", "tagIDs", "blackAndWhite"}));
    EXPECT_EQ(*json::parse<ImageItem>(*text), item);

    item.crop = CropRect{0.1, 0.2, 0.5, 0.5};
    auto withCrop = json::serialize(item);
    EXPECT_TRUE(withCrop->contains(R"("crop":{"x":0.1,"y":0.2,"w":0.5,"h":0.5})"));
    EXPECT_EQ(*json::parse<ImageItem>(*withCrop), item);
}

TEST(ImageItem, equalityCoversTheCrop) {
    ImageItem a;
    ImageItem b = a;
    // First a crop on one side only, then two crops that differ only in height, so both presence
    // and contents must be compared.
    b.crop = CropRect{0, 0, 1, 1};
    EXPECT_NE(a, b);
    a.crop = CropRect{0, 0, 1, 0.5};
    EXPECT_NE(a, b);
    a.crop = b.crop;
    EXPECT_EQ(a, b);
}
