// Putting photos into the comparison and culling them: the three clicks with their anchor, the range rule,
// the pruning when the shown photos change, the target rules on favourites, black and white and tags, and
// the removal with its question.
#include "ChooseFixture.h"

#include "model/IdHash.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ClickKind;

class ChooseSelectionTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        setPhotos({"a", "b", "c", "d", "e"});
    }
    void click(const QString& name, ClickKind kind = ClickKind::plain) {
        choose().handleStripClick(id(name), choose().shownIDs(), kind);
    }
};

TEST_F(ChooseSelectionTest, ClickKindsFromTheModifiersAtPress) {
    EXPECT_EQ(choose::clickKind(Qt::NoModifier), ClickKind::plain);
    EXPECT_EQ(choose::clickKind(Qt::ControlModifier), ClickKind::toggle);
    EXPECT_EQ(choose::clickKind(Qt::ShiftModifier), ClickKind::range);
    EXPECT_EQ(choose::clickKind(Qt::ShiftModifier | Qt::ControlModifier), ClickKind::range);
    EXPECT_EQ(choose::clickKind(Qt::AltModifier | Qt::MetaModifier), ClickKind::plain);
}

TEST_F(ChooseSelectionTest, ClickSequences) {
    struct Step {
        const char* photo;
        ClickKind kind;
        const char* compared;
        const char* anchor;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"shift-click without an anchor never sets one",
         {{"c", ClickKind::range, "c", "none"}, {"e", ClickKind::range, "e", "none"}}},
        {"plain then shift ranges from the anchor",
         {{"a", ClickKind::plain, "a", "a"},
          {"d", ClickKind::range, "a b c d", "a"},
          {"b", ClickKind::range, "a b", "a"}}},
        {"shift backwards keeps list order",
         {{"d", ClickKind::plain, "d", "d"}, {"b", ClickKind::range, "b c d", "d"}}},
        {"command adds at the end and anchors there, removes without moving the anchor",
         {{"c", ClickKind::plain, "c", "c"},
          {"a", ClickKind::toggle, "c a", "a"},
          {"c", ClickKind::toggle, "a", "a"},
          {"a", ClickKind::toggle, "", "a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose().clearComparison();
        for (const Step& s : c.steps) {
            click(QString::fromLatin1(s.photo), s.kind);
            EXPECT_EQ(compared(), QString::fromLatin1(s.compared)) << s.photo;
            EXPECT_EQ(anchor(), QString::fromLatin1(s.anchor)) << s.photo;
        }
    }
}

TEST_F(ChooseSelectionTest, RangeFallsBackToTheClickedPhoto) {
    const std::vector<QUuid> shown{id("a"), id("b"), id("c")};
    EXPECT_EQ(names(choose::rangeIDs(id("c"), id("a"), shown)), "a b c");
    EXPECT_EQ(names(choose::rangeIDs(id("c"), std::nullopt, shown)), "c");
    EXPECT_EQ(names(choose::rangeIDs(id("c"), id("e"), shown)), "c");  // anchor not shown
    EXPECT_EQ(names(choose::rangeIDs(id("e"), id("a"), shown)), "e");  // clicked not shown
}

TEST_F(ChooseSelectionTest, PlainClickOnTheOnePhotoComparedResetsZoomAndPan) {
    click("b");
    compare().setZoom(3.0);
    compare().setPan({0.2, 0.1});
    click("b");
    EXPECT_DOUBLE_EQ(compare().zoom(), 1.0);
    EXPECT_EQ(compare().pan(), QPointF());
}

TEST_F(ChooseSelectionTest, PruningFollowsTheShownPhotos) {
    click("a");
    click("c", ClickKind::range);
    compare().highlightOnly(id("b"));
    compare().toggleHighlight(id("c"));
    // Another bucket hides every compared photo but c.
    editPhoto("c", [](ImageItem& p) { p.decision = Decision::maybe; });
    EXPECT_EQ(compared(), "a b");
    EXPECT_EQ(compare().highlighted(), IdSet{id("b")});
    EXPECT_EQ(compare().highlightAnchor(), id("b"));
    ui::PhotoFilter maybe;
    maybe.decision = Decision::maybe;
    choose().setFilter(maybe);
    EXPECT_EQ(compared(), "");
    EXPECT_TRUE(compare().highlighted().isEmpty());
    EXPECT_EQ(compare().highlightAnchor(), std::nullopt);
    EXPECT_EQ(anchor(), "none");
    EXPECT_EQ(names(choose().shownIDs()), "c");
}

TEST_F(ChooseSelectionTest, SelectAllAndClear) {
    choose().selectAllShown();
    EXPECT_EQ(compared(), "a b c d e");
    EXPECT_EQ(anchor(), "a");
    choose().clearComparison();
    EXPECT_EQ(compared(), "");
    EXPECT_EQ(anchor(), "none");
    ui::PhotoFilter none;
    none.decision = Decision::no;
    choose().setFilter(none);
    choose().selectAllShown();
    EXPECT_EQ(anchor(), "none");
}

TEST_F(ChooseSelectionTest, TargetRulesMakeMixedSetsUniformThenFlipThem) {
    const QUuid print = store().photoLibrary().addFolioTag(QStringLiteral("Print")).id;
    editPhoto("a", [&](ImageItem& p) {
        p.isFavorite = true;
        p.blackAndWhite = true;
        p.tagIDs = {print};
    });
    const std::vector<QUuid> targets{id("a"), id("b"), QUuid::createUuid()};  // one id the Folio lacks
    const auto state = [&](const QString& name) {
        const ImageItem& p = photo(name);
        return QStringLiteral("%1%2%3")
            .arg(p.isFavorite ? 'F' : '-')
            .arg(p.blackAndWhite ? 'V' : '-')
            .arg(p.tagIDs == std::vector<QUuid>{print} ? 'T' : '-');
    };
    choose().toggleFavouriteOnTargets(targets);
    choose().toggleBlackAndWhiteOnTargets(targets);
    choose().toggleTagOnTargets(print, targets);
    EXPECT_EQ(state("a"), "FVT");
    EXPECT_EQ(state("b"), "FVT");
    choose().toggleFavouriteOnTargets({id("a"), id("b")});
    choose().toggleBlackAndWhiteOnTargets({id("a"), id("b")});
    choose().toggleTagOnTargets(print, {id("a"), id("b")});
    EXPECT_EQ(state("a"), "---");
    EXPECT_EQ(state("b"), "---");
}

TEST_F(ChooseSelectionTest, RemovalAsksFirst) {
    click("a");
    click("b", ClickKind::toggle);
    prompter.answer(QStringLiteral("Cancel"));
    choose().confirmRemovePhotos();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, "Remove 2 photos from the folio?");
    EXPECT_EQ(prompter.asked()[0].informativeText,
              "They'll be removed from Choose, Show and the cart. Your original files are not deleted.");
    EXPECT_EQ(store().photoLibrary().items().size(), 5u);
    EXPECT_EQ(compared(), "a b");
    EXPECT_EQ(anchor(), "b");

    prompter.answer(QStringLiteral("Remove"));
    choose().confirmRemovePhotos();
    EXPECT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(store().photoLibrary().items().size(), 3u);
    EXPECT_EQ(compared(), "");
    EXPECT_EQ(anchor(), "none");

    click("c");
    prompter.answer(QStringLiteral("Remove"));
    choose().confirmRemovePhotos();
    EXPECT_EQ(prompter.asked().last().message, "Remove this photo from the folio?");
    EXPECT_EQ(names(choose().shownIDs()), "d e");
}

TEST_F(ChooseSelectionTest, LeavingTheSectionResetsTheViewState) {
    click("a");
    ui::PhotoFilter favourites;
    favourites.favoritesOnly = true;
    favourites.decision = Decision::maybe;
    choose().setFilter(favourites);
    choose().openQuickTag();
    choose().reset();
    EXPECT_EQ(choose().filter(), ui::PhotoFilter{});
    EXPECT_EQ(compared(), "");
    EXPECT_FALSE(choose().quickTagActive());
}

}  // namespace
}  // namespace corvane::test
