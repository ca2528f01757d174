// A long cart in the list of lines: only the lines in view (and just beyond) have frames, and what the frames
// do holds wherever the list is scrolled: a line edited after scrolling reaches the store and shows it when it
// comes back into view, the keyboard focus steps from line to line in cart order and brings each into view, a
// line that holds the focus or a drag keeps its frame far from view, a drag reorders the lines across the view,
// and a line measured taller than it was taken for leaves the lines in view where they were.
#include "CartLineRowFixture.h"

#include "cart/CartLineFrame.h"
#include "cart/CartLineList.h"
#include "cart/CartLineRow.h"
#include "cart/CartPriceField.h"
#include "ui/Button.h"
#include "support/MoneyEntryRows.h"
#include "support/EventWaits.h"
#include "ui/Stepper.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class CartLongListTest : public CartLineTest {
protected:
    void TearDown() override {
        m_list.reset();
        CartLineTest::TearDown();
    }

    /// `count` product lines "Line 1" … with a subtitle, the active cart, shown in a list in the main window.
    void showLines(int count, const std::function<void(CartItem&, int)>& adjust = {}) {
        std::vector<CartItem> lines;
        for (int i = 0; i < count; ++i) {
            CartItem l = line(CartLineKind::product, QStringLiteral("Line %1").arg(i + 1));
            l.subtitle = QStringLiteral("20 × 16 in");
            if (adjust) adjust(l, i);
            lines.push_back(l);
        }
        setCart(lines);
        openList();
    }
    void closeList() { m_list.reset(); }
    /// A new list of the active cart, shown in the main window, as the cart screen makes one each time it opens.
    void openList() {
        closeList();
        m_list = std::make_unique<cart::CartLineList>(store->orderBook(), store->catalogue(), *store, prefs(), *state,
                                                      &mainWindow());
        m_list->setGeometry(0, 0, 700, 560);
        m_list->show();
        QCoreApplication::processEvents();
    }
    cart::CartLineList& list() { return *m_list; }
    QScrollBar& bar() { return *m_list->verticalScrollBar(); }
    QUuid idOf(int index) const { return store->orderBook().activeOrder().cart.at(std::size_t(index)).id; }

    /// The frame of the line at cart position `index`, once the lines just beyond the view have theirs; null
    /// when it has none.
    cart::CartLineFrame* frameAt(int index) {
        for (cart::CartLineFrame* frame : m_list->frames())
            if (frame->lineID() == idOf(index)) return frame;
        return nullptr;
    }
    /// The frame the line at `index` has now, without making any; null when it has none.
    cart::CartLineFrame* builtAt(int index) const {
        for (cart::CartLineFrame* frame : m_list->viewport()->findChildren<cart::CartLineFrame*>())
            if (!frame->isHidden() && frame->lineID() == idOf(index)) return frame;
        return nullptr;
    }
    /// The cart position of the line whose frame holds `widget`; -1 when none does.
    int lineHolding(const QWidget* widget) const {
        const auto& cart = store->orderBook().activeOrder().cart;
        for (std::size_t i = 0; i < cart.size(); ++i)
            if (const cart::CartLineFrame* frame = builtAt(int(i)); frame && frame->isAncestorOf(widget)) return int(i);
        return -1;
    }
    /// The first frame that lies whole in the view.
    cart::CartLineFrame* firstWholeInView() {
        for (cart::CartLineFrame* frame : m_list->frames())
            if (wholeInView(frame)) return frame;
        return nullptr;
    }
    /// The titles of the lines whose frames lie in the view, top to bottom.
    QStringList inView() {
        QStringList titles;
        for (cart::CartLineFrame* frame : m_list->frames())
            if (frame->geometry().intersects(m_list->viewport()->rect())) titles.append(frame->line().title);
        return titles;
    }
    /// Whether `widget` lies whole inside the view.
    bool wholeInView(const QWidget* widget) const {
        const QRect area(widget->mapTo(m_list->viewport(), QPoint()), widget->size());
        return m_list->viewport()->rect().contains(area);
    }

private:
    std::unique_ptr<cart::CartLineList> m_list;
};

