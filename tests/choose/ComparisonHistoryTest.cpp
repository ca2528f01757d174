// The history of comparison sets: what is recorded (sets of two or more that differ from the newest entry),
// the cap of six, the forward sets forgotten by a new change, and back and forward with the anchor; through
// the Choose controller, also the double-click that narrows a comparison.
#include "ChooseFixture.h"
#include "choose/ComparisonHistory.h"
#include "model/IdHash.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ComparisonHistory;

/// Photo ids named by one letter each, so that "ab" is a set of two.
QUuid letter(QChar c) {
    // The code point becomes the last two hex digits, so 'a' (0x61) ends the id in 61. Letters
    // must stay within U+00FF: a longer code would lengthen the last group and the string would no
    // longer parse as an id.
    return QUuid::fromString(
        QStringLiteral("00000000-0000-0000-0000-0000000000%1").arg(c.unicode(), 2, 16, QLatin1Char('0')));
}

ComparisonHistory::Set set(const QString& letters) {
    ComparisonHistory::Set out;
    for (QChar c : letters) out.push_back(letter(c));
    return out;
}

// Reverses set(): the last two hex digits of each id are read back as a character, in list order,
// so a wrong order shows up in a failed comparison as readily as a wrong photo.
QString text(const ComparisonHistory::Set& ids) {
    QString out;
    for (const QUuid& id : ids) out += QChar(ushort(id.toString(QUuid::WithoutBraces).right(2).toUShort(nullptr, 16)));
    return out;
}

// Sets are written from the front of the stack to its back, which is oldest first: "ab cd" means
// "cd" was left most recently. An empty stack gives "".
QString text(const std::vector<ComparisonHistory::Set>& stack) {
    QStringList out;
    for (const auto& ids : stack) out << text(ids);
    return out.join(QLatin1Char(' '));
}

/// Plays the screen's part: the compared list, changed by the user or restored by the buttons, with the
/// history told of every real change.
struct Comparison {
    ComparisonHistory history;
    ComparisonHistory::Set compared;

    // What gets recorded is the set being left, not the one arrived at: std::exchange stores the
    // new set and hands the old one to the history. Going from "ab" to "c" therefore records "ab",
    // while "c" is not offered until it is left in turn.
    void change(const ComparisonHistory::Set& to) {
        if (to == compared) return;
        history.recordComparison(std::exchange(compared, to));
    }
    // Without a set to restore, nothing changes. Otherwise the change goes through the same path
    // as a user's, and the restoring flag keeps it from being recorded.
    void restore(std::optional<ComparisonHistory::Set> taken) {
        if (!taken) return;
        change(*taken);
        // Needed when the restored set equals the compared one: change() then returns early, no
        // recording uses up the flag, and it would swallow the next real change. In "ab", "c",
        // "ab", "<", "d" the move to "d" must still record "ab".
        history.endRestoring();
    }
    /// One step: a set of letters ("" for none), "<" for back or ">" for forward.
    void play(const QString& step) {
        // The stacks do not hold the compared set, so each step passes it in to be placed on the
        // opposite stack.
        if (step == QLatin1String("<"))
            restore(history.goBackInComparisons(compared));
        else if (step == QLatin1String(">"))
            restore(history.goForwardInComparisons(compared));
        else
            change(set(step));
    }
};

