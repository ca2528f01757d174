/*
 * Turns room coordinates in inches into painted shapes on a QPainter, with Camera::at as the
 * shared projection. The face helpers return projected polygons, drawBox and fillVertical fill
 * them, and windows, lamp and plant are composed from these together with softShape and glow.
 * Nothing is sorted by depth: later paint covers earlier paint, so a caller has to work from the
 * back wall forwards and lay a shadow before the object that casts it. Variation comes from
 * hash01, so equal seeds repeat a picture.
 */
#include "RoomKit.h"

#include "Noise.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvane::starter::room {
namespace {

/// Three box-blur passes of radius r over every channel of a premultiplied image: close to a Gaussian.
void blurImage(QImage& image, int r) {
    if (r < 1) return;
    const int w = image.width(), h = image.height();
    // Each row or column is copied here before its pixels are overwritten, so the window sums
    // unblurred values. Both directions share the buffer, hence the longer side.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)) * 4);
    const auto pass = [&](int count, int lines, auto pixel) {
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < count; ++i) {
                const QRgb c = *pixel(l, i);
                line[i * 4 + 0] = qAlpha(c);
                line[i * 4 + 1] = qRed(c);
                line[i * 4 + 2] = qGreen(c);
                line[i * 4 + 3] = qBlue(c);
            }
            int sum[4] = {0, 0, 0, 0};
            for (int k = -r; k <= r; ++k)
                for (int ch = 0; ch < 4; ++ch) sum[ch] += line[std::clamp(k, 0, count - 1) * 4 + ch];
            // The window slides instead of being summed afresh: for r = 2, going from pixel 5 to 6
            // adds pixel 8 and drops pixel 3. Dividing all four channels by the same n keeps
            // colour no larger than alpha, as the premultiplied format requires.
            for (int i = 0; i < count; ++i) {
                const int n = 2 * r + 1;
                *pixel(l, i) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
                const int in = std::min(i + r + 1, count - 1), out = std::max(i - r, 0);
                for (int ch = 0; ch < 4; ++ch) sum[ch] += line[in * 4 + ch] - line[out * 4 + ch];
            }
        }
    };
    for (int repeat = 0; repeat < 3; ++repeat) {
        pass(w, h, [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
        pass(h, w, [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    }
}

/// Daylight through glass: a pale sky over blurred trees and a lawn.
void outdoorView(QPainter& p, const QRectF& glass) {
    QLinearGradient sky(glass.topLeft(), glass.bottomLeft());
    sky.setColorAt(0, QColor(214, 228, 240));
    sky.setColorAt(0.55, QColor(238, 242, 243));
    sky.setColorAt(1, QColor(226, 232, 222));
    p.fillRect(glass, sky);
    const double size = std::min(glass.width(), glass.height() * 0.7);
    QPainterPath trees;
    const int count = std::max(4, static_cast<int>(glass.width() / size * 5));
    for (int i = 0; i < count; ++i) {
        // Trees are spaced evenly with a random push to the right. The sum i + 0.5 * hash stays
        // below count - 0.5, so every centre lies within the width of the glass. The fixed seed 77
        // gives each window the same random offsets.
        const double cx = glass.left() + glass.width() * (i + 0.5 * hash01(i, 1, 77)) / (count - 0.5);
        const double r = size * (0.18 + 0.12 * hash01(i, 2, 77));
        trees.addEllipse(QPointF(cx, glass.bottom() - glass.height() * (0.25 + 0.2 * hash01(i, 3, 77))), r, r * 1.2);
    }
    trees.addRect(QRectF(glass.left(), glass.bottom() - glass.height() * 0.25, glass.width(), glass.height() * 0.25));
    p.save();
    p.setClipRect(glass);
    softShape(p, trees, size * 0.08, QColor(150, 172, 138, 150));
    p.restore();
}

/// The depth at which the floor meets the bottom edge of the picture, plus a margin.
double nearestFloorZ(const Camera& cam) {
    // The scale at which the floor lies 40 pixels below the picture. The next line solves s = ppi
    // * distance / (distance - z) for z, so the result stays short of cam.distance, where that
    // scale would grow without limit.
    const double s = (kHeight + 40 - cam.horizonY()) / cam.eye;
    return cam.distance - cam.ppi * cam.distance / s;
}

/// What a floor pattern must cover to fill the picture below the back wall: depths 0..zNear and the columns
/// first..last of `cell` inches either side of the camera.
struct FloorArea {
    double zNear;
    std::int64_t first, last;
};

/// Clips the painter to the floor and gives the area a pattern of `cell` inches must cover; endFloor undoes it.
FloorArea beginFloor(QPainter& p, const Camera& cam, double cell) {
    const double zNear = nearestFloorZ(cam);
    // Inches the pattern must reach to either side of room x = 0: the picture width at the near
    // edge and at the wall, plus the camera's sideways offset. Columns count from x = 0, so moving
    // the camera does not shift the boards.
    const double reach = kWidth / cam.scale(zNear) + std::abs(cam.eyeX) + kWidth / cam.ppi;
    // Matched by the restore in endFloor; returning between the two would leave the floor's clip
    // on the painter.
    p.save();
    p.setClipRect(QRectF(0, cam.floorY(), kWidth, kHeight - cam.floorY()));
    p.setPen(Qt::NoPen);
    return {zNear, static_cast<std::int64_t>(std::floor(-reach / cell)),
            static_cast<std::int64_t>(std::ceil(reach / cell))};
}

/// Darkens the floor a little towards the wall, where less light reaches, and restores the painter.
void endFloor(QPainter& p, const Camera& cam) {
    QLinearGradient depth(0, cam.floorY(), 0, kHeight);
    depth.setColorAt(0, QColor(0, 0, 0, 55));
    depth.setColorAt(0.5, QColor(0, 0, 0, 8));
    depth.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, cam.floorY(), kWidth, kHeight), depth);
    p.restore();
}

}  // namespace

