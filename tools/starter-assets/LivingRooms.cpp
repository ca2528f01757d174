// The two living rooms: a traditional one with panelling, a rolled-arm sofa, lamps and a bookcase, and a
// modern one with a low sofa, an arc lamp and a tall window.
#include "Furniture.h"
#include "Rooms.h"

namespace corvane::starter::room {

void livingTraditional(QPainter& p, const Camera& cam) {
    const QColor wallPaint(196, 186, 166);
    wall(p, cam, 0, kWidth, wallPaint, cam.at(-95, 70, 0));
    woodFloor(p, cam, QColor(150, 104, 64), 6, 11);
    wainscot(p, cam, -130, 135, 32, QColor(234, 229, 217));
    skirting(p, cam, -130, 135, 6, QColor(238, 234, 224));
    backWindow(p, cam, -110, -74, 24, 86, QColor(240, 236, 228), QColor(214, 200, 176));
    lightPatch(p, cam, -108, -74, 6, 70, 40, 60);
    rug(p, cam, -72, 72, 20, 150, QColor(182, 168, 148), QColor(128, 112, 96), QColor(206, 194, 174));
    bookcase(p, cam, 92, 136, 84, QColor(236, 232, 222), 31);

    sideTable(p, cam, -58, 20, 20, 25, 2, QColor(92, 58, 34));
    sideTable(p, cam, 58, 20, 20, 25, 2, QColor(92, 58, 34));
    classicSofa(p, cam, 0, 86, 3, 3, QColor(216, 206, 186), QColor(70, 86, 110));
    tableLamp(p, cam, -58, 25, 12, 27, QColor(78, 98, 122), QColor(240, 230, 206));
    tableLamp(p, cam, 58, 25, 12, 27, QColor(78, 98, 122), QColor(240, 230, 206));

    // A low coffee table with a stack of books and a bowl.
    const QColor walnut(86, 54, 32);
    const double t0 = 58, t1 = 80;
    floorShadow(p, cam, -24, 24, t0, t1, 6, 0.45);
    for (const double x : {-23.0, 21.0})
        for (const double z : {t0 + 1, t1 - 3}) drawBox(p, cam, {x, x + 2, 0, 15, z, z + 2}, look(shade(walnut, 0.85)));
    drawBox(p, cam, {-23, 23, 12.5, 15, t0 + 1, t1 - 1}, look(shade(walnut, 0.9)));
    drawBox(p, cam, {-24, 24, 15, 16.5, t0, t1}, look(walnut));
    drawBox(p, cam, {-14, -2, 16.5, 18, t0 + 6, t0 + 15}, look(QColor(40, 60, 80)));
    drawBox(p, cam, {-13, -3, 18, 19.2, t0 + 7, t0 + 14}, look(QColor(210, 196, 170)));
    drawBox(p, cam, {6, 15, 16.5, 20, t0 + 7, t0 + 16}, look(QColor(226, 220, 208), 3));
}

void livingModern(QPainter& p, const Camera& cam) {
    wall(p, cam, 0, kWidth, QColor(228, 225, 219), cam.at(90, 60, 0));
    woodFloor(p, cam, QColor(196, 164, 124), 8, 23);
    skirting(p, cam, -110, 66, 3.5, QColor(236, 234, 230));
    glassWall(p, cam, 70, 150, 0.5, 100, QColor(38, 38, 40), 2);
    lightPatch(p, cam, 40, 110, 4, 110, -70, 80);
    rug(p, cam, -64, 64, 18, 112, QColor(200, 196, 188), QColor(176, 170, 160), QColor(200, 196, 188));

    plant(p, cam, -76, 0, 18, 64, 10, QColor(236, 234, 228), 8);
    // A cylinder side table with a stack of books at the sofa's left.
    drawBox(p, cam, {-62, -46, 0, 21, 6, 20}, look(QColor(52, 50, 48), 1));
    drawBox(p, cam, {-59, -49, 21, 23.5, 9, 16}, look(QColor(200, 104, 70)));
    modernSofa(p, cam, 0, 88, 3, QColor(150, 148, 144), QColor(198, 152, 72));
    globeLamp(p, cam, 55, 14, 60);
    roundTable(p, cam, 0, 70, 17, 15, QColor(232, 228, 220), QColor(60, 56, 52));
    drawBox(p, cam, {-8, 2, 15, 16.5, 64, 72}, look(QColor(46, 52, 60)));
    drawBox(p, cam, {5, 10, 15, 24, 66, 71}, look(QColor(214, 206, 192), 2));
}

}  // namespace corvane::starter::room
