/*
 * Turns one photo's content into a painted cell. Callers first fix the geometry with
 * cellGeometry(), which places the square, the name line and the click area, then hand it with the
 * content to paintPhotoCell(), which layers picture, tags, heart, comparison outline with badge,
 * and name. CellNames and placeholderTile() prepare parts worth reusing between paints, and
 * comparisonChanges() tells which cells a changed comparison makes stale.
 */
#include "choose/PhotoCell.h"

#include "model/IdHash.h"
#include "platform/ShownText.h"
#include "ui/SymbolRegistry.h"
#include "ui/TagColour.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace corvane::choose {

namespace {

double gapBelowSquare(CellKind kind) { return kind == CellKind::grid ? 4 : 2; }

void paintPlaceholder(QPainter& p, const QRectF& square, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(ui::colors::quaternaryLabel());
    p.drawRoundedRect(square, radius, radius);
    // A small busy ring in the middle while the picture loads.
    const double r = std::min(8.0, square.width() / 6);
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock: the ring starts at
    // the top and runs three quarters round, leaving the upper right quarter open.
    p.setPen(QPen(ui::colors::tertiaryLabel(), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(square.center() - QPointF(r, r), QSizeF(2 * r, 2 * r)), 90 * 16, 270 * 16);
}

void paintTags(QPainter& p, const QRectF& square, const std::vector<TagDef>& tags, bool compact) {
    if (tags.empty()) return;
    const double inset = compact ? 4 : 6;
    double x = square.left() + inset;
    const double bottom = square.bottom() - inset;
    if (compact) {
        constexpr double dot = 8;
        for (const TagDef& tag : tags) {
            // Dots step by 11 points. In a 40-point square they start at 4, 15 and 26; a fourth at
            // 37 would end at 45, past the limit of 36, so the row stops at three.
            if (x + dot > square.right() - inset) break;
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(ui::tagColour(tag));
            p.drawEllipse(QRectF(x, bottom - dot, dot, dot));
            x += dot + 3;
        }
        return;
    }
    const QFont font = ui::textFont(ui::TextStyle::Caption2, QFont::DemiBold);
    const QFontMetricsF fm(font);
    p.setFont(font);
    const double h = fm.height() + 2;
    for (const TagDef& tag : tags) {
        // The last chip is narrowed to the room left. Below 16 points, 10 of them side margins,
        // hardly a letter would fit, so that tag and those after it are dropped.
        const double w = std::min(fm.horizontalAdvance(tag.name) + 10, square.right() - inset - x);
        if (w < 16) break;
        const QRectF chip(x, bottom - h, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tagColour(tag));
        p.drawRoundedRect(chip, h / 2, h / 2);
        p.setPen(Qt::white);
        p.drawText(chip.adjusted(5, 0, -5, 0), Qt::AlignCenter,
                   platform::elidedText(fm, tag.name, Qt::ElideRight, w - 10));
        x += w + 3;
    }
}

void paintFavourite(QPainter& p, const QRectF& square) {
    const double size = std::clamp(square.width() / 6, 10.0, 18.0);
    const QRectF heart(square.right() - size - 4, square.top() + 4, size, size);
    // The same heart, half a point lower in translucent black, goes first as a shadow, so that the
    // pink stands out on a bright picture.
    ui::SymbolRegistry::instance().paint(p, heart.translated(0, 0.5), QStringLiteral("heart.fill"),
                                         ui::colors::withOpacity(Qt::black, 0.35));
    ui::SymbolRegistry::instance().paint(p, heart, QStringLiteral("heart.fill"), ui::colors::pink());
}

void paintBadge(QPainter& p, const QRectF& square, const QString& text) {
    const QRectF circle(square.left() + 2, square.top() + 2, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::colors::accent());
    p.drawEllipse(circle);
    p.setFont(ui::textFont(ui::TextStyle::Caption2, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(circle, Qt::AlignCenter, text);
}

}  // namespace

// The reference points into the cache: a later call may clear it or push the entry out, so use it
// before asking for another name.
const QStaticText& CellNames::text(const QString& name, double width, const QFont& font) {
    if (width != m_width || font != m_font) {
        m_texts.clear();
        m_width = width;
        m_font = font;
    }
    if (const QStaticText* known = m_texts.object(name)) return *known;
    auto* made = new QStaticText(platform::elidedText(QFontMetricsF(font), name, Qt::ElideMiddle, width));
    made->setTextFormat(Qt::PlainText);
    made->prepare(QTransform(), font);
    // The cache owns the text from here on. Each entry costs one, so past 2000 names the least
    // recently used go.
    m_texts.insert(name, made);
    return *made;
}

double cellHeight(CellKind kind, double side, const QFont& nameFont) {
    return side + gapBelowSquare(kind) + QFontMetricsF(nameFont).height();
}

CellGeometry cellGeometry(CellKind kind, const QRectF& cell, double side, const QFont& nameFont) {
    CellGeometry g;
    g.square = QRectF(cell.left() + (cell.width() - side) / 2, cell.top(), side, side);
    const double nameWidth = kind == CellKind::grid ? cell.width() : side;
    g.name = QRectF(cell.left() + (cell.width() - nameWidth) / 2, g.square.bottom() + gapBelowSquare(kind), nameWidth,
                    QFontMetricsF(nameFont).height());
    // A grid cell takes clicks over its whole width down to the end of the name; in the strip the
    // name lies outside the click area.
    g.hit =
        kind == CellKind::grid ? QRectF(cell.left(), cell.top(), cell.width(), g.name.bottom() - cell.top()) : g.square;
    return g;
}

QFont cellNameFont(CellKind kind, double filenameFontSize) {
    return ui::systemFont(kind == CellKind::grid ? filenameFontSize : 9);
}

bool compactTags(CellKind kind, double side) { return kind == CellKind::strip && side < 96; }

double cornerRadius(CellKind kind) { return kind == CellKind::grid ? 8 : 6; }

std::vector<QUuid> comparisonChanges(const std::vector<QUuid>& before, const std::vector<QUuid>& after) {
    // The badge numbers a photo's first place in the comparison.
    const auto firstPlaces = [](const std::vector<QUuid>& ids) {
        IdHash<int> places;
        // Walking backwards lets the first occurrence overwrite later ones: for A, B, A the entry
        // for A goes from 2 to 0.
        for (int i = int(ids.size()) - 1; i >= 0; --i) places.insert(ids[std::size_t(i)], i);
        return places;
    };
    const IdHash<int> was = firstPlaces(before);
    const IdHash<int> is = firstPlaces(after);
    std::vector<QUuid> changed;
    // A photo that left reads as -1, which no place equals, so this loop finds both the moved and
    // the removed. From A, B, C to A, C it reports B (gone) and C (2 to 1), while A keeps its
    // badge.
    for (auto it = was.cbegin(); it != was.cend(); ++it)
        if (is.value(it.key(), -1) != it.value()) changed.push_back(it.key());
    for (auto it = is.cbegin(); it != is.cend(); ++it)
        if (!was.contains(it.key())) changed.push_back(it.key());
    return changed;
}

QString compareOrderBadgeText(std::optional<int> position) {
    return position ? QString::number(*position + 1) : QString();
}

QString photoCellTooltip() {
    return QStringLiteral(
        "Click to show a photo, Ctrl+click to add more to compare, shift-click for a range. 1/2/3 "
        "bucket · F ♥ · Q quick-tag · right-click for bucket/tags");
}

QImage placeholderTile(CellKind kind, double side, qreal ratio) {
    // Rounded the way the cell delegate rounds the thumbnail's size, 100 points at ratio 1.5
    // giving 150 pixels; at least one pixel, since an empty image cannot be painted on.
    const int pixels = std::max(1, int(std::lround(side * ratio)));
    QImage tile(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    paintPlaceholder(p, QRectF(0, 0, side, side), cornerRadius(kind));
    return tile;
}

void paintPhotoCell(QPainter& p, CellKind kind, const CellGeometry& g, const CellContent& content,
                    const QFont& nameFont) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius(kind);
    // The tile and the placeholder are rounded already and made for the cell: copying them is all a scrolled
    // cell costs. Smoothing would take the painter's slow path for the same pixels, and drawing the translucent
    // placeholder anew costs far more than the copy.
    if (!content.thumbnail.isNull())
        p.drawImage(g.square.topLeft(), content.thumbnail);
    else if (!content.placeholder.isNull())
        p.drawImage(g.square.topLeft(), content.placeholder);
    else
        paintPlaceholder(p, g.square, radius);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintTags(p, g.square, content.tags, content.compactTags);
    if (content.photo && content.photo->isFavorite) paintFavourite(p, g.square);
    if (kind == CellKind::strip && content.comparePosition) {
        constexpr double outline = 2.5;
        p.setPen(QPen(ui::colors::accent(), outline));
        p.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the path moves in by half the width, 1.25 points, to keep
        // the outline inside the square; the radius shrinks alike, so the outer edge keeps the
        // 6-point corner.
        const double half = outline / 2;
        p.drawRoundedRect(g.square.adjusted(half, half, -half, -half), radius - half, radius - half);
        paintBadge(p, g.square, compareOrderBadgeText(content.comparePosition));
    }
    if (content.name) {
        p.setFont(nameFont);
        p.setPen(ui::colors::secondaryLabel());
        const double width = content.name->size().width();
        p.drawStaticText(QPointF(g.name.left() + (g.name.width() - width) / 2, g.name.top()), *content.name);
    }
    p.restore();
}

}  // namespace corvane::choose
