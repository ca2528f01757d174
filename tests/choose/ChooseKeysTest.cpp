// The Choose keyboard: every key with nothing, one and several photos compared, which presses are
// swallowed and what runs afterwards; the decision is taken from the state at key time.
#include "ChooseFixture.h"
#include "choose/ChooseKeys.h"
#include "store/FolioDocument.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ChooseKeyPress;

// Builds a press as the key handler receives it, without a QKeyEvent. The key code and the typed
// text are set separately, so a caller must give both for a character key; editingText and
// normalKeyWindow keep their defaults unless a test changes them.
ChooseKeyPress press(int key, const char* text = "", Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ChooseKeyPress p;
    p.key = key;
    p.text = QString::fromUtf8(text);
    p.modifiers = modifiers;
    return p;
}

// Calls handleChooseKey directly on the fixture's controller, with no page or focus involved, so a
// failure here lies in the key rules and not in how events are delivered.
class ChooseKeysTest : public ChooseTest {
protected:
    // Sets up three tags for the tag-key test: one without a key, then two that share K. Their
    // order in the settings matters, since Kiss has to win over Kids by coming first.
    void SetUp() override {
        ChooseTest::SetUp();
        setPhotos({"a", "b", "c", "d"});
        TagDef kiss;
        kiss.name = QStringLiteral("Kiss");
        kiss.key = QStringLiteral("K");
        TagDef second = kiss;
        // The copy carries the id of kiss, so it needs one of its own. Otherwise the tag test
        // couldn't tell which of the two was applied.
        second.id = QUuid::createUuid();
        second.name = QStringLiteral("Kids");
        TagDef unkeyed;
        unkeyed.name = QStringLiteral("Print");
        store().catalogue().editSettings([&](AppSettings& s) { s.tags = {unkeyed, kiss, second}; });
        kissID = kiss.id;
    }
    /// Compares `names` ("" for nothing).
    void compareNames(const QStringList& list) {
        // Takes a list and hides the base's version, which takes one string of names. The ids keep
        // the order of the list, and the photos must already be set, because id() looks them up in
        // the store.
        std::vector<QUuid> ids;
        for (const QString& n : list) ids.push_back(id(n));
        compare().setIDs(ids);
    }
    /// Handles `p` and runs what it leaves for later; "pass", "take" or "take+later".
    QString handle(const ChooseKeyPress& p) {
        // Plays both halves of a press at once: the decision made at key time, then the work left
        // for later. A test that needs to look between the two calls handleChooseKey itself.
        const choose::ChooseKeyResult result = choose::handleChooseKey(choose(), p);
        if (result.later) result.later();
        // A taken press without later work reads as take, which is how an arrow at the end of the
        // row differs from one that steps.
        return !result.consumed ? QStringLiteral("pass")
               : result.later   ? QStringLiteral("take+later")
                                : QStringLiteral("take");
    }
    // Reads the photos by name in the fixed order a b c d, so each letter's place is the same
    // whatever the comparison holds.
    QString decisions() {
        QString out;
        for (const char* n : {"a", "b", "c", "d"}) out += QLatin1Char("?ymn"[static_cast<int>(photo(n).decision)]);
        return out;
    }
    QUuid kissID;
};

