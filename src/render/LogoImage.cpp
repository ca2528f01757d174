/*
 * Reads a logo at a chosen pixel height, the file's ending deciding whether a PDF page is rendered
 * or an image decoded.
 */
#include "render/LogoImage.h"

#include "platform/RegularFile.h"
#include "render/PdfPage.h"

#include <QImageReader>

#include <cmath>

namespace corvane {

namespace {

/// A logo is a few thousand pixels across at most; more is a file made to exhaust memory.
constexpr qint64 kLogoPixelLimit = qint64{12000} * 12000;

QImage renderLogoPdf(const QString& path, int height) {
    return renderFirstPdfPage(path, [height](QSizeF points) {
        if (points.width() <= 0 || points.height() <= 0) return QSize();
        // A 200 by 50 point page at height 100 becomes 400 wide.
        const int width = int(std::ceil(points.width() * height / points.height()));
        if (width < 1 || qint64(width) * height > kLogoPixelLimit) return QSize();
        return QSize(width, height);
    });
}

}  // namespace

QImage loadLogoImage(const QString& path, int height) {
    if (height < 1 || !platform::isRegularFile(path)) return {};
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return renderLogoPdf(path, height);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The limit applies to the stored size here, but to the output size for a PDF; the product is
    // taken in 64 bits so it cannot overflow.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kLogoPixelLimit) return {};
    // A 1 by 1000 image at height 100 would round to 0 wide, hence the minimum of 1.
    const int width = std::max(1, int(std::lround(double(size.width()) * height / size.height())));
    reader.setScaledSize(QSize(width, height));
    return reader.read();
}

}  // namespace corvane
