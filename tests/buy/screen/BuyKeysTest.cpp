// The Buy keyboard: which presses it takes in which state, and what runs afterwards.
#include "buy/screen/BuyFrameFixture.h"
#include "buy/screen/BuyKeys.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ChooseKeyPress;

// Builds a press outside any text field unless the caller sets editingText afterwards. Key 0 with
// a text stands for a press known only by its text.
ChooseKeyPress press(int key, const char* text = "", Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ChooseKeyPress p;
    p.key = key;
    p.text = QString::fromUtf8(text);
    p.modifiers = modifiers;
    return p;
}

class BuyKeysTest : public BuyFrameTest {
protected:
    // The base runs first because it makes the store and state used here. Two tags share the name
    // Travel, one on V and one on T, and only the id of the one on T is kept for the checks.
    void SetUp() override {
        BuyFrameTest::SetUp();
        setPhotos({"a", "b", "c"});
        TagDef tag;
        tag.name = QStringLiteral("Travel");
        tag.key = QStringLiteral("T");
        TagDef onV = tag;
        // The copy carries the first tag's id, so it needs its own for the two to be told apart.
        onV.id = QUuid::createUuid();
        onV.key = QStringLiteral("v");
        store->catalogue().editSettings([&](AppSettings& s) { s.tags = {onV, tag}; });
        travel = tag.id;
    }
    /// Handles `p` and runs what it leaves for later: "pass" or "take".
    QString handle(const ChooseKeyPress& p) {
        // The handler may leave work to run after the press. It runs here at once, so a test sees
        // the full effect as soon as handle returns.
        const choose::ChooseKeyResult result = buy::handleBuyKey(*state, p);
        if (result.later) result.later();
        return result.consumed ? QStringLiteral("take") : QStringLiteral("pass");
    }
    QUuid travel;
};

// Each press closes one layer: the product comparison, then the photo comparison. The third finds
// nothing to close and is passed on.
TEST_F(BuyKeysTest, EscapeClosesTheProductCompareFirstThenThePhotos) {
    compareNames("a b");
    state->session().setShowCompare(true);
    ChooseKeyPress escape = press(Qt::Key_Escape);
    escape.editingText = true;  // Escape acts even while a field is edited
    EXPECT_EQ(handle(escape), "take");
    EXPECT_FALSE(state->session().showCompare());
    EXPECT_EQ(compared(), "a b");
    EXPECT_EQ(handle(escape), "take");
    EXPECT_EQ(compared(), "");
    EXPECT_EQ(handle(escape), "pass");
}

TEST_F(BuyKeysTest, ModifiersAndTextFieldsDecideWhetherAKeyIsTheScreens) {
    // With a photo compared the bucket and favourite keys have a target, so a pass comes from the
    // modifier or the text field and not from a lack of photos.
    compareNames("a");
    struct Row {
        ChooseKeyPress press;
        bool editing;
        const char* expected;
    };
    const Row rows[] = {
        {press(Qt::Key_1, "1"), true, "pass"},
        {press(Qt::Key_1, "1", Qt::AltModifier), false, "pass"},
        {press(Qt::Key_F, "f", Qt::MetaModifier), false, "pass"},
        {press(Qt::Key_K, "k", Qt::ControlModifier), false, "pass"},
        {press(Qt::Key_D, "D", Qt::ControlModifier | Qt::ShiftModifier), false, "pass"},  // the menu's
        {press(Qt::Key_A, "A", Qt::ControlModifier | Qt::ShiftModifier), false, "take"},
    };
    for (const Row& row : rows) {
        ChooseKeyPress p = row.press;
        p.editingText = row.editing;
        EXPECT_EQ(handle(p), row.expected) << p.text.toStdString();
    }
    EXPECT_EQ(compared(), "a b c");  // Command-Shift-A compared the whole strip
    EXPECT_EQ(handle(press(Qt::Key_D, "d", Qt::ControlModifier)), "take");
    EXPECT_EQ(compared(), "");
}

// These keys act on photos. With nothing compared and no current photo they are passed on, and
// once b is current, 2 changes b alone: "yyy" becomes "ymy".
TEST_F(BuyKeysTest, TargetKeysNeedATarget) {
    for (const char* key : {"q", "1", "f", "t"}) EXPECT_EQ(handle(press(0, key)), "pass") << key;
    state->session().setSelectedPhotoID(id("b"));  // the photo of the last design request
    EXPECT_EQ(handle(press(Qt::Key_2, "2")), "take");
    EXPECT_EQ(decisions(), "ymy");
    EXPECT_EQ(handle(press(Qt::Key_Q, "q")), "take");
    EXPECT_TRUE(state->session().quickTagActive());
}

// F flips each photo by itself rather than setting them all alike: a and b lose the mark while c
// gains it. The tag's key works as a switch too, since T adds Travel and t takes it away again.
TEST_F(BuyKeysTest, FavouritesFlipOneByOneAndATagFollowsItsLetterWithOrWithoutShift) {
    editPhoto("a", [](ImageItem& p) { p.isFavorite = true; });
    editPhoto("b", [](ImageItem& p) { p.isFavorite = true; });
    compareNames("a b c");
    EXPECT_EQ(handle(press(Qt::Key_F, "f")), "take");
    EXPECT_FALSE(photo("a").isFavorite || photo("b").isFavorite);
    EXPECT_TRUE(photo("c").isFavorite);
    EXPECT_EQ(handle(press(Qt::Key_T, "T", Qt::ShiftModifier)), "take");
    EXPECT_EQ(photo("a").tagIDs, std::vector<QUuid>{travel});
    EXPECT_EQ(handle(press(Qt::Key_T, "t")), "take");
    EXPECT_TRUE(photo("a").tagIDs.empty());
    EXPECT_EQ(handle(press(Qt::Key_Plus, "+")), "take");
    EXPECT_EQ(state->photoCompare().zoom(), 1.5);
    EXPECT_EQ(handle(press(Qt::Key_0, "0")), "take");
    EXPECT_EQ(state->photoCompare().zoom(), 1.0);
}

// What V acts on depends on the screen: the framed opening's placement, the album's cover
// placement, or the compared photos themselves when there are any. With an empty opening, digital
// products or no cover photo it is passed on.
TEST_F(BuyKeysTest, VSwitchesBlackAndWhiteOfWhatIsOnScreen) {
    // A tag on V never sees the key.
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "pass");  // the selected opening is empty
    Placement placed;
    placed.imageID = id("a");
    buy::setCurrentPlacement(*state, 0, placed);
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "take");
    EXPECT_TRUE(buy::currentPlacement(state->design(), 0).blackAndWhite);
    EXPECT_TRUE(photo("a").tagIDs.empty());

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::digital; });
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "pass");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "pass");  // no cover photo yet
    AlbumDesign album = state->album();
    album.coverImageID = id("b");
    state->setAlbum(album);
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "take");
    EXPECT_TRUE(state->album().coverPlacement.blackAndWhite);

    compareNames("b c");
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "take");
    EXPECT_TRUE(photo("b").blackAndWhite && photo("c").blackAndWhite);
}

}  // namespace
}  // namespace corvane::test
