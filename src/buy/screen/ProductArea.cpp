#include "buy/screen/ProductArea.h"

#include "buy/controls/DesignerLayout.h"
#include "buy/display/BuyDisplay.h"
#include "buy/framed/FramedDesigner.h"
#include "buy/screen/PaneWidths.h"
#include "buy/screen/ProductEntries.h"
#include "buy/state/BuyState.h"
#include "store/OrderBook.h"
#include "ui/Divider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

namespace {

/// The framed designer's row: tells the state its width inside the padding whenever it changes.
class DesignerRow : public QWidget {
public:
    DesignerRow(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_state.setRowWidth(contentsRect().width());
    }

private:
    BuyState& m_state;
};

}  // namespace

ProductPane productPane(const BuyState& state) {
    if (showsPhotoCompare(state)) return ProductPane::photoCompare;
    if (showsProductCompare(state)) return ProductPane::productCompare;
    return entryOf(state.design().category).pane;
}

ProductArea::ProductArea(const BuyPaneContext& context, const BuyPanes& panes, QWidget* parent)
    : QStackedWidget(parent), m_context(context), m_panes(panes) {
    BuyState& state = context.state;
    connect(&state.photoCompare(), &choose::CompareSession::idsChanged, this, &ProductArea::follow);
    connect(&state.session(), &BuySession::showCompareChanged, this, &ProductArea::follow);
    connect(&state, &BuyState::designChanged, this, [this](const auto& from, const auto& to) {
        if (from.category != to.category) follow();
    });
    connect(&state.orders(), &store::OrderBook::savedDesignsChanged, this, &ProductArea::follow);
    // Every designer is made at once: the area is as wide as the widest of them needs and their right cards
    // as wide as the widest needs, whichever is shown, so that switching products moves nothing.
    for (const ProductPane designerPane :
         {ProductPane::framed, ProductPane::album, ProductPane::printBox, ProductPane::digital}) {
        QWidget* widget = make(designerPane);
        m_made[designerPane] = widget;
        addWidget(widget);
    }
    for (QWidget* right : actionCards()) {
        right->installEventFilter(this);
        m_actionCards.emplace_back(right);
    }
    reserveActionsCard();
    follow();
}

std::vector<QWidget*> ProductArea::actionCards() const {
    std::vector<QWidget*> cards;
    for (auto* row : findChildren<DesignerBottomRow*>()) cards.push_back(row->right()->parentWidget());
    for (auto* framed : findChildren<FramedDesigner*>()) cards.push_back(framed->actionsPanel());
    return cards;
}

void ProductArea::reserveActionsCard() {
    int widest = 0;
    for (const QPointer<QWidget>& card : m_actionCards)
        if (card) widest = std::max(widest, card->minimumSizeHint().width());
    m_context.state.setActionsCardReserve(widest);
}

bool ProductArea::eventFilter(QObject* watched, QEvent* event) {
    // A card's least width changes with its texts (the price on Add to Cart).
    if (event->type() == QEvent::LayoutRequest) reserveActionsCard();
    return QStackedWidget::eventFilter(watched, event);
}

QSize ProductArea::minimumSizeHint() const {
    // The widest designer's needs, whichever is shown; a comparison shown asks for its own on top.
    QSize needed(kProductAreaMin, 0);
    for (const auto& [pane, widget] : m_made) {
        if (pane == ProductPane::photoCompare || pane == ProductPane::productCompare) continue;
        // A change of size climbs the widget tree only through shown widgets: the layouts of a pane not shown
        // keep what its widgets needed before, so they are asked afresh.
        if (widget->isHidden())
            for (QWidget* child : widget->findChildren<QWidget*>()) child->updateGeometry();
        needed = needed.expandedTo(widget->minimumSizeHint());
    }
    // A designer needs more for some of its products than for others (the framed kinds): the area keeps the
    // most it was asked for, so that it does not narrow, and the cards in it move, when another is shown.
    m_designersLeast = needed = needed.expandedTo(m_designersLeast);
    if (const QWidget* current = currentWidget()) needed = needed.expandedTo(current->minimumSizeHint());
    return needed;
}

QSize ProductArea::sizeHint() const { return QSize(minimumSizeHint().width(), QStackedWidget::sizeHint().height()); }

QWidget* ProductArea::pane(ProductPane pane) const {
    const auto it = m_made.find(pane);
    return it == m_made.end() ? nullptr : it->second;
}

void ProductArea::follow() {
    m_shown = productPane(m_context.state);
    QWidget* widget = pane(m_shown);
    if (!widget) {
        widget = make(m_shown);
        m_made[m_shown] = widget;
        addWidget(widget);
    }
    setCurrentWidget(widget);
    updateGeometry();
}

const PaneFactory& ProductArea::designer(ProductPane pane) const {
    static const PaneFactory none;
    const auto it = m_panes.designers.find(pane);
    return it == m_panes.designers.end() ? none : it->second;
}

QWidget* ProductArea::make(ProductPane pane) {
    const auto plain = [this](const PaneFactory& factory) {
        QWidget* made = factory ? factory(m_context, this) : nullptr;
        return made ? made : new QWidget(this);
    };
    switch (pane) {
        case ProductPane::photoCompare:
            return plain(m_panes.photoCompare);
        case ProductPane::productCompare:
            return plain(m_panes.productCompare);
        case ProductPane::framed:
            return makeFramedPane();
        default:
            break;
    }
    return makeDesigner(designer(pane));
}

QWidget* ProductArea::makeDesigner(const PaneFactory& factory) {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setSpacing(0);
    if (QWidget* designer = factory ? factory(m_context, holder) : nullptr) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(designer, 1);
        return holder;
    }
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(makeProductCategoryPicker(m_context, holder), 0, Qt::AlignLeft);
    column->addStretch(1);
    return holder;
}

QWidget* ProductArea::makeFramedPane() {
    auto* pane = new QWidget(this);
    auto* column = new PreviewSplitLayout(pane);
    QWidget* preview = m_panes.designPreview ? m_panes.designPreview(m_context, pane) : nullptr;
    column->addWidget(preview ? preview : new QWidget(pane));
    column->addWidget(new ui::Divider(Qt::Horizontal, pane));
    auto* row = new DesignerRow(m_context.state, pane);
    // The padding is the row's own margin, so that its contents rectangle is the width the panels get.
    row->setContentsMargins(16, kRowInsetVertical, 16, kRowInsetVertical);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(14);
    const PaneFactory& factory = designer(ProductPane::framed);
    if (QWidget* made = factory ? factory(m_context, row) : nullptr)
        rowLayout->addWidget(made, 1);
    else
        rowLayout->addWidget(makeProductCategoryPicker(m_context, row), 1, Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(row);
    return pane;
}

}  // namespace corvane::buy