TEST_F(ChooseKeysTest, EveryKeyWithNothingOneAndSeveralCompared) {
    struct Case {
        const char* name;
        QStringList compared;
        ChooseKeyPress key;
        const char* outcome;
        const char* comparedAfter;
        const char* decisionsAfter;
    };
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
    // which is why the command rows use the first and the control-1 row the second.
    const auto cmd = Qt::ControlModifier;
    // The decision rows show what follows a photo leaving the Yes bucket. With 2 on b the
    // decisions become ymyy and c is compared next; with 3 on d they become yyyn and, as no photo
    // follows d, the comparison ends up empty. With 2 on a and c the result is mymy and both leave
    // the comparison.
    const std::vector<Case> cases{
        {"up arrow is swallowed even with nothing compared", {}, press(Qt::Key_Up), "take", "", "yyyy"},
        {"down arrow with one compared moves nothing", {"b"}, press(Qt::Key_Down), "take", "b", "yyyy"},
        {"escape with nothing compared passes", {}, press(Qt::Key_Escape), "pass", "", "yyyy"},
        {"escape clears", {"a", "b"}, press(Qt::Key_Escape), "take+later", "", "yyyy"},
        {"delete with nothing compared passes", {}, press(Qt::Key_Backspace), "pass", "", "yyyy"},
        {"command-delete passes", {"a"}, press(Qt::Key_Backspace, "", cmd), "pass", "a", "yyyy"},
        {"option-forward-delete passes", {"a"}, press(Qt::Key_Delete, "", Qt::AltModifier), "pass", "a", "yyyy"},
        {"command-a selects all with nothing compared",
         {},
         press(Qt::Key_A, "a", cmd),
         "take+later",
         "a b c d",
         "yyyy"},
        {"command-d clears", {"a", "c"}, press(Qt::Key_D, "d", cmd), "take+later", "", "yyyy"},
        {"command-x passes", {"a"}, press(Qt::Key_X, "x", cmd), "pass", "a", "yyyy"},
        {"command-shift-d is the single-screen shortcut, not a clear",
         {"a", "c"},
         press(Qt::Key_D, "D", cmd | Qt::ShiftModifier),
         "pass",
         "a c",
         "yyyy"},
        {"control-1 passes", {"a"}, press(Qt::Key_1, "1", Qt::MetaModifier), "pass", "a", "yyyy"},
        {"option-f passes", {"a"}, press(Qt::Key_F, "f", Qt::AltModifier), "pass", "a", "yyyy"},
        {"right steps to the next shown photo", {"b"}, press(Qt::Key_Right), "take+later", "c", "yyyy"},
        {"left steps back", {"b"}, press(Qt::Key_Left), "take+later", "a", "yyyy"},
        {"right on the last is swallowed and does nothing", {"d"}, press(Qt::Key_Right), "take", "d", "yyyy"},
        {"left on the first is swallowed and does nothing", {"a"}, press(Qt::Key_Left), "take", "a", "yyyy"},
        {"right with two compared passes", {"a", "b"}, press(Qt::Key_Right), "pass", "a b", "yyyy"},
        {"2 on one photo decides maybe and advances", {"b"}, press(Qt::Key_2, "2"), "take+later", "c", "ymyy"},
        {"3 on the last photo decides and empties", {"d"}, press(Qt::Key_3, "3"), "take+later", "", "yyyn"},
        {"shift-1 on one photo goes to the target rule",
         {"b"},
         press(Qt::Key_Exclam, "!", Qt::ShiftModifier),
         "pass",
         "b",
         "yyyy"},
        {"1 on several marks the targets and keeps them",
         {"a", "c"},
         press(Qt::Key_1, "1"),
         "take+later",
         "a c",
         "yyyy"},
        {"2 on several moves them out of the Yes bucket, so they leave",
         {"a", "c"},
         press(Qt::Key_2, "2"),
         "take+later",
         "",
         "mymy"},
        {"1 with nothing compared passes", {}, press(Qt::Key_1, "1"), "pass", "", "yyyy"},
        {"q with nothing compared passes", {}, press(Qt::Key_Q, "q"), "pass", "", "yyyy"},
        {"an unknown letter passes", {"a"}, press(Qt::Key_J, "j"), "pass", "a", "yyyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows change decisions, so each row starts again from four yes photos. This comes
        // before compareNames, which needs the ids of the new photos.
        setPhotos({"a", "b", "c", "d"});
        compareNames(c.compared);
        EXPECT_EQ(handle(c.key), QString::fromLatin1(c.outcome));
        EXPECT_EQ(names(compare().ids()), QString::fromLatin1(c.comparedAfter));
        EXPECT_EQ(decisions(), QString::fromLatin1(c.decisionsAfter));
    }
}

// Zoom moves in steps of a half here: 1 to 1.5 to 2 with plus and equals, back to 1.5 with minus,
// and to 1 with 0. The first plus passes because nothing is compared yet, so it doesn't count
// towards the 2.
TEST_F(ChooseKeysTest, ZoomKeysActOnTheSharedZoomOnlyWhileComparing) {
    EXPECT_EQ(handle(press(Qt::Key_Plus, "+")), "pass");
    compareNames({"a", "b"});
    EXPECT_EQ(handle(press(Qt::Key_Plus, "+", Qt::ShiftModifier)), "take+later");
    EXPECT_EQ(handle(press(Qt::Key_Equal, "=")), "take+later");
    EXPECT_DOUBLE_EQ(compare().zoom(), 2.0);
    // A pan away from the origin gives the check after 0 something to prove: fitting has to clear
    // the pan as well as the zoom.
    compare().setPan({0.1, 0.1});
    EXPECT_EQ(handle(press(Qt::Key_Minus, "-")), "take+later");
    EXPECT_DOUBLE_EQ(compare().zoom(), 1.5);
    EXPECT_EQ(handle(press(Qt::Key_0, "0")), "take+later");
    EXPECT_DOUBLE_EQ(compare().zoom(), 1.0);
    EXPECT_EQ(compare().pan(), QPointF());
}

TEST_F(ChooseKeysTest, TheDecisionIsTakenAtKeyTimeAndAppliedLater) {
    // The Yes bucket shows a b c d; "3" on b takes c as the next photo before b leaves the list.
    compareNames({"b"});
    // Calls the handler directly, because handle() would run the later part before the decisions
    // could be read.
    const choose::ChooseKeyResult result = choose::handleChooseKey(choose(), press(Qt::Key_3, "3"));
    ASSERT_TRUE(result.consumed);
    EXPECT_EQ(decisions(), "yyyy");
    // Around c as shown at key time: +1 d, +2 nothing, -1 b, +3 nothing.
    EXPECT_EQ(prefetched, (QStringList{"/display/d.jpg", "/display/b.jpg"}));
    // Now b becomes a no and drops out of the shown list, while c, picked beforehand, is compared.
    // Looking for the next photo at this point would start from a list without b.
    result.later();
    EXPECT_EQ(decisions(), "ynyy");
    EXPECT_EQ(names(compare().ids()), "c");
    EXPECT_EQ(names(choose().shownIDs()), "a c d");
}

TEST_F(ChooseKeysTest, HighlightedTargetsAndUndo) {
    compareNames({"a", "b", "c"});
    // With a highlight inside the comparison, b alone is the target: a and c keep their yes and
    // stay compared.
    compare().highlightOnly(id("b"));
    EXPECT_EQ(handle(press(Qt::Key_2, "2")), "take+later");
    EXPECT_EQ(decisions(), "ymyy");
    EXPECT_EQ(names(compare().ids()), "a c");  // b left the Yes bucket
    // Command-Z is left to Edit ▸ Undo, which undoes the batch wherever the window stands.
    EXPECT_EQ(handle(press(Qt::Key_Z, "z", Qt::ControlModifier)), "pass");
    EXPECT_TRUE(store().document().undo());
    EXPECT_EQ(decisions(), "yyyy");
}

// A tag key works as a toggle over the targets: the first K adds the tag to both photos, the
// second takes it away. Comparing the whole tagIDs list also shows that Kids, which has the same
// key, was not added.
TEST_F(ChooseKeysTest, TagKeysUseTheFirstSettingsTagOfThatKeyInEitherCase) {
    compareNames({"a", "b"});
    EXPECT_EQ(handle(press(Qt::Key_K, "k")), "take+later");
    EXPECT_EQ(photo("a").tagIDs, std::vector<QUuid>{kissID});
    EXPECT_EQ(photo("b").tagIDs, std::vector<QUuid>{kissID});
    EXPECT_EQ(handle(press(Qt::Key_K, "K", Qt::ShiftModifier)), "take+later");
    EXPECT_TRUE(photo("a").tagIDs.empty());
    // A Folio tag is never reached from the keyboard, whatever its key.
    store().photoLibrary().addFolioTag(QStringLiteral("Folio"));
    EXPECT_EQ(handle(press(Qt::Key_Y, "y")), "pass");
}

TEST_F(ChooseKeysTest, FavouriteAndBlackAndWhiteKeys) {
    compareNames({"a", "b"});
    // Makes the targets differ, a favourite beside a plain photo. F then sets both instead of
    // flipping each, and a second F, with both set, clears both.
    editPhoto("a", [](ImageItem& p) { p.isFavorite = true; });
    EXPECT_EQ(handle(press(Qt::Key_F, "f")), "take+later");
    EXPECT_TRUE(photo("a").isFavorite && photo("b").isFavorite);
    EXPECT_EQ(handle(press(Qt::Key_F, "F", Qt::ShiftModifier)), "take+later");
    EXPECT_FALSE(photo("a").isFavorite || photo("b").isFavorite);
    EXPECT_EQ(handle(press(Qt::Key_V, "v")), "take+later");
    EXPECT_TRUE(photo("a").blackAndWhite && photo("b").blackAndWhite);
}

TEST_F(ChooseKeysTest, QuickTagKeyAndKeysWhileTyping) {
    compareNames({"a"});
    EXPECT_EQ(handle(press(Qt::Key_Q, "Q", Qt::ShiftModifier)), "take+later");
    EXPECT_TRUE(choose().quickTagActive());
    // Typing into the panel's field: nothing is decided, every key goes to the field.
    ChooseKeyPress typed = press(Qt::Key_1, "1");
    // 1 on one compared photo would normally be taken, so this flag is what makes the press pass.
    typed.editingText = true;
    EXPECT_EQ(handle(typed), "pass");
    EXPECT_EQ(decisions(), "yyyy");
    ChooseKeyPress elsewhere = press(Qt::Key_Up);
    // Up is the strictest key to try here, since it is taken even with nothing compared; outside a
    // normal key window it passes too.
    elsewhere.normalKeyWindow = false;
    EXPECT_EQ(handle(elsewhere), "pass");
}

TEST_F(ChooseKeysTest, DeleteAsksThroughTheRemovalQuestion) {
    compareNames({"a", "b"});
    // The answer has to be scripted before the key, because handle() runs the later part at once
    // and the question is asked there.
    prompter.answer(QStringLiteral("Cancel"));
    EXPECT_EQ(handle(press(Qt::Key_Delete)), "take+later");
    // Stops the test if the count is wrong, since the next line reads the first question.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, "Remove 2 photos from the folio?");
}

// Checks how a real QKeyEvent becomes a press; it needs no store, so it runs without the fixture.
TEST(ChooseKeyPressTest, CharactersIgnoreEveryModifierButShift) {
    const auto text = [](int key, Qt::KeyboardModifiers mods, const char* typed) {
        return ChooseKeyPress::from(QKeyEvent(QEvent::KeyPress, key, mods, QString::fromUtf8(typed))).text;
    };
    // With Ctrl held the event's text is a control character, not the letter, yet the press must
    // carry a. Shift is kept, so K stays a capital, and an arrow gives empty text.
    EXPECT_EQ(text(Qt::Key_A, Qt::ControlModifier, "\x01"), "a");
    EXPECT_EQ(text(Qt::Key_K, Qt::ShiftModifier, "K"), "K");
    EXPECT_EQ(text(Qt::Key_Plus, Qt::ShiftModifier, "+"), "+");
    EXPECT_EQ(text(Qt::Key_Left, Qt::NoModifier, ""), "");
}

}  // namespace
}  // namespace corvane::test
