// The kitchen, with a run of cabinets, a sideboard under the picture and a window over the sink counter,
// and the staircase, whose wall rises beside the flight with the picture above the second step.
#include "Furniture.h"
#include "Rooms.h"

namespace corvane::starter::room {
namespace {

/// A shaker-style door or drawer front on the plane z, with a recessed panel and a bar handle.
void shakerFront(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, double z,
                 const QColor& paint, bool handleAtTop) {
    drawBox(p, cam, {x0 + 0.15, x1 - 0.15, y0 + 0.15, y1 - 0.15, z, z + 0.75}, look(paint));
    const double rail = 2.6;
    if (x1 - x0 > 2 * rail + 1 && y1 - y0 > 2 * rail + 1) {
        const QPolygonF panel = frontFace(cam, x0 + rail, x1 - rail, y0 + rail, y1 - rail, z + 0.75);
        fillVertical(p, panel, shade(paint, 0.9), shade(paint, 0.97));
        p.setPen(QPen(shade(paint, 1.1), 1));
        p.drawLine(panel[2], panel[3]);
        p.setPen(Qt::NoPen);
    }
    const double hy = handleAtTop ? y1 - 2.5 : (y0 + y1) / 2;
    const double hx = (x0 + x1) / 2;
    const QColor brass(186, 150, 90);
    drawBox(p, cam, {hx - 2.5, hx + 2.5, hy - 0.25, hy + 0.25, z + 0.75, z + 1.6},
            {brass, shade(brass, 1.2), shade(brass, 0.8), {}});
}

/// Base cabinets with a counter, from x0 to x1, doors `door` wide and a drawer row on top.
void baseRun(QPainter& p, const Camera& cam, double x0, double x1, const QColor& paint, const QColor& counter) {
    const double depth = 24, door = (x1 - x0) / std::max(1.0, std::round((x1 - x0) / 18));
    floorShadow(p, cam, x0, x1, 0, depth + 1, 3, 0.35);
    drawBox(p, cam, {x0, x1, 0, 4, 0, depth - 3}, look(shade(paint, 0.5)));
    drawBox(p, cam, {x0, x1, 4, 34.5, 0, depth}, look(shade(paint, 0.85)));
    for (double x = x0; x < x1 - 1; x += door) {
        shakerFront(p, cam, x, x + door, 27.5, 34.5, depth, paint, false);
        shakerFront(p, cam, x, x + door, 4, 27.5, depth, paint, true);
    }
    drawBox(p, cam, {x0, x1, 34.5, 36, 0, depth + 1.2}, look(counter));
}

/// Wall cabinets from y0 to y1, 13 deep.
void wallRun(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, const QColor& paint) {
    const double door = (x1 - x0) / std::max(1.0, std::round((x1 - x0) / 18));
    wallShadow(p, cam, x0, x1, y0 - 3, y1, 4, 0.3);
    drawBox(p, cam, {x0, x1, y0, y1, 0, 13}, look(shade(paint, 0.85)));
    for (double x = x0; x < x1 - 1; x += door) shakerFront(p, cam, x, x + door, y0, y1, 13, paint, false);
    drawBox(p, cam, {x0 - 0.5, x1 + 0.5, y1, y1 + 2.5, 0, 14.5}, look(shade(paint, 1.03)));
}

/// Tiles on the wall between the counter and the wall cabinets: long bricks with faint joints.
void backsplash(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1) {
    const QColor tile(240, 238, 232);
    fillVertical(p, frontFace(cam, x0, x1, y0, y1, 0), shade(tile, 0.96), tile);
    p.setPen(QPen(shade(tile, 0.86), 1));
    for (int row = 0; y0 + row * 4 < y1; ++row) {
        const double y = y0 + row * 4;
        p.drawLine(cam.at(x0, y, 0), cam.at(x1, y, 0));
        for (double x = x0 + (row % 2 ? 6 : 0); x < x1; x += 12) p.drawLine(cam.at(x, y, 0), cam.at(x, y + 4, 0));
    }
    p.setPen(Qt::NoPen);
}

}  // namespace

void kitchen(QPainter& p, const Camera& cam) {
    const QColor cabinet(118, 134, 126), quartz(234, 232, 226);
    wall(p, cam, 0, kWidth, QColor(236, 232, 224), cam.at(70, 80, 0));
    // The ceiling shows above the wall cabinets' crown; it is lit less than the wall.
    const double ceiling = cam.at(0, 96, 0).y();
    QLinearGradient over(0, 0, 0, ceiling);
    over.setColorAt(0, QColor(206, 202, 194));
    over.setColorAt(1, QColor(222, 218, 210));
    p.fillRect(QRectF(0, 0, kWidth, ceiling), over);
    tileFloor(p, cam, QColor(196, 188, 176), 18, 51);

    backsplash(p, cam, -140, -34, 36, 56);
    wallRun(p, cam, -140, -34, 56, 93.5, cabinet);
    baseRun(p, cam, -140, -34, cabinet, quartz);

    backsplash(p, cam, 34, 140, 36, 44);
    backWindow(p, cam, 48, 86, 46, 88, QColor(240, 238, 232), QColor());
    lightPatch(p, cam, 40, 96, 30, 100, -30, 50);
    baseRun(p, cam, 34, 140, cabinet, quartz);
    plant(p, cam, 78, 36, 8, 14, 3, QColor(222, 214, 200), 19);

    // A walnut sideboard under the picture, with a bowl of lemons and a jug.
    const QColor walnut(104, 68, 42);
    wallShadow(p, cam, -28, 28, 0, 32, 4, 0.3);
    floorShadow(p, cam, -28, 28, 0, 17, 4, 0.4);
    for (const double x : {-26.5, 25.0}) drawBox(p, cam, {x, x + 1.5, 0, 6, 13, 15}, look(shade(walnut, 0.7)));
    drawBox(p, cam, {-28, 28, 6, 32, 0, 16}, look(shade(walnut, 0.92)));
    for (int i = 0; i < 3; ++i) {
        const double x = -27 + i * 18;
        shakerFront(p, cam, x, x + 18, 7, 30.5, 16, walnut, false);
    }
    drawBox(p, cam, {-29, 29, 32, 33.2, 0, 17}, look(walnut));
    p.setBrush(QColor(226, 222, 214));
    p.drawPolygon(levelDisc(cam, -10, 36.5, 9, 7));
    for (int i = 0; i < 5; ++i) {
        const QPointF c = cam.at(-13 + (i % 3) * 3, 37 + (i / 3) * 1.6, 8 + (i % 2) * 2);
        const double r = 1.6 * cam.scale(9);
        QRadialGradient lemon(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
        lemon.setColorAt(0, QColor(250, 226, 110));
        lemon.setColorAt(1, QColor(206, 164, 40));
        p.setBrush(lemon);
        p.drawEllipse(c, r * 1.15, r);
    }
    drawBox(p, cam, {-17, -3, 33.2, 36.8, 4, 15}, look(QColor(230, 226, 218), 2));
    drawBox(p, cam, {12, 18, 33.2, 44, 6, 12}, look(QColor(70, 86, 96), 2.5));
}

void stairs(QPainter& p, const Camera& cam) {
    const double rise = 7.5, run = 10, start = -8, width = 38, far = 160;
    const QColor paint(240, 238, 232), oak(170, 128, 84), runner(70, 78, 96);
    const auto pitch = [&](double x) { return rise + (x - start) * rise / run; };  // height of the nosing line
    wall(p, cam, 0, kWidth, QColor(212, 204, 192), cam.at(-60, 90, 0));
    woodFloor(p, cam, QColor(160, 118, 80), 5, 61);
    skirting(p, cam, -130, start, 5, paint);
    // The skirting along the flight follows its pitch.
    p.setBrush(paint);
    p.drawPolygon(QPolygonF(
        {cam.at(start, 0, 0), cam.at(far, pitch(far) - 2, 0), cam.at(far, pitch(far) + 7, 0), cam.at(start, 12, 0)}));

    // A panelled door on the left in its casing, and a narrow console with a lamp.
    wallShadow(p, cam, -121, -81, 0, 84, 2, 0.18);
    fillVertical(p, frontFace(cam, -117, -85, 0, 80, 0), shade(paint, 0.95), shade(paint, 0.9));
    for (const double y : {8.0, 44.0}) {
        const QRectF panel = frontFace(cam, -113, -89, y, y + 30, 0).boundingRect();
        p.setPen(QPen(shade(paint, 0.8), 1.5));
        p.drawRect(panel.translated(1, 1));
        p.setPen(QPen(shade(paint, 1.05), 1.5));
        p.drawRect(panel);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 146, 92));
    p.drawEllipse(cam.at(-88.5, 36, 1.5), 1.2 * cam.ppi, 1.2 * cam.ppi);
    const BoxLook casing = look(paint);
    drawBox(p, cam, {-121, -117, 0, 84, 0, 0.9}, casing);
    drawBox(p, cam, {-85, -81, 0, 84, 0, 0.9}, casing);
    drawBox(p, cam, {-121, -81, 80, 84, 0, 0.9}, casing);
    sideTable(p, cam, -52, 34, 12, 30, 1, QColor(96, 64, 40));
    tableLamp(p, cam, -60, 30, 7, 22, QColor(60, 64, 70), QColor(240, 232, 214));
    books(p, cam, -46, -40, 30, 11, 8, 63);

    // The flight: one block per step, lowest first, so each step covers the back of the one below. The
    // side of the flight facing the camera is one panel with a stepped top, drawn over the blocks.
    const int steps = 13;
    for (int i = 0; i < steps; ++i) {
        const double x0 = start + i * run, top = (i + 1) * rise;
        drawBox(p, cam, {x0, far, i * rise, top - 1, 0, width}, {QColor(), {}, paint, {}});
        drawBox(p, cam, {x0 - 1, x0 + run, top - 1, top, 0, width + 0.8}, {QColor(), oak, shade(oak, 0.8), {}});
        p.setBrush(runner);
        if (top < cam.eye) p.drawPolygon(levelFace(cam, x0 - 1, x0 + run, top + 0.05, 7, width - 7));
        if (cam.eyeX < x0) p.drawPolygon(sideFace(cam, x0 - 1, i * rise, top, 7, width - 7));
    }
    QPolygonF side({cam.at(far, 0, width), cam.at(start, 0, width)});
    for (int i = 0; i < steps; ++i)
        side << cam.at(start + i * run, (i + 1) * rise - 1, width)
             << cam.at(start + (i + 1) * run, (i + 1) * rise - 1, width);
    fillVertical(p, side, shade(paint, 0.97), shade(paint, 0.88));
    for (int i = 0; i < steps; ++i) {
        const double x0 = start + i * run;
        drawBox(p, cam, {x0 - 1, x0 + run, (i + 1) * rise - 1, (i + 1) * rise, 0, width + 0.8}, {oak, {}, {}, {}});
    }
    floorShadow(p, cam, start - 2, start + 6, 0, width, 3, 0.3);

    // The banister: balusters two to a tread, a rail at 36 inches above the nosings and a newel post.
    const double bz = width - 2.5;
    const BoxLook white = look(paint);
    for (int i = 0; i < steps; ++i)
        for (const double f : {0.25, 0.75}) {
            const double x = start + i * run + run * f;
            drawBox(p, cam, {x - 0.7, x + 0.7, (i + 1) * rise, pitch(x) + 35, bz - 0.7, bz + 0.7}, white);
        }
    QPolygonF rail({cam.at(start, pitch(start) + 34, bz + 1.2), cam.at(far, pitch(far) + 34, bz + 1.2),
                    cam.at(far, pitch(far) + 37, bz + 1.2), cam.at(start, pitch(start) + 37, bz + 1.2)});
    fillVertical(p, rail, shade(oak, 0.95), shade(oak, 0.7));
    drawBox(p, cam, {start - 2.5, start + 2.5, 0, 47, bz - 2.5, bz + 2.5}, white);
    drawBox(p, cam, {start - 3.2, start + 3.2, 47, 49, bz - 3.2, bz + 3.2}, look(oak));
}

}  // namespace corvane::starter::room
