#include "make/documents/PdfPaint.h"

#include "jobs/Job.h"
#include "platform/RegularFile.h"
#include "render/ProductFonts.h"
#include "render/Shapes.h"
#include "render/SymbolRegistry.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentMap>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::make::pdf {

QFont font(double size, QFont::Weight weight, bool italic) {
    return productFonts::systemFont(SystemFontDesign::standard, size, weight, italic);
}

TextBlock textBlock(const QString& text, const QFont& font, double width, int maxLines, LineAlignment alignment) {
    if (text.isEmpty()) return {};
    return productText::wrapped(text, font, std::max(width, 1.0), maxLines, 1, alignment);
}

TextBlock middleCutLine(const QString& text, const QFont& font, double width) {
    const auto single = [&](const QString& shown) {
        return productText::stacked({productText::fittedLine(shown, font, width, 1)}, 0, LineAlignment::leading);
    };
    if (productText::lineWidth(text, font) <= width) return single(text);
    // The longest cut that fits, keeping as much of the start as of the end.
    qsizetype low = 0;
    qsizetype high = text.size();
    QString best = QStringLiteral("…");
    while (low <= high) {
        const qsizetype kept = (low + high) / 2;
        const QString candidate = text.left((kept + 1) / 2) + QStringLiteral("…") + text.right(kept / 2);
        if (productText::lineWidth(candidate, font) <= width) {
            best = candidate;
            low = kept + 1;
        } else {
            high = kept - 1;
        }
    }
    return single(best);
}

double lineHeight(const QFont& font) {
    return productText::fittedLine(QStringLiteral("Hg"), font, 1e6, 1).rect.height();
}

double place(QPainter* painter, const TextBlock& block, QPointF topLeft, const QColor& colour) {
    if (painter && !block.isEmpty()) block.draw(*painter, topLeft, colour);
    return block.size.height();
}

void rule(QPainter* painter, double left, double y, double width) {
    if (!painter) return;
    painter->save();
    painter->setPen(QPen(kRule, 0.75));
    painter->drawLine(QPointF(left, y), QPointF(left + width, y));
    painter->restore();
}

void noteSymbol(QPainter& painter, const QRectF& rect, bool halo) {
    auto& symbols = SymbolRegistry::instance();
    const QString name = QStringLiteral("exclamationmark.triangle.fill");
    if (halo) {
        // A thin white edge keeps the mark readable over any photo.
        for (const QPointF offset : {QPointF(-0.5, 0), QPointF(0.5, 0), QPointF(0, -0.5), QPointF(0, 0.5)})
            symbols.paint(painter, rect.translated(offset), name, Qt::white);
    }
    symbols.paint(painter, rect, name, kOrange);
}

QImage thumbnail(const QString& path, QSizeF box, double pixelsPerPoint) {
    if (path.isEmpty() || !platform::isRegularFile(path)) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const QSize wanted = (box * pixelsPerPoint).toSize().expandedTo(QSize(1, 1));
    // Decoded no larger than it is drawn: a digital line may point at a large photo's file.
    if (full.isValid() && (full.width() > wanted.width() || full.height() > wanted.height()))
        reader.setScaledSize(full.scaled(wanted, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.width() > wanted.width() || image.height() > wanted.height())
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Flattened on white: the page is white, and an image without transparency is stored compressed.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

namespace {
constexpr double kPixelsPerPoint = 2;  // thumbnails are stored for the screen, at twice their size in points
}  // namespace

void ThumbnailSource::readAhead(const std::vector<std::pair<QString, QSizeF>>& wanted) {
    m_images.clear();
    std::vector<std::pair<QString, QSizeF>> unique;
    for (const auto& item : wanted)
        if (!item.first.isEmpty() && m_images.emplace(keyOf(item.first, item.second), QImage()).second)
            unique.push_back(item);
    const QList<QImage> images = QtConcurrent::blockingMapped<QList<QImage>>(
        &jobs::helperPool(), unique,
        [](const std::pair<QString, QSizeF>& item) { return thumbnail(item.first, item.second, kPixelsPerPoint); });
    for (std::size_t i = 0; i < unique.size(); ++i)
        m_images[keyOf(unique[i].first, unique[i].second)] = images[qsizetype(i)];
}

QImage ThumbnailSource::image(const QString& path, QSizeF box) const {
    const auto found = m_images.find(keyOf(path, box));
    return found != m_images.end() ? found->second : thumbnail(path, box, kPixelsPerPoint);
}

QString ThumbnailSource::keyOf(const QString& path, QSizeF box) {
    return path + QStringLiteral("#%1x%2").arg(box.width()).arg(box.height());
}

QRectF fittedRect(const QImage& image, const QRectF& box) {
    if (image.isNull()) return box;
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void paintThumbnail(QPainter& painter, const CartItem& line, const QImage& image, const QRectF& box, double markSize) {
    const QRectF picture = fittedRect(image, box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image.isNull())
        painter.fillPath(continuousRoundedRect(picture, 3), kPlaceholder);
    else
        painter.drawImage(picture, image);
    if (!trimmedNotes(line).isEmpty()) {
        const QRectF mark(picture.right() - markSize + 2, picture.top() - 2, markSize, markSize);
        noteSymbol(painter, mark, true);
    }
    painter.restore();
}

QString trimmedNotes(const CartItem& line) { return line.notes.trimmed(); }

}  // namespace corvane::make::pdf
