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
namespace {

constexpr int kRowInset = 16;
constexpr int kCardGap = 14;

}  // namespace

PreviewSplitLayout::~PreviewSplitLayout() {
    for (QLayoutItem* item : m_items) delete item;
}

int PreviewSplitLayout::previewHeight(int height, int previewLeast, int rowLeast) {
    const int share = int(std::lround(height * 0.4));
    // The row's least comes first while the preview keeps its own; below that the preview keeps its least.
    return std::max(previewLeast, std::min(std::max(share, previewLeast), height - 1 - rowLeast));
}

QLayoutItem* PreviewSplitLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? m_items[std::size_t(index)] : nullptr;
}

QLayoutItem* PreviewSplitLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize PreviewSplitLayout::minimumSize() const {
    QSize least(0, 0);
    for (const QLayoutItem* item : m_items) {
        least.setWidth(std::max(least.width(), item->minimumSize().width()));
        least.rheight() += item->isEmpty() ? 0 : item->minimumSize().height();
    }
    return least;
}

void PreviewSplitLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (m_items.size() < 3) return;
    QLayoutItem* preview = m_items[0];
    QLayoutItem* divider = m_items[1];
    QLayoutItem* row = m_items[2];
    const int line = divider->isEmpty() ? 0 : 1;
    const int top = previewHeight(rect.height(), preview->minimumSize().height(), row->minimumSize().height());
    preview->setGeometry(QRect(rect.left(), rect.top(), rect.width(), top));
    divider->setGeometry(QRect(rect.left(), rect.top() + top, rect.width(), line));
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

std::optional<double> leftCardWidth(double rowWidth, double rightMinimum) {
    if (!(rowWidth > 0)) return std::nullopt;
    const double share = (rowWidth - kCardGap) * 0.74;
    return std::max(0.0, std::min(share, rowWidth - kCardGap - rightMinimum));
}

std::optional<int> sharedOptionsCardWidth(const BuyState& state) {
    const std::optional<double> width = leftCardWidth(state.rowWidth(), state.actionsCardReserve());
    if (!width) return std::nullopt;
    return int(std::lround(*width));
}

std::optional<int> optionsCardWidth(const BuyState& state, int ownLeft, int ownRight) {
    const std::optional<int> shared = sharedOptionsCardWidth(state);
    if (!shared) return std::nullopt;
    const int room = std::max(0, int(std::lround(state.rowWidth())) - kCardGap - ownRight);
    return std::min(std::max(*shared, ownLeft), room);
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
    connect(this, &QAbstractButton::clicked, this, [&shell] { shell.showCart(); });
}

ui::Button* makeAddToCartButton(QWidget* parent) {
    return makeActionButton(QStringLiteral("Add to Cart"), QStringLiteral("cart.badge.plus"),
                            ui::ButtonStyle::Prominent, parent);
}

SizeSummary::SizeSummary(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_text = addSummaryValue(column, caption, this);
}

void SizeSummary::showSize(const AppSettings& settings, const std::optional<AlbumSize>& size) {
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
    readRowWidth(*m_row, m_state);
    connect(&m_state, &BuyState::rowWidthChanged, this, &DesignerBottomRow::applyRowWidth);
    connect(&m_state, &BuyState::actionsCardReserveChanged, this, &DesignerBottomRow::applyRowWidth);
    // The cards' least widths change with what they hold ("Add to Cart (Print Box only)", the options shown).
    rightHolder->installEventFilter(this);
    m_left->installEventFilter(this);
    applyRowWidth();
}

QSize DesignerBottomRow::minimumSizeHint() const {
    const int left = std::max(m_left->minimumSizeHint().width(), m_leftWish ? m_leftWish() : 0);
    const int cards = left + kCardGap + m_rightHolder->minimumSizeHint().width();
    return QSize(cards + 2 * kRowInset, QWidget::minimumSizeHint().height());
}

void DesignerBottomRow::setLeftWish(std::function<int()> wish) {
    m_leftWish = std::move(wish);
    updateGeometry();
}

bool DesignerBottomRow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_rightHolder || watched == m_left) && event->type() == QEvent::LayoutRequest) applyRowWidth();
    return QWidget::eventFilter(watched, event);
}

void DesignerBottomRow::applyRowWidth() {
    const int ownLeft = m_left->minimumSizeHint().width();
    if (const std::optional<int> width = optionsCardWidth(m_state, ownLeft, m_rightHolder->minimumSizeHint().width())) {
        m_left->setFixedWidth(*width);
    } else {
        m_left->setMinimumWidth(0);
        m_left->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

DesignerPreviewArea::DesignerPreviewArea(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_corner(new QWidget(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_content->setParent(this);
    m_cornerLayout = new QVBoxLayout(m_corner);
    m_cornerLayout->setContentsMargins(0, 0, 0, 0);
    m_cornerLayout->setSpacing(8);
    m_cornerLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_corner->raise();
}

void DesignerPreviewArea::setContent(QWidget* content) {
    if (content == m_content) return;
    if (m_content) m_content->deleteLater();
    m_content = content;
    m_content->setParent(this);
    m_content->show();
    m_content->lower();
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
    const QList<QAbstractButton*> buttons = m_corner->findChildren<QAbstractButton*>();
    int column = 0;
    for (const QAbstractButton* button : buttons) column += button->sizeHint().height();
    column += std::max<int>(0, int(buttons.size()) - 1) * m_cornerLayout->spacing();
    // 4 points below the column, as placed, and as much above it.
    return QSize(m_corner->sizeHint().width() + 16, std::max(kPreviewLeast, column + 8));
}

void DesignerPreviewArea::resizeEvent(QResizeEvent*) { placeOverlays(); }

void DesignerPreviewArea::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), designerBackdrop()); }

void DesignerPreviewArea::placeOverlays() {
    if (m_content) m_content->setGeometry(rect());
    m_corner->adjustSize();
    const QSize corner = m_corner->sizeHint();
    m_corner->setGeometry(width() - corner.width() - 8, height() - corner.height() - 4, corner.width(),
                          corner.height());
    m_corner->raise();
    if (m_bottomBar && m_bottomBar->isVisibleTo(this)) {
        const QSize bar = m_bottomBar->sizeHint();
        m_bottomBar->setGeometry((width() - bar.width()) / 2, height() - bar.height() - m_bottomGap, bar.width(),
                                 bar.height());
        m_bottomBar->raise();
    }
}

}  // namespace corvane::buy
