/*
 * Paints the furniture, floor coverings, wall panelling and lights of a room picture straight onto
 * a QPainter. Positions are room coordinates that the Camera projects: x runs along the wall, y up
 * from the floor, and z out from the wall towards the viewer. Nothing sorts by depth, so within
 * each piece the order of the calls decides what covers what, and moving a call changes the
 * picture. The pieces are built mainly from boxes coloured through look, with legs, arms and
 * pillow shared between them and books filling the bookcase. The painter's state is shared too:
 * pillow and lightPatch restore it, while code that sets a pen or brush directly leaves it
 * changed.
 */
#include "Furniture.h"

#include "Noise.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace corvane::starter::room {
namespace {

/// A square cushion standing on edge, seen from the front and turned by `tilt` degrees.
void pillow(QPainter& p, const Camera& cam, double x, double y, double z, double size, double tilt,
            const QColor& colour) {
    // (x, y, z) is the cushion's centre. Moving the origin there first makes the rotation turn the
    // cushion about its own middle.
    const QPointF c = cam.at(x, y, z);
    const double s = size * cam.scale(z);
    p.save();
    p.translate(c);
    p.rotate(tilt);
    QPainterPath path;
    // Plump cushions pinch in at the middle of each side.
    const double h = s / 2, pinch = s * 0.06;
    // The corners stay at ±h and only the control points move in, so each side dips by half of
    // pinch at its middle. With s = 100, h is 50 and pinch 6, and the top edge sinks 3 at the
    // centre.
    path.moveTo(-h, -h);
    path.quadTo(0, -h + pinch, h, -h);
    path.quadTo(h - pinch, 0, h, h);
    path.quadTo(0, h - pinch, -h, h);
    path.quadTo(-h + pinch, 0, -h, -h);
    // The gradient is in the turned coordinates, so its light corner tilts with the cushion.
    QLinearGradient g(-h, -h, h, h);
    g.setColorAt(0, shade(colour, 1.15));
    g.setColorAt(0.6, colour);
    g.setColorAt(1, shade(colour, 0.72));
    p.fillPath(path, g);
    p.restore();
}

void legs(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, double height, double size,
          const QColor& wood) {
    const BoxLook l = look(wood);
    // The far pair comes first so that the near pair covers it. Subtracting size keeps the legs
    // inside the given footprint: z1 = 37 with size 2.5 puts the front legs at 34.5 to 37.
    for (const double z : {z0, z1 - size})
        for (const double x : {x0, x1 - size}) drawBox(p, cam, {x, x + size, 0, height, z, z + size}, l);
}

/// The arms of a seat spanning x0..x1, each `arm` wide. An arm lying between the camera and the seat must be
/// drawn after the cushions and the other before them: `nearPass` picks which of the two this call draws.
void arms(QPainter& p, const Camera& cam, double x0, double x1, double arm, double y0, double y1, double z0,
          double depth, const BoxLook& l, bool nearPass) {
    // An arm is near when the eye lies beyond it on its own side. For a seat at 40..120 and eyeX =
    // 10, the left arm waits for the nearPass call and the right one is drawn in the other. With
    // eyeX = 80 both comparisons are false, so both arms go in the first call and none in the
    // second. A caller must make both calls to get each arm exactly once.
    if ((cam.eyeX < x0) == nearPass) drawBox(p, cam, {x0, x0 + arm, y0, y1, z0, z0 + depth}, l);
    if ((cam.eyeX > x1) == nearPass) drawBox(p, cam, {x1 - arm, x1, y0, y1, z0, z0 + depth}, l);
}

}  // namespace

// Derives the box's four tones from one colour, so a piece is recoloured by changing a single
// value. The order of the initialisers has to match the members of BoxLook.
BoxLook look(const QColor& c, double radius) { return {c, shade(c, 1.1), shade(c, 0.8), shade(c, 0.6), radius}; }

