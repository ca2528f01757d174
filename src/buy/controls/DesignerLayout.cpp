/*
 * Arranges a designer screen as a preview above a divider above a bottom row of two cards, and
 * supplies the parts those cards share. The room to keep comes from the DesignerReserves in the
 * Buy state: the split layout and the bottom row both read them and react to
 * designerReservesChanged. The row's width goes through the state too, with readRowWidth() given
 * the inner row and rowWidthChanged leading back to applyRowWidth(), which sizes the left card.
 */
#include "buy/controls/DesignerLayout.h"

#include "buy/controls/ProductControls.h"
#include "buy/controls/ProductBindings.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "model/SettingsTypes.h"
#include "store/OrderBook.h"
#include "model/CustomerOrder.h"
#include "ui/Labels.h"
#include "ui/section/SectionContext.h"
#include "ui/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::buy {

PreviewSplitLayout::~PreviewSplitLayout() {
    // A layout owns its items and QLayout does not delete them, so the subclass must.
    for (QLayoutItem* item : m_items) delete item;
}

// Gives the preview 40 percent of the height, within both least heights; the 1 is the divider's
// line. With a height of 600, a preview least of 200 and a row least of 380, the share is 240 but
// only 219 is left above the row, so the result is 219. With a height of 500 only 119 would be
// left, and the preview keeps its 200.
int PreviewSplitLayout::previewHeight(int height, int previewLeast, int rowLeast) {
    const int share = int(std::lround(height * 0.4));
    // The row's least comes first while the preview keeps its own; below that the preview keeps its least.
    return std::max(previewLeast, std::min(std::max(share, previewLeast), height - 1 - rowLeast));
}

// Qt walks a layout by raising the index until it gets null, so an index past the end must return
// null here and in takeAt().
QLayoutItem* PreviewSplitLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem* PreviewSplitLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = m_items[std::size_t(index)];
    // Later items move down one place. Roles go by position (preview, divider, row), so items have
    // to be added in that order. The caller now owns the returned item.
    m_items.erase(m_items.begin() + index);
    return item;
}

PreviewSplitLayout::PreviewSplitLayout(const BuyState& state, QWidget* parent) : QLayout(parent), m_state(state) {
    setContentsMargins(0, 0, 0, 0);
    // The room every designer keeps changes with what any of them shows.
    connect(&state, &BuyState::designerReservesChanged, this, &QLayout::invalidate);
}

int PreviewSplitLayout::previewLeast() const { return m_items.empty() ? 0 : m_items[0]->minimumSize().height(); }

int PreviewSplitLayout::rowLeast() const { return m_items.size() < 3 ? 0 : m_items[2]->minimumSize().height(); }

// The widest item sets the width and the heights add up. A hidden preview or row still counts with
// its reserved height: an own minimum of 260 under a reserve of 300 counts as 300.
QSize PreviewSplitLayout::minimumSize() const {
    const DesignerReserves& reserves = m_state.designerReserves();
    QSize least(0, 0);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const QLayoutItem* item = m_items[i];
        least.setWidth(std::max(least.width(), item->minimumSize().width()));
        int height = item->isEmpty() ? 0 : item->minimumSize().height();
        if (i == 0) height = std::max(height, reserves.previewHeight);
        if (i == 2) height = std::max(height, reserves.rowHeight);
        least.rheight() += height;
    }
    return least;
}

void PreviewSplitLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The three roles are known only when all three items are present; until then nothing is
    // placed.
    if (m_items.size() < 3) return;
    QLayoutItem* preview = m_items[0];
    QLayoutItem* divider = m_items[1];
    QLayoutItem* row = m_items[2];
    const int line = divider->isEmpty() ? 0 : 1;
    const DesignerReserves& reserves = m_state.designerReserves();
    const int top = previewHeight(rect.height(), std::max(previewLeast(), reserves.previewHeight),
                                  std::max(rowLeast(), reserves.rowHeight));
    preview->setGeometry(QRect(rect.left(), rect.top(), rect.width(), top));
    divider->setGeometry(QRect(rect.left(), rect.top() + top, rect.width(), line));
    // The row takes what is left, so the parts fill the rectangle exactly: a height of 600 with a
    // preview of 240 and a line of 1 leaves 359.
    row->setGeometry(QRect(rect.left(), rect.top() + top + line, rect.width(), rect.height() - top - line));
}

QColor designerBackdrop() { return QColor::fromRgbF(0.9f, 0.9f, 0.9f); }

QWidget* halfDivider(QWidget* parent) { return fadedDivider(0.5, parent); }

QWidget* productHeader(const DesignerServices::ControlMaker& productPicker, QWidget* parent) {
    auto* header = new QWidget(parent);
    // As high as it needs at its width, never more: the options under it take the rest of the card.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kProductHeaderGap);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The maker may be empty; the header then keeps its caption and divider without a control.
    if (productPicker) row->addWidget(productPicker(holder));
    row->addStretch();
    column->addWidget(captionedColumn(QStringLiteral("Product"), holder, 6));
    column->addWidget(halfDivider());
    return header;
}

