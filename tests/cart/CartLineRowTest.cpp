// One cart line's row: what it shows for each kind of line, the edits it sends to the store (names of custom
// lines, notes, price, sign, quantity), the tick and the line's menu, and its customer-display button.
#include "CartLineRowFixture.h"

#include "cart/CartLineFrame.h"
#include "cart/CartLineList.h"
#include "cart/CartLineRow.h"
#include "cart/CartView.h"
#include "jobs/Job.h"
#include "model/IdHash.h"
#include "model/Json.h"
#include "platform/Prompter.h"
#include "cart/CartPriceEntry.h"
#include "cart/CartPriceField.h"
#include "cart/CartThumb.h"
#include "support/EventWaits.h"
#include "support/LocaleScope.h"
#include "support/MoneyEntryRows.h"
#include "ui/Button.h"
#include "ui/EntryNotice.h"
#include "ui/Popover.h"
#include "ui/Stepper.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using cart::CartLineRow;
using cart::CartPriceField;

namespace {

// Holds one CartLineList per test, made by the first rowFor() and reused after that, so a test can
// keep several rows at hand and watch a change in the store reach them.
class CartLineRowTest : public test::CartLineTest {
protected:
    void TearDown() override {
        // The list is a child of the main window but owned here, and it uses the store and the
        // state. It is released before the base TearDown closes that window and destroys both.
        m_list.reset();
        test::CartLineTest::TearDown();
    }
    /// The row of `line` in the cart's list of lines, as the cart screen shows it in the photographer's
    /// window; the line is made the whole cart first unless it is in the cart already.
    CartLineRow* rowFor(const CartItem& l) {
        const auto& lines = store->orderBook().activeOrder().cart;
        // Lines are matched by id only, so a cart that already holds the line is left as it is. A
        // test that needs several lines must call setCart() first: with only A in the cart,
        // rowFor(B) would leave B alone in it.
        if (std::none_of(lines.begin(), lines.end(), [&](const CartItem& c) { return c.id == l.id; })) setCart({l});
        if (!m_list) {
            m_list = std::make_unique<cart::CartLineList>(store->orderBook(), store->catalogue(), *store, prefs(),
                                                          *state, &mainWindow());
            m_list->setGeometry(0, 0, 700, 560);
            m_list->show();
        }
        for (cart::CartLineFrame* frame : m_list->frames())
            if (frame->lineID() == l.id) return frame->row();
        // A miss is recorded as a failure but does not stop the test; the caller gets null.
        ADD_FAILURE() << "no row for " << l.title.toStdString();
        return nullptr;
    }
    std::unique_ptr<cart::CartLineList> m_list;

