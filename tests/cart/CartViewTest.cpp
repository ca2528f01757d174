// The cart screen's frame: the header follows the cart and the ticks, the list keeps one frame per line
// through reorders, ticks of lines that went are dropped, the dialogs run while their fields are set, and
// showing and hiding take and give back the keys, the pending save and the customer display.
#include "CartScreenFixture.h"
#include "cart/CartLineFrame.h"
#include "cart/CartLineList.h"
#include "cart/CartExportRow.h"
#include "cart/CartLineRow.h"
#include "cart/CartFooter.h"
#include "cart/footer/TypedNumberField.h"
#include "cart/footer/TotalsColumn.h"
#include "cart/CartView.h"
#include "model/IdHash.h"
#include "platform/KeyMonitor.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "support/TestPaths.h"
#include "ui/Sheet.h"
#include "ui/Stepper.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace corvane::test {
namespace {

// Runs a whole CartView on the fixture's store, with dialogs answered by a scripted prompter. The
// view carries its own CartScreenState, so tests reach it through screen(); the inherited `state`
// is never handed to the view and changing it would have no effect on what is tested here.
class CartViewTest : public CartScreenTest {
protected:
    void SetUp() override {
        CartScreenTest::SetUp();
        view = std::make_unique<cart::CartView>(store->orderBook(), store->catalogue(), *store, prefs(), prompter,
                                                [this] { ++closed; });
    }
    void TearDown() override {
        // The view was built on the store's order book and catalogue, so it has to go before the
        // base teardown destroys the store.
        view.reset();
        CartScreenTest::TearDown();
    }
    cart::CartScreenState& screen() { return view->state(); }
    /// The header's visible texts: count and buttons.
    QString header() const {
        QStringList shown;
        // isHidden reads the widget's own flag, so the header can be read while the view has not
        // been shown. isVisible would answer false for each child until then.
        if (!view->itemCountLabel()->isHidden()) shown.append(view->itemCountLabel()->text());
        for (ui::Button* button : {view->removeSelectedButton(), view->deselectButton(), view->clearButton()})
            if (!button->isHidden()) shown.append(button->text());
        return shown.join(QStringLiteral(" | "));
    }
    QString frameTitles() const {
        QStringList shown;
        // Reads the titles from the frames rather than from the cart, so a comparison fails both
        // when a frame is out of place and when it still carries an old line.
        for (cart::CartLineFrame* frame : view->lineList()->frames()) shown.append(frame->line().title);
        return shown.join(QLatin1Char(' '));
    }
    void showActive() {
        view->show();
        // Keyboard focus only takes hold in the active window, so the view is activated before the
        // list asks for focus. The event pass then lets showing and focusing take effect before a
        // test sends keys.
        QApplication::setActiveWindow(view.get());
        view->lineList()->setFocus();
        QCoreApplication::processEvents();
    }