// Offsets from the eye are scaled for depth z and laid out from the vanishing point. Screen y
// grows downwards, hence the minus: a point at eye height lands on the vanishing point's level at
// whatever depth.
QPointF Camera::at(double x, double y, double z) const {
    const double s = scale(z);
    const QPointF v = vanishing();
    return {v.x() + (x - eyeX) * s, v.y() - (y - eye) * s};
}

// Factors above 1 lighten and stop at 255 (240 * 1.1 = 264 gives 255); alpha is kept. An invalid
// QColor comes back as valid black, so code that uses one to mean "leave out" must test it before
// shading.
QColor shade(const QColor& c, double factor) {
    const auto channel = [factor](int v) { return std::clamp(static_cast<int>(std::lround(v * factor)), 0, 255); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()), c.alpha());
}

// The corners share one depth and so one scale, which makes this an upright rectangle on screen;
// callers rely on that when they take its boundingRect. The order is top left, top right, bottom
// right, bottom left, and shakerFront picks its bottom edge by index.
QPolygonF frontFace(const Camera& cam, double x0, double x1, double y0, double y1, double z) {
    return QPolygonF({cam.at(x0, y1, z), cam.at(x1, y1, z), cam.at(x1, y0, z), cam.at(x0, y0, z)});
}

QPolygonF levelFace(const Camera& cam, double x0, double x1, double y, double z0, double z1) {
    return QPolygonF({cam.at(x0, y, z0), cam.at(x1, y, z0), cam.at(x1, y, z1), cam.at(x0, y, z1)});
}

QPolygonF sideFace(const Camera& cam, double x, double y0, double y1, double z0, double z1) {
    return QPolygonF({cam.at(x, y1, z0), cam.at(x, y1, z1), cam.at(x, y0, z1), cam.at(x, y0, z0)});
}

// Points 5 degrees apart are projected one by one, so the near half comes out larger than the far
// half, which a plain ellipse would miss.
QPolygonF levelDisc(const Camera& cam, double cx, double y, double cz, double r) {
    QPolygonF poly;
    for (int i = 0; i < 72; ++i) {
        const double a = 2 * std::numbers::pi * i / 72;
        poly << cam.at(cx + r * std::cos(a), y, cz + r * std::sin(a));
    }
    return poly;
}

void fillVertical(QPainter& p, const QPolygonF& poly, const QColor& top, const QColor& bottom) {
    const QRectF r = poly.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(poly);
}

