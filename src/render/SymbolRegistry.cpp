/*
 * Turns a symbol name into a coloured image in two stages: the artwork is drawn as a black mask at
 * the final pixel size, then the mask's alpha is filled with the colour. paint() and icon() go
 * through image(), which takes the lock, tries the cache and calls render() on a miss. The name
 * table is filled in the constructor and only read afterwards, so lookups in it need no lock.
 */
#include "render/SymbolRegistry.h"

#include "platform/Log.h"
#include "render/SymbolTable.h"

#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

// Resources of a static library must be registered by hand, and outside any namespace.
static void registerIconResources() { Q_INIT_RESOURCE(icons); }

namespace corvane {
namespace {

/// The artwork split into its opening <svg> tag and its shapes, so that styles can fill some of them.
struct Artwork {
    QByteArray root;
    QList<QByteArray> shapes;
};

// Only self-closing elements of the listed kinds are kept, in document order, which is the order
// SymbolEntry::body counts in; groups and their attributes are dropped.
Artwork split(const QByteArray& svg) {
    static const QRegularExpression rootTag(QStringLiteral("<svg\\b[^>]*>"));
    static const QRegularExpression shape(
        QStringLiteral("<(path|circle|rect|line|polyline|polygon|ellipse)\\b[^>]*/>"));
    const QString text = QString::fromUtf8(svg);
    Artwork art;
    art.root = rootTag.match(text).captured().toUtf8();
    for (auto it = shape.globalMatch(text); it.hasNext();) art.shapes.append(it.next().captured().toUtf8());
    return art;
}

// Switches the fill on the root tag only: shapes inherit it unless they carry a fill of their own.
QByteArray document(QByteArray root, const QList<QByteArray>& shapes, bool filled) {
    if (filled) root.replace("fill=\"none\"", "fill=\"currentColor\"");
    QByteArray out = root;
    for (const QByteArray& s : shapes) out += s;
    return out + "</svg>";
}

/// Renders SVG text into a transparent square image of `pixels` (drawn in black: tinting comes later).
QImage renderSvg(const QByteArray& svg, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

/// The black mask of one symbol in its fill style.
QImage renderEntry(const QByteArray& svg, const SymbolEntry& entry, int pixels) {
    if (entry.fill == SymbolFill::Outline) return renderSvg(svg, pixels);
    const Artwork art = split(svg);
    if (entry.fill == SymbolFill::Solid) return renderSvg(document(art.root, art.shapes, true), pixels);
    const int body = qBound(0, entry.body, int(art.shapes.size()) - 1);
    QList<QByteArray> rest = art.shapes;
    const QByteArray bodyShape = rest.takeAt(body);
    QImage image = renderSvg(document(art.root, {bodyShape}, true), pixels);
    QPainter painter(&image);
    // DestinationOut scales the body's alpha by one minus the stroke's, so a fully covered pixel
    // turns clear and a half-covered edge keeps half. Body stays in the default mode, which adds
    // the strokes to the silhouette.
    if (entry.fill == SymbolFill::Knockout) painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(0, 0, renderSvg(document(art.root, rest, false), pixels));
    return image;
}

void tint(QImage& image, const QColor& color) {
    QPainter painter(&image);
    // SourceIn multiplies the colour by the alpha already there: colour alpha 0.5 on mask alpha
    // 0.5 gives 0.25, and clear pixels stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

}  // namespace

SymbolRegistry& SymbolRegistry::instance() {
    static SymbolRegistry registry;
    return registry;
}

// The cache limit is in bytes: 8 MiB holds about 910 images of 48 by 48 pixels at 4 bytes each.
// Entries are kept by address, so the table must outlive the registry.
SymbolRegistry::SymbolRegistry() : m_cache(8 * 1024 * 1024) {
    registerIconResources();
    for (const SymbolEntry& entry : symbolTable()) m_entries.insert(QString(entry.name), &entry);
}

int SymbolRegistry::unknownCount() const {
    QMutexLocker lock(&m_mutex);
    return int(m_unknown.size());
}

// Checks the table only; a listed name whose file cannot be read still draws the placeholder.
bool SymbolRegistry::contains(const QString& name) const { return m_entries.contains(name); }

QStringList SymbolRegistry::names() const {
    QStringList all = m_entries.keys();
    all.sort();
    return all;
}

QImage SymbolRegistry::image(const QString& name, int size, const QColor& color, qreal dpr) {
    size = qMax(1, size);
    dpr = qMax(0.25, dpr);
    // The ratio is keyed in whole hundredths, so 1.25 and 1.254 both become 125 and share an
    // image.
    const Key key{name, size, int(std::lround(dpr * 100)), color.rgba()};
    QMutexLocker lock(&m_mutex);
    if (const QImage* cached = m_cache.object(key)) return *cached;
    QImage out = render(name, qMax(1, int(std::lround(size * dpr))));
    tint(out, color);
    out.setDevicePixelRatio(dpr);
    // QCache owns this copy and deletes it at once if it costs more than the limit, as 1500 by
    // 1500 pixels (9,000,000 bytes) would; hence the local image is returned.
    m_cache.insert(key, new QImage(out), int(out.sizeInBytes()));
    return out;
}

void SymbolRegistry::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage img = image(name, qMax(1, int(std::lround(side))), color, dpr);
    // Whole pixels can shift the logical size: 16 at ratio 1.3 makes 21 pixels, about 16.15 units.
    // Drawing at that size avoids squeezing the image back to 16.
    const QSizeF drawn = QSizeF(img.size()) / img.devicePixelRatio();
    const QRectF target(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, img);
    painter.restore();
}

QIcon SymbolRegistry::icon(const QString& name, const QColor& color) {
    QColor disabled = color;
    disabled.setAlphaF(color.alphaF() * 0.35f);
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        for (const qreal dpr : {1.0, 2.0}) {
            icon.addPixmap(QPixmap::fromImage(image(name, size, color, dpr)), QIcon::Normal);
            icon.addPixmap(QPixmap::fromImage(image(name, size, disabled, dpr)), QIcon::Disabled);
        }
    }
    return icon;
}

// Call with m_mutex held, as image() does. The mutex is not recursive, so calling image() or
// unknownCount() from here would deadlock.
QImage SymbolRegistry::render(const QString& name, int pixels) {
    const SymbolEntry* entry = m_entries.value(name);
    if (!entry) {
        // The same unknown name returns here for each new size, colour or ratio; the set keeps it
        // to one log line.
        if (!m_unknown.contains(name)) {
            m_unknown.insert(name);
            platform::logLine(QStringLiteral("Corvane: unknown symbol \"%1\"").arg(name));
        }
        return renderPlaceholder(pixels);
    }
    const QString file = QString(entry->file);
    auto it = m_artwork.find(file);
    if (it == m_artwork.end()) {
        QFile svg(QStringLiteral(":/icons/%1.svg").arg(file));
        // A failed open is stored as an empty array, so the file is not tried again and the check
        // below treats it as missing.
        it = m_artwork.insert(file, svg.open(QIODevice::ReadOnly) ? svg.readAll() : QByteArray());
    }
    if (it->isEmpty()) {
        if (!m_unknown.contains(name)) {
            m_unknown.insert(name);
            platform::logLine(QStringLiteral("Corvane: symbol artwork missing: %1.svg").arg(file));
        }
        return renderPlaceholder(pixels);
    }
    return renderEntry(*it, *entry, pixels);
}

QImage SymbolRegistry::renderPlaceholder(int pixels) const {
    // A dashed rounded square with a dot: visibly "some symbol", never mistaken for a real one.
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 24-unit grid: at 48 pixels a unit is 2, giving a 36-pixel
    // square and a pen 3 pixels wide.
    const qreal unit = pixels / 24.0;
    QPen pen(Qt::black, 1.5 * unit, Qt::DashLine, Qt::RoundCap);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(3 * unit, 3 * unit, 18 * unit, 18 * unit), 4 * unit, 4 * unit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(12 * unit, 12 * unit), 2 * unit, 2 * unit);
    return image;
}

}  // namespace corvane
