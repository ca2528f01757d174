/*
 * Shows the current design's sizes and price beside its save and cart buttons. Whatever changes in
 * the design, the Designs selection, the orders or the photos, one method, refresh(), re-reads
 * everything, so no label or button is updated on its own. Clicks run the callbacks handed in by
 * the owner. The save command follows the Save button: its enabled state is worked out again after
 * each refresh and whenever the panel is shown or hidden.
 */
#include "buy/framed/DesignActionsPanel.h"

#include "buy/framed/AddToCart.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/state/DesignCartLine.h"
#include "buy/designs/DesignsPane.h"
#include "buy/controls/PanelTexts.h"
#include "buy/controls/ProductControls.h"
#include "buy/core/ProductTexts.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "model/DimensionText.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/KeepPlace.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/section/SectionCommands.h"
#include "ui/section/SectionContext.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

// The actions are moved into m_actions first, so the body must read the member, not the emptied
// parameter. Every label and button has to exist before the closing refresh(), which writes to all
// of them without null checks.
DesignActionsPanel::DesignActionsPanel(BuyState& state, DesignActions actions, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(std::move(actions)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* summary = new QVBoxLayout;
    summary->setSpacing(1);
    m_overall = addSummaryValue(summary, QStringLiteral("Overall size"), this);
    m_glassTitle = makeSummaryCaption(QStringLiteral("Glass size"), this);
    m_glassTitle->setContentsMargins(0, 4, 0, 0);
    summary->addWidget(m_glassTitle);
    m_glass = ui::makeLabel({}, ui::textFont(ui::TextStyle::Callout, QFont::DemiBold), ui::colors::label(), this);
    summary->addWidget(m_glass);
    column->addLayout(summary);

    m_save = makeActionButton(QStringLiteral("Save new design"), QStringLiteral("plus.rectangle.on.rectangle"),
                              ui::ButtonStyle::Bordered, this);
    m_save->setToolTip(
        QStringLiteral("Save this design to the Designs pane, then compare several side by side for the customer."));
    m_duplicate = makeActionButton(QStringLiteral("Duplicate design"), QStringLiteral("plus.square.on.square"),
                                   ui::ButtonStyle::Bordered, this);
    m_duplicate->setToolTip(QStringLiteral(
        "Copy this design so you can make a variant (e.g. a second single frame). Your edits now update the "
        "copy; the original keeps its own version."));
    // Duplicate keeps its place while it is hidden: its coming and going never moves the cart buttons under
    // the pointer.
    ui::keepPlaceWhenHidden(m_duplicate);
    QWidget* divider = fadedDivider(0.4, this);
    // Both cart buttons start without text; refresh() fills in the cart wording and the price.
    m_viewCart = makeActionButton({}, QStringLiteral("cart"), ui::ButtonStyle::Bordered, this);
    m_addToCart = makeActionButton({}, QStringLiteral("cart.badge.plus"), ui::ButtonStyle::Prominent, this);
    m_addToCart->setFont(ui::textFont(ui::TextStyle::Headline));
    column->addWidget(m_save);
    column->addWidget(m_duplicate);
    addCartFoot(column, {divider}, m_addToCart, m_viewCart);

    // Each connection keeps its own copy of the callback, and an unset one turns the click into a
    // no-op instead of throwing std::bad_function_call.
    const auto run = [](const std::function<void()>& action) {
        return [action] {
            if (action) action();
        };
    };
    connect(m_save, &QAbstractButton::clicked, this, run(m_actions.saveDesign));
    connect(m_duplicate, &QAbstractButton::clicked, this, run(m_actions.duplicateDesign));
    connect(m_viewCart, &QAbstractButton::clicked, this, run(m_actions.showCart));
    connect(m_addToCart, &QAbstractButton::clicked, this, run(m_actions.addToCart));

    const auto again = [this] { refresh(); };
    // The design signals alone are not enough: Duplicate depends on the selection in the Designs
    // pane, and the cart wording on the orders and on which of them is active.
    refreshOnDesignChanges(state, this, again);
    connect(&state, &BuyState::currentDesignIDChanged, this, again);
    connect(&state.session(), &BuySession::compareSelectionChanged, this, again);
    connect(&state.orders(), &store::OrderBook::savedDesignsChanged, this, again);
    connect(&state.orders(), &store::OrderBook::ordersChanged, this, again);
    connect(&state.orders(), &store::OrderBook::activeOrderIDChanged, this, again);
    // A placed photo removed from the Folio dims Save and Add to Cart.
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, again);
    refresh();
}