// Paints only what the eye can see: the side turned towards it, the top if below eye height, the
// bottom if above, and last the front at z1. With eyeX at 0, a box from 6 to 15 shows its left
// side and one from -8 to 2 shows neither. Bounds must run low to high. An invalid colour skips
// its face, which lets a caller paint that part itself, as the staircase does.
void drawBox(QPainter& p, const Camera& cam, const Box& b, const BoxLook& look) {
    p.setPen(Qt::NoPen);
    const auto face = [&](const QColor& colour, const QPolygonF& poly) {
        if (!colour.isValid()) return;
        p.setBrush(colour);
        p.drawPolygon(poly);
    };
    if (cam.eyeX < b.x0) face(look.side, sideFace(cam, b.x0, b.y0, b.y1, b.z0, b.z1));
    if (cam.eyeX > b.x1) face(look.side, sideFace(cam, b.x1, b.y0, b.y1, b.z0, b.z1));
    if (b.y1 < cam.eye) face(look.top, levelFace(cam, b.x0, b.x1, b.y1, b.z0, b.z1));
    if (b.y0 > cam.eye) face(look.bottom, levelFace(cam, b.x0, b.x1, b.y0, b.z0, b.z1));
    if (!look.front.isValid()) return;
    const QRectF front = frontFace(cam, b.x0, b.x1, b.y0, b.y1, b.z1).boundingRect();
    QLinearGradient g(front.topLeft(), front.bottomLeft());
    g.setColorAt(0, shade(look.front, 1.04));
    g.setColorAt(1, shade(look.front, 0.9));
    p.setBrush(g);
    const double r = look.radius * cam.scale(b.z1);
    if (r > 0)
        p.drawRoundedRect(front, r, r);
    else
        p.drawRect(front);
}

void softShape(QPainter& p, const QPainterPath& shape, double blur, const QColor& colour) {
    constexpr int factor = 4;  // blur at a quarter of the size: four times faster and plenty smooth
    // The mask spans the whole picture, so the shape is in picture pixels. The extra pixel covers
    // sizes that do not divide by 4, and the mask is later drawn at exactly 4 times its size so
    // the shape does not shift.
    QImage mask(kWidth / factor + 1, kHeight / factor + 1, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.scale(1.0 / factor, 1.0 / factor);
        m.fillPath(shape, colour);
    }
    // A blur of 40 gives 40 / 4 / 1.7, rounded to 6 mask pixels. Below 3.4 the radius is 0 and
    // only the enlargement softens the edge.
    blurImage(mask, static_cast<int>(std::lround(blur / factor / 1.7)));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, mask.width() * factor, mask.height() * factor), mask);
    p.restore();
}

void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    QColor mid = colour;
    mid.setAlphaF(colour.alphaF() * 0.35);
    g.setColorAt(0.45, mid);
    QColor clear = colour;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.save();
    // Screen blending never darkens, so overlapping glows build up towards white. Alpha falls to
    // 35 per cent at 0.45 of the radius and to nothing at the edge, so no rim shows.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void woodFloor(QPainter& p, const Camera& cam, const QColor& base, double boardIn, std::uint32_t seed) {
    const FloorArea area = beginFloor(p, cam, boardIn);
    for (std::int64_t k = area.first; k <= area.last; ++k) {
        const double x0 = k * boardIn, x1 = x0 + boardIn;
        // Each board is a run of planks of random length with their own tone; joints are staggered.
        double z = -hash01(k, 0, seed) * 60;
        for (int plank = 0; z < area.zNear; ++plank) {
            // Lengths run from 40 to just under 90, and a board starts up to 60 behind the wall. A
            // plank from -45 to -5 is skipped, as z0 becomes 0 and z1 is -5, but z still moves on.
            // Separate seeds keep start, length and tone independent.
            const double length = 40 + 50 * hash01(k, plank, seed + 1);
            const double z0 = std::max(0.0, z), z1 = std::min(area.zNear, z + length);
            if (z1 > z0) {
                const double tone = 0.9 + 0.2 * hash01(k, plank, seed + 2);
                p.setBrush(shade(base, tone));
                p.drawPolygon(levelFace(cam, x0, x1, 0, z0, z1));
                p.setPen(QPen(shade(base, 0.62), std::max(0.6, 0.12 * cam.scale(z1))));
                if (z1 < area.zNear) p.drawLine(cam.at(x0, 0, z1), cam.at(x1, 0, z1));
                p.setPen(Qt::NoPen);
            }
            z += length;
        }
        p.setPen(QPen(shade(base, 0.58), 1.0));
        p.drawLine(cam.at(x0, 0, 0), cam.at(x0, 0, area.zNear));
        p.setPen(Qt::NoPen);
    }
    endFloor(p, cam);
}