QVBoxLayout* optionsPanelStack(QWidget* panel) {
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    return stack;
}

// Nothing here is given a parent, so the caller must place both columns in its own layout for them
// to be owned.
TypeAndSizePickers makeTypeAndSizePickers(const QString& typeCaption) {
    TypeAndSizePickers pickers{};
    pickers.type = new IdPicker;
    pickers.type->setFixedWidth(150);
    pickers.typeColumn = captionedColumn(typeCaption, pickers.type);
    pickers.size = new IdPicker;
    pickers.size->setFixedWidth(130);
    pickers.sizeColumn = captionedColumn(QStringLiteral("Size"), pickers.size);
    return pickers;
}

// The narrowest bottom row that holds both reserved cards: reserves of 500 and 200 give 700 plus
// one gap and the inset on either side.
int bottomRowWidth(const DesignerReserves& reserves) {
    return reserves.optionsWidth + kCardGap + reserves.actionsWidth + 2 * kRowInset;
}

std::optional<double> leftCardWidth(double rowWidth, double rightMinimum, double leftMinimum) {
    // Written as a negated test so that NaN is turned away along with zero and negative widths.
    if (!(rowWidth > 0)) return std::nullopt;
    const double share = (rowWidth - kCardGap) * 0.74;
    // The right card's minimum wins over the left's. With 1000 left after the gap and a right
    // minimum of 300, the share of 740 is cut to 700. With 500 left and a left minimum of 400, the
    // share of 370 rises to 400 and is then cut to 200. The outer max keeps a very narrow row from
    // giving a negative width.
    return std::max(0.0, std::min(std::max(share, leftMinimum), rowWidth - kCardGap - rightMinimum));
}

std::optional<int> sharedOptionsCardWidth(const BuyState& state) {
    const DesignerReserves& reserves = state.designerReserves();
    // The right card's minimum is passed before the left's; both are doubles, so swapping them
    // would still compile.
    const std::optional<double> width = leftCardWidth(state.rowWidth(), reserves.actionsWidth, reserves.optionsWidth);
    if (!width) return std::nullopt;
    return int(std::lround(*width));
}

QString sizeSummaryText(const AppSettings& settings, const AlbumSize& size) {
    return settings.formatLengthNumber(size.widthInches) + QStringLiteral(" × ") +
           settings.formatLengthNumber(size.heightInches) + lengthSuffix(settings.units);
}

ViewCartButton::ViewCartButton(store::OrderBook& orders, ui::ShellRequests& shell, QWidget* parent)
    : ui::Button(viewCartText(orders), ui::ButtonStyle::Bordered, ui::ControlSize::Large, parent), m_orders(orders) {
    setActionLook(*this, QStringLiteral("cart"));
    auto refresh = [this] { setText(viewCartText(m_orders)); };
    connect(&orders, &store::OrderBook::ordersChanged, this, refresh);
    connect(&orders, &store::OrderBook::activeOrderIDChanged, this, refresh);
    // The lambda refers to the caller's shell object, which must outlive this button, as must the
    // order book kept in m_orders.
    connect(this, &QAbstractButton::clicked, this, [&shell] { shell.showCart(); });
}

ui::Button* makeAddToCartButton(QWidget* parent) {
    return makeActionButton(QStringLiteral("Add to Cart"), QStringLiteral("cart.badge.plus"),
                            ui::ButtonStyle::Prominent, parent);
}

void addCartFoot(QVBoxLayout* column, const std::vector<QWidget*>& above, QWidget* addToCart, QWidget* viewCart) {
    // The stretch comes first and pushes everything after it to the foot of the card. addToCart
    // may be null; viewCart is required.
    column->addStretch(1);
    for (QWidget* part : above) column->addWidget(part);
    if (addToCart) column->addWidget(addToCart);
    column->addWidget(viewCart);
}

SizeSummary::SizeSummary(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_text = addSummaryValue(column, caption, this);
}

void SizeSummary::showSize(const AppSettings& settings, const std::optional<AlbumSize>& size) {
    // Without a size the whole summary is hidden, and text() goes on returning the last size
    // shown.
    setVisible(size.has_value());
    if (size) m_text->setText(sizeSummaryText(settings, *size));
}

QString SizeSummary::text() const { return m_text->text(); }