    // Declared before `view`, which is given a reference to it, so that members destroyed in
    // reverse order leave the prompter alive longer. Answers are used up in the order they were
    // queued.
    platform::ScriptedPrompter prompter;
    std::unique_ptr<cart::CartView> view;
    // Counts the calls of the view's close callback, which here closes nothing.
    int closed = 0;
};

TEST_F(CartViewTest, HeaderFollowsLinesAndTicks) {
    EXPECT_EQ(header(), QString());
    EXPECT_FALSE(view->lineList()->emptyState()->isHidden());

    useLines({"A"});
    store->orderBook().setCartLineQuantity(3, idOf("A"));
    EXPECT_EQ(header(), QStringLiteral("1 item | Clear")) << "lines are counted, not pieces";
    EXPECT_TRUE(view->lineList()->emptyState()->isHidden());

    useLines({"A", "B"});
    cart::CartScreenState& s = screen();
    // useLines has just replaced the cart, so the id is looked up again here. Assigning the set is
    // silent by itself; notify() has to follow before the header can show the tick.
    s.selectedCartIDs = {idOf("B")};
    s.notify();
    EXPECT_EQ(header(), QStringLiteral("2 items | Remove 1 selected | Deselect | Clear"));

    // Deselect empties the ticks but leaves the anchor, so the two are checked separately: after
    // the click no line is ticked and the anchor is still B.
    s.selectionAnchor = idOf("B");
    view->deselectButton()->click();
    EXPECT_TRUE(s.selectedCartIDs.isEmpty());
    EXPECT_EQ(s.selectionAnchor, idOf("B"));
    view->doneButton()->click();
    EXPECT_EQ(closed, 1);
}

TEST_F(CartViewTest, FramesFollowTheCartAndSurviveReorders) {
    useLines({"A", "B", "C"});
    EXPECT_EQ(frameTitles(), QStringLiteral("A B C"));
    // A copy of the frame pointers, kept to compare identities after the move. Equal titles alone
    // would not show whether the list moved a frame or built a new one.
    const auto before = view->lineList()->frames();
    // The first line lands just before the second: moving A to C turns A B C into B A C. A's frame
    // therefore goes from index 0 to index 1.
    store->orderBook().moveCartLine(idOf("A"), idOf("C"));
    EXPECT_EQ(frameTitles(), QStringLiteral("B A C"));
    const auto after = view->lineList()->frames();
    EXPECT_EQ(after[1], before[0]) << "the dragged line keeps its frame";

    screen().selectedCartIDs = {idOf("A")};
    // Index 1 is A since the move, so A is both ticked and dragged. Its frame must show both at
    // once, while B's frame at index 0 shows no tick.
    screen().draggingCartItem = cart()[1];
    screen().notify();
    EXPECT_TRUE(after[1]->isTicked());
    EXPECT_TRUE(after[1]->isDimmed());
    EXPECT_FALSE(after[0]->isTicked());
}

TEST_F(CartViewTest, TicksOfLinesThatWentAreDropped) {
    useLines({"A", "B", "C"});
    cart::CartScreenState& s = screen();
    s.selectedCartIDs = {idOf("A"), idOf("B")};
    // Ticks are held by line id, not by position, so moving C in front leaves A and B ticked.
    // Removing B afterwards drops that one id and keeps A.
    store->orderBook().moveCartLine(idOf("C"), idOf("A"));
    EXPECT_EQ(s.selectedCartIDs.size(), 2) << "a reorder keeps the ticks";
    store->orderBook().removeCartLine(idOf("B"));
    EXPECT_EQ(s.selectedCartIDs, IdSet{idOf("A")});

    store->orderBook().addOrder();  // another customer: the previous customer's ticks go
    EXPECT_TRUE(s.selectedCartIDs.isEmpty());
}

TEST_F(CartViewTest, DialogsRunWhileTheirFieldIsSet) {
    useLines({"A", "B"});
    // Both answers are queued up front: the first click's question gets "Cancel" and leaves the
    // cart at A B, the second gets "Clear cart" and empties it.
    prompter.answer(QStringLiteral("Cancel")).answer(QStringLiteral("Clear cart"));
    view->clearButton()->click();
    // Events run before the prompter's record is read, so a dialog that is opened from the event
    // loop rather than inside click() is counted too.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Clear cart"));
    // The field must be unset after a Cancel as well. If it stayed set, the second click would
    // have no change to make and the dialog could not be told apart from one still running.
    EXPECT_FALSE(screen().showClearConfirm);
    EXPECT_EQ(titles(), QStringLiteral("A B"));

    view->clearButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cart().empty());

    // Two fields set at once: one dialog after the other.
    screen().exportMessage = QStringLiteral("Sent to CRM — finalise it there next time you log in.");
    screen().showRemoveCustomer = true;
    screen().notify();
    QCoreApplication::processEvents();
    // Two "Clear cart" questions came before, so these are entries 2 and 3. "Remove customer"
    // comes first although the export message was set first: the order of the questions does not
    // follow the order in which the fields were set.
    ASSERT_EQ(prompter.asked().size(), 4);
    EXPECT_EQ(prompter.asked()[2].message, QStringLiteral("Remove customer"));
    EXPECT_EQ(prompter.asked()[3].message, QStringLiteral("Order"));
    EXPECT_FALSE(screen().exportMessage);
}