void classicSofa(QPainter& p, const Camera& cam, double cx, double width, double z0, int seats, const QColor& fabric,
                 const QColor& pillowColour) {
    const double x0 = cx - width / 2, x1 = cx + width / 2, depth = 38;
    wallShadow(p, cam, x0, x1, 0, 34, 5, 0.32);
    floorShadow(p, cam, x0, x1, z0, z0 + depth, 7, 0.55);
    legs(p, cam, x0 + 2, x1 - 2, z0 + 2, z0 + depth - 1, 6, 2.5, QColor(62, 40, 26));
    // Back to front, so that nearer parts cover farther ones: back, arms, back cushions, seat, pillows; an arm
    // between the camera and the seat comes last.
    const double arm = 8.5, inner0 = x0 + arm, inner1 = x1 - arm, third = (inner1 - inner0) / seats;
    drawBox(p, cam, {x0 + 4, x1 - 4, 6, 34, z0, z0 + 10}, look(shade(fabric, 0.95), 3));
    arms(p, cam, x0, x1, arm, 6, 26, z0, depth, look(fabric, 4), false);
    // The space between the arms is shared equally whatever the seat count: width 80 with 3 seats
    // leaves 63, or 21 each, and the 0.3 taken off both sides shows as a 0.6 seam. Each cushion is
    // also 2% darker than the one to its left, which keeps neighbours apart.
    for (int i = 0; i < seats; ++i)
        drawBox(p, cam, {inner0 + i * third + 0.3, inner0 + (i + 1) * third - 0.3, 18, 32.5, z0 + 8, z0 + 15},
                look(shade(fabric, 1.0 - 0.02 * i), 3.5));
    drawBox(p, cam, {inner0, inner1, 6, 17, z0 + 2, z0 + depth - 1}, look(shade(fabric, 0.92), 1));
    // The seat cushions start at z0 + 14, behind the front of the back cushions at z0 + 15, and at
    // y 16, below the top of the base at 17, so no gap opens at either joint.
    for (int i = 0; i < seats; ++i)
        drawBox(p, cam, {inner0 + i * third + 0.3, inner0 + (i + 1) * third - 0.3, 16, 21.5, z0 + 14, z0 + depth - 2},
                look(fabric, 2));
    // A single seat gets no pillows. Otherwise each is centred half its size from an arm and just
    // in front of the back cushions, which end at z0 + 15.
    if (seats > 1) {
        pillow(p, cam, inner0 + 9, 27, z0 + 16, 18, -8, pillowColour);
        pillow(p, cam, inner1 - 9, 27, z0 + 16, 18, 8, pillowColour);
    }
    arms(p, cam, x0, x1, arm, 6, 26, z0, depth, look(fabric, 4), true);
}

// Layered like classicSofa, including the two arms passes, but always with two seats, so a wider
// sofa gets wider cushions: width 84 leaves 72 between the arms and makes each cushion 35.4 wide.
void modernSofa(QPainter& p, const Camera& cam, double cx, double width, double z0, const QColor& fabric,
                const QColor& pillowColour) {
    const double x0 = cx - width / 2, x1 = cx + width / 2, depth = 37;
    wallShadow(p, cam, x0, x1, 0, 29, 4, 0.28);
    floorShadow(p, cam, x0, x1, z0, z0 + depth, 5, 0.5);
    legs(p, cam, x0 + 3, x1 - 3, z0 + 2, z0 + depth - 2, 5, 1.2, QColor(40, 36, 32));
    const double arm = 6, inner0 = x0 + arm, inner1 = x1 - arm, half = (inner1 - inner0) / 2;
    drawBox(p, cam, {x0 + 5, x1 - 5, 5, 29, z0, z0 + 9}, look(shade(fabric, 0.94), 1));
    arms(p, cam, x0, x1, arm, 5, 22, z0, depth, look(fabric, 0.8), false);
    for (int i = 0; i < 2; ++i)
        drawBox(p, cam, {inner0 + i * half + 0.3, inner0 + (i + 1) * half - 0.3, 15, 28, z0 + 7, z0 + 14},
                look(shade(fabric, 1.02), 2));
    drawBox(p, cam, {inner0, inner1, 5, 13, z0 + 1, z0 + depth}, look(shade(fabric, 0.9), 0.6));
    for (int i = 0; i < 2; ++i)
        drawBox(p, cam, {inner0 + i * half + 0.3, inner0 + (i + 1) * half - 0.3, 13, 17, z0 + 13, z0 + depth - 0.5},
                look(fabric, 1.2));
    pillow(p, cam, inner0 + 10, 23, z0 + 15, 18, -6, pillowColour);
    pillow(p, cam, inner1 - 12, 22.5, z0 + 15, 16, 5, shade(pillowColour, 0.85));
    arms(p, cam, x0, x1, arm, 5, 22, z0, depth, look(fabric, 0.8), true);
}