TEST(ComparisonHistoryTest, RecordsBackAndForward) {
    struct Case {
        const char* name;
        QStringList steps;
        const char* compared;
        const char* back;
        const char* forward;
    };
    // Expected stacks are the ones left after the last step. In the case with the cap, eight sets
    // are played and seven are left behind, "ab" to "gh"; the seventh pushes out "ab", and "hi" is
    // still compared, so it is on neither stack.
    const Case cases[] = {
        {"a set left for a single photo is kept", {"ab", "c"}, "c", "ab", ""},
        {"back from a single photo puts nothing forward", {"ab", "c", "<"}, "ab", "", ""},
        {"back waits forward, next returns", {"ab", "abc", "<"}, "ab", "", "abc"},
        {"next restores the set left by back", {"ab", "abc", "<", ">"}, "abc", "ab", ""},
        {"single photos and an equal newest entry are not recorded", {"ab", "c", "ab", "d"}, "d", "ab", ""},
        {"the same set again after another is recorded again", {"ab", "cd", "ab", "ef"}, "ef", "ab cd ab", ""},
        {"at most six sets, the oldest goes",
         {"ab", "bc", "cd", "de", "ef", "fg", "gh", "hi"},
         "hi",
         "bc cd de ef fg gh",
         ""},
        {"a new change forgets the forward sets", {"ab", "cd", "<", "e"}, "e", "ab", ""},
        {"a new set after back records the restored one", {"ab", "cd", "<", "ef"}, "ef", "ab", ""},
        {"back twice and forward twice", {"ab", "cd", "ef", "gh", "<", "<", ">", ">"}, "gh", "ab cd ef", ""},
        {"back and forward with six sets keep six",
         {"ab", "bc", "cd", "de", "ef", "fg", "gh", "hi", "<", ">"},
         "hi",
         "bc cd de ef fg gh",
         ""},
        {"back and forward with empty stacks do nothing", {"<", ">", "a", "<", ">"}, "a", "", ""},
        {"clearing the comparison records the set", {"abc", ""}, "", "abc", ""},
        {"a restored set equal to the compared one still ends the step", {"ab", "c", "ab", "<", "d"}, "d", "ab", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison comparison;
        for (const QString& step : c.steps) comparison.play(step);
        EXPECT_EQ(text(comparison.compared), QString::fromUtf8(c.compared));
        EXPECT_EQ(text(comparison.history.backStack()), QString::fromUtf8(c.back));
        EXPECT_EQ(text(comparison.history.forwardStack()), QString::fromUtf8(c.forward));
        // Whatever the last step was, including one that found an empty stack, the flag must be
        // down again.
        EXPECT_FALSE(comparison.history.restoringSelection());
    }
}

TEST(ComparisonHistoryTest, RestoringSkipsOneRecordingOnly) {
    ComparisonHistory history;
    history.recordComparison(set("ab"));
    // Taking "ab" empties the back stack, puts "cd" forward and raises the flag.
    ASSERT_EQ(history.goBackInComparisons(set("cd")), set("ab"));
    EXPECT_TRUE(history.restoringSelection());
    history.recordComparison(set("cd"));  // the restore's own change
    EXPECT_EQ(text(history.forwardStack()), "cd");
    EXPECT_FALSE(history.restoringSelection());
    // With the flag down this counts as a user's change: "ab" goes onto the back stack and the
    // forward "cd" is dropped.
    history.recordComparison(set("ab"));
    EXPECT_EQ(text(history.backStack()), "ab");
    EXPECT_TRUE(history.forwardStack().empty());
    history.clear();
    EXPECT_TRUE(history.isEmpty());
}

class ChooseHistoryTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        setPhotos({"a", "b", "c", "d", "e"});
        // Connected after the photos are set, so signals from that preparation are not counted.
        QObject::connect(&choose(), &choose::ChooseController::historyChanged, [this] { ++historySignals; });
    }
    int historySignals = 0;
};

TEST_F(ChooseHistoryTest, PreviousAndNextRestoreWithTheAnchorOnTheLastPhoto) {
    compareNames("a b");
    choose().handleStripClick(id("c"), choose().shownIDs(), choose::ClickKind::toggle);
    EXPECT_EQ(compared(), "a b c");
    // A zoom other than 1.0 makes the reset on restoring visible.
    compare().setZoom(3.0);
    choose().goBackInComparisons();
    EXPECT_EQ(compared(), "a b");
    EXPECT_EQ(anchor(), "b");
    EXPECT_DOUBLE_EQ(compare().zoom(), 1.0);
    ASSERT_EQ(choose().history().forwardStack().size(), 1u);
    EXPECT_EQ(names(choose().history().forwardStack()[0]), "a b c");
    choose().goForwardInComparisons();
    EXPECT_EQ(compared(), "a b c");
    EXPECT_EQ(anchor(), "c");
    // Going back and then clicking a photo forgets the forward set.
    choose().goBackInComparisons();
    choose().handleStripClick(id("e"), choose().shownIDs(), choose::ClickKind::plain);
    EXPECT_TRUE(choose().history().forwardStack().empty());
    EXPECT_GT(historySignals, 0);
}