TEST_F(CartViewTest, ShownItTakesTheKeysHiddenItLetsGo) {
    useLines({"A", "B"});
    platform::KeyMonitor& keys = platform::KeyMonitor::instance();
    // The monitor is one shared instance that may already have handlers, so the test compares with
    // this starting count instead of expecting a fixed number.
    const int handlers = keys.handlerCount();
    showActive();
    EXPECT_EQ(keys.handlerCount(), handlers + 1);

    screen().selectedCartIDs = {idOf("A")};
    // Queued before the key press, because the question follows from it: Backspace on the list
    // with A ticked asks about one item, and this answer removes A and leaves B.
    prompter.answer(QStringLiteral("Remove 1 item"));
    QTest::keyClick(view->lineList(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), QStringLiteral("B"));

    // While typing, Delete edits the text.
    auto* field = new QLineEdit(view.get());
    // The field sits inside the view, so the view's key handler is still registered while it has
    // focus. With B ticked, Backspace would ask about removal if the handler did not leave keys to
    // a text field.
    field->show();
    field->setFocus();
    screen().selectedCartIDs = {idOf("B")};
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(screen().showRemoveSelected);

    // A line on the customer display goes down with the screen, the pending save is written, the keys go.
    const auto screens = platform::ScreenDirectory::screens();
    // Stops the test unless the platform reports exactly two screens, as screens[1] is used next
    // as the customer display.
    ASSERT_EQ(screens.size(), 2u);
    ASSERT_TRUE(screen().presenter.present(std::make_unique<QWidget>(), screens[1]));
    // Puts a save on hold so that hiding has something to write; without it the isSavePending
    // check below would pass whatever hide() did.
    store->scheduleSave();
    view->hide();
    EXPECT_FALSE(screen().presenter.isPresenting());
    EXPECT_FALSE(store->isSavePending());
    EXPECT_EQ(keys.handlerCount(), handlers);
    // The same tick and key that removed A earlier, now with the view hidden: no question may come
    // up, which shows the handler is really gone and not only missing from the count.
    screen().selectedCartIDs = {idOf("B")};
    QTest::keyClick(view->lineList(), Qt::Key_Backspace);
    EXPECT_FALSE(screen().showRemoveSelected);
}

TEST_F(CartViewTest, ShowingDefaultsThePaymentMethod) {
    store->catalogue().editSettings([](AppSettings& s) {
        s.paymentMethods = {QStringLiteral("Cash"), QStringLiteral("Card")};
    });
    // "Cheque" is not among the two methods on offer, so showing the view replaces it with the
    // first one, "Cash".
    screen().newPaymentMethod = QStringLiteral("Cheque");
    showActive();
    EXPECT_EQ(screen().newPaymentMethod, QStringLiteral("Cash"));
    view->hide();
    // "Card" is second in the list but valid, so showing the view again must keep it. Only a
    // choice that is not on offer gives way to the first method.
    screen().newPaymentMethod = QStringLiteral("Card");
    showActive();
    EXPECT_EQ(screen().newPaymentMethod, QStringLiteral("Card"));
    view->hide();
    // With no methods left there is no first one to fall back on, and the earlier "Card" must not
    // linger: the choice becomes empty.
    store->catalogue().editSettings([](AppSettings& s) { s.paymentMethods.clear(); });
    showActive();
    EXPECT_EQ(screen().newPaymentMethod, QString());
}

/// The cart as the window opens it, in a sheet as tall as the window allows: over a window of the size it opens
/// with, or of the smallest it allows.
class CartFooterPlacesTest : public CartViewTest, public ::testing::WithParamInterface<QSize> {
protected:
    /// A cart screen in a sheet over `window`, sized and shown.
    cart::CartView* presentOver(QWidget& window) {
        // The window gets its size from the test parameter before the sheet is built over it,
        // because the room the sheet has depends on the window.
        window.resize(GetParam());
        window.show();
        sheet = new ui::Sheet(&window);
        sheet->setPadding(0);
        // A second cart view on the same store. The fixture's own `view` exists too but stays
        // unshown, so the tests measure the pointer returned here. Closing this one accepts the
        // sheet instead of counting in `closed`.
        auto* cartView = new cart::CartView(store->orderBook(), store->catalogue(), *store, prefs(), prompter,
                                            [this] { sheet->accept(); });
        sheet->setContent(cartView);
        sheet->present();
        return cartView;
    }
    // Set by presentOver. Each test deletes it at its end, while the local window that is its
    // parent still exists.
    ui::Sheet* sheet = nullptr;
};

