#include "make/documents/PdfPaint.h"

#include "jobs/Job.h"
#include "platform/RegularFile.h"
#include "render/ProductFonts.h"
#include "render/Shapes.h"
#include "render/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QTextBoundaryFinder>
#include <QtConcurrent/QtConcurrentMap>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::make::pdf {

QFont font(double size, QFont::Weight weight, bool italic) {
    QFont f = productFonts::systemFont(SystemFontDesign::standard, size, weight, italic);
    // Without ligatures: a PDF viewer reads a ligature back as its own character ("ﬂ" for "fl"), so a word
    // drawn with one cannot be found, copied or read aloud as typed. A letter spacing of exactly 100 % leaves
    // every advance as it is; the text layout turns the decorative ligatures of Latin text off for it.
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    return f;
}

namespace {

// Text set smaller to fit whole goes down to this share of its size before anything would be cut: far
// below what the largest amount the application accepts needs in its column (about half its size).
constexpr double kSmallestScale = 0.01;
// No line of a page holds more code units than this, whatever its characters.
constexpr qsizetype kLongestMeasuredLine = 4096;

/// `block`'s lines moved to stand within `width` after `alignment`.
TextBlock alignedWithin(TextBlock block, double width, LineAlignment alignment) {
    for (TextBlock::Line& line : block.lines) {
        const double free = width - line.rect.width();
        const double x = alignment == LineAlignment::leading ? 0 : alignment == LineAlignment::center ? free / 2 : free;
        line.translate(QPointF(x - line.rect.left(), 0));
    }
    block.size.setWidth(width);
    return block;
}

/// `text`, or, when it is longer than `lines` lines could ever hold, as much of it as they could followed by
/// "…": the layout engine's coordinates run out on a word some tens of thousands of characters long, which is
/// then left whole and unbroken.
QString withinLines(const QString& text, int lines) {
    const qsizetype longest = qsizetype(std::max(lines, 1)) * kLongestMeasuredLine;
    if (text.size() <= longest) return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(longest);
    const qsizetype cut = graphemes.isAtBoundary() ? longest : std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return text.left(cut) + QStringLiteral("…");
}

}  // namespace

TextBlock paragraph(const QString& text, const QFont& font, double width) {
    return paragraph(std::vector<productText::TextRun>{{text, font}}, width);
}

TextBlock paragraph(const std::vector<productText::TextRun>& runs, double width) {
    return productText::wrappedRuns(runs, std::max(width, 1.0));
}

TextBlock textBlock(const QString& text, const QFont& font, double width, int maxLines, LineAlignment alignment) {
    if (text.isEmpty()) return {};
    width = std::max(width, 1.0);
    TextBlock block = productText::wrapped(withinLines(text, maxLines), font, width, maxLines, 1, alignment);
    // A cut line is set again after cutting, and rounding can leave it a hair wider than the column.
    bool tooWide = false;
    for (TextBlock::Line& line : block.lines) {
        if (line.rect.width() <= width) continue;
        const QPointF topLeft = line.rect.topLeft();
        line = productText::fittedLine(line.text, font, width, kSmallestScale);
        line.translate(topLeft);
        tooWide = true;
    }
    return tooWide ? alignedWithin(std::move(block), width, alignment) : block;
}

TextBlock fittedText(const QString& text, const QFont& font, double width, LineAlignment alignment) {
    if (text.isEmpty()) return {};
    width = std::max(width, 1.0);
    TextBlock block = alignedWithin(
        productText::stacked({productText::fittedLine(text, font, width, kSmallestScale)}, 0, LineAlignment::leading),
        width, alignment);
    // Set smaller, the line keeps the height of its font's line and stands on the same baseline as its
    // neighbours at full size.
    const double full = lineHeight(font);
    const double shrunk = block.size.height();
    if (shrunk < full) {
        const QFontMetricsF metrics(font);
        block.translate(QPointF(0, (full - shrunk) * metrics.ascent() / metrics.height()));
        block.size.setHeight(full);
    }
    return block;
}

TextBlock middleCutLine(const QString& text, const QFont& font, double width) {
    const auto single = [&](const QString& shown) {
        return productText::stacked({productText::fittedLine(shown, font, width, 1)}, 0, LineAlignment::leading);
    };
    // The layout engine's coordinates run out on a line some tens of thousands of characters long, which then
    // measures as narrow as nothing: a text that long is never measured whole, it needs cutting anyway.
    const auto fits = [&](const QString& shown) {
        return shown.size() <= kLongestMeasuredLine && productText::lineWidth(shown, font) <= width;
    };
    if (fits(text)) return single(text);
    // The longest cut that fits, keeping as much of the start as of the end; cut between characters as a
    // person counts them, so that no character is broken.
    std::vector<qsizetype> bounds;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) bounds.push_back(at);
    const auto count = qsizetype(bounds.size());
    const auto startOf = [&](qsizetype characters) {
        return characters == 0 ? 0 : bounds[std::size_t(characters - 1)];
    };
    qsizetype low = 0;
    qsizetype high = count;
    QString best = QStringLiteral("…");
    while (low <= high) {
        const qsizetype kept = (low + high) / 2;
        const qsizetype head = startOf((kept + 1) / 2);
        const qsizetype tail = text.size() - startOf(count - kept / 2);
        const QString candidate = text.left(head) + QStringLiteral("…") + text.right(tail);
        if (fits(candidate)) {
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

void addTextStrips(RowLayout& row, const TextBlock& block, double x, const QColor& colour, double above,
                   const RowLayout::Paint& withFirst) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        TextBlock one;
        one.lines = {block.lines[i]};
        one.lines.front().translate(QPointF(0, -block.lines[i].rect.top()));
        one.size = QSizeF(block.size.width(), one.lines.front().rect.height());
        const double height = one.size.height();
        RowLayout::Paint paint = [one = std::move(one), x, colour](QPainter& painter, double left, double top) {
            one.draw(painter, QPointF(left + x, top), colour);
        };
        if (i == 0 && withFirst)
            paint = [paint = std::move(paint), withFirst](QPainter& painter, double left, double top) {
                withFirst(painter, left, top);
                paint(painter, left, top);
            };
        row.addStrip({.above = i == 0 ? above : 0, .height = height}, std::move(paint));
    }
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
