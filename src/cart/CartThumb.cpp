/*
 * Paints either the loaded picture or the line's symbol, and asks the shared cache for a picture
 * when the path changes. A new path drops the old image at once, so painting falls back to the
 * symbol until the answer is stored.
 */
#include "cart/CartThumb.h"

#include "store/photos/ImageCache.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::cart {

CartThumb::CartThumb(qreal cornerRadius, QWidget* parent) : QWidget(parent), m_cornerRadius(cornerRadius) {}

void CartThumb::setSource(const QString& path, const QString& symbol) {
    // Compared ahead of the path's early return, so a change of symbol alone still repaints.
    if (symbol != m_symbol) {
        m_symbol = symbol;
        update();
    }
    if (path == m_path) return;
    m_path = path;
    m_image = QImage();
    update();
    if (path.isEmpty()) return;
    // An answer for a path the line no longer has is dropped: only the newest path's picture shows.
    ImageCache::shared().thumbnail(path, maxPixel, this, [this, path](const QImage& image) {
        if (path != m_path) return;
        m_image = image;
        update();
        Q_EMIT loaded();
    });
}

void CartThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    if (!m_image.isNull()) {
        QSizeF size = m_image.deviceIndependentSize();
        // A 200 by 100 picture in a 60 by 60 area becomes 60 by 30, centred with 15 free above and
        // below.
        size.scale(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(area.center());
        painter.drawImage(target, m_image);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::colors::quaternaryLabel());
    // The tile's radius is 10 whatever m_cornerRadius is; the clip still applies, so the larger of
    // the two shapes the corners.
    painter.drawRoundedRect(area, 10, 10);
    const qreal side = ui::textSize(ui::TextStyle::Title2);
    QRectF symbolArea(0, 0, side, side);
    symbolArea.moveCenter(area.center());
    ui::SymbolRegistry::instance().paint(painter, symbolArea, m_symbol, ui::colors::secondaryLabel());
}

}  // namespace corvane::cart
