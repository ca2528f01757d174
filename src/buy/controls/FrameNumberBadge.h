#pragma once
// The number badge the preview lays over each frame of a cluster while the per-frame mounts popover is
// open, numbered like the popover's rows. A paint function; it takes no clicks or drops. Main thread.

#include <QPointF>

class QPainter;

namespace corvane::buy {

/// Draws `number` (15-point heavy white) centred on a 26-point accent circle with a 1.5-point white line
/// inside its edge, the circle's centre at `centre`.
void paintFrameNumberBadge(QPainter& painter, QPointF centre, int number);

}  // namespace corvane::buy
