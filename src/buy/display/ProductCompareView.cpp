/*
 * Draws a set of saved designs as a grid of tiles on black and turns a left click into a call of
 * onClose or onSelect. No geometry is stored: gridRect, tileRects and closeRect work it out afresh
 * from the widget's size and m_config, and painting and hit testing both call them, so a click
 * lands on what was drawn. A tile's index is also its design's index in m_config.items and the
 * position its label is made from. The customer-facing setting changes the grid's height as well
 * as what is drawn, since there is no hint to leave space for.
 */
#include "buy/display/ProductCompareView.h"

#include "model/AppSettings.h"
#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::buy {

namespace {

constexpr qreal kSpacing = 12;
constexpr qreal kColumnSpacing = 8;
constexpr qreal kTilePadding = 10;
constexpr qreal kCloseSide = 22;
constexpr qreal kCompareClosePadding = 12;

QString hint() { return QStringLiteral("Click an option to open it in the design screen"); }

}  // namespace

// Five designs give ⌈2.24⌉ = 3 columns and (5 + 2) / 3 = 2 rows. A count of 0 still gives 1 × 1,
// so tileRects can divide by both numbers.
CompareGrid compareGrid(int count) {
    CompareGrid grid;
    grid.columns = std::max(1, int(std::ceil(std::sqrt(double(std::max(count, 0))))));
    grid.rows = std::max(1, (count + grid.columns - 1) / grid.columns);
    return grid;
}

QString optionLabel(int position) {
    const QString suffix = position < 26 ? QString(QChar(u'A' + position)) : QString::number(position + 1);
    return QStringLiteral("Option ") + suffix;
}

ProductCompareView::ProductCompareView(Config config, QWidget* parent) : QWidget(parent), m_config(std::move(config)) {
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // rectangle itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse events pass through to whatever lies beneath, so the customer's copy does not receive
    // the clicks handled in mouseReleaseEvent.
    if (m_config.customerFacing) setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF ProductCompareView::gridRect() const {
    const qreal padding = m_config.inline_ ? 14 : 24;
    QRectF area = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    // Keeps a strip free under the tiles for the hint: one caption line and the gap above it.
    // paintEvent draws the hint from this bottom edge, so the two must change together.
    if (!m_config.customerFacing)
        area.setBottom(area.bottom() - kColumnSpacing - QFontMetricsF(ui::textFont(ui::TextStyle::Caption)).height());
    return area;
}

std::vector<QRectF> ProductCompareView::tileRects() const {
    const int n = int(m_config.items.size());
    const CompareGrid grid = compareGrid(n);
    const QRectF area = gridRect();
    // The gaps come off before the division: 600 points in 3 columns give (600 - 24) / 3 = 192
    // each. The lower bounds keep a very small view from producing negative sizes, though its
    // tiles may then reach past the area.
    const qreal width = std::max(10.0, (area.width() - kSpacing * (grid.columns - 1)) / grid.columns);
    const qreal height = std::max(0.0, (area.height() - kSpacing * (grid.rows - 1)) / grid.rows);
    std::vector<QRectF> tiles;
    for (int i = 0; i < n; ++i) {
        // Tiles fill row by row: with 3 columns, index 4 is row 1, column 1. A last row that is
        // not full stays at the left.
        const int row = i / grid.columns;
        const int column = i % grid.columns;
        tiles.emplace_back(area.left() + column * (width + kSpacing), area.top() + row * (height + kSpacing), width,
                           height);
    }
    return tiles;
}

// Measured from the view's top right corner, not from the grid, so the button overlaps the corner
// of the first row's last tile. That is why it is painted after the tiles and tested before them.
std::optional<QRectF> ProductCompareView::closeRect() const {
    if (m_config.customerFacing) return std::nullopt;
    return QRectF(width() - kCompareClosePadding - kCloseSide, kCompareClosePadding, kCloseSide, kCloseSide);
}

void ProductCompareView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::black);
    const auto tiles = tileRects();
    for (std::size_t i = 0; i < tiles.size(); ++i) paintTile(painter, tiles[i], int(i), m_config.items[i]);
    if (m_config.customerFacing) return;

    const QRectF area = gridRect();
    painter.setFont(ui::textFont(ui::TextStyle::Caption));
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.5));
    painter.drawText(QRectF(area.left(), area.bottom() + kColumnSpacing, area.width(), height() - area.bottom()),
                     Qt::AlignHCenter | Qt::AlignTop, hint());
    // closeRect has a value here, because the customer-facing copy has already returned.
    ui::SymbolRegistry::instance().paint(painter, *closeRect(), QStringLiteral("xmark.circle.fill"),
                                         QColor::fromRgbF(1, 1, 1, 0.8));
}

