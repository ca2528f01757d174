/*
 * Paints the test pictures with QPainter from fixed colours and from fractions of the requested
 * size, so the same arguments give the same picture and no image files are needed. The two photos
 * share one scene painter and differ only in their proportions. The pictures are deliberately
 * lopsided, which lets a test see a flip, a turn or a crop. The mounts are not painted here but
 * picked from the built-in colour list by position.
 */
#include "RenderFixtures.h"

#include "model/MountColour.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace corvane::test {
namespace {

void paintScene(QPainter& p, double w, double h) {
    QLinearGradient sky(0, 0, 0, h * 0.65);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(170, 205, 235));
    p.fillRect(QRectF(0, 0, w, h * 0.65), sky);
    QLinearGradient ground(0, h * 0.65, 0, h);
    ground.setColorAt(0, QColor(90, 140, 60));
    ground.setColorAt(1, QColor(40, 70, 30));
    p.fillRect(QRectF(0, h * 0.65, w, h * 0.35), ground);
    // Smoothing is switched on after the two backgrounds, so their shared edge at 65 % of the
    // height is not blended with the image's uninitialised pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 40));
    // The radius follows the shorter side, which keeps the sun a circle in both formats: 240 by
    // 160 gives 0.12 × 160 = 19.2.
    const double r = std::min(w, h) * 0.12;
    p.drawEllipse(QPointF(w * 0.25, h * 0.28), r, r);
    p.fillRect(QRectF(w * 0.75 - w * 0.02, h * 0.3, w * 0.04, h * 0.6), QColor(240, 200, 40));
    // A white patch in the lower right corner marks that corner after a crop or a turn.
    p.fillRect(QRectF(w * 0.9, h * 0.88, w * 0.08, h * 0.1), Qt::white);
}

QImage scenePhoto(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    paintScene(p, width, height);
    return image;
}

}  // namespace

// Integer division rounds down: 240 gives 160, but 100 gives 66, slightly off 3:2.
QImage landscapePhoto(int width) { return scenePhoto(width, width * 2 / 3); }

QImage portraitPhoto(int height) { return scenePhoto(height * 2 / 3, height); }

QImage mouldingSwatch(int length, int depth) {
    QImage image(length, depth, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient across(0, 0, 0, depth);
    across.setColorAt(0, QColor(226, 190, 120));
    across.setColorAt(0.2, QColor(180, 130, 70));
    across.setColorAt(0.75, QColor(120, 75, 35));
    across.setColorAt(1, QColor(60, 35, 15));
    p.fillRect(image.rect(), across);
    p.fillRect(QRectF(0, depth * 0.12, length, depth * 0.06), QColor(250, 230, 180));
    p.fillRect(QRectF(0, depth * 0.85, length, depth * 0.05), QColor(30, 18, 8));
    // Grain that leans one way and a dark knot near the left end: a mirrored tile shows them turned.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 55, 25, 140), std::max(1.0, depth * 0.04)));
    // Starting at -depth lets strokes that begin outside reach into the left end. The step is at
    // least 4, because depth / 2 is 0 for a depth of 1 and the loop would not end.
    for (int x = -depth; x < length; x += std::max(depth / 2, 4))
        p.drawLine(QPointF(x, depth * 0.3), QPointF(x + depth * 0.5, depth * 0.8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 10));
    p.drawEllipse(QPointF(length * 0.15, depth * 0.5), depth * 0.12, depth * 0.12);
    return image;
}

QImage materialTexture(const QColor& colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    // Threads repeat every 4 pixels and 16 is a multiple of 4, so the pattern continues across the
    // seam when the tile is repeated.
    for (int i = 0; i < 16; i += 4) {
        p.fillRect(QRect(i, 0, 1, 16), colour.darker(115));
        p.fillRect(QRect(0, i + 2, 16, 1), colour.lighter(112));
    }
    return image;
}

QImage logoImage() {
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the transparent background has to be filled in
    // first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 60));
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.setBrush(QColor(250, 245, 230));
    p.drawRect(QRectF(44, 12, 34, 16));
    return image;
}

// Index 1 here and index 4 below depend on the order of the built-in colours; reordering that list
// changes these fixtures.
MountStyle keylineMount(bool isDouble) {
    return MountStyle::fromColour(MountColour::builtInMountColours()[1], isDouble);
}

MountStyle creamMount(bool isDouble) { return MountStyle::fromColour(MountColour::builtInMountColours()[4], isDouble); }

}  // namespace corvane::test
