/*
 * Builds the cart screen as one column and keeps it in step with the order book and the shared
 * screen state. A change of the orders goes through followCart(), which prunes the ticks if the
 * lines differ, and on to followState(), which refreshes the header and queues any dialog asked
 * for. The header's Remove and Clear buttons change no order themselves: they raise a flag in the
 * state and notify, and runDialogs() later puts the question and passes on the answer. Showing the
 * view installs its key handler; hiding it takes the handler away.
 */
#include "cart/CartView.h"

#include "cart/CartCustomerDisplay.h"
#include "cart/CartDialogs.h"
#include "cart/CartExportRow.h"
#include "cart/CartFooter.h"
#include "cart/CartLineList.h"
#include "cart/CartScreenState.h"
#include "cart/CartTexts.h"
#include "cart/CustomerBlock.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Sheet.h"
#include "ui/Tokens.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/SectionContext.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace corvane::cart {

namespace {

// The ids are in cart order, so followCart() sees a mere reordering as a change too.
std::vector<QUuid> lineIDs(const store::OrderBook& orders) {
    std::vector<QUuid> ids;
    for (const CartItem& line : orders.activeOrder().cart) ids.push_back(line.id);
    return ids;
}

// A read-only text field does not count as editing, while a spin box counts in either case. With
// no focus widget the casts give null and the result is false.
bool isTextBeingEdited(const QWidget* focus) {
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

ui::Button* smallButton(const QString& text, ui::ButtonStyle style, const QString& symbol, QWidget* parent) {
    auto* button = new ui::Button(text, style, ui::ControlSize::Small, parent);
    button->setSymbol(symbol);
    return button;
}

}  // namespace

CartView::CartView(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
                   platform::Preferences& preferences, platform::Prompter& prompter, std::function<void()> onClose,
                   QWidget* parent, ui::CommandRegistry* commands, CartExportHooks exportHooks)
    : QWidget(parent),
      m_orders(orders),
      m_catalogue(catalogue),
      m_folio(folio),
      m_preferences(preferences),
      m_prompter(prompter),
      m_onClose(std::move(onClose)),
      m_state(new CartScreenState(this)) {
    setMinimumSize(660, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    // The customer block: name, e-mail and the customers menu (it pads itself).
    column->addWidget(new CustomerBlock(m_orders, m_catalogue, m_folio, *m_state, this));

    column->addWidget(new ui::Divider(Qt::Horizontal, this));
    m_list = new CartLineList(m_orders, m_catalogue, m_folio, m_preferences, *m_state, this);
    column->addWidget(m_list, 1);

    // The footer (actions, price adjustment, totals, payments, then the exports): a column, 14 apart,
    // padded 16.
    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(14);
    footer->addWidget(new CartFooter(m_orders, m_catalogue, m_folio, *m_state, this));
    // A registry made here belongs to the view and is set signed in; one passed in keeps the
    // sign-in state it has.
    if (!commands) {
        commands = new ui::CommandRegistry(this);
        commands->setSignedIn(true);
    }
    // Made before the export row, which is handed a reference to it.
    m_exports = new CartExports(m_orders, m_catalogue, *m_state, std::move(exportHooks), this);
    m_exportRow = new CartExportRow(m_orders, *m_state, *m_exports, *commands, this);
    footer->addWidget(m_exportRow);
    column->addLayout(footer);

    // The arrow keys step the customer display through the lines, as the lines' display buttons show them.
    m_stepDisplay = [this](int step) {
        // The display object is made for a single step and then dropped, so nothing can be kept in
        // it from one key press to the next.
        return CartCustomerDisplay(m_orders, m_catalogue, m_preferences, *m_state).step(step);
    };

    // Taken before the signals are connected, so the first followCart() compares with the lines
    // the view opened on. The closing followState() gives the header its first texts, as no signal
    // has done so yet.
    m_lineIDs = lineIDs(m_orders);
    connect(&m_orders, &store::OrderBook::ordersChanged, this, &CartView::followCart);
    connect(&m_orders, &store::OrderBook::activeOrderIDChanged, this, &CartView::followCart);
    connect(m_state, &CartScreenState::changed, this, &CartView::followState);
    followState();
}

CartView::~CartView() {
    // The key handler captures this view, so it is let go before the children it would reach are
    // deleted.
    m_keys.reset();
    // The regions refer to the shared state: they go before it (and its presentation) does.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

// The count and the remove button start without text; followState() sets their texts, and which
// parts are visible, before the constructor ends.
QWidget* CartView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    row->addWidget(ui::makeLabel(QStringLiteral("Cart"), ui::textFont(ui::TextStyle::Title2, QFont::Bold),
                                 ui::colors::label(), header));
    m_count = ui::makeLabel({}, ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel(), header);
    row->addWidget(m_count, 0, Qt::AlignBaseline);
    row->addStretch(1);

    m_removeSelected = smallButton({}, ui::ButtonStyle::Prominent, QStringLiteral("trash"), header);
    m_removeSelected->setDestructive(true);
    m_removeSelected->setToolTip(QStringLiteral("Remove the ticked lines (Delete)"));
    connect(m_removeSelected, &QAbstractButton::clicked, this, [this] {
        m_state->showRemoveSelected = true;
        m_state->notify();
    });
    row->addWidget(m_removeSelected);

    m_deselect = smallButton(QStringLiteral("Deselect"), ui::ButtonStyle::Borderless, {}, header);
    connect(m_deselect, &QAbstractButton::clicked, this, [this] {
        // The anchor stays: a later Shift-click still ranges from it.
        m_state->selectedCartIDs.clear();
        m_state->notify();
    });
    row->addWidget(m_deselect);

    m_clear = smallButton(QStringLiteral("Clear"), ui::ButtonStyle::Borderless, QStringLiteral("trash"), header);
    m_clear->setDestructive(true);
    m_clear->setToolTip(QStringLiteral("Empty the cart"));
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_state->showClearConfirm = true;
        m_state->notify();
    });
    row->addWidget(m_clear);

