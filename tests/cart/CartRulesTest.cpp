// The cart screen's rules that need no window: the keys it takes, ticking lines with range selection,
// reordering by dragging, and reading a typed price.
#include "CartScreenFixture.h"
#include "cart/CartKeys.h"
#include "cart/CartPriceEntry.h"
#include "cart/CartReorderDelegate.h"
#include "cart/CartSelection.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace corvane::test {
namespace {

using cart::CartKeyPress;

// Checks the cart's rules by calling them directly on a CartScreenState and an order book, with no
// view built. The fixture's useLines fills the cart with titled lines, idOf turns a title into its
// id, and the tests then read back the ticks, anchor, dragged line or order. Keys and price texts
// run through tables, where a new case is a new row. The price tests use plain functions and need
// no fixture.
TEST_F(CartScreenTest, KeysTakenByTheCart) {
    useLines({"A", "B"});
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The situation before the key press; stepResult is what the step callback answers when it
        // is asked to move.
        bool ticked, editing, presenting, otherWindow, stepResult;
        // What must follow: whether the cart keeps the key, and whether it asks to remove the
        // ticked lines.
        bool consumed, asksRemoval;
        int stepped;  ///< the step asked for, 0 for none
    };
    const auto none = Qt::NoModifier;
    // On macOS Qt reports Command as ControlModifier and Control as MetaModifier, which is why the
    // row names and the modifiers seem to disagree. Typing blocks Delete but not the arrows while
    // a line is shown, and Shift is the one modifier here that leaves Delete working.
    const Row rows[] = {
        {"Delete with ticks", Qt::Key_Backspace, none, true, false, false, false, false, true, true, 0},
        {"Forward Delete with ticks", Qt::Key_Delete, none, true, false, false, false, false, true, true, 0},
        {"Shift-Delete with ticks", Qt::Key_Backspace, Qt::ShiftModifier, true, false, false, false, false, true, true,
         0},
        {"Delete without ticks", Qt::Key_Backspace, none, false, false, false, false, false, false, false, 0},
        {"Delete while typing", Qt::Key_Backspace, none, true, true, false, false, false, false, false, 0},
        {"Command-Delete", Qt::Key_Backspace, Qt::ControlModifier, true, false, false, false, false, false, false, 0},
        {"Option-Delete", Qt::Key_Backspace, Qt::AltModifier, true, false, false, false, false, false, false, 0},
        {"Delete in another dialog", Qt::Key_Backspace, none, true, false, false, true, false, false, false, 0},
        {"Down with nothing shown", Qt::Key_Down, none, false, false, false, false, true, false, false, 0},
        {"Down while a line is shown", Qt::Key_Down, none, false, false, true, false, true, true, false, +1},
        {"Up while a line is shown", Qt::Key_Up, none, false, false, true, false, true, true, false, -1},
        {"Up at the first line", Qt::Key_Up, none, false, false, true, false, false, false, false, -1},
        {"Down while typing", Qt::Key_Down, none, false, true, true, false, true, true, false, +1},
        {"Control-Down", Qt::Key_Down, Qt::MetaModifier, false, false, true, false, true, false, false, 0},
        {"Left while a line is shown", Qt::Key_Left, none, false, false, true, false, true, false, false, 0},
        {"Delete while typing, a line shown", Qt::Key_Backspace, none, true, true, true, false, true, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new state for each row, so a removal request raised by one row cannot show up in the
        // next.
        state = std::make_unique<cart::CartScreenState>();
        if (row.ticked) state->selectedCartIDs = {idOf("A")};
        if (row.presenting) state->presentingItemID = idOf("A");
        int stepped = 0;
        // Records the direction even when it answers false. That is how Up at the first line can
        // expect a step of -1 and still leave the key unconsumed.
        const cart::CartDisplayStep step = [&](int by) {
            stepped = by;
            return row.stepResult;
        };
        CartKeyPress press;
        press.key = row.key;
        press.modifiers = row.modifiers;
        press.editingText = row.editing;
        press.otherWindowActive = row.otherWindow;
        EXPECT_EQ(cart::handleCartKey(press, *state, step), row.consumed);
        EXPECT_EQ(state->showRemoveSelected, row.asksRemoval);
        EXPECT_EQ(stepped, row.stepped);
    }
}

TEST_F(CartScreenTest, TicksAndRanges) {
    useLines({"A", "B", "C", "D", "E"});
    const auto ticked = [this] {
        QStringList names;
        // Walks the cart, not the set of ids, so titles come out in cart order whatever the order
        // of clicks, and a ticked id whose line has gone is left out.
        for (const CartItem& line : cart())
            if (state->selectedCartIDs.contains(line.id)) names.append(line.title);
        return names.join(QLatin1Char(' '));
    };
    const auto click = [this](const char* title, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        cart::selectCartLine(*state, cart(), idOf(title), modifiers);
    };
    click("B");
    EXPECT_EQ(ticked(), QStringLiteral("B"));
    click("D", Qt::ShiftModifier);
    EXPECT_EQ(ticked(), QStringLiteral("B C D"));
    click("A", Qt::ShiftModifier);
    EXPECT_EQ(ticked(), QStringLiteral("A B C D")) << "the anchor is still B";

    click("B");  // unticks, the anchor stays
    EXPECT_EQ(ticked(), QStringLiteral("A C D"));
    EXPECT_EQ(state->selectionAnchor, idOf("B"));
    // The range runs from B, although B itself is no longer ticked. It adds ticks and does not
    // toggle them: C and D stay ticked while B and E join.
    click("E", Qt::ShiftModifier);
    EXPECT_EQ(ticked(), QStringLiteral("A B C D E"));

    state->selectedCartIDs.clear();
    click("C", Qt::ControlModifier);
    EXPECT_EQ(ticked(), QStringLiteral("C")) << "Command-click acts as a plain click";
    EXPECT_EQ(state->selectionAnchor, idOf("C"));

    state->selectedCartIDs.clear();
    // Without this the anchor would still be C from the click above, and the Shift-click would
    // tick C and D.
    state->selectionAnchor.reset();
    click("D", Qt::ShiftModifier);
    EXPECT_EQ(ticked(), QStringLiteral("D")) << "Shift without an anchor toggles and anchors";
    EXPECT_EQ(state->selectionAnchor, idOf("D"));

    store->orderBook().removeCartLine(idOf("D"));  // the anchor's line goes: the next Shift-click is a plain click
    click("A", Qt::ShiftModifier);
    EXPECT_EQ(ticked(), QStringLiteral("A"));
}

// The move happens on entering a line, before any drop: the dragged line lands just before the one
// entered. A onto C gives B A C, and A onto B changes nothing as A is already there.
TEST_F(CartScreenTest, DraggingReordersAsThePointerEnters) {
    struct Row {
        const char* dragged;
        const char* onto;
        const char* expected;
    };
    const Row rows[] = {
        {"A", "C", "B A C"},
        {"A", "B", "A B C"},
        {"C", "A", "C A B"},
        {"B", "B", "A B C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.dragged) + " onto " + row.onto);
        useLines({"A", "B", "C"});
        // Turns the title's letter into an index, A to 0 and C to 2. This works because useLines
        // has just put the lines back in alphabetical order.
        state->draggingCartItem = cart()[std::size_t(row.dragged[0] - 'A')];
        cart::CartReorderDelegate target(idOf(row.onto), *state, store->orderBook());
        target.dropEntered();
        EXPECT_EQ(titles(), QString::fromUtf8(row.expected));
        // The order is already final here, so the drop only has to accept and clear the dragged
        // line.
        EXPECT_TRUE(target.performDrop());
        EXPECT_EQ(titles(), QString::fromUtf8(row.expected)) << "dropping there keeps the order";
        EXPECT_FALSE(state->draggingCartItem);
    }
    useLines({"A", "B"});
    // The last performDrop above cleared the dragged line, so entering a target must leave the
    // order alone.
    cart::CartReorderDelegate(idOf("A"), *state, store->orderBook()).dropEntered();  // nothing dragged
    EXPECT_EQ(titles(), QStringLiteral("A B"));
}

TEST(CartPriceEntryTest, ShownAndRead) {
    // Whole prices show no decimals, others show two, and 0 shows nothing. The double nearest
    // 0.005 lies slightly above it and so rounds up to 0.01. 1e20 is beyond a 64-bit integer, so
    // its digits cannot come from a cast to one.
    const std::pair<double, const char*> shown[] = {
        {0, ""}, {40, "40"}, {-10, "-10"}, {12.5, "12.50"}, {0.005, "0.01"}, {1e20, "100000000000000000000"},
    };
    for (const auto& [price, text] : shown) EXPECT_EQ(cart::priceDisplayText(price), QString::fromUtf8(text)) << price;
    EXPECT_EQ(cart::priceDisplayText(std::numeric_limits<double>::infinity()).contains(QLatin1Char('0')), false)
        << "never integer text";

    struct Row {
        const char* text;
        bool allowNegative;
        // Empty when the text gives nothing to commit while typing, which differs from a commit of
        // 0.
        std::optional<double> live;
        double finished;  ///< with an old price of 7
    };
    // Spaces and tabs around a number are ignored, but a line break makes the text unreadable.
    // Empty text is a price of 0, not a return to the old one. A negative price becomes 0 unless
    // the line allows it, and text with no finite value, such as 1e400, which overflows a double,
    // falls back to 7.
    const Row rows[] = {
        {"12,5", false, 12.5, 12.5},
        {" 40\t", false, 40, 40},
        {"", false, 0, 0},
        {"-15", false, 0, 0},
        {"-15", true, -15, -15},
        {"abc", false, std::nullopt, 7},
        {"12abc", false, std::nullopt, 7},
        {"\n5", false, std::nullopt, 7},
        {"5\n", false, std::nullopt, 7},
        {"inf", true, std::nullopt, 7},
        {"nan", true, std::nullopt, 7},
        {"1e400", true, std::nullopt, 7},
        {"+3", false, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(cart::livePriceCommit(text, row.allowNegative), row.live);
        EXPECT_EQ(cart::finishedPriceCommit(text, 7, row.allowNegative), row.finished);
    }
    // Ending the edit says why the text was not taken as typed.
    const struct {
        const char* text;
        double price;
        bool allowNegative;
        // Empty when the entry needs no explanation, which includes clearing the field.
        const char* notice;
    } notices[] = {
        {"abc", 7, false, "\u201Cabc\u201D is not a number, so it stays 7."},
        {"5-0", 0, true, "\u201C5-0\u201D is not a number, so it stays 0."},
        {"1e13", 12.5, true, "\u201C1e13\u201D is too large, so it stays 12.50."},
        {"-15", 7, false, "Only a custom line can be priced below 0, so this line is priced 0."},
        {"-15", 7, true, ""},
        {"", 7, false, ""},
    };
    for (const auto& n : notices)
        EXPECT_EQ(cart::finishPriceEntry(QString::fromUtf8(n.text), n.price, n.allowNegative).notice.toStdString(),
                  n.notice)
            << n.text;
}

}  // namespace
}  // namespace corvane::test