void tileFloor(QPainter& p, const Camera& cam, const QColor& base, double tileIn, std::uint32_t seed) {
    const FloorArea area = beginFloor(p, cam, tileIn);
    for (std::int64_t i = area.first; i <= area.last; ++i)
        for (std::int64_t j = 0; j * tileIn < area.zNear; ++j) {
            const double tone = 0.95 + 0.08 * hash01(i, j, seed);
            const double x0 = i * tileIn, z0 = j * tileIn;
            fillVertical(p, levelFace(cam, x0, x0 + tileIn, 0, z0, z0 + tileIn), shade(base, tone * 0.97),
                         shade(base, tone));
        }
    // Joints wait until all tiles are down, since a later tile would cover half of its neighbour's
    // line. Only the crossways joints vary in width, each having a single depth; the lengthwise
    // ones run through all depths.
    QPen grout(shade(base, 0.8), 1.0);
    p.setPen(grout);
    for (std::int64_t i = area.first; i <= area.last; ++i)
        p.drawLine(cam.at(i * tileIn, 0, 0), cam.at(i * tileIn, 0, area.zNear));
    const double reach = (area.last + 1) * tileIn;
    for (std::int64_t j = 0; j * tileIn < area.zNear; ++j) {
        grout.setWidthF(std::max(0.8, 0.18 * cam.scale(j * tileIn)));
        p.setPen(grout);
        p.drawLine(cam.at(-reach, 0, j * tileIn), cam.at(reach, 0, j * tileIn));
    }
    endFloor(p, cam);
}

// Here x0 and x1 are picture pixels, not inches, and the light is a picture point, which callers
// get from Camera::at. The wall fills the picture from its top down to floorY.
void wall(QPainter& p, const Camera& cam, double x0, double x1, const QColor& base, const QPointF& light) {
    const QRectF area(x0, 0, x1 - x0, cam.floorY());
    p.fillRect(area, base);
    p.save();
    p.setClipRect(area);
    QRadialGradient lit(light, kWidth * 0.75);
    lit.setColorAt(0, QColor(255, 250, 240, 70));
    lit.setColorAt(1, QColor(255, 250, 240, 0));
    p.fillRect(area, lit);
    // Less light reaches the top of the wall, near the ceiling, and the corner by the floor.
    QLinearGradient falloff(0, 0, 0, cam.floorY());
    falloff.setColorAt(0, QColor(0, 0, 0, 40));
    falloff.setColorAt(0.35, QColor(0, 0, 0, 0));
    falloff.setColorAt(0.9, QColor(0, 0, 0, 0));
    falloff.setColorAt(1, QColor(0, 0, 0, 30));
    p.fillRect(area, falloff);
    p.restore();
}

void skirting(QPainter& p, const Camera& cam, double x0, double x1, double height, const QColor& colour) {
    wallShadow(p, cam, x0, x1, 0, height, 0.8, 0.12);
    drawBox(p, cam, {x0, x1, 0, height, 0, 0.8}, {colour, shade(colour, 1.08), shade(colour, 0.85), {}});
    QPen lip(shade(colour, 1.1), std::max(1.0, 0.35 * cam.ppi));
    p.setPen(lip);
    p.drawLine(cam.at(x0, height - 0.3, 0.8), cam.at(x1, height - 0.3, 0.8));
}

