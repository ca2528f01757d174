#pragma once
// Drawing kit of the starter room photographs: a pinhole camera facing the back wall, boxes and flat
// faces in room coordinates, soft shadows and glows, and the floors, windows, lamps and plants that
// several rooms share. Room coordinates are inches: x to the right of the picture's hanging point, y up
// from the floor, z out of the back wall towards the camera.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <cstdint>

namespace corvane::starter::room {

constexpr int kWidth = 1600;
constexpr int kHeight = 1067;

struct Camera {
    double ppi = 7;          ///< pixels per inch on the back wall
    QPointF hang;            ///< pixel of the hanging point, where the calibration line's middle lies
    double hangHeight = 60;  ///< inches from the floor up to the hanging point
    double eye = 50;         ///< camera height above the floor
    double distance = 180;   ///< camera distance from the back wall
    double eyeX = 0;         ///< camera position left (-) or right (+) of the hanging point

    double scale(double z) const { return ppi * distance / (distance - z); }
    double floorY() const { return hang.y() + hangHeight * ppi; }
    double horizonY() const { return floorY() - eye * ppi; }
    QPointF vanishing() const { return {hang.x() + eyeX * ppi, horizonY()}; }
    QPointF at(double x, double y, double z) const;
};

/// An axis-aligned block in room coordinates.
struct Box {
    double x0, x1, y0, y1, z0, z1;
};

/// The colours of a block's faces; a side that faces away from the camera is not drawn, nor is a face
/// whose colour is invalid.
struct BoxLook {
    QColor front;
    QColor top;
    QColor side;
    QColor bottom;
    double radius = 0;  ///< rounding of the front face's corners, inches
};

/// A colour shifted in lightness by `factor` (1 keeps it).
QColor shade(const QColor& c, double factor);

/// The face of the plane z = `z` between x0..x1 and y0..y1.
QPolygonF frontFace(const Camera& cam, double x0, double x1, double y0, double y1, double z);
/// The face of the plane y = `y` between x0..x1 and z0..z1.
QPolygonF levelFace(const Camera& cam, double x0, double x1, double y, double z0, double z1);
/// The face of the plane x = `x` between y0..y1 and z0..z1.
QPolygonF sideFace(const Camera& cam, double x, double y0, double y1, double z0, double z1);

/// A horizontal circle of radius r at height y centred at (cx, cz), as a polygon.
QPolygonF levelDisc(const Camera& cam, double cx, double y, double cz, double r);

void drawBox(QPainter& p, const Camera& cam, const Box& box, const BoxLook& look);
/// Fills a polygon with a vertical gradient from `top` to `bottom` over its bounds.
void fillVertical(QPainter& p, const QPolygonF& poly, const QColor& top, const QColor& bottom);

/// Paints `shape` blurred by about `blur` pixels, in `colour` (its alpha is the shadow's strength).
void softShape(QPainter& p, const QPainterPath& shape, double blur, const QColor& colour);
/// A soft round light: a radial gradient from `colour` to transparent, added with the screen mode.
void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour);

/// Everything below the back wall's floor line: boards running towards the camera, `boardIn` wide.
void woodFloor(QPainter& p, const Camera& cam, const QColor& base, double boardIn, std::uint32_t seed);
/// Square tiles of `tileIn` inches with thin grout lines.
void tileFloor(QPainter& p, const Camera& cam, const QColor& base, double tileIn, std::uint32_t seed);

/// The back wall between pixel columns x0..x1, from the top of the picture down to the floor line,
/// lit from `light` (a pixel) by a broad soft gradient.
void wall(QPainter& p, const Camera& cam, double x0, double x1, const QColor& base, const QPointF& light);
/// A skirting board along the back wall from x0 to x1 (room inches), `height` tall.
void skirting(QPainter& p, const Camera& cam, double x0, double x1, double height, const QColor& colour);

/// A window in the back wall, x0..x1 by y0..y1 (room inches), with daylight, glazing bars, a sill, and
/// curtains when `curtain` is valid.
void backWindow(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, const QColor& frame,
                const QColor& curtain);

/// A tall modern window in the back wall, x0..x1 by y0..y1, thin dark frames and a view of greenery.
void glassWall(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, const QColor& frame,
               int panes);
/// A table lamp standing on a surface at height `y`, centred at (x, z): base and a lit drum shade.
void tableLamp(QPainter& p, const Camera& cam, double x, double y, double z, double height, const QColor& base,
               const QColor& shadeColour);
/// A plant in a pot standing at height y (0 for the floor) at (x, z), `height` tall with leaves about
/// `leafIn` inches long.
void plant(QPainter& p, const Camera& cam, double x, double y, double z, double height, double leafIn,
           const QColor& pot, std::uint32_t seed);
/// A shadow on the floor under a block resting on it (x0..x1, z0..z1), spread by `spread` inches.
void floorShadow(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, double spread,
                 double strength);
/// A shadow cast on the back wall behind a block x0..x1 by y0..y1 standing against it.
void wallShadow(QPainter& p, const Camera& cam, double x0, double x1, double y0, double y1, double spread,
                double strength);

}  // namespace corvane::starter::room