void sideTable(QPainter& p, const Camera& cam, double cx, double width, double depth, double height, double z0,
               const QColor& wood) {
    const double x0 = cx - width / 2, x1 = cx + width / 2, z1 = z0 + depth;
    wallShadow(p, cam, x0, x1, 0, height, 3, 0.22);
    floorShadow(p, cam, x0, x1, z0, z1, 4, 0.35);
    // The shelf height is fixed while the rail under the top follows height, reaching down to
    // height - 5. A height above 12 therefore keeps the rail clear of the shelf.
    drawBox(p, cam, {x0 + 1.5, x1 - 1.5, 6, 7, z0 + 1.5, z1 - 1.5}, look(shade(wood, 0.9)));
    legs(p, cam, x0 + 1, x1 - 1, z0 + 1, z1 - 1, height - 1.5, 1.6, shade(wood, 0.85));
    drawBox(p, cam, {x0 + 1, x1 - 1, height - 5, height - 1.5, z0 + 1, z1 - 1}, look(shade(wood, 0.92)));
    // The legs and the rail both stop at height - 1.5, exactly where this top begins, so a change
    // to its thickness has to be made in all three.
    drawBox(p, cam, {x0, x1, height - 1.5, height, z0, z1}, look(wood));
}

void books(QPainter& p, const Camera& cam, double x0, double x1, double y, double z, double maxHeight,
           std::uint32_t seed) {
    // The colour index below uses 9, the number of entries here, so adding or removing a colour
    // means changing both nines there.
    static const QColor spines[] = {{120, 42, 38}, {38, 54, 84},   {52, 74, 58}, {176, 150, 110}, {214, 204, 184},
                                    {92, 62, 44},  {150, 120, 70}, {70, 70, 76}, {160, 84, 60}};
    double x = x0;
    // The row ends once less than 1 remains. Every choice is taken from hash01 with the index, a
    // number for the kind of choice and the seed, so adding a new choice under an unused number
    // leaves the existing ones as they are. A gap also advances i, so the next book gets fresh
    // values.
    for (int i = 0; x < x1 - 1; ++i) {
        if (hash01(i, 9, seed) < 0.08) {  // a gap now and then, as on a lived-in shelf
            x += 2 + 4 * hash01(i, 10, seed);
            continue;
        }
        // The last book is cut to fit: at x = 38.5 with x1 = 40, a drawn width of 2.0 becomes 1.5
        // and the row ends exactly at x1.
        const double w = std::min(x1 - x, 0.9 + 1.4 * hash01(i, 0, seed));
        const double h = maxHeight * (0.7 + 0.3 * hash01(i, 1, seed));
        const QColor c = shade(spines[static_cast<int>(hash01(i, 2, seed) * 9) % 9], 0.85 + 0.25 * hash01(i, 3, seed));
        drawBox(p, cam, {x, x + w, y, y + h, z - 8, z}, look(c));
        x += w;
    }
}

// Works from the inside outwards: back, books and their shade, then the boards, plinth and
// uprights, whose front faces must cover the edges of what stands behind them.
void bookcase(QPainter& p, const Camera& cam, double x0, double x1, double height, const QColor& paint,
              std::uint32_t seed) {
    const double depth = 13, board = 1;
    wallShadow(p, cam, x0, x1, 0, height, 4, 0.3);
    // The inside back, in the shade of the shelves.
    fillVertical(p, frontFace(cam, x0, x1, 0, height, 0.5), shade(paint, 0.62), shade(paint, 0.7));
    const int shelves = 5;
    // The bottom 4 is the plinth and the rest is divided evenly: height 84 gives a step of 16, so
    // the lowest board lies at 4..5, its books stand on 5 and they may be up to 12.5 tall.
    const double step = (height - 4) / shelves;
    for (int i = 0; i < shelves; ++i) {
        const double y = 4 + i * step + board;
        // Each shelf uses the next seed, so bookcases whose seeds are less than five apart repeat
        // some of each other's rows.
        books(p, cam, x0 + board + 0.5, x1 - board - 0.5, y, depth - 1.5, step - board - 2.5,
              seed + static_cast<std::uint32_t>(i));
        // Shade cast by the board above: the strip ends at that board's underside and lies at
        // depth - 1, in front of the books at depth - 1.5, so it darkens their upper parts. With
        // height 84 the lowest strip covers 17 to 20.
        softShape(
            p,
            [&] {
                QPainterPath under;
                under.addPolygon(frontFace(cam, x0, x1, y + step - board - 3, y + step - board, depth - 1));
                return under;
            }(),
            0.8 * cam.ppi, QColor(0, 0, 0, 70));
    }
    const BoxLook wood = look(paint);
    // One more board than there are shelves, because the last one closes the top.
    for (int i = 0; i <= shelves; ++i) {
        const double y = 4 + i * step;
        drawBox(p, cam, {x0, x1, y, y + board, 0, depth}, wood);
    }
    drawBox(p, cam, {x0, x1, 0, 4, 0, depth}, look(shade(paint, 0.95)));
    drawBox(p, cam, {x0, x0 + board, 0, height, 0, depth}, wood);
    drawBox(p, cam, {x1 - board, x1, 0, height, 0, depth}, wood);
    floorShadow(p, cam, x0, x1, depth - 2, depth, 2, 0.3);
}