    m_done = new ui::Button(QStringLiteral("Done"), ui::ButtonStyle::Prominent, ui::ControlSize::Regular, header);
    // With an empty close action the button does nothing.
    connect(m_done, &QAbstractButton::clicked, this, [this] {
        if (m_onClose) m_onClose();
    });
    row->addWidget(m_done);
    return header;
}

// An edit that leaves the ids alone, such as a new price, keeps the ticks and just refreshes the
// header. Pruning comes before followState(), so the number on the remove button is read from the
// pruned selection.
void CartView::followCart() {
    std::vector<QUuid> ids = lineIDs(m_orders);
    if (ids != m_lineIDs) {
        m_lineIDs = std::move(ids);
        m_state->pruneSelection(m_orders.activeOrder().cart);
    }
    followState();
}

// With three lines and two ticked the header reads "3 items" and "Remove 2 selected". With no
// lines the count and Clear are hidden; with no ticks Remove and Deselect are.
void CartView::followState() {
    const auto lines = std::int64_t(m_orders.activeOrder().cart.size());
    const auto ticked = std::int64_t(m_state->selectedCartIDs.size());
    m_count->setText(cartItemCountText(lines));
    m_count->setVisible(lines > 0);
    m_clear->setVisible(lines > 0);
    m_removeSelected->setText(removeSelectedButtonText(ticked));
    m_removeSelected->setVisible(ticked > 0);
    m_deselect->setVisible(ticked > 0);
    scheduleDialogs();
}

void CartView::scheduleDialogs() {
    // One queued run is enough however many notifications arrive, and while a dialog is open the
    // loop in runDialogs() picks up later requests itself. Waiting for the event loop lets the
    // click or signal that raised the flag finish first.
    if (m_dialogsQueued || m_inDialog || !pendingCartDialog(*m_state)) return;
    m_dialogsQueued = true;
    QTimer::singleShot(0, this, &CartView::runDialogs);
}

void CartView::runDialogs() {
    m_dialogsQueued = false;
    if (m_inDialog) return;
    // Becomes null if the view is deleted while the prompter is asking. From then on no member may
    // be touched, not even m_inDialog.
    const QPointer<CartView> alive(this);
    m_inDialog = true;
    // The state is read again on each pass, so a request raised during one dialog is asked next.
    // The loop ends when no request is pending, so answering a dialog has to clear its own flag,
    // on Cancel as well; otherwise the same question would come back at once.
    while (const auto dialog = pendingCartDialog(*m_state)) {
        const int choice = m_prompter.ask(cartDialogPrompt(*dialog, m_orders, m_catalogue, *m_state));
        // The sheet may have gone while the dialog was open.
        if (!alive) return;
        answerCartDialog(*dialog, choice, m_orders, *m_state);
    }
    m_inDialog = false;
}

bool CartView::handleCartKey(const QKeyEvent& event) {
    CartKeyPress press = CartKeyPress::from(event);
    // The key event does not tell where the focus is or which window is active, so both are filled
    // in here before the press is judged.
    press.editingText = isTextBeingEdited(QApplication::focusWidget());
    // A dialog, menu or popover over the cart keeps its own keys.
    const QWidget* active = QApplication::activeWindow();
    // An open popup counts even when the cart's own window is the active one. No active window at
    // all does not count as another window.
    press.otherWindowActive = QApplication::activePopupWidget() || (active && active != window());
    // The namespace is needed: inside the class the plain name finds this member, not the free
    // function.
    return cart::handleCartKey(press, *m_state, m_stepDisplay);
}

QSize CartView::sizeHint() const {
    // As tall as the main window allows, so the list shows several lines; never below the minimum.
    int height = 760;
    // A main window 800 high gives 740; one of 500 gives 440, raised to 560; one of 1000 gives
    // 940, cut to 820. Without a parent window the height stays 760.
    if (const QWidget* host = window()->parentWidget()) height = std::clamp(host->window()->height() - 60, 560, 820);
    return {760, height};
}

void CartView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window. They
    // are skipped here and in hideEvent(), so minimising keeps the key handler and the customer
    // display as they are.
    if (event->spontaneous()) return;
    // The token holds the registration, and resetting it in hideEvent() or the destructor ends it.
    // The handler captures this view, so the token must not outlast it.
    m_keys = platform::KeyMonitor::instance().add([this](const QKeyEvent& press) { return handleCartKey(press); });
    m_state->defaultPaymentMethod(m_catalogue.settings().paymentMethods);
    // Outside a sheet the cast gives null and no default button is set.
    if (auto* sheet = qobject_cast<ui::Sheet*>(window())) sheet->setDefaultButton(m_done);
}

void CartView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    m_folio.flushPendingSave();
    m_state->presenter.dismiss();
    m_keys.reset();
}

// The view is returned without a parent, so the caller has to take ownership. It keeps references
// to the objects the context names, not to the context itself.
QWidget* makeCartView(const ui::SectionContext& context, std::function<void()> onClose) {
    CartExportHooks hooks;
    // fromLocalFile() treats the text as a path, so a "#" or "%" in a file name is not read as URL
    // syntax.
    hooks.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return new CartView(context.orders, context.catalogue, context.folio, context.preferences, context.prompter,
                        std::move(onClose), nullptr, &context.commands, std::move(hooks));
}

}  // namespace corvane::cart
