#pragma once
// The six starter rooms, each painting a whole 1600 × 1067 picture through the camera it is given.

#include "RoomKit.h"

namespace corvane::starter::room {

void livingTraditional(QPainter& p, const Camera& cam);
void livingModern(QPainter& p, const Camera& cam);
void bedroom(QPainter& p, const Camera& cam);
void nursery(QPainter& p, const Camera& cam);
void kitchen(QPainter& p, const Camera& cam);
void stairs(QPainter& p, const Camera& cam);

}  // namespace corvane::starter::room