void chest(QPainter& p, const Camera& cam, double x0, double x1, double height, double depth, int drawers,
           const QColor& paint, const QColor& knob) {
    wallShadow(p, cam, x0, x1, 0, height, 4, 0.28);
    floorShadow(p, cam, x0, x1, 0, depth, 4, 0.4);
    drawBox(p, cam, {x0 + 1, x1 - 1, 0, 4, 0, depth - 1}, look(shade(paint, 0.9)));
    drawBox(p, cam, {x0, x1, 4, height - 1, 0, depth}, look(paint));
    drawBox(p, cam, {x0 - 0.5, x1 + 0.5, height - 1, height, 0, depth + 0.5}, look(shade(paint, 1.03)));
    // Drawers fill the body from 5 up to height - 1, the underside of the top. Height 36 with 3
    // drawers gives a step of 10: the first front spans 5.4 to 14.6 and the last ends at 34.6,
    // with 0.8 between neighbours.
    const double step = (height - 6) / drawers;
    for (int i = 0; i < drawers; ++i) {
        const double y0 = 5 + i * step + 0.4, y1 = 5 + (i + 1) * step - 0.4;
        drawBox(p, cam, {x0 + 1.2, x1 - 1.2, y0, y1, depth, depth + 0.4}, look(shade(paint, 1.02)));
        for (const double f : {0.25, 0.75}) {
            // The knobs sit at depth + 0.8 because the drawer fronts already stand out to depth +
            // 0.4.
            const QPointF k = cam.at(x0 + (x1 - x0) * f, (y0 + y1) / 2, depth + 0.8);
            const double r = 0.6 * cam.scale(depth);
            p.setBrush(knob);
            p.drawEllipse(k, r, r);
        }
    }
}

void rug(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, const QColor& field,
         const QColor& border, const QColor& guard) {
    // The border is 9% of the shorter side, so it keeps the same width all round: a 60 by 100 rug
    // has a border of 5.4. The three areas are painted whole, one over another, so the order
    // border, guard, field is what leaves the outer two visible as bands.
    const double b = std::min(x1 - x0, z1 - z0) * 0.09;
    p.setPen(Qt::NoPen);
    p.setBrush(border);
    p.drawPolygon(levelFace(cam, x0, x1, 0.4, z0, z1));
    p.setBrush(guard);
    p.drawPolygon(levelFace(cam, x0 + b, x1 - b, 0.4, z0 + b, z1 - b));
    p.setBrush(field);
    p.drawPolygon(levelFace(cam, x0 + b + 1.2, x1 - b - 1.2, 0.4, z0 + b + 1.2, z1 - b - 1.2));
    // Pile catches the light from the window side: the field is a shade brighter towards the far edge.
    QPainterPath sheen;
    sheen.addPolygon(levelFace(cam, x0 + b + 1.2, x1 - b - 1.2, 0.4, z0 + b + 1.2, (z0 + z1) / 2));
    softShape(p, sheen, 10 * cam.ppi, QColor(255, 250, 240, 22));
}

