#include "buy/screen/ProductArea.h"

#include "buy/controls/DesignerLayout.h"
#include "buy/display/BuyDisplay.h"
#include "buy/framed/FramedDesigner.h"
#include "buy/screen/PaneWidths.h"
#include "buy/screen/ProductEntries.h"
#include "buy/state/BuyState.h"
#include "buy/state/ProductSettings.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Divider.h"

#include <QEvent>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

namespace {

/// The panes that design a product, each keeping the room of the largest.
constexpr ProductPane kDesignerPanes[] = {ProductPane::framed, ProductPane::album, ProductPane::printBox,
                                          ProductPane::digital};

/// The larger of each of the two's reserves.
DesignerReserves widened(const DesignerReserves& a, const DesignerReserves& b) {
    return {std::max(a.optionsWidth, b.optionsWidth), std::max(a.actionsWidth, b.actionsWidth),
            std::max(a.previewHeight, b.previewHeight), std::max(a.rowHeight, b.rowHeight)};
}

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

/// Calls `changed` whenever the catalogue, the photos or the orders change what a designer shows (names, prices,
/// units, the photos tagged for prints, the cart's count), while `receiver` lives.
void followWhatDesignersShow(store::StudioCatalogue& catalogue, store::PhotoLibrary& photos, store::OrderBook& orders,
                             QObject* receiver, std::function<void()> changed) {
    followProductSettings(catalogue, receiver, changed);
    QObject::connect(&catalogue, &store::StudioCatalogue::framesChanged, receiver, changed);
    QObject::connect(&photos, &store::PhotoLibrary::itemsChanged, receiver, changed);
    QObject::connect(&orders, &store::OrderBook::ordersChanged, receiver, changed);
}

}  // namespace

ProductPane productPane(const BuyState& state) {
    if (showsPhotoCompare(state)) return ProductPane::photoCompare;
    if (showsProductCompare(state)) return ProductPane::productCompare;
    return entryOf(state.design().category).pane;
}

void KeptDesignerNeeds::keep(const DesignerReserves& reserves, QSize least) {
    m_reserves = reserves;
    m_least = least;
}

ProductArea::ProductArea(const BuyPaneContext& context, const BuyPanes& panes, QWidget* parent, KeptDesignerNeeds* kept)
    : QStackedWidget(parent), m_context(context), m_panes(panes), m_kept(kept ? *kept : *new KeptDesignerNeeds(this)) {
    BuyState& state = context.state;
    connect(&state.photoCompare(), &choose::CompareSession::idsChanged, this, &ProductArea::follow);
    connect(&state.session(), &BuySession::showCompareChanged, this, &ProductArea::follow);
    connect(&state, &BuyState::designChanged, this, [this](const auto& from, const auto& to) {
        if (from.category != to.category) follow();
    });
    connect(&state.orders(), &store::OrderBook::savedDesignsChanged, this, &ProductArea::follow);
    // The area is as wide as the widest designer needs and their cards as wide as the widest needs, whichever is
    // shown, so that switching products moves nothing: every designer is made and measured now unless what each
    // needs is known from an earlier visit. Then the first painting shows the designer made for it, and the
    // others are made after it, one a turn of the event loop, so that no product switch waits for its designer
    // to be made and no turn holds the window longer than a frame; they are measured again as they are made
    // (what they show may have changed since).
    if (!m_kept.reserves())
        makeEveryDesigner();
    else
        QTimer::singleShot(0, this, &ProductArea::makeNextDesigner);
    // What a hidden designer shows changes with the catalogue (names, prices, units), the photos (those tagged
    // for prints) and the orders (the cart's count), and its cards' least widths with it.
    followWhatDesignersShow(state.catalogue(), state.photos(), state.orders(), this, [this] { remeasureSoon(); });
    follow();
}

QWidget* ProductArea::makeDesignerPane(ProductPane designerPane) {
    QWidget* widget = make(designerPane);
    m_made[designerPane] = widget;
    addWidget(widget);
    Designer designer;
    designer.pane = widget;
    designer.split = widget->findChild<PreviewSplitLayout*>();
    if (auto* framed = widget->findChild<FramedDesigner*>()) {
        designer.options = framed->optionsPanel();
        designer.actions = framed->actionsPanel();
    } else if (auto* row = widget->findChild<DesignerBottomRow*>()) {
        designer.options = row->left();
        designer.actions = row->rightColumn();
    }
    // A card's least width changes with its texts (a price on Add to Cart, the options of another kind).
    for (QWidget* card : {designer.options.data(), designer.actions.data()})
        if (card) card->installEventFilter(this);
    measure(designer, true);
    m_designers.push_back(designer);
    return widget;
}

void ProductArea::makeEveryDesigner() {
    for (const ProductPane designerPane : kDesignerPanes)
        if (!pane(designerPane)) makeDesignerPane(designerPane);
    reserve();
}

void ProductArea::makeNextDesigner() {
    const auto unmade = [this](ProductPane designerPane) { return !pane(designerPane); };
    const auto next = std::ranges::find_if(kDesignerPanes, unmade);
    if (next == std::end(kDesignerPanes)) return;
    makeDesignerPane(*next);
    reserve();
    if (std::ranges::any_of(kDesignerPanes, unmade)) QTimer::singleShot(0, this, &ProductArea::makeNextDesigner);
}