TEST_F(CartLongListTest, OnlyTheLinesInViewHaveFrames) {
    showLines(400);
    const auto frames = list().frames();
    EXPECT_LT(frames.size(), 40u) << "a frame per line in view and just beyond, not one per line";
    EXPECT_EQ(frames.front()->line().title, QStringLiteral("Line 1"));
    EXPECT_EQ(inView().front(), QStringLiteral("Line 1"));

    bar().setValue(bar().maximum() / 2);
    QStringList middle = inView();
    ASSERT_FALSE(middle.isEmpty());
    const int first = middle.front().section(u' ', 1).toInt();
    EXPECT_GT(first, 180);
    EXPECT_LT(first, 220);
    EXPECT_LT(list().frames().size(), 40u) << "the frames left behind were let go";

    bar().setValue(bar().maximum());
    EXPECT_EQ(inView().back(), QStringLiteral("Line 400"));
    EXPECT_TRUE(wholeInView(list().notesCard())) << "the order's notes end the list";
}

TEST_F(CartLongListTest, ALineEditedAfterScrollingReachesTheStoreAndShowsItWhenItComesBack) {
    showLines(300);
    bar().setValue(bar().maximum() / 2);
    cart::CartLineFrame* frame = firstWholeInView();
    ASSERT_NE(frame, nullptr);
    const QUuid id = frame->lineID();
    cart::CartLineRow* row = frame->row();
    typeOverAndReturn(row->priceField(), QStringLiteral("35"));
    row->quantityStepper()->step(+1);
    EXPECT_EQ(stored(id).price, 35);
    EXPECT_EQ(stored(id).quantity, 2);
    EXPECT_EQ(row->totalLabel()->text(), store->catalogue().settings().formatCurrency(70));

    typingField().setFocus();
    bar().setValue(0);
    for (cart::CartLineFrame* near : list().frames()) EXPECT_NE(near->lineID(), id) << "its frame was let go";
    // Changed while it has no frame: it comes back with the store's values.
    store->orderBook().setCartLineNotes(QStringLiteral("Gift wrap"), id);
    bar().setValue(bar().maximum() / 2);
    const std::vector<cart::CartLineFrame*> frames = list().frames();
    const auto back =
        std::find_if(frames.begin(), frames.end(), [&](cart::CartLineFrame* f) { return f->lineID() == id; });
    ASSERT_NE(back, frames.end());
    EXPECT_EQ((*back)->row()->priceField()->text(), QStringLiteral("35"));
    EXPECT_EQ((*back)->row()->quantityStepper()->text(), QStringLiteral("Qty 2"));
    EXPECT_EQ((*back)->row()->notesLabel()->text(), QStringLiteral("Gift wrap"));
}

TEST_F(CartLongListTest, TheFocusStepsFromLineToLineInCartOrderAndBringsEachIntoView) {
    showLines(200);
    // Straight to the middle: the lines beyond the view have no frames yet.
    bar().setValue(bar().maximum() / 2);
    int start = 0;
    while (!builtAt(start) || !wholeInView(builtAt(start))) ++start;
    // A line's first stop is its first field, the price of a product line (its tick is clicked, never tabbed to).
    builtAt(start)->row()->priceField()->setFocus();
    ASSERT_TRUE(builtAt(start)->row()->priceField()->hasFocus());

    int at = start;
    for (int press = 0; press < 60; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int now = lineHolding(QApplication::focusWidget());
        ASSERT_TRUE(now == at || now == at + 1) << "from line " << at << " to " << now;
        EXPECT_TRUE(wholeInView(builtAt(now))) << "Tab brings line " << now << " into view";
        at = now;
    }
    EXPECT_GT(at, start + 12) << "on through lines that had no frame";
    for (int press = 0; press < 60; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        const int now = lineHolding(QApplication::focusWidget());
        ASSERT_TRUE(now == at || now == at - 1) << "from line " << at << " back to " << now;
        EXPECT_TRUE(wholeInView(builtAt(now)));
        at = now;
    }
    ASSERT_EQ(at, start);
    EXPECT_EQ(QApplication::focusWidget(), builtAt(start)->row()->priceField()) << "Shift-Tab comes back the same way";

    // After the last line come the order's notes; before the first line, the list itself.
    bar().setValue(bar().maximum());
    frameAt(199)->row()->priceField()->setFocus();
    for (int press = 0; press < 8 && frameAt(199)->isAncestorOf(QApplication::focusWidget()); ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(list().notesCard()->isAncestorOf(QApplication::focusWidget()));
    bar().setValue(0);
    frameAt(0)->row()->priceField()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &list());
    QTest::keyClick(&list(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frameAt(0)->row()->priceField()) << "and from the list the first line";
}

TEST_F(CartLongListTest, ALineHoldingTheFocusKeepsItsFrameAndItsTypingFarFromView) {
    showLines(300);
    QPointer<cart::CartPriceField> price = frameAt(2)->row()->priceField();
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("12,"));
    bar().setValue(bar().maximum());
    ASSERT_TRUE(price) << "scrolled far away, the line being typed in keeps its frame";
    EXPECT_TRUE(price->hasFocus());
    EXPECT_EQ(price->text(), QStringLiteral("12,"));
    EXPECT_EQ(stored(idOf(2)).price, 12);

    // Once the focus has moved on, the frame goes too.
    frameAt(299)->row()->notesButton()->setFocus();
    EXPECT_TRUE(waitUntil([&] { return !price; }));
    EXPECT_EQ(stored(idOf(2)).price, 12) << "leaving the field finished the entry";
}