void ProductCompareView::paintTile(QPainter& painter, const QRectF& tile, int position,
                                   const ComparedProduct& item) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.04));
    painter.drawPath(ui::continuousRoundedRect(tile, 12));
    const QRectF content = tile.adjusted(kTilePadding, kTilePadding, -kTilePadding, -kTilePadding);

    const QFont labelFont = ui::textFont(ui::TextStyle::Caption2, QFont::DemiBold);
    const QFont titleFont = ui::textFont(ui::TextStyle::Callout, QFont::Medium);
    const QFont priceFont = ui::textFont(ui::TextStyle::Callout, QFont::Bold);
    const qreal labelHeight = QFontMetricsF(labelFont).height();
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    // A price of 0 or less gets no line, and the picture takes the space it would have used.
    const bool priced = item.price > 0;
    const qreal captionHeight = titleHeight + (priced ? 2 + QFontMetricsF(priceFont).height() : 0);

    painter.setFont(labelFont);
    painter.setPen(m_config.coral);
    painter.drawText(QRectF(content.left(), content.top(), content.width(), labelHeight), Qt::AlignCenter,
                     optionLabel(position).toUpper());

    // The 16 is the gap of 8 above the picture plus the 8 below it. With a content height of 200,
    // a label of 14 and a caption of 40, the picture gets 130; a tile too low for its text gets 0
    // and no picture.
    const QRectF pictureArea(content.left(), content.top() + labelHeight + 8, content.width(),
                             std::max(0.0, content.height() - labelHeight - captionHeight - 16));
    if (!item.image.isNull() && !pictureArea.isEmpty()) {
        QSizeF size = QSizeF(item.image.size()) / item.image.devicePixelRatio();
        // Fits the picture inside the area and keeps its proportions, enlarging a small one too:
        // 800 × 600 in an area of 200 × 200 becomes 200 × 150.
        size.scale(pictureArea.size(), Qt::KeepAspectRatio);
        const QRectF picture(pictureArea.center() - QPointF(size.width() / 2, size.height() / 2), size);
        ui::paintShadow(painter, picture, 0, ui::Shadow{QColor::fromRgbF(0, 0, 0, 0.5), 16, QPointF(0, 7)});
        painter.drawImage(picture, item.image);
    }

    qreal y = pictureArea.bottom() + 8;
    // The size stands last, so a title too long for the tile loses the size text first.
    const QString title = item.title + QStringLiteral(" · ") + item.sizeText;
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(content.left(), y, content.width(), titleHeight), Qt::AlignCenter,
                     platform::elidedText(QFontMetricsF(titleFont), title, Qt::ElideRight, content.width()));
    if (priced) {
        y += titleHeight + 2;
        painter.setFont(priceFont);
        painter.drawText(QRectF(content.left(), y, content.width(), QFontMetricsF(priceFont).height()), Qt::AlignCenter,
                         formatMoney(item.price, m_config.currency, QLocale()));
    }
}

// The point of release alone decides what was clicked; a release in a gap between tiles does
// nothing.
void ProductCompareView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    // The target reaches 4 points beyond the symbol on each side, 30 × 30 in all. The return below
    // applies even without a handler, so a click on the button never selects the tile under it.
    if (const auto close = closeRect(); close && close->adjusted(-4, -4, 4, 4).contains(at)) {
        if (m_config.onClose) m_config.onClose();
        return;
    }
    const auto tiles = tileRects();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i].contains(at)) continue;
        // The handler may replace this view: it gets its own copy of the design.
        const ComparedProduct chosen = m_config.items[i];
        if (m_config.onSelect) m_config.onSelect(chosen);
        return;
    }
}

}  // namespace corvane::buy