void ProductArea::measure(Designer& designer, bool afresh) {
    if (!designer.pane) return;
    // A widget not yet shown has not had the style's fonts and margins: it is measured as it will be shown.
    designer.pane->ensurePolished();
    if (afresh && !designer.pane->isVisible()) {
        for (QWidget* card : {designer.options.data(), designer.actions.data()}) {
            if (!card) continue;
            for (QWidget* part : card->findChildren<QWidget*>()) part->updateGeometry();
            for (QWidget* up = card; up && up != designer.pane; up = up->parentWidget()) up->updateGeometry();
        }
    }
    designer.optionsLeast = designer.options ? designer.options->minimumSizeHint().width() : 0;
    designer.actionsLeast = designer.actions ? designer.actions->minimumSizeHint().width() : 0;
    designer.previewLeast = designer.split ? designer.split->previewLeast() : 0;
    designer.rowLeast = designer.split ? designer.split->rowLeast() : 0;
}

void ProductArea::remeasureSoon() {
    if (m_remeasurePending) return;
    m_remeasurePending = true;
    QTimer::singleShot(0, this, [this] {
        m_remeasurePending = false;
        for (Designer& designer : m_designers) measure(designer, true);
        // What the designers not made yet show has changed too: they are made and measured, one a turn, so that
        // the room kept is what every designer needs.
        makeNextDesigner();
    });
}

void ProductArea::reserve() {
    // What the designers made need now.
    DesignerReserves measured;
    QSize splitsLeast;
    for (const Designer& designer : m_designers) {
        measured =
            widened(measured, {designer.optionsLeast, designer.actionsLeast, designer.previewLeast, designer.rowLeast});
        if (designer.split) splitsLeast = splitsLeast.expandedTo(QSize(0, designer.split->minimumSize().height()));
    }
    // Every designer's row with both cards at the room every designer keeps; every split asks for the heights
    // every designer keeps by itself.
    const auto rowLeast = [](const DesignerReserves& reserves) {
        return QSize(std::max(int(kProductAreaMin), bottomRowWidth(reserves)), 0);
    };
    if (std::ranges::all_of(kDesignerPanes, [this](ProductPane designer) { return pane(designer) != nullptr; }))
        m_kept.keep(measured, rowLeast(measured).expandedTo(splitsLeast));
    // The designers not made this visit keep the room they needed when last measured.
    DesignerReserves reserves = widened(m_context.state.designerReserves(), measured);
    QSize least = splitsLeast;
    if (m_kept.reserves()) {
        reserves = widened(reserves, *m_kept.reserves());
        least = least.expandedTo(m_kept.least());
    }
    m_context.state.setDesignerReserves(reserves);
    least = least.expandedTo(rowLeast(reserves));
    // A designer needs more for some of its products than for others (the framed kinds): the area keeps the
    // most it was asked for, so that it does not narrow, and the cards in it move, when another is shown.
    const QSize before = m_designersLeast;
    m_designersLeast = m_designersLeast.expandedTo(least);
    if (m_designersLeast != before) updateGeometry();
}

bool ProductArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        for (Designer& designer : m_designers) {
            if (watched != designer.options && watched != designer.actions) continue;
            measure(designer, false);
            reserve();
            break;
        }
    }
    return QStackedWidget::eventFilter(watched, event);
}

QSize ProductArea::minimumSizeHint() const {
    // The designers' needs as measured, whichever is shown; a comparison shown asks for its own on top.
    QSize needed = m_designersLeast.expandedTo(QSize(int(kProductAreaMin), 0));
    if (const QWidget* current = currentWidget();
        current && (m_shown == ProductPane::photoCompare || m_shown == ProductPane::productCompare))
        needed = needed.expandedTo(current->minimumSizeHint());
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
    if (!widget && std::ranges::find(kDesignerPanes, m_shown) != std::end(kDesignerPanes)) {
        widget = makeDesignerPane(m_shown);
        reserve();
    } else if (!widget) {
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
    auto* column = new PreviewSplitLayout(m_context.state, pane);
    QWidget* preview = m_panes.designPreview ? m_panes.designPreview(m_context, pane) : nullptr;
    column->addWidget(preview ? preview : new QWidget(pane));
    column->addWidget(new ui::Divider(Qt::Horizontal, pane));
    auto* row = new DesignerRow(m_context.state, pane);
    // The padding is the row's own margin, so that its contents rectangle is the width the panels get.
    row->setContentsMargins(kRowInset, kRowInsetVertical, kRowInset, kRowInsetVertical);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(kCardGap);
    const PaneFactory& factory = designer(ProductPane::framed);
    if (QWidget* made = factory ? factory(m_context, row) : nullptr)
        rowLayout->addWidget(made, 1);
    else
        rowLayout->addWidget(makeProductCategoryPicker(m_context, row), 1, Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(row);
    return pane;
}

}  // namespace corvane::buy