TEST_F(CartLongListTest, ADragReordersTheLinesAcrossTheView) {
    showLines(200);
    bar().setValue(bar().maximum() / 2);
    std::vector<cart::CartLineFrame*> shown;
    for (cart::CartLineFrame* frame : list().frames())
        if (wholeInView(frame)) shown.push_back(frame);
    ASSERT_GE(shown.size(), 4u);
    QPointer<cart::CartLineFrame> dragged = shown[0];
    const CartItem draggedLine = dragged->line();
    const auto enter = [](cart::CartLineFrame* frame) {
        QMimeData text;
        text.setText(QStringLiteral("line"));
        QDragEnterEvent event(QPoint(20, 20), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    };
    // As the row does when a drag starts from its picture.
    state->draggingCartItem = draggedLine;
    state->notify();
    for (std::size_t i = 1; i < 4; ++i) enter(shown[i]);
    const auto cart = store->orderBook().activeOrder().cart;
    const auto at = [&](QUuid id) {
        return std::find_if(cart.begin(), cart.end(), [&](const CartItem& l) { return l.id == id; }) - cart.begin();
    };
    EXPECT_EQ(at(draggedLine.id) + 1, at(shown[3]->lineID())) << "just before the last line it entered";
    EXPECT_EQ(at(shown[1]->lineID()) + 1, at(shown[2]->lineID()));

    // Scrolled away while the drag goes on, the dragged line keeps its frame, dimmed; it is dropped on the
    // second line.
    bar().setValue(0);
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(dragged->isDimmed());
    cart::CartLineFrame* top = frameAt(1);
    enter(top);
    QMimeData text;
    text.setText(QStringLiteral("line"));
    QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &drop);
    EXPECT_EQ(store->orderBook().activeOrder().cart.at(1).id, draggedLine.id);
    EXPECT_FALSE(state->draggingCartItem);

    // The frames stand in cart order, top to bottom.
    int previous = -1;
    for (cart::CartLineFrame* frame : list().frames()) {
        EXPECT_GT(frame->y(), previous) << frame->line().title.toStdString();
        previous = frame->y();
    }
}