void wainscot(QPainter& p, const Camera& cam, double x0, double x1, double height, const QColor& paint) {
    fillVertical(p, frontFace(cam, x0, x1, 0, height, 0), shade(paint, 0.98), shade(paint, 0.9));
    // Raised panels, each outlined by a light upper-left and a dark lower-right edge.
    const double panel = 30, margin = 4;
    // Only whole panels are drawn and what is left over stays plain at the right; a wall narrower
    // than 38 gets none. The 0.01 absorbs rounding where a panel fits exactly: from 0 to 72 the
    // second panel ends at 68, right on the limit.
    for (double x = x0 + margin; x + panel <= x1 - margin + 0.01; x += panel + margin) {
        const QRectF r = frontFace(cam, x, x + panel, 8, height - 6, 0).boundingRect();
        p.setPen(QPen(shade(paint, 0.8), std::max(1.0, 0.3 * cam.ppi)));
        p.setBrush(Qt::NoBrush);
        // The dark outline goes first, shifted down and right, so the light one drawn over it
        // leaves it showing only along those two sides.
        p.drawRect(r.translated(0.6, 0.6));
        p.setPen(QPen(shade(paint, 1.08), std::max(1.0, 0.25 * cam.ppi)));
        p.drawRect(r);
    }
    p.setPen(Qt::NoPen);
    wallShadow(p, cam, x0, x1, height - 1, height + 1.5, 1, 0.2);
    drawBox(p, cam, {x0, x1, height, height + 2.5, 0, 1.2}, look(shade(paint, 1.02)));
}

void roundTable(QPainter& p, const Camera& cam, double cx, double cz, double radius, double height, const QColor& top,
                const QColor& base) {
    // The shadow is given as a square whose corners just stay under the round top: radius 20 gives
    // a half side of 14, with corners 19.8 from the centre.
    floorShadow(p, cam, cx - radius * 0.7, cx + radius * 0.7, cz - radius * 0.7, cz + radius * 0.7, radius * 0.5, 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(shade(base, 0.9));
    p.drawPolygon(levelDisc(cam, cx, 0.8, cz, radius * 0.45));
    drawBox(p, cam, {cx - 2, cx + 2, 0.8, height - 1.5, cz - 2, cz + 2}, look(base));
    // The same disc, darker and 1.5 lower, is painted before the surface. What still shows below
    // the surface reads as the thickness of the table's edge.
    p.setBrush(shade(top, 0.78));
    p.drawPolygon(levelDisc(cam, cx, height - 1.5, cz, radius));
    const QPolygonF surface = levelDisc(cam, cx, height, cz, radius);
    const QRectF r = surface.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, shade(top, 1.08));
    g.setColorAt(1, shade(top, 0.96));
    p.setBrush(g);
    p.drawPolygon(surface);
}

void globeLamp(QPainter& p, const Camera& cam, double cx, double cz, double height) {
    // This light falls on the wall, at z = 0, so it must be painted before the lamp that stands in
    // front of it.
    glow(p, cam.at(cx, height, 0), 34 * cam.ppi, QColor(255, 214, 160, 140));
    floorShadow(p, cam, cx - 5, cx + 5, cz - 5, cz + 5, 3, 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 40, 38));
    p.drawPolygon(levelDisc(cam, cx, 1, cz, 5.5));
    QPen pole(QColor(50, 46, 42), 0.6 * cam.scale(cz));
    p.setPen(pole);
    // The pole stops 5 below the globe's centre, inside its radius of 6.5, so the globe painted
    // later hides the end.
    p.drawLine(cam.at(cx, 1, cz), cam.at(cx, height - 5, cz));
    p.setPen(Qt::NoPen);
    const QPointF c = cam.at(cx, height, cz);
    const double r = 6.5 * cam.scale(cz);
    // The bright centre is moved up and left. The lower right rim is then about 1.42 r away, past
    // the gradient's 1.3 r, and takes the darkest tone, while the upper left rim is only about
    // 0.58 r away and stays light.
    QRadialGradient globe(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    globe.setColorAt(0, QColor(255, 250, 236));
    globe.setColorAt(0.7, QColor(250, 232, 200));
    globe.setColorAt(1, QColor(226, 200, 160));
    p.setBrush(globe);
    p.drawEllipse(c, r, r);
    glow(p, c, r * 2.4, QColor(255, 230, 190, 90));
}

