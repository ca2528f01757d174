// The Buy photo strip's rules: its photo list under the filters, the click rules per category and
// modifier, the decision walk while a photo is viewed large, and the black-and-white switch.
#include "buy/screen/BuyFrameFixture.h"
#include "buy/screen/StripActions.h"
#include "buy/state/DesignSlots.h"
#include "model/IdHash.h"
#include "store/PhotoLibrary.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using buy::BuyState;

// The strip and the comparison are checked as space-separated names, so an expected string also
// fixes the order. The six photos begin as Yes.
class StripActionsTest : public BuyFrameTest {
protected:
    void SetUp() override {
        BuyFrameTest::SetUp();
        setPhotos({"a", "b", "c", "d", "e", "f"});
    }
    QString strip() const { return names(buy::filteredBuyPhotoIDs(*state)); }
    // The filtered list is worked out anew for each click, so a Shift range sees the filters and
    // decisions as they stand at that moment.
    void click(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        buy::handleStripClick(*state, id(name), buy::filteredBuyPhotoIDs(*state), modifiers);
    }
};

TEST_F(StripActionsTest, FiltersNarrowTheStripAndTagsMustAllBeCarried) {
    const QUuid red = QUuid::createUuid(), blue = QUuid::createUuid();
    editPhoto("a", [](ImageItem& p) { p.decision = Decision::maybe; });
    editPhoto("b", [&](ImageItem& p) { p.tagIDs = {red, blue}; });
    editPhoto("c", [&](ImageItem& p) { p.tagIDs = {red}; });
    EXPECT_EQ(strip(), "b c d e f");  // the first visit shows Yes
    state->session().setPhotoFilter(std::nullopt);
    EXPECT_EQ(strip(), "a b c d e f");
    state->session().setTagFilter({red, blue});
    EXPECT_EQ(strip(), "b");
    state->session().setTagFilter({});
    state->session().setNotOrderedOnly(true);  // no cart line anywhere: every photo passes
    EXPECT_EQ(strip(), "a b c d e f");
}

TEST_F(StripActionsTest, PlainCommandAndShiftClicksInTheFramedCategory) {
    click("a");
    click("b");
    EXPECT_EQ(compared(), "b");
    // Command toggles one photo and leaves the others: c joins after b at zero-based position 1,
    // then the second Command click takes b out.
    click("c", Qt::ControlModifier);
    EXPECT_EQ(compared(), "b c");
    EXPECT_EQ(state->photoCompare().positionOf(id("c")), 1);
    click("b", Qt::ControlModifier);
    EXPECT_EQ(compared(), "c");
    // The order f b matters, as b is compared last and so starts the range. From b to e gives b c
    // d e, and f drops out because the range replaces the comparison.
    compareNames("f b");
    click("e", Qt::ShiftModifier | Qt::ControlModifier);  // shift wins; the range runs from the last compared
    EXPECT_EQ(compared(), "b c d e");
    state->session().setPhotoFilter(Decision::maybe);
    editPhoto("c", [](ImageItem& p) { p.decision = Decision::maybe; });
    compareNames("a");
    click("c", Qt::ShiftModifier);  // the last compared photo is filtered out: the click only adds
    EXPECT_EQ(compared(), "a c");
}

TEST_F(StripActionsTest, CategoriesDecideWhatAPlainClickDoes) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::digital; });
    // In the digital category a plain click toggles the photo in a selection of its own: a goes
    // in, b goes in, a comes out.
    click("a");
    click("b");
    click("a");
    EXPECT_EQ(state->digitalSelection(), IdSet{id("b")});
    EXPECT_EQ(compared(), "");

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    click("c");
    EXPECT_EQ(state->album().coverImageID, id("c"));
    EXPECT_EQ(compared(), "");
    click("d", Qt::ControlModifier);  // the cover is where a comparison starts
    EXPECT_EQ(compared(), "c d");
    state->photoCompare().clear();
    click("c", Qt::ControlModifier);
    EXPECT_EQ(compared(), "c");
}

TEST_F(StripActionsTest, DecidingWhileViewingLargeWalksTheStrip) {
    QStringList prefetched;
    const buy::Prefetch prefetch = [&](const QString& path) { prefetched << path; };
    compareNames("b");
    // Once Maybe, b leaves the Yes strip, which is then a c d e f, so the view moves on to c.
    // Prefetch gets the photo now shown and the two after it.
    buy::applyDecision(*state, Decision::maybe, prefetch);
    EXPECT_EQ(decisions(), "ymyyyy");
    EXPECT_EQ(compared(), "c");
    EXPECT_EQ(prefetched, QStringList({"/display/c.jpg", "/display/d.jpg", "/display/e.jpg"}));
    compareNames("f");
    buy::applyDecision(*state, Decision::no, prefetch);
    EXPECT_EQ(compared(), "");

    compareNames("a c d");
    // Only the highlighted a and d are decided, so c keeps its Yes. The undo gives d back its Yes
    // and leaves a at No.
    state->photoCompare().setHighlighted({id("a"), id("d")});
    buy::applyDecision(*state, Decision::no, prefetch);
    EXPECT_EQ(decisions(), "nmynyn");
    EXPECT_TRUE(store->photoLibrary().undoDecision());  // one photo a step
    EXPECT_EQ(decisions(), "nmyyyn");
}

TEST_F(StripActionsTest, TargetsComeFromTheComparisonElseTheSelectedOpening) {
    EXPECT_TRUE(buy::actionTargetPhotoIDs(*state).empty());
    state->session().setSelectedPhotoID(id("e"));
    EXPECT_EQ(names(buy::actionTargetPhotoIDs(*state)), "e");
    Placement placed;
    placed.imageID = id("d");
    buy::setCurrentPlacement(*state, 0, placed);
    EXPECT_EQ(names(buy::actionTargetPhotoIDs(*state)), "d");
    compareNames("a b c");
    EXPECT_EQ(names(buy::actionTargetPhotoIDs(*state)), "a b c");
    // Highlighting narrows the targets to part of the comparison, and they come back in comparison
    // order, a before c, though c is given first.
    state->photoCompare().setHighlighted({id("c"), id("a")});
    EXPECT_EQ(names(buy::actionTargetPhotoIDs(*state)), "a c");
}

TEST_F(StripActionsTest, BlackAndWhiteGoesOnUnlessEveryPhotoHasIt) {
    editPhoto("a", [](ImageItem& p) { p.blackAndWhite = true; });
    // With only a in black and white, the switch turns b on and leaves a on; flipping each photo
    // by itself would swap them. The second call finds both on and clears both.
    buy::toggleBlackAndWhite(*state, {id("a"), id("b")});
    EXPECT_TRUE(photo("a").blackAndWhite && photo("b").blackAndWhite);
    buy::toggleBlackAndWhite(*state, {id("a"), id("b")});
    EXPECT_FALSE(photo("a").blackAndWhite || photo("b").blackAndWhite);
}

}  // namespace
}  // namespace corvane::test
