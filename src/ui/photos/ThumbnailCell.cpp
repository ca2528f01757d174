/*
 * Paints one photo cell in layers: the picture or a placeholder, then the heart, then the decision
 * badge with the tag chips above it. paintLoadedThumbnailCell() gets the picture from the loader
 * and the spinner position from the clock, then hands both to paintThumbnailCell(), which can also
 * be called directly with a picture. Nothing is kept between calls, so a turning spinner needs the
 * caller to repaint. The helpers change pen and brush freely and rely on paintThumbnailCell() to
 * save and restore the painter around them.
 */
#include "ui/photos/ThumbnailCell.h"

#include "platform/ShownText.h"
#include "render/Monochrome.h"
#include "render/SymbolRegistry.h"
#include "ui/TagColour.h"
#include "ui/Tokens.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <cmath>

namespace corvane::ui {

namespace {

// Distance of the bottom group from the cell's bottom edge, and of the chip row from its sides.
constexpr qreal kInset = 8;
constexpr qreal kHeartCorner = 9;
constexpr qreal kHeartSymbol = 12;
constexpr qreal kHeartPadding = 4;
constexpr qreal kChipGap = 2;
constexpr qreal kRowGap = 3;
constexpr qreal kBadgePadding = 5;
constexpr qreal kBadgeSymbol = 13;  // the surroundings' body font

/// The first and last grapheme of `text` (which is not empty), or the one it has.
QString firstAndLastGrapheme(const QString& text) {
    // Works on grapheme boundaries, so an accented letter or emoji built from several code units
    // is never split. "Anna" gives "Aa"; for "A" the first boundary is already the end, and the
    // text comes back whole instead of doubled.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype firstEnd = finder.toNextBoundary();
    finder.toEnd();
    const qsizetype lastStart = finder.toPreviousBoundary();
    if (firstEnd >= text.size()) return text;
    return text.left(firstEnd) + text.mid(lastStart);
}

// Line breaks are deliberately not trimmed, so a name that ends in one keeps it as its last
// grapheme.
bool isTrimmedSpace(QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); }

void paintPicture(QPainter& painter, const QRectF& cell, const ImageItem& item, const QImage& picture,
                  const ThumbnailCellLook& look) {
    const QImage shown = item.blackAndWhite ? blackAndWhite(picture, look.bwContrast) : picture;
    // Aspect fill: the picture covers the cell and what overflows is cut off.
    const QSizeF size = QSizeF(shown.size()) / shown.devicePixelRatio();
    // The larger ratio wins so that no side is left bare. A 300 by 300 picture in a 120 by 80 cell
    // gets max(0.4, 0.27) = 0.4 and is drawn 120 by 120, losing 20 above and 20 below.
    const qreal scale = std::max(cell.width() / size.width(), cell.height() / size.height());
    painter.save();
    // The slack absorbs rounding to whole pixels: a cell 100.4 wide with a picture 100 wide gives
    // 1.004, which still counts as a match.
    if (std::abs(scale - 1) < 0.02) {
        // A picture made for the cell is drawn as it is, without resampling or clipping it again.
        painter.drawImage(QPointF(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2), shown);
    } else {
        const QSizeF drawn = size * scale;
        const QRectF target(cell.center().x() - drawn.width() / 2, cell.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        QPainterPath clip;
        clip.addRoundedRect(cell, look.cornerRadius, look.cornerRadius);
        // Intersecting keeps any clip the caller has set; replacing it would let the picture paint
        // outside that.
        painter.setClipPath(clip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, shown);
    }
    painter.restore();
}

void paintPlaceholder(QPainter& painter, const QRectF& cell, const ThumbnailCellLook& look, double spinnerTurn) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::colors::quaternaryLabel());
    painter.drawRoundedRect(cell, look.cornerRadius, look.cornerRadius);
    paintSpinner(painter, QRectF(cell.center() - QPointF(8, 8), QSizeF(16, 16)), spinnerTurn,
                 ui::colors::secondaryLabel());
}

