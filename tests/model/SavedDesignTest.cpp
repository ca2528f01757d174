/*
 * Checks a saved design record and the snapshot of the Buy screen's designs inside it. The record
 * is strict: six of its keys must be present, and only the outer size may be missing. The snapshot
 * is lenient about missing and null keys, which take defaults, but a wrong text or kind fails it
 * and with it the record. Equality of records looks past the snapshot, so the tests compare the
 * snapshots themselves where the contents matter.
 */
#include "DesignTestSupport.h"
#include "model/SavedDesign.h"

namespace corvane::test {
namespace {

SavedDesign fullRecord() {
    SavedDesign d;
    d.title = QStringLiteral("Collage of four");
    d.sizeText = QStringLiteral("24 × 24in");
    d.price = 420.5;
    d.imageFile = QStringLiteral("design-ABC.png");
    d.design.category = ProductCategory::artPanel;
    d.design.framedKind = ProductKind::cluster;
    // The random identifier makes the snapshots of two calls differ, so a test must compare
    // against copies of one record.
    d.design.collage.setImage(QUuid::createUuid(), 2);
    d.outerW = 25;
    d.outerH = 26;
    return d;
}

TEST(SavedDesign, writesKeysInOrderAndRoundTrips) {
    const SavedDesign d = fullRecord();
    const json::Value v = encoded(d);
    EXPECT_EQ(keysOf(v), (std::vector<std::string>{"id", "title", "sizeText", "price", "imageFile", "design", "outerW",
                                                   "outerH"}));
    EXPECT_EQ(keysOf(v["design"]),
              (std::vector<std::string>{"category", "framedKind", "single", "singleCustom", "collage", "cluster",
                                        "printDesign", "canvasDesign", "artPanel"}));
    // The category is stored as its display-style text, not as the name of the enumerator, so
    // changing that text would break stored records.
    EXPECT_EQ(v["design"]["category"], "Wall Art");
    auto back = json::decode<SavedDesign>(v);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    // Compared on its own because equality of SavedDesign ignores the design and the outer size;
    // comparing whole records would miss a snapshot lost on the way.
    EXPECT_EQ(back->design, d.design);
    EXPECT_EQ(back->outerW, 25);

    SavedDesign bare = d;
    bare.outerW.reset();
    bare.outerH.reset();
    const json::Value bareJson = encoded(bare);
    // Of the eight keys, the two for the outer size are left out when unset, and reading accepts
    // their absence.
    EXPECT_EQ(keysOf(bareJson).size(), 6u);
    EXPECT_FALSE(json::decode<SavedDesign>(bareJson)->outerW);
}

TEST(SavedDesign, identityKeysRequiredSnapshotKeysDefault) {
    const json::Value full = encoded(fullRecord());
    // One key is removed from a complete record at a time, so each failure is due to that key
    // alone.
    for (const std::string key : {"id", "title", "sizeText", "price", "imageFile", "design"})
        EXPECT_FALSE(json::decode<SavedDesign>(without(full, key))) << key;

    // An empty snapshot is the Buy screen's initial designs; a null key reads as its default.
    auto empty = json::decode<BuyDesignSnapshot>(json::Value::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, BuyDesignSnapshot{});
    EXPECT_EQ(empty->single.aspect, FrameAspect::portrait45);
    EXPECT_EQ(empty->canvasDesign.widthInches, 20);
    EXPECT_EQ(empty->artPanel.gapInches, 0.25);
    auto nullCategory = json::decode<BuyDesignSnapshot>(withValue(full["design"], "category", nullptr));
    ASSERT_TRUE(nullCategory);
    EXPECT_EQ(nullCategory->category, ProductCategory::framed);

    // A text that is not one of the stored texts fails the snapshot, and the record that holds it.
    json::Value wrongCase = full;
    wrongCase["design"]["category"] = "Wall art";
    EXPECT_FALSE(json::decode<SavedDesign>(wrongCase));
}

TEST(SavedDesign, optionChoicesAndWordingAreWrittenLastAndOnlyWhenMade) {
    BuyDesignSnapshot made;
    // The map key is the identifier as text, and the same text becomes the JSON key, which is why
    // v can be indexed with kId below.
    made.framedOptionChoices = {{QString::fromLatin1(kId), QStringLiteral("Museum")}};
    made.framedTextValues = {{QString::fromLatin1(kId), QStringLiteral("The Smiths")}};
    const json::Value v = encoded(made);
    const std::vector<std::string> keys = keysOf(v);
    // The nine keys that are written regardless plus the two maps make 11; the check also protects
    // the step back of two from the end.
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(std::vector(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"framedOptionChoices", "framedTextValues"}));
    EXPECT_EQ(v["framedOptionChoices"][kId], "Museum");
    auto back = json::decode<BuyDesignSnapshot>(v);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, made);
    EXPECT_NE(*back, BuyDesignSnapshot{}) << "the choices tell two snapshots apart";

    // None made: nothing written, and a snapshot written without them reads back with none.
    EXPECT_EQ(keysOf(encoded(BuyDesignSnapshot{})).size(), 9u);
    // Removing both keys turns the value back into a default snapshot, so data stored without them
    // still reads.
    EXPECT_EQ(*json::decode<BuyDesignSnapshot>(without(without(v, "framedOptionChoices"), "framedTextValues")),
              BuyDesignSnapshot{});
    // A choice that is not a text fails the snapshot.
    json::Value numbered = v;
    numbered["framedOptionChoices"][kId] = 3;
    EXPECT_FALSE(json::decode<BuyDesignSnapshot>(numbered));
    EXPECT_FALSE(json::decode<BuyDesignSnapshot>(withValue(v, "framedTextValues", json::Value::array())));
}

// Replacing the snapshot and clearing the outer width leaves two records equal, while a new price
// does not. Code that has to notice an edited design must compare the design field directly.
TEST(SavedDesign, equalityIsIdentityAndWhatThePaneShows) {
    const SavedDesign d = fullRecord();
    SavedDesign other = d;
    other.design = BuyDesignSnapshot{};
    other.outerW.reset();
    EXPECT_EQ(other, d);
    other.price = 1;
    EXPECT_NE(other, d);
}

}  // namespace
}  // namespace corvane::test