TEST_F(ChooseHistoryTest, AssigningTheSameListRecordsNothing) {
    compareNames("a b");
    compareNames("a b");
    compareNames("c");
    compareNames("c");
    // Only the move from "a b" to "c" leaves a set of two behind.
    EXPECT_EQ(choose().history().backStack().size(), 1u);
    choose().goBackInComparisons();
    EXPECT_EQ(compared(), "a b");
}

TEST_F(ChooseHistoryTest, EnteringOrLeavingTheSectionEmptiesTheHistory) {
    compareNames("a b");
    compareNames("c d");
    choose().goBackInComparisons();
    // After one step back only the forward stack holds a set, "c d", so this also shows that
    // isEmpty() looks at both stacks.
    ASSERT_FALSE(choose().history().isEmpty());
    // Zeroed so that the final count comes from reset() alone.
    historySignals = 0;
    choose().reset();
    EXPECT_TRUE(choose().history().isEmpty());
    EXPECT_EQ(compared(), "");
    EXPECT_GT(historySignals, 0);
}

TEST_F(ChooseHistoryTest, DoubleClickNarrowsTheComparison) {
    struct Case {
        const char* name;
        const char* compared;
        QStringList highlighted;
        const char* doubleClicked;
        const char* after;
        const char* anchor;
    };
    // The result keeps the photos that are both compared and highlighted, plus the clicked one.
    // The anchor follows list order rather than the click: with "a" and "b" highlighted and "a"
    // double-clicked, it is "b".
    const Case cases[] = {
        {"nothing highlighted leaves the photo alone", "a b c", {}, "b", "b", "b"},
        {"the highlighted photos and the clicked one, in comparison order", "a b c", {"a"}, "c", "a c", "c"},
        {"the anchor is the last of the new list", "a b c", {"a", "b"}, "a", "a b", "b"},
        {"highlighted photos no longer compared do not come back", "a b c", {"e"}, "c", "c", "c"},
        {"a photo not compared is compared alone", "a b", {}, "d", "d", "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compareNames(QString::fromUtf8(c.compared));
        IdSet highlighted;
        for (const QString& name : c.highlighted) highlighted.insert(id(name));
        compare().setHighlighted(highlighted);
        // An empty set has no first element to dereference, hence the nullopt.
        compare().setHighlightAnchor(highlighted.isEmpty() ? std::nullopt : std::optional<QUuid>(*highlighted.begin()));
        compare().setZoom(2.0);
        compare().setPan({0.2, 0.1});
        choose().narrowComparison(id(QString::fromUtf8(c.doubleClicked)));
        EXPECT_EQ(compared(), QString::fromUtf8(c.after));
        EXPECT_EQ(anchor(), QString::fromUtf8(c.anchor));
        EXPECT_TRUE(compare().highlighted().isEmpty());
        EXPECT_EQ(compare().highlightAnchor(), std::nullopt);
        EXPECT_DOUBLE_EQ(compare().zoom(), 1.0);
        EXPECT_EQ(compare().pan(), QPointF());
    }
}

TEST_F(ChooseHistoryTest, NarrowingToTheSameListKeepsZoomAndPan) {
    compareNames("a b");
    // Highlighted "a" plus clicked "b" is again "a b", so the list does not change and the zoom
    // must survive, unlike in the cases above.
    compare().setHighlighted({id("a")});
    compare().setZoom(2.0);
    choose().narrowComparison(id("b"));
    EXPECT_EQ(compared(), "a b");
    EXPECT_DOUBLE_EQ(compare().zoom(), 2.0);
    EXPECT_EQ(anchor(), "b");
}

}  // namespace
}  // namespace corvane::test