void paintHeart(QPainter& painter, const QRectF& cell) {
    // The disc is 12 + 2 * 4 = 20 across, so in a cell whose right edge is at 200 it spans 171 to
    // 191.
    const qreal diameter = kHeartSymbol + 2 * kHeartPadding;
    const QRectF circle(cell.right() - kHeartCorner - diameter, cell.top() + kHeartCorner, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.35f));
    painter.drawEllipse(circle);
    SymbolRegistry::instance().paint(painter,
                                     circle.adjusted(kHeartPadding, kHeartPadding, -kHeartPadding, -kHeartPadding),
                                     QStringLiteral("heart.fill"), ui::colors::pink());
}

struct Badge {
    QString symbol;
    QColor color;
};
std::optional<Badge> badgeOf(Decision decision) {
    switch (decision) {
        case Decision::undecided:
            return std::nullopt;
        case Decision::yes:
            return Badge{QStringLiteral("checkmark.circle.fill"), ui::colors::green()};
        case Decision::maybe:
            return Badge{QStringLiteral("circle.lefthalf.filled"), ui::colors::orange()};
        case Decision::no:
            return Badge{QStringLiteral("xmark.circle.fill"), ui::colors::red()};
    }
    // Reached only by a value outside the enumerators, which then shows no badge.
    return std::nullopt;
}

/// The chips and the badge, stacked and centred on the bottom edge.
void paintBottomGroup(QPainter& painter, const QRectF& cell, const ImageItem& item, const ThumbnailCellLook& look) {
    const std::optional<Badge> badge = look.showDecisionBadge ? badgeOf(item.decision) : std::nullopt;
    const QFont chipFont = ui::systemFont(8, QFont::DemiBold);
    const QFontMetricsF metrics(chipFont);
    const qreal chipHeight = metrics.height() + 2;
    const qreal badgeSize = kBadgeSymbol + 2 * kBadgePadding;

    // The running lower edge of what is still to be drawn. In a cell 200 high it starts at 192; a
    // badge 23 high moves it to 192 - 23 - 3 = 166, where the chips then end. Without a badge the
    // chips sit at 192.
    qreal bottom = cell.bottom() - kInset;
    if (badge) {
        const QRectF circle(cell.center().x() - badgeSize / 2, bottom - badgeSize, badgeSize, badgeSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::colors::withOpacity(badge->color, 0.85));
        painter.drawEllipse(circle);
        SymbolRegistry::instance().paint(painter,
                                         circle.adjusted(kBadgePadding, kBadgePadding, -kBadgePadding, -kBadgePadding),
                                         badge->symbol, Qt::white);
        bottom -= badgeSize + kRowGap;
    }
    if (look.tags.empty()) return;

    std::vector<std::pair<QString, qreal>> chips;
    // Starts one gap short because each chip adds a gap after itself. Chips 20 and 30 wide give -2
    // + 22 + 32 = 52, which is 20 + 2 + 30.
    qreal rowWidth = -kChipGap;
    for (const TagDef& tag : look.tags) {
        // Whatever the name, the row shows no more of it than the cell is wide.
        const QString label =
            platform::shownPart(look.compactTags ? compactTagLabel(tag.name) : tag.name, cell.width(), Qt::ElideNone);
        const qreal width = metrics.horizontalAdvance(label) + 8;
        chips.emplace_back(label, width);
        rowWidth += width + kChipGap;
    }
    // The row keeps 8 from each side; a row wider than that is cut at the cell's insets.
    const QRectF allowed(cell.left() + kInset, bottom - chipHeight, cell.width() - 2 * kInset, chipHeight);
    painter.save();
    painter.setClipRect(allowed, Qt::IntersectClip);
    painter.setFont(chipFont);
    // A row that fits is centred; a wider one starts at the left inset, so only its end is cut. In
    // a cell 100 wide, a row of 120 would start at -10 and is moved to 8.
    qreal x = std::max(allowed.left(), cell.center().x() - rowWidth / 2);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const QRectF chip(x, allowed.top(), chips[i].second, chipHeight);
        painter.setPen(Qt::NoPen);
        // chips was filled in the order of look.tags, so the same index finds the chip's tag and
        // colour.
        painter.setBrush(ui::colors::withOpacity(ui::tagColour(look.tags[i]), 0.85));
        painter.drawRoundedRect(chip, chipHeight / 2, chipHeight / 2);
        painter.setPen(Qt::white);
        painter.drawText(chip, Qt::AlignCenter, chips[i].first);
        x += chips[i].second + kChipGap;
    }
    painter.restore();
}

}  // namespace