void backWindow(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, const QColor& frame,
                const QColor& curtain) {
    const double trim = 3.5;
    // The deep reveal around the glass, in shadow at the top.
    fillVertical(p, frontFace(cam, x0, x1, y0, y1, 0), shade(frame, 0.78), shade(frame, 0.92));
    // The glass is inset by 2.5, and the rim left over is the reveal painted above. A window from
    // 24 to 86 has glass from 26.5 to 83.5 and crossbars centred at 45.5 and 64.5.
    const double gx0 = x0 + 2.5, gx1 = x1 - 2.5, gy0 = y0 + 2.5, gy1 = y1 - 2.5;
    outdoorView(p, frontFace(cam, gx0, gx1, gy0, gy1, 0).boundingRect());
    // Glazing bars and the sash.
    const QColor bar = shade(frame, 1.02);
    const double barIn = 1.3;
    const double midX = (gx0 + gx1) / 2;
    drawBox(p, cam, {midX - barIn / 2, midX + barIn / 2, gy0, gy1, 0, 0.6}, {bar, bar, shade(bar, 0.85), {}});
    for (double f : {1.0 / 3, 2.0 / 3}) {
        const double y = gy0 + (gy1 - gy0) * f;
        drawBox(p, cam, {gx0, gx1, y - barIn / 2, y + barIn / 2, 0, 0.6},
                {bar, shade(bar, 1.05), shade(bar, 0.85), {}});
    }
    // Casing around the opening, and the sill.
    const BoxLook casing{frame, shade(frame, 1.05), shade(frame, 0.82), {}};
    wallShadow(p, cam, x0 - trim, x1 + trim, y0 - 2, y1 + trim, 1.5, 0.15);
    drawBox(p, cam, {x0 - trim, x0, y0, y1 + trim, 0, 0.9}, casing);
    drawBox(p, cam, {x1, x1 + trim, y0, y1 + trim, 0, 0.9}, casing);
    drawBox(p, cam, {x0 - trim, x1 + trim, y1, y1 + trim, 0, 0.9}, casing);
    drawBox(p, cam, {x0 - trim - 1.5, x1 + trim + 1.5, y0 - 1.5, y0, 0, 2.8},
            {frame, shade(frame, 1.08), shade(frame, 0.8), {}});
    drawBox(p, cam, {x0 - trim, x1 + trim, y0 - 5, y0 - 1.5, 0, 0.9}, casing);
    if (!curtain.isValid()) return;
    // Curtains on a rod: soft vertical folds, hanging to the floor on either side of the window.
    const double rodY = y1 + trim + 6;
    // Each panel's outer edge sits 9 beyond the casing. For a window from -110 to -74 the width is
    // 36 * 0.32 + 8 = 19.52, so the left panel runs from -122.5 to -102.98 and hides about 7
    // inches of the opening.
    const double panel = (x1 - x0) * 0.32 + 8;
    for (const double side : {-1.0, 1.0}) {
        const double cx0 = side < 0 ? x0 - trim - 9 : x1 + trim + 9 - panel;
        const double cx1 = cx0 + panel;
        const QRectF r = frontFace(cam, cx0, cx1, 0.5, rodY, 4).boundingRect();
        wallShadow(p, cam, cx0, cx1, 0.5, rodY, 3, 0.22);
        QLinearGradient folds(r.topLeft(), r.topRight());
        const int count = 7;
        for (int i = 0; i <= count * 2; ++i)
            folds.setColorAt(static_cast<double>(i) / (count * 2), shade(curtain, i % 2 ? 1.06 : 0.84));
        p.setPen(Qt::NoPen);
        p.setBrush(folds);
        p.drawRect(r);
    }
    const QColor rod(70, 62, 55);
    QPen pen(rod, 0.9 * cam.scale(4));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(cam.at(x0 - trim - 13, rodY, 4), cam.at(x1 + trim + 13, rodY, 4));
}

void glassWall(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, const QColor& frame,
               int panes) {
    outdoorView(p, frontFace(cam, x0, x1, y0, y1, 0).boundingRect());
    // A faint reflection across the glass.
    QPainterPath sheen;
    sheen.addPolygon(frontFace(cam, x0 + (x1 - x0) * 0.1, x0 + (x1 - x0) * 0.45, y0, y1, 0));
    softShape(p, sheen, 6 * cam.ppi, QColor(255, 255, 255, 40));
    const BoxLook bar{frame, shade(frame, 1.3), shade(frame, 1.15), shade(frame, 0.8)};
    const double w = 1.6;
    // There is a post at both ends and between panes: 70 to 150 with 2 panes puts them at 70, 110
    // and 150. The count divides, so it must be at least 1. Posts follow the sheen to stay in
    // front of the reflection.
    for (int i = 0; i <= panes; ++i) {
        const double x = x0 + (x1 - x0) * i / panes;
        drawBox(p, cam, {x - w / 2, x + w / 2, y0, y1, 0, 1}, bar);
    }
    drawBox(p, cam, {x0 - w / 2, x1 + w / 2, y0 - w, y0, 0, 1}, bar);
    drawBox(p, cam, {x0 - w / 2, x1 + w / 2, y1, y1 + w, 0, 1}, bar);
}