DesignerBottomRow::DesignerBottomRow(BuyState& state, QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), m_state(state), m_row(new QWidget(this)), m_left(left), m_right(right) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kRowInset, kRowInsetVertical, kRowInset, kRowInsetVertical);
    outer->addWidget(m_row);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCardGap);
    // No stretch here and 1 on the right: applyRowWidth() fixes the left card's width and the
    // right card takes the rest.
    row->addWidget(m_left, 0);
    // A card keeps room for its shadow around it: the other card stands as far in, so both line up.
    auto* rightHolder = m_rightHolder = new QWidget(m_row);
    auto* rightLayout = new QVBoxLayout(rightHolder);
    const QMarginsF shadow = qobject_cast<ui::Card*>(m_left)
                                 ? ui::shadowMargins(static_cast<ui::Card*>(m_left)->cardStyle().shadow)
                                 : QMarginsF();
    rightLayout->setContentsMargins(0, int(shadow.top()), 0, int(shadow.bottom()));
    rightLayout->addWidget(m_right);
    row->addWidget(rightHolder, 1);
    m_left->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_right->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The inner row is passed, not this widget: it spans the two cards and their gap without the
    // insets, which is the width leftCardWidth() divides.
    readRowWidth(*m_row, m_state);
    connect(&m_state, &BuyState::rowWidthChanged, this, &DesignerBottomRow::applyRowWidth);
    connect(&m_state, &BuyState::designerReservesChanged, this, &DesignerBottomRow::applyRowWidth);
    // The signals report later changes only, so the first width is applied by hand.
    applyRowWidth();
}

// Adds up what the cards themselves need. The layout's own minimum would include the width fixed
// on the left card, and the row could then not become narrower than it last was.
QSize DesignerBottomRow::minimumSizeHint() const {
    const int cards = m_left->minimumSizeHint().width() + kCardGap + m_rightHolder->minimumSizeHint().width();
    return QSize(cards + 2 * kRowInset, QWidget::minimumSizeHint().height());
}

void DesignerBottomRow::applyRowWidth() {
    if (const std::optional<int> width = sharedOptionsCardWidth(m_state)) {
        m_left->setFixedWidth(*width);
    } else {
        // Undoes setFixedWidth(), which sets the minimum and the maximum, so the card sizes freely
        // while no row width is known.
        m_left->setMinimumWidth(0);
        m_left->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

DesignerPreviewArea::DesignerPreviewArea(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_tools(new ToolColumn(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_content->setParent(this);
    m_tools->raise();
}

void DesignerPreviewArea::setContent(QWidget* content) {
    if (content == m_content) return;
    // Deletion waits for the event loop, so the old content can finish a handler it may still be
    // running.
    if (m_content) m_content->deleteLater();
    m_content = content;
    m_content->setParent(this);
    // Changing a widget's parent hides it, so it has to be shown again; lower() then puts it
    // behind the tools and the bar.
    m_content->show();
    m_content->lower();
    placeOverlays();
}

void DesignerPreviewArea::setTools(ToolColumn* tools) {
    // Null is ignored because m_tools is used without a test elsewhere. Passing the present column
    // must also do nothing, or it would be deleted and then used.
    if (!tools || tools == m_tools) return;
    delete m_tools;
    m_tools = tools;
    m_tools->setParent(this);
    m_tools->show();
    placeOverlays();
    // minimumSizeHint() depends on the tool column, so the parent layout has to ask for it again.
    updateGeometry();
}

void DesignerPreviewArea::setContentBesideTools(bool beside) {
    m_contentBesideTools = beside;
    placeOverlays();
}

void DesignerPreviewArea::setBottomBar(QWidget* bar, int bottomGap) {
    m_bottomBar = bar;
    m_bottomGap = bottomGap;
    if (bar) {
        bar->setParent(this);
        bar->raise();
    }
    placeOverlays();
}

QSize DesignerPreviewArea::minimumSizeHint() const {
    return QSize(m_tools->sizeHint().width() + 16, std::max(kPreviewLeast, toolColumnRoom(*m_tools)));
}

void DesignerPreviewArea::resizeEvent(QResizeEvent*) { placeOverlays(); }

void DesignerPreviewArea::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), designerBackdrop()); }

// Places the content, then the tools, then the bar, raising the last two in that order so the bar
// ends on top. Called on every resize and after each setter, since no layout manages these
// children.
void DesignerPreviewArea::placeOverlays() {
    const QRect tools = toolColumnRect(rect(), m_tools->sizeHint());
    // Beside the tools the content gives up the column's width: an area 800 wide with a column of
    // 60 leaves it 740. Otherwise it runs on beneath the column.
    if (m_content) m_content->setGeometry(m_contentBesideTools ? rect().adjusted(0, 0, -tools.width(), 0) : rect());
    m_tools->setGeometry(tools);
    m_tools->raise();
    // isVisibleTo() asks whether the bar would show along with this area, so it is placed even
    // before the area itself is on screen.
    if (m_bottomBar && m_bottomBar->isVisibleTo(this)) {
        const QSize bar = m_bottomBar->sizeHint();
        // Centred across and lifted by the gap: in an area of 800 by 600, a bar of 300 by 40 with
        // a gap of 12 stands at 250, 548.
        m_bottomBar->setGeometry((width() - bar.width()) / 2, height() - bar.height() - m_bottomGap, bar.width(),
                                 bar.height());
        m_bottomBar->raise();
    }
}

}  // namespace corvane::buy