// Narrows a start and end range from both sides before cutting the text once. " wedding " becomes
// "WG" and "a" becomes "A".
QString compactTagLabel(const QString& name) {
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && isTrimmedSpace(name[start])) ++start;
    while (end > start && isTrimmedSpace(name[end - 1])) --end;
    // A blank name must stop here, since firstAndLastGrapheme() needs at least one character.
    if (start == end) return {};
    return firstAndLastGrapheme(name.mid(start, end - start)).toUpper();
}

void paintThumbnailCell(QPainter& painter, const QRectF& cell, const ImageItem& item, const QImage& picture,
                        const ThumbnailCellLook& look, double spinnerTurn) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (picture.isNull())
        paintPlaceholder(painter, cell, look, spinnerTurn);
    else
        paintPicture(painter, cell, item, picture, look);
    // The heart and the bottom group come after the picture or placeholder, which would otherwise
    // cover them; both also show while the picture is loading.
    if (item.isFavorite) paintHeart(painter, cell);
    paintBottomGroup(painter, cell, item, look);
    painter.restore();
}

void paintLoadedThumbnailCell(QPainter& painter, const QRectF& cell, const ImageItem& item, ThumbnailLoader& thumbnails,
                              const ThumbnailCellLook& look) {
    // The loader is asked in device pixels: a 100 by 75 cell on a screen of ratio 2 requests 200
    // by 150.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QImage picture = thumbnails.picture(item.thumbnailPath, item.displayPath, (cell.size() * ratio).toSize(),
                                              ratio, {.cornerRadius = look.cornerRadius});
    paintThumbnailCell(painter, cell, item, picture, look, spinnerTurnNow());
}

// Taking the position from the wall clock keeps all spinners in step without shared state. 200 ms
// into a turn gives 0.25, and the result never reaches 1.
double spinnerTurnNow() {
    constexpr qint64 kTurnMilliseconds = 800;
    return double(QDateTime::currentMSecsSinceEpoch() % kTurnMilliseconds) / kTurnMilliseconds;
}

void paintSpinner(QPainter& painter, const QRectF& area, double turn, const QColor& color) {
    // Eight spokes fading behind the leading one, like the platform's small progress indicator.
    constexpr int kSpokes = 8;
    const QPointF centre = area.center();
    const qreal outer = std::min(area.width(), area.height()) / 2;
    // A turn of 0.25 makes spoke 2 the leading one; the remainder brings a turn of exactly 1 back
    // to spoke 0.
    const int lead = int(std::floor(turn * kSpokes)) % kSpokes;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kSpokes; ++i) {
        // Subtracting a quarter circle puts spoke 0 at the top. As y grows downwards, higher
        // spokes follow clockwise, with spoke 2 pointing right.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        // How many steps the spoke trails the leading one; adding kSpokes keeps the remainder from
        // going negative. With spoke 2 leading, spoke 1 has age 1 and spoke 3 has age 7, so
        // opacity falls from 1 at the lead to 0.2 at the oldest.
        const int age = (lead - i + kSpokes) % kSpokes;
        QPen pen(ui::colors::withOpacity(color, 1.0 - 0.8 * age / (kSpokes - 1)), outer * 0.22, Qt::SolidLine,
                 Qt::RoundCap);
        painter.setPen(pen);
        const QPointF direction(std::cos(angle), std::sin(angle));
        // The inner end stays clear of the centre: in a 16 by 16 area the spokes run from 3.6 to
        // 7.2 out.
        painter.drawLine(centre + direction * outer * 0.45, centre + direction * outer * 0.9);
    }
    painter.restore();
}

}  // namespace corvane::ui