void bed(QPainter& p, const Camera& cam, double cx, double width, double length, const QColor& headboard,
         const QColor& throwColour) {
    // head is the thickness of the headboard, and everything lying on the bed is placed from its
    // front face.
    const double x0 = cx - width / 2, x1 = cx + width / 2, head = 4;
    const QColor linen(238, 236, 231);
    wallShadow(p, cam, x0 - 2, x1 + 2, 0, 54, 5, 0.3);
    floorShadow(p, cam, x0, x1, head, head + length, 6, 0.5);
    drawBox(p, cam, {x0 - 2, x1 + 2, 0, 54, 0, head}, look(headboard, 3));
    // Upholstered in vertical channels.
    QPen channel(shade(headboard, 0.86), std::max(1.0, 0.3 * cam.ppi));
    p.setPen(channel);
    // The lines run down to 22, below the linen's top at 25, so the bedding painted afterwards
    // covers their lower ends.
    for (double x = x0 + 4; x < x1; x += 6) p.drawLine(cam.at(x, 22, head), cam.at(x, 51, head));
    p.setPen(Qt::NoPen);
    drawBox(p, cam, {x0, x1, 4, 13, head, head + length}, look(shade(headboard, 0.85)));
    // The linen is 1 wider on each side than the base and overlaps it in height, 11 against 13, so
    // no gap shows between them.
    drawBox(p, cam, {x0 - 1, x1 + 1, 11, 25, head, head + length + 1}, look(linen, 2));
    // Shams against the headboard, pillows before them, a cushion in the middle.
    for (const double px : {x0 + 2, cx + 1})
        drawBox(p, cam, {px, px + width / 2 - 3, 24, 45, head + 0.5, head + 6}, look(shade(headboard, 1.25), 4));
    // Each pillow takes its half of the bed less 6: with cx = 0 and width 60 they span -26 to -2
    // and 2 to 26. They begin at head + 6, where the shams end, and start 1 below the top of the
    // linen so that they seem to sink in.
    for (const double px : {x0 + 4, cx + 2})
        drawBox(p, cam, {px, px + width / 2 - 6, 24, 36, head + 6, head + 12}, look(shade(linen, 1.01), 4));
    pillow(p, cam, cx, 31, head + 15, 15, 0, throwColour);
    // A throw folded across the foot, hanging a little over the end.
    drawBox(p, cam, {x0 - 1.6, x1 + 1.6, 19, 26, head + length - 16, head + length + 1.6}, look(throwColour, 1));
}

void cot(QPainter& p, const Camera& cam, double cx, double length, const QColor& paint) {
    const double x0 = cx - length / 2, x1 = cx + length / 2, z0 = 2, z1 = 31;
    const BoxLook wood = look(paint);
    wallShadow(p, cam, x0, x1, 0, 40, 4, 0.25);
    floorShadow(p, cam, x0, x1, z0, z1, 4, 0.4);
    // Draws one long side at depth z: lower rail, bars, upper rail. It is called for the far side
    // before the mattress and for the near side after it, so that the mattress is seen through the
    // near bars.
    const auto side = [&](double z) {
        drawBox(p, cam, {x0, x1, 9, 11.5, z - 0.8, z + 0.8}, wood);
        // Bars are 1.1 wide at a spacing of 3.2, leaving 2.1 open between them.
        for (double x = x0 + 3.5; x < x1 - 2; x += 3.2)
            drawBox(p, cam, {x - 0.55, x + 0.55, 11.5, 36, z - 0.5, z + 0.5}, wood);
        drawBox(p, cam, {x0, x1, 36, 38, z - 1, z + 1}, wood);
    };
    side(z0);
    drawBox(p, cam, {x0 + 1.5, x1 - 1.5, 11.5, 17, z0, z1}, look(QColor(246, 244, 240), 1));
    drawBox(p, cam, {x0 + 3, x0 + 15, 17, 19.5, z0 + 4, z1 - 6}, look(QColor(208, 218, 206), 1.5));
    for (const double x : {x0, x1 - 2}) drawBox(p, cam, {x, x + 2, 9, 40, z0, z1}, look(shade(paint, 0.98)));
    side(z1);
    for (const double x : {x0, x1 - 2})
        for (const double z : {z0 - 1, z1 - 1}) drawBox(p, cam, {x, x + 2, 0, 41, z, z + 2}, wood);
}

// The edge at z1 is shifted by skew, which slants the patch as light falling in at an angle.
// Screen blending can only lighten what is already there, so the floor and any rug must be painted
// first; strength is the alpha, 0 to 255. Save and restore keep the blend mode from reaching later
// drawing.
void lightPatch(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, double skew, int strength) {
    QPainterPath patch;
    patch.addPolygon(
        QPolygonF({cam.at(x0, 0, z0), cam.at(x1, 0, z0), cam.at(x1 + skew, 0, z1), cam.at(x0 + skew, 0, z1)}));
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    softShape(p, patch, 4 * cam.ppi, QColor(255, 244, 222, strength));
    p.restore();
}

}  // namespace corvane::starter::room