TEST_F(CartLongListTest, ALineThePersonWorksInIsShownWhole) {
    // Four lines in a list as short as the cart's at 1280 × 800, the second standing 8 points under the list's
    // top edge (its price field and stepper cut) or, for a new line, the list at its top.
    struct Row {
        const char* way;
        std::function<void(cart::CartLineRow& second)> work;
        int line;    ///< the line that must then be whole
        bool shown;  ///< false: the list stays where it was
        bool atTop = false;
    };
    const auto press = [](QWidget* widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    };
    const std::vector<Row> rows{
        {"a price typed",
         [](cart::CartLineRow& second) {
             QTest::mouseClick(second.priceField(), Qt::LeftButton);
             QTest::keyClicks(second.priceField(), QStringLiteral("125"));
         },
         1, true},
        {"the quantity stepped",
         [&](cart::CartLineRow& second) {
             QWidget* arrows = second.quantityStepper()->childAt(second.quantityStepper()->width() - 3, 2);
             ASSERT_NE(arrows, nullptr);
             press(arrows, QPoint(arrows->width() / 2, 2));
         },
         1, true},
        {"the notes opened", [](cart::CartLineRow& second) { second.notesButton()->click(); }, 1, true},
        {"the sign flipped", [](cart::CartLineRow& second) { second.signButton()->click(); }, 1, true},
        {"typed in again after the list was scrolled",
         [](cart::CartLineRow& second) { QTest::keyClicks(second.priceField(), QStringLiteral("7")); }, 1, true},
        {"Tab from the line above",
         [this](cart::CartLineRow&) {
             frameAt(0)->row()->priceField()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(frameAt(0)->row()->priceField(), Qt::Key_Tab);
         },
         1, true},
        {"a new line added", [this](cart::CartLineRow&) { store->orderBook().addCustomLine(); }, 4, true, true},
        {"the focus coming back with the window",
         [](cart::CartLineRow& second) {
             QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(second.priceField(), &back);
         },
         1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        showLines(4, [](CartItem& l, int i) {
            l.kind = CartLineKind::custom;
            l.price = 10 * (i + 1);
        });
        list().setGeometry(0, 0, 700, 240);
        QCoreApplication::processEvents();
        typingField().setFocus();
        // The field typed in again was the focus before the list was scrolled away from it.
        if (std::string_view(row.way).starts_with("typed")) frameAt(1)->row()->priceField()->setFocus();
        QCoreApplication::processEvents();
        if (!row.atTop) bar().setValue(bar().value() + frameAt(1)->y() + 8);
        const int scroll = bar().value();
        ASSERT_FALSE(row.atTop ? false : wholeInView(frameAt(1)));
        row.work(*frameAt(1)->row());
        QCoreApplication::processEvents();
        ASSERT_NE(frameAt(row.line), nullptr);
        if (row.shown)
            EXPECT_TRUE(wholeInView(frameAt(row.line))) << "line " << row.line << " at " << frameAt(row.line)->y();
        else
            EXPECT_EQ(bar().value(), scroll);
        state->notesItemID.reset();
        state->notify();
    }
}

// Add to Cart on the Buy screen adds the line, then opens the cart: a new cart screen, which shows that line
// whole however far down the cart it stands. The cart opened again later starts at its top, lines added while it
// was shown included.
TEST_F(CartLongListTest, TheCartOpenedAfterAnAdditionShowsTheLineAdded) {
    showLines(12);
    closeList();
    store->orderBook().addCustomLine();
    openList();
    const cart::CartLineFrame* added = frameAt(12);
    EXPECT_TRUE(added && wholeInView(added)) << "the added line in view";

    store->orderBook().addCustomLine();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wholeInView(frameAt(13))) << "a line added while the cart is shown";
    openList();
    EXPECT_EQ(bar().value(), 0) << "opened again with nothing added since";
    EXPECT_EQ(inView().front(), QStringLiteral("Line 1"));
}

TEST_F(CartLongListTest, ALineTallerThanItWasTakenForLeavesTheLinesInViewWhereTheyWere) {
    const QString longNotes = QStringLiteral(
        "Hang in the hallway, to the left of the mirror, at eye height; the customer collects it on Friday "
        "afternoon and wants it wrapped in brown paper, with the spare hanging kit taped to the back.");
    showLines(200, [&](CartItem& l, int i) {
        if (i == 50) l.notes = longNotes;
    });
    // Straight to where line 53 stands near the top of the view, with line 51 and its notes just above it: it
    // has no frame yet, so it stands at the height of a line whose notes take one line.
    const int pitch = builtAt(1)->y() - builtAt(0)->y();
    bar().setValue(bar().value() + builtAt(0)->y() + 52 * pitch);
    ASSERT_EQ(builtAt(50), nullptr);
    ASSERT_NE(builtAt(52), nullptr);
    const int before = builtAt(52)->y();

    list().frames();  // the lines just beyond the view get their frames
    cart::CartLineFrame* tall = builtAt(50);
    ASSERT_NE(tall, nullptr);
    EXPECT_GT(tall->height(), builtAt(51)->height() + 20) << "its notes take three lines";
    EXPECT_EQ(builtAt(52)->y(), before) << "the lines in view did not move";
    EXPECT_EQ(tall->geometry().bottom() + 1 + 8, builtAt(51)->y());
}

}  // namespace
}  // namespace corvane::test
