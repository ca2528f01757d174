/*
 * Draws the pictures the display tests put into their views, each into a fresh QImage with no
 * state kept between calls. The framed product is assembled from fixture photo, moulding and
 * mount, then painted by the same paintFramedAssembly the program offers. The room is built from
 * plain fills placed as shares of its width and height, so it keeps its proportions at any width.
 */
#include "DisplayPictures.h"

#include "RenderFixtures.h"
#include "render/FramedAssembly.h"

#include <QLinearGradient>
#include <QPainter>

namespace corvane::test {

QImage framedProductPicture(double imageInches, double pointsPerInch, QSizeF* inches) {
    FramedAssembly assembly;
    assembly.design.aspect = FrameAspect::landscape32;
    assembly.design.imageInches = imageInches;
    assembly.design.mountInches = 2;
    FrameStyle walnut;
    walnut.name = QStringLiteral("Walnut");
    walnut.widthInchesParsed = 1.5;
    assembly.frame = walnut;
    assembly.photo = landscapePhoto(600);
    assembly.swatch = mouldingSwatch(240, 40);
    assembly.mount = creamMount();
    // Must be set before size() is asked for, because that size is in points and depends on this
    // scale.
    assembly.pointsPerInch = pointsPerInch;
    const QSizeF size = assembly.size();
    // Dividing points by points per inch gives inches: 540 points at 27 per inch are 20 inches.
    // Callers that don't need the size pass null.
    if (inches) *inches = size / pointsPerInch;
    QImage picture((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that painting is in points while the image holds two pixels
    // for each. That is why the target rectangle below uses `size` and not its double.
    picture.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so the ground is filled before anything is painted on
    // it.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paintFramedAssembly(painter, QRectF(QPointF(0, 0), size), assembly, RenderContext{});
    return picture;
}

QImage roomPhoto(int width) {
    const int height = width * 2 / 3;
    QImage room(width, height, QImage::Format_RGB32);
    QPainter painter(&room);
    const double floorTop = height * 0.72;
    QLinearGradient wall(0, 0, 0, floorTop);
    wall.setColorAt(0, QColor(214, 205, 190));
    wall.setColorAt(1, QColor(190, 180, 163));
    // Wall and floor together cover the whole image, which starts undefined. At the default 3000 ×
    // 2000 the wall ends at 1440 and the floor takes the last 560 rows.
    painter.fillRect(QRectF(0, 0, width, floorTop), wall);
    painter.fillRect(QRectF(0, floorTop, width, height - floorTop), QColor(122, 92, 66));
    // A light strip over the foot of the wall, from 1420 to 1440 at the default size. It comes
    // after the wall and before the sideboard, which hides its middle part.
    painter.fillRect(QRectF(0, floorTop - height * 0.01, width, height * 0.01), QColor(245, 242, 236));
    // A sideboard against the wall, and a lamp on it.
    const QRectF sideboard(width * 0.3, floorTop - height * 0.2, width * 0.4, height * 0.2);
    painter.fillRect(sideboard, QColor(70, 52, 40));
    painter.fillRect(
        QRectF(sideboard.left() + width * 0.05, sideboard.top() - height * 0.12, width * 0.012, height * 0.12),
        QColor(60, 60, 60));
    painter.setBrush(QColor(250, 236, 200));
    painter.setPen(Qt::NoPen);
    // Centred on the stand: at 3000 wide the stand runs from 1050 to 1086 and the ellipse sits at
    // 1068. It reaches down to 830, below the stand's top at 800, so the two join without a gap.
    painter.drawEllipse(QPointF(sideboard.left() + width * 0.056, sideboard.top() - height * 0.14), width * 0.03,
                        height * 0.035);
    return room;
}

}  // namespace corvane::test
