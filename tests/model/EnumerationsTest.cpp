/*
 * Checks how enumerations are listed, read from JSON text and written back. Reading goes through
 * readText, which hides the reason for a failure, so the last test decodes directly to see the
 * message.
 */
#include "model/FrameAspect.h"
#include "model/Json.h"
#include "model/ProductCategory.h"
#include "model/SlideshowQuality.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {
// Folds each decode error into an empty optional, so a test can compare accepted and rejected
// texts in the same way.
template <class E>
std::optional<E> readText(const char* text) {
    auto r = json::decode<E>(json::Value(text));
    return r ? std::optional<E>(*r) : std::nullopt;
}
}  // namespace

TEST(Enumerations, casesInDeclarationOrder) {
    auto categories = json::allCases<ProductCategory>();
    ASSERT_EQ(categories.size(), 7u);
    EXPECT_EQ(categories.front(), ProductCategory::framed);
    EXPECT_EQ(categories.back(), ProductCategory::digital);
    auto kinds = json::allCases<ProductKind>();
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds.front(), ProductKind::single);
    EXPECT_EQ(kinds.back(), ProductKind::artPanel);
    EXPECT_EQ(json::allCases<FrameAspect>().size(), 5u);
}

// Texts must match exactly, including case, and the C++ names are not accepted in place of a
// different raw text. "Art Panel" is a second spelling known only to reading: decoding it gives
// artPanel, which is then written as "Wall Art".
TEST(Enumerations, rawTexts) {
    EXPECT_EQ(readText<ProductCategory>("Print box"), ProductCategory::printBox);
    EXPECT_EQ(readText<ProductCategory>("Print Box"), std::nullopt);
    EXPECT_EQ(readText<ProductCategory>("printBox"), std::nullopt);
    EXPECT_EQ(readText<ProductKind>("Art Panel"), ProductKind::artPanel);
    EXPECT_EQ(json::fromRaw<ProductKind>("Art Panel"), std::nullopt);  // construction from text knows no alias
    EXPECT_EQ(*json::encode(ProductKind::artPanel), json::Value("Wall Art"));
    for (const char* bad : {"wall art", "Wall art", "Art panel"}) EXPECT_EQ(readText<ProductKind>(bad), std::nullopt) << bad;
    EXPECT_EQ(readText<FrameAspect>("Portrait 4:5"), FrameAspect::portrait45);
    EXPECT_EQ(readText<FrameAspect>("portrait45"), std::nullopt);
    EXPECT_EQ(readText<SlideshowQuality>("uhd"), SlideshowQuality::uhd);
    EXPECT_EQ(readText<SlideshowQuality>("4k"), std::nullopt);
    EXPECT_EQ(frameSize(SlideshowQuality::uhd), QSize(3840, 2160));
}

TEST(Enumerations, unknownKindErrorText) {
    auto r = json::decode<ProductKind>(json::Value("Art panel"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Unknown ProductKind Art panel");
    // A JSON number is refused as well and is not taken as an index into the cases.
    auto notText = json::decode<ProductKind>(json::Value(3));
    EXPECT_FALSE(notText);
}