    // An entry without text becomes an empty string, which the expected lists write as {}.
    static QStringList texts(const std::vector<cart::LineMenuEntry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.text;
        return out;
    }
};

// The word "digital" in a title counts in any letter case, but only on custom lines: the product
// "Digital frame" keeps its tag.
TEST_F(CartLineRowTest, TheIconFollowsTheKindAndADigitalTitle) {
    struct Case {
        CartLineKind kind;
        const char* title;
        const char* icon;
    } const cases[] = {
        {CartLineKind::product, "Digital frame", "tag"},
        {CartLineKind::collection, "Gold", "shippingbox"},
        {CartLineKind::digital, "Files", "arrow.down.doc"},
        {CartLineKind::custom, "Digital negatives", "arrow.down.doc"},
        {CartLineKind::custom, "all DIGITAL", "arrow.down.doc"},
        {CartLineKind::custom, "Canvas", "tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(cart::cartLineIcon(line(c.kind, QString::fromUtf8(c.title))), QString::fromUtf8(c.icon));
    }
}

TEST_F(CartLineRowTest, ProductLinesShowTheirTextsAndCustomLinesEditThem) {
    CartItem product = line(CartLineKind::product, QStringLiteral("Framed print"));
    CartLineRow* plain = rowFor(product);
    ASSERT_NE(plain->titleLabel(), nullptr);
    EXPECT_EQ(plain->titleLabel()->text(), QStringLiteral("Framed print"));
    // The parts a kind of line does not use are not created at all, so their accessors return
    // null. Empty texts differ: their labels exist and are hidden.
    EXPECT_EQ(plain->nameField(), nullptr);
    EXPECT_EQ(plain->signButton(), nullptr);
    EXPECT_TRUE(plain->subtitleLabel()->isHidden()) << "empty subtitle, detail and notes show nothing";
    EXPECT_TRUE(plain->detailLabel()->isHidden());
    EXPECT_TRUE(plain->notesLabel()->isHidden());
    EXPECT_EQ(plain->thumb()->symbol(), QStringLiteral("tag"));

    CartItem custom = line(CartLineKind::custom, QStringLiteral("Canvas"));
    custom.subtitle = QStringLiteral("Hand stretched");
    // Both lines go in together, because rowFor(custom) on its own would replace the cart and the
    // last check needs the product still stored.
    setCart({product, custom});
    CartLineRow* editable = rowFor(custom);
    ASSERT_NE(editable->nameField(), nullptr);
    EXPECT_EQ(editable->titleLabel(), nullptr);
    EXPECT_EQ(editable->nameField()->text(), QStringLiteral("Canvas"));
    EXPECT_EQ(editable->descriptionField()->text(), QStringLiteral("Hand stretched"));

    editable->nameField()->setFocus();
    // Puts the cursor at the end without selecting, so the typing is added to "Canvas" instead of
    // replacing it.
    editable->nameField()->end(false);
    QTest::keyClicks(editable->nameField(), QStringLiteral(" wrap"));
    EXPECT_EQ(stored(custom.id).title, QStringLiteral("Canvas wrap")) << "every keystroke goes to the store";
    EXPECT_EQ(editable->nameField()->text(), QStringLiteral("Canvas wrap"));
    editable->descriptionField()->clear();
    QTest::keyClicks(editable->descriptionField(), QStringLiteral("Gallery"));
    EXPECT_EQ(stored(custom.id).subtitle, QStringLiteral("Gallery"));
    EXPECT_EQ(stored(product.id).title, QStringLiteral("Framed print"));
}

TEST_F(CartLineRowTest, TheNotesPopoverEditsTheNotesAndClearsItsFlagWhenItCloses) {
    CartItem a = line(CartLineKind::product, QStringLiteral("A"));
    CartItem b = line(CartLineKind::product, QStringLiteral("B"));
    setCart({a, b});
    CartLineRow* rowA = rowFor(a);
    CartLineRow* rowB = rowFor(b);
    EXPECT_EQ(rowA->notesButton()->toolTip(), QStringLiteral("Add notes"));

    rowA->notesButton()->click();
    // The state holds a single notes id for the whole cart. That is why clicking B's button
    // further down closes A's popover without A being touched.
    EXPECT_EQ(state->notesItemID, a.id);
    ASSERT_NE(rowA->notesPopover(), nullptr);
    EXPECT_TRUE(rowA->notesPopover()->isOpen());
    QTest::keyClicks(rowA->notesEditor(), QStringLiteral("Matt finish"));
    EXPECT_EQ(stored(a.id).notes, QStringLiteral("Matt finish"));
    EXPECT_EQ(rowA->notesLabel()->text(), QStringLiteral("Matt finish"));
    EXPECT_FALSE(rowA->notesLabel()->isHidden());
    EXPECT_EQ(rowA->notesButton()->toolTip(), QStringLiteral("Edit notes"));
    EXPECT_EQ(rowA->notesButton()->symbol(), QStringLiteral("note.text"));

    rowB->notesButton()->click();
    EXPECT_EQ(state->notesItemID, b.id) << "another line's notes replace the first";
    EXPECT_FALSE(rowA->notesPopover()->isOpen());
    // Closing the popover itself must clear the id too, or the state would go on naming a line
    // whose notes are no longer open.
    rowB->notesPopover()->close();
    EXPECT_FALSE(state->notesItemID);
}

TEST_F(CartLineRowTest, NotesPastTheLongestTextARecordHoldsAreLeftOut) {
    const CartItem a = line(CartLineKind::product, QStringLiteral("A"));
    CartLineRow* row = rowFor(a);
    row->notesButton()->click();
    QTest::keyClicks(row->notesEditor(), QStringLiteral("Matt"));
    // Four letters are there already, so this insertion runs four characters past the limit. The
    // store keeps the first kLongestText characters: "Matt" and kLongestText - 4 of the x's.
    row->notesEditor()->insertPlainText(QString(json::kLongestText, QLatin1Char('x')));
    EXPECT_EQ(stored(a.id).notes, QStringLiteral("Matt") + QString(json::kLongestText - 4, QLatin1Char('x')));
}

TEST_F(CartLineRowTest, PricesTypedReachTheStoreAndTheTotal) {
    CartItem product = line(CartLineKind::product, QStringLiteral("Print"));
    CartItem custom = line(CartLineKind::custom, QStringLiteral("Credit"));
    setCart({product, custom});
    CartLineRow* productRow = rowFor(product);
    CartLineRow* customRow = rowFor(custom);
    CartPriceField* field = productRow->priceField();
    EXPECT_EQ(field->text(), QStringLiteral("10"));

    field->setFocus();
    // Lets the focus change settle before typing. The first key then replaces the "10" in the
    // field, as the text "12,5" below shows.
    QCoreApplication::processEvents();
    QTest::keyClicks(field, QStringLiteral("12,5"));
    EXPECT_EQ(stored(product.id).price, 12.5) << "committed while typing";
    EXPECT_EQ(field->text(), QStringLiteral("12,5")) << "the typing is left alone";
    EXPECT_EQ(productRow->totalLabel()->text(), store->catalogue().settings().formatCurrency(12.5));
    // Return ends the entry and only then is the text rewritten: "12,5" becomes "12.50", while
    // whole amounts such as 10 or -15 are shown without decimals.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("12.50"));

    field->selectAll();
    // On a product line a negative amount is stored as 0, and the field shows a price of 0 as
    // empty text. The custom line below keeps the same entry as -15.
    QTest::keyClicks(field, QStringLiteral("-15"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(stored(product.id).price, 0) << "a product cannot be a credit";
    EXPECT_EQ(field->text(), QString());

    CartPriceField* credit = customRow->priceField();
    credit->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(credit, QStringLiteral("-15"));
    QTest::keyClick(credit, Qt::Key_Return);
    EXPECT_EQ(stored(custom.id).price, -15);
    EXPECT_EQ(credit->text(), QStringLiteral("-15"));
}

TEST_F(CartLineRowTest, MoneyTypedIntoAPriceIsTakenOrTheFieldSaysWhyNot) {
    for (const test::MoneyEntryRow& row : test::moneyEntryRows()) {
        // The locale holds for one table row, covering both the typing and the text compared
        // afterwards.
        const test::LocaleScope locale{QLocale(QString::fromLatin1(row.locale))};
        for (const CartLineKind kind : {CartLineKind::custom, CartLineKind::product}) {
            SCOPED_TRACE(std::string(row.locale) + " '" + row.typed + "' " +
                         (kind == CartLineKind::custom ? "custom" : "product"));
            CartItem typedLine = line(kind, QStringLiteral("Line"));
            // 25 is the price a refused entry must leave behind: when the table gives no value,
            // value_or(25) below expects the stored price to be unchanged.
            typedLine.price = 25;
            setCart({typedLine});
            // A QPointer turns null if the field is deleted, so the check after the entry can tell
            // whether the row was rebuilt under the person typing.
            QPointer<CartPriceField> field = rowFor(typedLine)->priceField();
            test::typeOverAndReturn(field, QString::fromUtf8(row.typed));
            const test::MoneyOutcome& expected = kind == CartLineKind::custom ? row.customLine : row.productLine;
            EXPECT_EQ(stored(typedLine.id).price, expected.value.value_or(25));
            ASSERT_TRUE(field) << "the row keeps its field";
            EXPECT_EQ(field->text(), cart::priceDisplayText(stored(typedLine.id).price));
            // Compares two booleans, so it fails both when an expected notice is missing and when
            // an unexpected one appears; the notice's text is printed in either case.
            EXPECT_EQ(ui::EntryNotice::shownFor(field).isEmpty(), !expected.notice)
                << ui::EntryNotice::shownFor(field).toStdString();
        }
    }
}

TEST_F(CartLineRowTest, TheSignButtonFlipsACustomPrice) {
    CartItem custom = line(CartLineKind::custom, QStringLiteral("Adjustment"));
    custom.price = 0;
    CartLineRow* row = rowFor(custom);
    EXPECT_FALSE(row->signButton()->isEnabled()) << "nothing to flip at 0";

    // The price is changed through the order book, not the field, so the button can only become
    // enabled if the row already on screen follows the store.
    store->orderBook().setCartLinePrice(25, custom.id);
    ASSERT_TRUE(row->signButton()->isEnabled());
    EXPECT_EQ(row->signButton()->toolTip(), QStringLiteral("Flip the sign (make it a discount/credit)"));
    // A flip only negates the price, so two clicks return to the start: 25, -25, 25. The tooltip
    // describes what the next click will do, and changes with the sign.
    row->signButton()->click();
    EXPECT_EQ(stored(custom.id).price, -25);
    EXPECT_EQ(row->signButton()->toolTip(),
              QStringLiteral("This line is a discount/credit — click to make it a charge"));
    EXPECT_EQ(row->priceField()->text(), QStringLiteral("-25"));
    row->signButton()->click();
    EXPECT_EQ(stored(custom.id).price, 25);
}

TEST_F(CartLineRowTest, TheStepperCountsDownToAskingForRemoval) {
    CartItem l = line(CartLineKind::product, QStringLiteral("Print"));
    l.quantity = 3;
    CartLineRow* row = rowFor(l);
    EXPECT_EQ(row->quantityStepper()->text(), QStringLiteral("Qty 3"));
    row->quantityStepper()->step(+1);
    EXPECT_EQ(stored(l.id).quantity, 4);
    EXPECT_EQ(row->quantityStepper()->text(), QStringLiteral("Qty 4"));
    // The total follows the quantity: 4 at the fixture's price of 10 makes 40.
    EXPECT_EQ(row->totalLabel()->text(), store->catalogue().settings().formatCurrency(40));

    store->orderBook().setCartLineQuantity(1, l.id);
    // Stepping down from 1 does not store 0. The quantity stays 1 and the line is put in
    // pendingRemoval, so nothing leaves the cart at this point.
    row->quantityStepper()->step(-1);
    EXPECT_EQ(stored(l.id).quantity, 1);
    ASSERT_TRUE(state->pendingRemoval);
    EXPECT_EQ(state->pendingRemoval->id, l.id);
}

TEST_F(CartLineRowTest, TheTickTicksTheLine) {
    const CartItem l = line(CartLineKind::product, QStringLiteral("Print"));
    CartLineRow* row = rowFor(l);
    EXPECT_EQ(row->tickButton()->symbol(), QStringLiteral("circle"));
    row->tickButton()->click();
    // The tick lives in the shared selectedCartIDs, not in the row: one click adds the id, the
    // next takes it out, and isTicked() and the symbol follow.
    EXPECT_TRUE(state->selectedCartIDs.contains(l.id));
    EXPECT_TRUE(row->isTicked());
    EXPECT_EQ(row->tickButton()->symbol(), QStringLiteral("checkmark.circle.fill"));
    row->tickButton()->click();
    EXPECT_FALSE(row->isTicked());
}

TEST_F(CartLineRowTest, TheMenuOffersTheLinesOfTheSameKindAndTheTickedOnes) {
    const CartItem d1 = line(CartLineKind::digital, QStringLiteral("File 1"));
    const CartItem d2 = line(CartLineKind::digital, QStringLiteral("File 2"));
    const CartItem p = line(CartLineKind::product, QStringLiteral("Print"));
    setCart({d1, d2, p});
    const QString select = QStringLiteral("Select"), all = QStringLiteral("Select all (3)");
    const QString remove = QStringLiteral("Remove this item…");
    // The last argument says whether the line under the menu is ticked. d1 has another digital
    // line beside it and gets the "digital files" entry; p is the only product, so its menu has no
    // entry for its kind.
    EXPECT_EQ(texts(cart::lineContextMenu(store->orderBook(), *state, d1, false)),
              QStringList({select, QStringLiteral("Select all digital files (2)"), all, {}, remove}));
    EXPECT_EQ(texts(cart::lineContextMenu(store->orderBook(), *state, p, false)),
              QStringList({select, all, {}, remove}));

    // Index 1 means different entries here: for d1 it is "Select all digital files (2)", for p,
    // whose menu is one entry shorter, "Select all (3)".
    cart::lineContextMenu(store->orderBook(), *state, d1, false)[1].run();
    EXPECT_EQ(state->selectedCartIDs, IdSet({d1.id, d2.id}));
    cart::lineContextMenu(store->orderBook(), *state, p, false)[1].run();
    EXPECT_EQ(state->selectedCartIDs.size(), 3);
    EXPECT_EQ(texts(cart::lineContextMenu(store->orderBook(), *state, d1, true)),
              QStringList({QStringLiteral("Deselect"),
                           QStringLiteral("Select all digital files (2)"),
                           all,
                           {},
                           QStringLiteral("Remove 3 selected…"),
                           remove}));

    // Two lines of the cart and an id that belongs to none. p is not among them, so its menu is
    // built as for an unticked line.
    state->selectedCartIDs = {d1.id, d2.id, QUuid::createUuid()};
    const auto unticked = cart::lineContextMenu(store->orderBook(), *state, p, false);
    EXPECT_FALSE(texts(unticked).contains(QStringLiteral("Remove 3 selected…")));
    // The last entry removes just the line under the menu. It sets pendingRemoval and must leave
    // showRemoveSelected alone, since that flag stands for removing the ticked lines together.
    unticked.back().run();
    ASSERT_TRUE(state->pendingRemoval);
    EXPECT_EQ(state->pendingRemoval->id, p.id);
    EXPECT_FALSE(state->showRemoveSelected);
    // Index 4 is the removal of the ticked lines, after Deselect, the two select entries and the
    // separator; it is there because d1 is passed as ticked.
    cart::lineContextMenu(store->orderBook(), *state, d1, true)[4].run();
    EXPECT_TRUE(state->showRemoveSelected);
}

TEST_F(CartLineRowTest, APictureWrittenAfterItsLineShowsInTheRowWhenItArrives) {
    const QString drawn = thumbnail("drawn", Qt::darkCyan);  // what the job hands over
    const CartItem added = line(CartLineKind::product, QStringLiteral("Framed print"));
    setCart({});
    // The line enters the cart at once, while the callback supplies the picture file later. The
    // path is captured by value, so the callback does not depend on the local variable.
    const auto job =
        store->orderBook().addCartLineWithPicture(added, [drawn] { return store::CartPictureFile{drawn}; });
    CartLineRow* row = rowFor(added);
    ASSERT_NE(row, nullptr) << "the row is there at once";
    EXPECT_FALSE(row->displayButton()->isEnabled()) << "no picture yet, nothing to show";

    job->finish();
    EXPECT_TRUE(test::waitUntil([&] {
        // The row is looked up again on each try, so the wait does not depend on the first row
        // outliving the line's change.
        CartLineRow* now = rowFor(added);
        return now && now->displayButton()->isEnabled() && !now->thumb()->image().isNull();
    })) << "the picture arrives in the row";
}

TEST_F(CartLineRowTest, TheDisplayButtonShowsTheLineAndSaysWhatItWillDo) {
    CartItem shown = line(CartLineKind::product, QStringLiteral("Framed print"), thumbnail("framed", Qt::darkCyan));
    shown.subtitle = QStringLiteral("20 × 16 in · Walnut moulding");
    shown.detail = QStringLiteral("Ivory mount, 3 in");
    shown.notes = QStringLiteral("Hang in the hallway");
    CartItem bare = line(CartLineKind::custom, QStringLiteral("Retouching"));
    setCart({shown, bare});
    CartLineRow* row = rowFor(shown);
    CartLineRow* bareRow = rowFor(bare);
    ui::Button* button = row->displayButton();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(bareRow->displayButton()->isEnabled()) << "no thumbnail, nothing to show";
    EXPECT_EQ(button->toolTip(), QStringLiteral("Show this on the customer display"));

    button->click();
    EXPECT_TRUE(state->presenter.isPresenting());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Stop showing on the customer display"));
    EXPECT_EQ(button->symbol(), QStringLiteral("rectangle.on.rectangle.fill"));
    // The picture is loaded separately from the click, so the image has to be waited for before it
    // is checked or grabbed.
    EXPECT_TRUE(test::waitUntil([&] { return !row->thumb()->image().isNull(); })) << "the picture arrives";
    EXPECT_TRUE(bareRow->thumb()->image().isNull());
    // Pictures of the rows are saved only when the variable names a folder; no expectation depends
    // on it.
    if (const QString gallery = qEnvironmentVariable("CORVANE_GALLERY_DIR"); !gallery.isEmpty()) {
        row->grab().save(QDir(gallery).filePath(QStringLiteral("cart-line-row.png")));
        bareRow->grab().save(QDir(gallery).filePath(QStringLiteral("cart-line-row-custom.png")));
    }

    // Losing the customer's screen has to end the presentation as well as disable the button,
    // otherwise the symbol would still be the filled one.
    unplugCustomer();
    settle();
    EXPECT_FALSE(button->isEnabled()) << "its screen went: the presentation and the button with it";
    EXPECT_EQ(button->symbol(), QStringLiteral("rectangle.on.rectangle"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Connect a second display to show this to the customer"));
    plugCustomerBack();
    EXPECT_TRUE(button->isEnabled());
    // The first click shows the line again and the second stops it. Both the presenter and the
    // presented id must be cleared, since the state records them separately.
    button->click();
    button->click();
    EXPECT_FALSE(state->presenter.isPresenting());
    EXPECT_FALSE(state->presentingItemID);
}

TEST_F(CartLineRowTest, OnTheCartScreenTheArrowKeysStepWhatTheLineButtonShowed) {
    const CartItem one = line(CartLineKind::product, QStringLiteral("One"), thumbnail("one", Qt::red));
    // Stands between the two lines with pictures and has none itself, so a step from One must pass
    // over it and land on Two.
    const CartItem bare = line(CartLineKind::custom, QStringLiteral("Bare"));
    const CartItem two = line(CartLineKind::product, QStringLiteral("Two"), thumbnail("two", Qt::green));
    setCart({one, bare, two});
    // Declared before the view that uses it, so it is destroyed after it.
    platform::ScriptedPrompter prompter;
    cart::CartView view(store->orderBook(), store->catalogue(), *store, prefs(), prompter, [] {});
    view.setScreen(mainScreen().screen);
    view.setGeometry(QRect(mainScreen().geometry.topLeft() + QPoint(40, 40), QSize(760, 600)));
    view.show();
    // The cart's keys are not taken while another window has the focus, so the view is made active
    // before any key is sent.
    QApplication::setActiveWindow(&view);
    view.lineList()->setFocus();
    QCoreApplication::processEvents();
    // This is the view's own state. The fixture's `state` plays no part in this test.
    const cart::CartScreenState& shown = view.state();

    QTest::keyClick(view.lineList(), Qt::Key_Down);
    EXPECT_FALSE(shown.presentingItemID) << "nothing on the display: the arrows are not the cart's";
    view.lineList()->frames().front()->row()->displayButton()->click();
    ASSERT_TRUE(shown.presenter.isPresenting());
    if (const QString gallery = qEnvironmentVariable("CORVANE_GALLERY_DIR"); !gallery.isEmpty()) {
        cart::CartThumb* picture = view.lineList()->frames().front()->row()->thumb();
        EXPECT_TRUE(test::waitUntil([&] { return !picture->image().isNull(); }));
        view.grab().save(QDir(gallery).filePath(QStringLiteral("cart-screen-showing-a-line.png")));
    }
    QTest::keyClick(view.lineList(), Qt::Key_Down);
    EXPECT_EQ(shown.presentingItemID, two.id);
    EXPECT_TRUE(view.lineList()->frames().back()->row()->displayButton()->symbol().endsWith(QStringLiteral(".fill")));
    // Two is the last line that can be shown, so another Down leaves it on the display instead of
    // wrapping round to One.
    QTest::keyClick(view.lineList(), Qt::Key_Down);
    EXPECT_EQ(shown.presentingItemID, two.id);
    QTest::keyClick(view.lineList(), Qt::Key_Up);
    EXPECT_EQ(shown.presentingItemID, one.id);

    // Hiding is enough to end the presentation; the view still exists here, which is why its state
    // can be read afterwards.
    view.hide();
    EXPECT_FALSE(shown.presenter.isPresenting()) << "closing the cart takes the line off the display";
}

TEST_F(CartLineRowTest, DraggingThePictureCarriesTheLineAndADragThatGoesNowhereLetsItGo) {
    const CartItem l = line(CartLineKind::product, QStringLiteral("Print"));
    CartLineRow* row = rowFor(l);
    std::optional<QUuid> dragged;
    QObject::connect(state.get(), &cart::CartScreenState::changed, row, [&] {
        // The state also announces the end of the drag, when the item is empty again. Returning
        // here keeps the id already noted and avoids reading an empty optional.
        if (!state->draggingCartItem) return;
        dragged = state->draggingCartItem->id;
        // The drag is under way: it is let go of with Escape, as a person cancels one.
        QTimer::singleShot(0, row, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    });
    QWidget* picture = row->thumb();
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    // Built by hand so that the left button counts as held: a move event names no button of its
    // own and carries the held ones in the next argument. From (10, 10) to (40, 40) is a distance
    // of 60 as Qt adds it up, past its default drag threshold of 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), picture->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::LeftButton, {});
    // The drag runs its course inside this call, so the id had to be noted by the handler above:
    // by the time the call returns, the state has let go of the line.
    QApplication::sendEvent(picture, &move);
    EXPECT_EQ(dragged, l.id);
    EXPECT_FALSE(state->draggingCartItem) << "no drop: the row is not left dimmed";
}

}  // namespace