TEST_P(CartFooterPlacesTest, TheFooterHoldsStillAsTheOrderChanges) {
    QWidget window;
    cart::CartView* cartView = presentOver(window);
    // Positions on the screen mean something only once the window system has shown the sheet, so
    // nothing is measured before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* footer = cartView->findChild<cart::CartFooter*>();
    ASSERT_NE(footer, nullptr);
    const std::vector<std::pair<const char*, QWidget*>> controls = {
        {"Add Collection", footer->collectionButton()},
        {"Custom Item", footer->customItemButton()},
        {"payments", footer->paymentsButton()},
        {"price adjustment", footer->adjustmentField()},
        {"Export", cartView->exportRow()->exportButton()},
        {"Order PDF", cartView->exportRow()->orderPdfButton()}};
    // Where on the screen each control starts and how tall it is (the payments button's words change, and its
    // width).
    const auto places = [&] {
        // Pending layout work is done first, since a position read too early would still be the
        // old one. The result is one text with a line per control, so a failed comparison names
        // the control that moved and where it went.
        QCoreApplication::processEvents();
        QStringList placed;
        for (const auto& [name, control] : controls) {
            const QPoint at = control->mapToGlobal(QPoint());
            placed << QStringLiteral("%1 at %2,%3, %4 high").arg(name).arg(at.x()).arg(at.y()).arg(control->height());
        }
        return placed.join(u'\n').toStdString();
    };
    // Taken once, with the cart empty. Each later step is compared with this same text rather than
    // with the step before, so small shifts cannot add up unnoticed.
    const std::string seen = places();
    // The empty cart's words are in view whole, although the list is short for the room the totals keep.
    const auto emptyWordsInView = [&] {
        // Looks the label up by how its text begins and maps its rectangle into the list's
        // viewport. The answer is false both when the words are cut off at an edge and when no
        // such label is visible.
        QCoreApplication::processEvents();
        QWidget* list = cartView->lineList()->viewport();
        for (const QLabel* label : list->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(QStringLiteral("Add a designed product")))
                return list->rect().contains(QRect(label->mapTo(list, QPoint()), label->size()));
        return false;
    };
    EXPECT_TRUE(emptyWordsInView());
    const auto typeAdjustment = [&](const QString& text) {
        QLineEdit* field = footer->adjustmentField();
        field->setFocus();
        // With the old entry selected, the first key replaces it. The places are then compared
        // after each key, so "-25" is checked as "-", "-2" and "-25", and the half-typed values
        // must not move the footer either.
        field->selectAll();
        for (const QChar key : text) {
            QTest::keyClicks(field, QString(key));
            EXPECT_EQ(places(), seen) << "while typing " << text.toStdString();
        }
        // Tab finishes the entry as Return does; Return would also close the cart, its window's default button.
        QTest::keyClick(field, Qt::Key_Tab);
    };
    const auto setRate = [&](double rate) {
        store->catalogue().editSettings([rate](AppSettings& s) { s.vatRatePercent = rate; });
    };
    // Every way the totals change their rows, from the empty cart to the empty cart again.
    const struct Step {
        // Names the step in a failure message. The steps share one cart and depend on their order:
        // pricing needs the line added just before, and taking a payment back needs the two
        // payments made earlier, of which it removes the first, 200.
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"the first line added", [&] { footer->customItemButton()->click(); }},
        {"the line priced", [&] { store->orderBook().setCartLinePrice(480, cart().front().id); }},
        {"a second line added", [&] { footer->customItemButton()->click(); }},
        {"an adjustment typed", [&] { typeAdjustment(QStringLiteral("-25")); }},
        {"a first payment", [&] { store->orderBook().addPayment(200, QStringLiteral("Cash")); }},
        {"a second payment", [&] { store->orderBook().addPayment(100, QStringLiteral("Card")); }},
        {"the tax off", [&] { setRate(0); }},
        {"the tax on", [&] { setRate(8.25); }},
        {"the adjustment taken back", [&] { typeAdjustment(QStringLiteral("0")); }},
        {"a payment taken back",
         [&] { store->orderBook().removePayment(store->orderBook().activeOrder().payments.front().id); }},
        {"a line removed", [&] { store->orderBook().removeCartLine(cart().back().id); }},
        {"the last line removed", [&] { store->orderBook().removeCartLine(cart().front().id); }},
        {"a payment on the empty cart", [&] { store->orderBook().addPayment(50, QStringLiteral("Cash")); }},
        {"the cart cleared", [&] { store->orderBook().clearCart(); }},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(places(), seen) << step.what;
    }
    // A cart that had closed on the way could go on reporting unchanged places, so the comparisons
    // above count only if the screen is still up.
    ASSERT_TRUE(cartView->isVisible());
    EXPECT_TRUE(emptyWordsInView());
    delete sheet;
}

