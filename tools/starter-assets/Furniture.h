#pragma once
// Furniture of the starter rooms, built from the kit's boxes. Every piece stands on the floor with its back
// at depth z0 (inches out from the back wall) and is centred at room x `cx` unless it says otherwise.

#include "RoomKit.h"

#include <cstdint>

namespace corvane::starter::room {

/// Front, top and side colours of an upholstered or painted block of colour `c`.
BoxLook look(const QColor& c, double radius = 0);

/// A rolled-arm sofa of `seats` cushions (1 makes an armchair), `width` wide, 38 deep, back 34 high; a sofa
/// of two seats or more gets two pillows.
void classicSofa(QPainter& p, const Camera& cam, double cx, double width, double z0, int seats, const QColor& fabric,
                 const QColor& pillow);
/// A low sofa on slim legs: square arms, deep seat, back 29 high.
void modernSofa(QPainter& p, const Camera& cam, double cx, double width, double z0, const QColor& fabric,
                const QColor& pillow);
/// A small table `width` by `depth` and `height` high, on four legs with a lower shelf.
void sideTable(QPainter& p, const Camera& cam, double cx, double width, double depth, double height, double z0,
               const QColor& wood);
/// Shelves against the back wall between x0 and x1, filled with books.
void bookcase(QPainter& p, const Camera& cam, double x0, double x1, double height, const QColor& paint,
              std::uint32_t seed);
/// A row of books standing on a shelf at height y, from x0 to x1, spines at depth z.
void books(QPainter& p, const Camera& cam, double x0, double x1, double y, double z, double maxHeight,
           std::uint32_t seed);
/// A chest of drawers against the back wall, `drawers` rows high.
void chest(QPainter& p, const Camera& cam, double x0, double x1, double height, double depth, int drawers,
           const QColor& paint, const QColor& knob);
/// A rug on the floor, x0..x1 by z0..z1: a border, a guard line and a plain field.
void rug(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, const QColor& field,
         const QColor& border, const QColor& guard);
/// Panelling on the lower back wall, from the floor to `height`, with a rail on top.
void wainscot(QPainter& p, const Camera& cam, double x0, double x1, double height, const QColor& paint);
/// A round table: a top of `radius` at `height` on a pedestal, centred at (cx, cz).
void roundTable(QPainter& p, const Camera& cam, double cx, double cz, double radius, double height, const QColor& top,
                const QColor& base);
/// A floor lamp: a round base, a slim pole and a glowing globe `height` up, at (cx, cz).
void globeLamp(QPainter& p, const Camera& cam, double cx, double cz, double height);
/// A bed against the back wall: upholstered headboard, white bedding, pillows and a throw at the foot.
void bed(QPainter& p, const Camera& cam, double cx, double width, double length, const QColor& headboard,
         const QColor& throwColour);
/// A cot with slatted sides, `length` wide and 30 deep, standing against the back wall.
void cot(QPainter& p, const Camera& cam, double cx, double length, const QColor& paint);
/// A patch of daylight on the floor, as cast by a window between wall x0 and x1 onto depths z0..z1.
void lightPatch(QPainter& p, const Camera& cam, double x0, double x1, double z0, double z1, double skew, int strength);

}  // namespace corvane::starter::room
