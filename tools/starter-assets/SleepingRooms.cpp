// The bedroom, with an upholstered bed between two bedside tables, and the nursery, with a cot under the
// picture, a chest of drawers and a chair.
#include "Furniture.h"
#include "Rooms.h"

namespace corvane::starter::room {

// Paints from the back wall forwards, because overlap is settled only by call order: a later shape
// covers an earlier one, so the bed comes last.
void bedroom(QPainter& p, const Camera& cam) {
    wall(p, cam, 0, kWidth, QColor(182, 190, 194), cam.at(-90, 70, 0));
    woodFloor(p, cam, QColor(178, 146, 112), 6, 37);
    // At about 7.39 pixels per inch the picture spans roughly -107 to 110 inches, so ±120 runs
    // past both edges.
    skirting(p, cam, -120, 120, 5, QColor(236, 236, 232));
    backWindow(p, cam, -92, -66, 28, 84, QColor(240, 240, 236), QColor(236, 234, 228));
    lightPatch(p, cam, -92, -66, 4, 70, 50, 50);
    rug(p, cam, -52, 52, 30, 120, QColor(214, 208, 198), QColor(190, 182, 170), QColor(214, 208, 198));
    for (const double side : {-1.0, 1.0}) {
        // Mirrors the pair about the hanging point: centres at -45 and 45, hence spans -55..-35
        // and 35..55.
        const double cx = side * 45;
        chest(p, cam, cx - 10, cx + 10, 25, 16, 2, QColor(236, 232, 224), QColor(170, 150, 110));
        tableLamp(p, cam, cx, 25, 8, 24, QColor(214, 206, 190), QColor(244, 238, 224));
    }
    bed(p, cam, 0, 62, 80, QColor(132, 146, 156), QColor(168, 144, 120));
}

void nursery(QPainter& p, const Camera& cam) {
    wall(p, cam, 0, kWidth, QColor(204, 210, 192), cam.at(-80, 70, 0));
    woodFloor(p, cam, QColor(206, 176, 138), 6, 41);
    wainscot(p, cam, -110, 110, 30, QColor(240, 238, 232));
    skirting(p, cam, -110, 110, 5, QColor(242, 240, 234));
    QPainterPath round;
    // Lies 0.4 inches above the floor and reaches from z = 26 to 94, well short of the camera,
    // where the perspective scale would divide by zero.
    round.addPolygon(levelDisc(cam, 0, 0.4, 60, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 218, 204));
    p.drawPath(round);
    chest(p, cam, 44, 80, 34, 20, 3, QColor(242, 240, 234), QColor(190, 170, 130));
    // Its top at 36.5 is the height the lamp below stands on; change both together.
    drawBox(p, cam, {47, 77, 34, 36.5, 2, 19}, look(QColor(232, 220, 206), 1.2));
    tableLamp(p, cam, 70, 36.5, 10, 17, QColor(236, 226, 210), QColor(246, 240, 228));
    cot(p, cam, 0, 56, QColor(246, 244, 238));
    classicSofa(p, cam, -62, 34, 18, 1, QColor(226, 214, 196), QColor(226, 214, 196));
}

}  // namespace corvane::starter::room