void tableLamp(QPainter& p, const Camera& cam, double x, double y, double z, double height, const QColor& base,
               const QColor& shadeColour) {
    // The point (x, y, z) is the lamp's foot, y being the height of the surface it stands on. The
    // lamp is a flat picture scaled for depth z, while its first glow lies on the wall and is
    // sized by ppi.
    const double s = cam.scale(z);
    const QPointF foot = cam.at(x, y, z);
    const double bodyW = height * 0.28 * s, bodyH = height * 0.45 * s;
    // Glow of the lit shade on the wall behind and above.
    glow(p, cam.at(x, y + height * 0.75, 0), height * 1.8 * cam.ppi, QColor(255, 206, 150, 150));
    // Base: a round-bellied vase with a neck, lit from the left.
    QPainterPath body;
    body.addEllipse(QRectF(foot.x() - bodyW / 2, foot.y() - bodyH, bodyW, bodyH * 0.95));
    body.addRect(QRectF(foot.x() - bodyW * 0.12, foot.y() - bodyH * 1.35, bodyW * 0.24, bodyH * 0.45));
    QLinearGradient g(foot.x() - bodyW / 2, 0, foot.x() + bodyW / 2, 0);
    g.setColorAt(0, shade(base, 1.25));
    g.setColorAt(0.35, shade(base, 1.05));
    g.setColorAt(1, shade(base, 0.6));
    p.fillPath(body, g);
    // Drum shade, wider at the bottom, lit from inside.
    const double top = foot.y() - height * s, bottom = foot.y() - height * 0.58 * s;
    const double topW = height * 0.42 * s, bottomW = height * 0.62 * s;
    const QPolygonF drum({QPointF(foot.x() - topW / 2, top), QPointF(foot.x() + topW / 2, top),
                          QPointF(foot.x() + bottomW / 2, bottom), QPointF(foot.x() - bottomW / 2, bottom)});
    QLinearGradient lit(drum.boundingRect().topLeft(), drum.boundingRect().topRight());
    lit.setColorAt(0, shade(shadeColour, 1.05));
    lit.setColorAt(0.4, shade(shadeColour, 1.12));
    lit.setColorAt(1, shade(shadeColour, 0.85));
    p.setPen(Qt::NoPen);
    p.setBrush(lit);
    p.drawPolygon(drum);
    glow(p, QPointF(foot.x(), bottom), bottomW * 0.45, QColor(255, 225, 170, 140));
}