TEST_P(CartFooterPlacesTest, TheListHasTheRoomTheTotalsDoNotShowAndEveryFooterControlIsWhole) {
    // The five lines, the long payment methods and the long customer name are all in place before
    // the view is built, so the first layout already has to cope with them.
    useLines({"Canvas 20x30", "Family collection", "Album", "Framed print", "Print box"});
    store->catalogue().editSettings([](AppSettings& s) {
        s.paymentMethods = {QStringLiteral("Bank transfer to the studio's business account"),
                            QStringLiteral("Gift voucher from the spring portrait fair")};
    });
    store->orderBook().setActiveCustomerName(QStringLiteral("Alexandra Montgomery-Fitzwilliam and family"));
    QWidget window;
    cart::CartView* cartView = presentOver(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QCoreApplication::processEvents();
    // With five lines the list shows three of them whole at the smallest window: the footer keeps no room
    // beyond what its tallest totals need beside the actions.
    QWidget* list = cartView->lineList()->viewport();
    // Only frames that lie completely inside the viewport count. One that is cut off by the lower
    // edge adds nothing, even if most of it can be seen.
    int whole = 0;
    for (cart::CartLineFrame* frame : cartView->lineList()->frames())
        if (list->rect().contains(QRect(frame->mapTo(list, QPoint()), frame->size()))) ++whole;
    EXPECT_GE(whole, 3) << "list " << list->height() << " high";

    auto* footer = cartView->findChild<cart::CartFooter*>();
    ASSERT_NE(footer, nullptr);
    // One payment of 10 for each of the two long method names, then an adjustment of -5, so that
    // the totals are well filled when the controls are measured.
    for (const auto& method : store->catalogue().settings().paymentMethods) store->orderBook().addPayment(10, method);
    store->orderBook().setActivePriceAdjustment(-5);
    QCoreApplication::processEvents();
    // Every control and total of the footer lies whole inside the screen, none over another.
    std::vector<QWidget*> shown = {footer->collectionButton(),
                                   footer->customItemButton(),
                                   footer->paymentsButton(),
                                   footer->adjustmentField(),
                                   cartView->exportRow()->exportButton(),
                                   cartView->exportRow()->orderPdfButton()};
    // Labels that are hidden still have a size and a position, which could overlap others without
    // anyone seeing it, so only the visible ones are measured.
    for (QLabel* label : footer->totalsColumn()->findChildren<QLabel*>())
        if (label->isVisible()) shown.push_back(label);
    std::vector<QRect> placed;
    for (QWidget* control : shown) {
        // The controls have different parents, so each rectangle is mapped into the cart view's
        // coordinates before it is compared with the view's edges and with the others.
        const QRect at(control->mapTo(cartView, QPoint()), control->size());
        EXPECT_TRUE(cartView->rect().contains(at)) << control->metaObject()->className();
        // A control squeezed by its layout can lie inside the view and clear of its neighbours and
        // still cut off its text; comparing with its minimum size hint catches that.
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->metaObject()->className();
        // Compared only with the rectangles placed before it, which covers each pair once.
        // Controls may touch: one covering 0 to 9 and the next starting at 10 do not intersect.
        for (const QRect& other : placed) EXPECT_FALSE(at.intersects(other)) << control->metaObject()->className();
        placed.push_back(at);
    }
    delete sheet;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CartFooterPlacesTest, ::testing::Values(QSize(1280, 800), QSize(1000, 680)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                             // Names each run by its size, such as "1280x800". GoogleTest accepts
                             // only letters, digits and underscores in such a name, which rules
                             // out signs like a comma or a space.
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

TEST_F(CartViewTest, TabFromALinesLastStopGoesToTheNextLinesFirstFieldNeverToARemovalTick) {
    useLines({"Canvas 20x30"});
    view->resize(760, 720);
    showActive();
    auto* footer = view->findChild<cart::CartFooter*>();
    // Each click adds one custom line after the product line, so the frames are the product at
    // index 0 and the custom lines at 1 and 2.
    footer->customItemButton()->click();
    footer->customItemButton()->click();
    QCoreApplication::processEvents();
    const std::vector<cart::CartLineFrame*> frames = view->lineList()->frames();
    ASSERT_EQ(frames.size(), 3u);
    // A custom line's fields: its name, its description and its price, in that order.
    const auto fieldsOf = [](const cart::CartLineFrame* frame) {
        // findChildren follows the object tree, not the places on the screen. first.back() is the
        // price only while the row's fields stand in the tree in the order name, description,
        // price. Fields the frame hides are left out.
        std::vector<QLineEdit*> fields;
        for (QLineEdit* field : frame->findChildren<QLineEdit*>())
            if (field->isVisibleTo(frame)) fields.push_back(field);
        return fields;
    };
    const std::vector<QLineEdit*> first = fieldsOf(frames[1]);
    const std::vector<QLineEdit*> second = fieldsOf(frames[2]);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    QLineEdit* price = first.back();
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClicks(price, QStringLiteral("40"));
    // On past the line's quantity and buttons, into the next line.
    QWidget* lastOfLine = price;
    // Presses Tab until the focus leaves the first custom line, noting the holder before each
    // press, so that lastOfLine ends as the line's last stop. The limit of 8 turns a focus that
    // never leaves into a failed check instead of an endless loop.
    for (int i = 0; i < 8 && frames[1]->isAncestorOf(QApplication::focusWidget()); ++i) {
        lastOfLine = QApplication::focusWidget();
        QTest::keyClick(lastOfLine, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), second.front()) << "the next line's name";
    // Index 0 is the product line, so index 1 is the custom line where 40 was typed.
    EXPECT_EQ(cart()[1].price, 40);
    // And back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), lastOfLine);
    // Nowhere in the lines does Tab stop at a line's tick, which marks it for removal.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (const cart::CartLineFrame* frame : view->lineList()->frames())
            EXPECT_NE(QApplication::focusWidget(), frame->row()->tickButton()) << "after " << i + 1 << " Tabs";
    }
}

TEST_F(CartViewTest, TabVisitsALinesFieldsInOrderThenItsButtons) {
    useLines({"Canvas 20x30"});
    view->resize(760, 720);
    showActive();
    view->findChild<cart::CartFooter*>()->customItemButton()->click();
    QCoreApplication::processEvents();
    const std::vector<cart::CartLineFrame*> frames = view->lineList()->frames();
    ASSERT_EQ(frames.size(), 2u);
    // Each line's fields as they read, the quantity among them, then the buttons shown beside them.
    const auto name = [](const QWidget* widget) {
        // Climbs from the widget's parent until it meets a line's row, so a stop anywhere inside a
        // row is placed in that line. The widget must not be null: each Tab has to leave the focus
        // somewhere.
        const cart::CartLineRow* row = nullptr;
        for (QObject* up = widget->parent(); up && !row; up = up->parent()) row = qobject_cast<cart::CartLineRow*>(up);
        if (!row) return QStringLiteral("outside the lines");
        const std::pair<const QWidget*, const char*> named[] = {{row->nameField(), "name"},
                                                                {row->descriptionField(), "description"},
                                                                {row->priceField(), "price"},
                                                                {row->quantityStepper(), "quantity"},
                                                                {row->signButton(), "sign button"},
                                                                {row->notesButton(), "notes button"},
                                                                {row->displayButton(), "display button"}};
        // Gives texts such as "Canvas 20x30 quantity". A control the row does not have is null and
        // can never equal the focused widget, so it needs no check here.
        for (const auto& [control, called] : named)
            if (control == widget) return row->line().title + QLatin1Char(' ') + QString::fromUtf8(called);
        return row->line().title + QStringLiteral(" something else");
    };
    QStringList expected;
    for (const cart::CartLineFrame* frame : frames) {
        const cart::CartLineRow* row = frame->row();
        // The product and the custom line need not offer the same controls, so the expected stops
        // are worked out for each: a control that is absent, hidden or disabled is skipped.
        for (const QWidget* stop : std::initializer_list<const QWidget*>{
                 row->nameField(), row->descriptionField(), row->priceField(), row->quantityStepper(),
                 row->signButton(), row->notesButton(), row->displayButton()})
            if (stop && stop->isVisibleTo(frame) && stop->isEnabled()) expected << name(stop);
    }
    expected << QStringLiteral("outside the lines");
    // Without this, a quantity stepper that was hidden would drop out of both the expected and the
    // visited list, and the comparison would still pass.
    ASSERT_TRUE(expected.contains(QStringLiteral("Canvas 20x30 quantity")));

    // The list itself holds the focus first, so the first Tab has to reach the first line's first
    // stop.
    view->lineList()->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // One Tab for each expected stop, the last of which leaves the lines. Comparing the joined
    // texts shows the whole path when one stop is wrong.
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << name(QApplication::focusWidget());
    }
    EXPECT_EQ(visited.join(u'|').toStdString(), expected.join(u'|').toStdString());
    // Backwards, the same stops the other way round.
    QStringList back;
    // The focus now stands outside the lines, so one press fewer is needed: the first Backtab
    // reaches the last line's last stop. Prepending turns the backward path round, ready to
    // compare with the forward one without its last entry.
    for (int i = 0; i + 1 < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        back.prepend(name(QApplication::focusWidget()));
    }
    EXPECT_EQ(back.join(u'|').toStdString(), expected.mid(0, expected.size() - 1).join(u'|').toStdString());

    // The quantity, reached with Tab, steps with the arrow keys.
    cart::CartLineRow* row = frames.front()->row();
    row->quantityStepper()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row->quantityStepper(), Qt::Key_Up);
    // Checked in the cart and not in the stepper, so the key has to reach the order: Up takes the
    // quantity from 1 to 2 and Down brings it back.
    EXPECT_EQ(cart().front().quantity, 2);
    QTest::keyClick(row->quantityStepper(), Qt::Key_Down);
    EXPECT_EQ(cart().front().quantity, 1);
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// The screen rendered to a PNG file ($CORVANE_GALLERY_DIR, else the temporary folder) for a person to look at.
TEST_F(CartViewTest, Gallery) {
    useLines({"Canvas 20×30", "Family collection", "Album"});
    screen().selectedCartIDs = {idOf("Album")};
    screen().notify();
    view->resize(760, 720);
    view->show();
    QCoreApplication::processEvents();
    // The result of saving is checked, so a folder that cannot be written to fails the test.
    EXPECT_TRUE(view->grab().save(corvane::test::galleryPath(QStringLiteral("cart-screen.png"))));
    view->hide();
    store->orderBook().clearCart();
    view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->grab().save(corvane::test::galleryPath(QStringLiteral("cart-screen-empty.png"))));
}

}  // namespace
}  // namespace corvane::test