// Safe to call repeatedly, since it only derives the display from the current state and edits
// nothing in the design.
void DesignActionsPanel::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    const QSizeF outer = outerSize(m_state);
    m_overall->setText(dimensionText(settings, outer.width(), outer.height()));
    const std::optional<FrameStyle> frame = currentFrameStyle(m_state);
    // With no moulding chosen, glassSize() receives a null frame; an empty result hides both glass
    // lines below.
    const std::optional<QSizeF> glass =
        buy::glassSize(m_state.design().category, m_state.design().framedKind, frame ? &*frame : nullptr, outer);
    // While any of the studio's mouldings gives a glass size, its lines keep their room in every product, so
    // that the buttons under them stand still.
    const std::vector<FrameStyle>& frames = m_state.catalogue().frames();
    // Only whether a size comes back counts here, so the 1 by 1 outer size is arbitrary and the
    // result is dropped. With no frames in the catalogue this is false, and the hidden glass lines
    // give up their room.
    const bool glassShows = std::any_of(frames.begin(), frames.end(), [](const FrameStyle& moulding) {
        return buy::glassSize(ProductCategory::framed, ProductKind::single, &moulding, QSizeF(1, 1)).has_value();
    });
    for (QWidget* line : {static_cast<QWidget*>(m_glassTitle), static_cast<QWidget*>(m_glass)}) {
        ui::keepPlaceWhenHidden(line, glassShows);
        line->setVisible(glass.has_value());
    }
    // Without glass the old text stays in the label, which is hidden by then.
    if (glass) m_glass->setText(dimensionText(settings, glass->width(), glass->height()));

    // The owner's rule replaces the default one when it is set; the same answer drives Save,
    // Duplicate and Add to Cart, so the three can't disagree.
    const bool canAdd = m_actions.canAddDesign ? m_actions.canAddDesign() : buy::canAddDesign(m_state);
    m_save->setEnabled(canAdd);
    m_duplicate->setVisible(buy::isOnlyCurrentDesignSelected(m_state));
    m_duplicate->setEnabled(canAdd);
    m_addToCart->setEnabled(canAdd);
    m_viewCart->setText(viewCartText(m_state.orders()));
    const double price = m_actions.price ? m_actions.price() : designPrice(m_state);
    m_addToCart->setText(QStringLiteral("Add to Cart") + priceSuffix(settings, price));
    // Has to come after m_save->setEnabled() above, because canSaveNow() reads the button's
    // enabled state.
    followSaveCommand();
}

// The handler belongs to the section, so only a guarded pointer to it is kept. The callback asks
// canSaveNow() again when the key is pressed, which also ensures that saveDesign is set before it
// is called. The call at the end gives the new handler its first enabled state.
void DesignActionsPanel::answerSaveCommand(const ui::SectionContext& section) {
    m_saveCommand = &section.handle(ui::commands::buySaveDesign, this, [this] {
        if (canSaveNow()) m_actions.saveDesign();
    });
    followSaveCommand();
}

bool DesignActionsPanel::canSaveNow() const {
    // The key saves only where the button could be clicked: the panel on screen and Save enabled.
    return isVisible() && m_save->isEnabled() && m_actions.saveDesign;
}

// Does nothing until answerSaveCommand() has run, or once the handler is gone: the QPointer is
// null in both cases. This matters because the constructor's refresh() already gets here.
void DesignActionsPanel::followSaveCommand() {
    if (m_saveCommand) m_saveCommand->setEnabled(canSaveNow());
}

// Qt has already updated isVisible() when it delivers show and hide events, so canSaveNow() sees
// the new state. The events also arrive when a parent is shown or hidden, which no design signal
// would report.
void DesignActionsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followSaveCommand();
}

void DesignActionsPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    followSaveCommand();
}

// The card is drawn 0.75 inside each edge: a panel of 200 by 100 gets a card of 198.5 by 98.5.
void DesignActionsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::paintCard(painter, QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), actionsCardStyle());
}

}  // namespace corvane::buy