void plant(QPainter& p, const Camera& cam, double x, double y, double z, double height, double leafIn,
           const QColor& pot, std::uint32_t seed) {
    const double s = cam.scale(z);
    const double potW = height * 0.24, potH = height * 0.26;
    // A plant standing on furniture, with y above 0, gets no shadow, because floorShadow paints at
    // floor height.
    if (y <= 0) floorShadow(p, cam, x - potW / 2, x + potW / 2, z - potW / 2, z + potW / 2, potW * 0.3, 0.35);
    const QPointF base = cam.at(x, y, z + potW / 2);
    const QPointF crown = cam.at(x, y + potH * 0.9, z);
    // Stems fan out from the pot and bend outwards; leaves sit alternately along them, the far ones darker.
    const int stems = 7;
    for (int i = 0; i < stems; ++i) {
        // Seven stems lean from -0.75 to 0.75 radians, 0.25 apart, each shifted by up to 0.15. The
        // second argument of hash01 acts as a channel: 0 to 2 vary the stems and 3 to 6 the
        // leaves, so one trait can change without disturbing the others.
        const double a = (static_cast<double>(i) / (stems - 1) - 0.5) * 1.5 + (hash01(i, 0, seed) - 0.5) * 0.3;
        const double reach = (0.6 + 0.4 * hash01(i, 1, seed)) * (height - potH) * s;
        const QPointF start = crown + QPointF((hash01(i, 2, seed) - 0.5) * potW * 0.4 * s, 0);
        const QPointF tip = start + QPointF(std::sin(a) * reach, -std::cos(a) * reach);
        const QPointF bend = start + QPointF(std::sin(a) * reach * 0.2, -reach * 0.6);
        QPainterPath stem(start);
        stem.quadTo(bend, tip);
        p.setPen(QPen(QColor(86, 104, 62), std::max(1.0, 0.22 * s)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 5; ++k) {
            const double t = 0.3 + 0.175 * k;
            const QPointF at = stem.pointAtPercent(t);
            const double dir = -stem.angleAtPercent(t);  // degrees, clockwise from the x axis on screen
            // The number i * 5 + k is unique per leaf only while the inner loop runs five times,
            // so change both together. Leaves turn 35 to 55 degrees off the stem, to alternate
            // sides.
            const double side = (k % 2 ? 1 : -1) * (35 + 20 * hash01(i * 5 + k, 3, seed));
            const double len = leafIn * s * (0.65 + 0.35 * t) * (0.85 + 0.3 * hash01(i * 5 + k, 4, seed));
            const double depth = hash01(i * 5 + k, 5, seed);
            const QColor green = QColor::fromHsv(96 + static_cast<int>(18 * hash01(i * 5 + k, 6, seed)), 120,
                                                 static_cast<int>(66 + 70 * depth));
            p.save();
            p.translate(at);
            // Path angles count anticlockwise and rotate turns clockwise, hence the sign of dir.
            // The leaf is drawn pointing up, so 90 lines it up with the stem: on an upright stem
            // dir is -90 and only the tilt in side remains.
            p.rotate(dir + side + 90);
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            leaf.cubicTo(len * 0.42, -len * 0.2, len * 0.38, -len * 0.78, 0, -len);
            leaf.cubicTo(-len * 0.38, -len * 0.78, -len * 0.42, -len * 0.2, 0, 0);
            QLinearGradient g(-len * 0.4, 0, len * 0.4, 0);
            g.setColorAt(0, shade(green, 1.18));
            g.setColorAt(1, shade(green, 0.78));
            p.fillPath(leaf, g);
            p.setPen(QPen(shade(green, 1.3), std::max(0.6, 0.06 * s)));
            p.drawLine(QPointF(0, 0), QPointF(0, -len * 0.9));
            p.setPen(Qt::NoPen);
            p.restore();
        }
    }
    // The pot in front of the stems: slightly tapered, with a rim and shading round its side.
    const double wTop = potW * s, wBottom = potW * 0.8 * s, h = potH * s;
    const QPolygonF body({QPointF(base.x() - wTop / 2, base.y() - h), QPointF(base.x() + wTop / 2, base.y() - h),
                          QPointF(base.x() + wBottom / 2, base.y()), QPointF(base.x() - wBottom / 2, base.y())});
    QLinearGradient g(base.x() - wTop / 2, 0, base.x() + wTop / 2, 0);
    g.setColorAt(0, shade(pot, 1.12));
    g.setColorAt(0.4, pot);
    g.setColorAt(1, shade(pot, 0.66));
    p.setBrush(g);
    p.drawPolygon(body);
    p.setBrush(shade(pot, 1.06));
    p.drawRect(QRectF(base.x() - wTop * 0.52, base.y() - h, wTop * 1.04, h * 0.1));
}

void floorShadow(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, double spread,
                 double strength) {
    QPainterPath shape;
    // The blur uses the scale at the middle depth, so one shadow has one softness throughout. The
    // strength is a fraction turned into alpha (0.35 gives 89) and must stay within 0 to 1.
    shape.addPolygon(levelFace(cam, x0 - spread * 0.3, x1 + spread * 0.3, 0, z0 - spread * 0.3, z1 + spread * 0.2));
    softShape(p, shape, spread * cam.scale((z0 + z1) / 2), QColor(20, 14, 8, static_cast<int>(255 * strength)));
}

void wallShadow(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, double spread,
                double strength) {
    // With a spread of 4, the left edge moves right by 1.6, the right edge by 2.4, and the top
    // drops by 1.2. The blur is sized by ppi because the shadow lies on the wall.
    QPainterPath shape;
    // The room's light comes from the upper left, so shadows fall a little right and down.
    shape.addPolygon(frontFace(cam, x0 + spread * 0.4, x1 + spread * 0.6, y0, y1 - spread * 0.3, 0));
    softShape(p, shape, spread * cam.ppi, QColor(20, 14, 8, static_cast<int>(255 * strength)));
}

}  // namespace corvane::starter::room
