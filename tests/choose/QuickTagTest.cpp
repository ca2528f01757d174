// Quick tag: the typed name, trimmed of spaces and tabs, finds a tag in any letter case (global tags
// first) or makes one new Folio tag; it is added to the targets that lack it and taken off nowhere.
#include "ChooseFixture.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class QuickTagTest : public ChooseTest {
protected:
    // The settings' tag list is replaced whole, so Print is the one global tag in every test here.
    // A later count of 1 then proves that quick tag made no global tag.
    void SetUp() override {
        ChooseTest::SetUp();
        setPhotos({"a", "b", "c"});
        globalPrint.name = QStringLiteral("Print");
        globalPrint.key = QStringLiteral("p");
        store().catalogue().editSettings([&](AppSettings& s) { s.tags = {globalPrint}; });
    }
    // Walks the panel through its calls in the order they need: opening starts with an empty text,
    // so the name has to be set after it, and the commit then reads that name.
    void typeAndCommit(const QString& text) {
        choose().openQuickTag();
        choose().setQuickTagText(text);
        choose().commitQuickTag();
    }
    TagDef globalPrint;
};

TEST_F(QuickTagTest, ExistingNameInAnyCaseAppliesThatTag) {
    // This Folio tag differs from the global one in letter case alone, so the typed "print"
    // matches both. The IDs checked below tell which of the two was applied.
    const TagDef folioPrint = store().photoLibrary().addFolioTag(QStringLiteral("PRINT"));
    compare().setIDs({id("a"), id("b")});
    typeAndCommit(QStringLiteral(" \tprint  "));
    EXPECT_EQ(photo("a").tagIDs, std::vector<QUuid>{globalPrint.id});
    EXPECT_EQ(photo("b").tagIDs, std::vector<QUuid>{globalPrint.id});
    EXPECT_TRUE(photo("c").tagIDs.empty());
    // The list still holds just the tag made above: a match in either place keeps a new tag from
    // being made.
    EXPECT_EQ(store().photoLibrary().folioTags(), std::vector<TagDef>{folioPrint});
    EXPECT_FALSE(choose().quickTagActive());
    EXPECT_TRUE(choose().quickTagText().isEmpty());
}

TEST_F(QuickTagTest, NewNameMakesOneFolioTagAndOnlyAdds) {
    const TagDef other = store().photoLibrary().addFolioTag(QStringLiteral("Other"));
    editPhoto("b", [&](ImageItem& p) { p.tagIDs = {other.id}; });
    compare().setIDs({id("a"), id("b"), id("c")});
    // Highlights narrow the targets: a and b are highlighted while c is merely compared. With no
    // highlight, as in the test before, the whole comparison is tagged.
    compare().highlightOnly(id("a"));
    compare().toggleHighlight(id("b"));
    typeAndCommit(QStringLiteral("Bride"));
    ASSERT_EQ(store().photoLibrary().folioTags().size(), 2u);
    const TagDef& bride = store().photoLibrary().folioTags().back();
    EXPECT_EQ(bride.name, "Bride");
    EXPECT_TRUE(bride.key.isEmpty());
    EXPECT_EQ(store().catalogue().settings().tags.size(), 1u);
    EXPECT_EQ(photo("a").tagIDs, std::vector<QUuid>{bride.id});
    // The order counts in this comparison: the tag the photo already had stays in front and the
    // new one goes to the end.
    EXPECT_EQ(photo("b").tagIDs, (std::vector<QUuid>{other.id, bride.id}));
    EXPECT_TRUE(photo("c").tagIDs.empty());  // compared, not highlighted
    // Again on photos that carry it already: still once each, nothing taken off.
    typeAndCommit(QStringLiteral("bride"));
    EXPECT_EQ(photo("b").tagIDs, (std::vector<QUuid>{other.id, bride.id}));
    EXPECT_EQ(store().photoLibrary().folioTags().size(), 2u);
}

TEST_F(QuickTagTest, BlankNameOrNoTargetsOnlyCloses) {
    compare().setIDs({id("a")});
    for (const QString& blank : {QString(), QStringLiteral(" \t ")}) {
        typeAndCommit(blank);
        EXPECT_FALSE(choose().quickTagActive());
    }
    compare().clear();
    // A good name with an empty comparison must not leave an unused Folio tag behind, so the tag
    // list is checked as well as the photo.
    typeAndCommit(QStringLiteral("Bride"));
    EXPECT_TRUE(store().photoLibrary().folioTags().empty());
    EXPECT_TRUE(photo("a").tagIDs.empty());
    // A line break is no blank to trim.
    EXPECT_EQ(choose::ChooseController::trimmedTagName(QStringLiteral(" a\n")), "a\n");
}

TEST_F(QuickTagTest, PhotoRemovedWhileThePanelIsOpenIsSkipped) {
    compare().setIDs({id("a"), id("b")});
    choose().openQuickTag();
    choose().setQuickTagText(QStringLiteral("Keep"));
    const QUuid gone = id("b");
    store().removeItems({gone});
    // The removed photo's ID is put back into the comparison on purpose, so the commit meets a
    // target that the library no longer has.
    compare().setIDs({id("a"), gone});
    choose().commitQuickTag();
    EXPECT_EQ(photo("a").tagIDs.size(), 1u);
    // Two of the three photos remain: tagging a missing ID must not bring an item back.
    EXPECT_EQ(store().photoLibrary().items().size(), 2u);
}

TEST_F(QuickTagTest, CancelDiscardsTheTextAndReopeningStartsEmpty) {
    compare().setIDs({id("a")});
    choose().openQuickTag();
    choose().setQuickTagText(QStringLiteral("half"));
    choose().closeQuickTag();
    // Checked before the panel opens again, so that closing itself is seen to drop the text, not
    // just the next opening.
    EXPECT_TRUE(choose().quickTagText().isEmpty());
    choose().openQuickTag();
    EXPECT_TRUE(choose().quickTagText().isEmpty());
    EXPECT_TRUE(photo("a").tagIDs.empty());
}

// Only exactly 1 takes the singular; 0 reads as a plural.
TEST(QuickTagCountTest, CountLine) {
    EXPECT_EQ(choose::ChooseController::quickTagCountLine(1), "1 photo selected");
    EXPECT_EQ(choose::ChooseController::quickTagCountLine(2), "2 photos selected");
    EXPECT_EQ(choose::ChooseController::quickTagCountLine(0), "0 photos selected");
}

}  // namespace
}  // namespace corvane::test
