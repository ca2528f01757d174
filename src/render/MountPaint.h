#pragma once
// The drawing pieces of a mount around a photo opening: the keyline (MountKeyline), the second board of a
// double mount (MountReveal) and the soft shadow the edges cast into an opening (OpeningInnerShadow).
// Plain values made afresh for each drawing; they paint through any QPainter (screen, PNG, PDF, video
// frames) on the thread that owns the painter. Lengths are in points; ppi is points per inch.

#include "model/MountColour.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace corvane {

/// A mount board as drawn (never stored).
struct MountStyle {
    QColor fill;                    ///< colour of the board
    std::optional<QColor> keyline;  ///< colour of the keyline; absent: no keyline
    bool isDouble = false;          ///< a second, near-white board shows in a 0.3 inch band inside the window

    /// The style of a mount colour: its fill, and its keyline when it has one.
    static MountStyle fromColour(const MountColour& colour, bool isDouble);
};

/// The soft shadow the edges around an opening cast into it, clipped to the opening: a blurred dark rim
/// and a darker band along the top edge. Draws nothing for a depth of 0 or less.
struct OpeningInnerShadow {
    QSizeF opening;  ///< size of the area to shade
    double depth = 1;

    void paint(QPainter& painter, QPointF centre) const;
};

/// A band of the keyline colour, max(0.06 × ppi, 1) points wide, all round the outside of the opening.
/// Draws nothing when the style has no keyline.
struct MountKeyline {
    QSizeF opening;
    MountStyle style;
    double ppi = 72;

    static double lineWidth(double ppi);
    void paint(QPainter& painter, QPointF centre) const;
};

/// For a double mount, the lower board: the opening plus 0.3 inch on every side, filled with the grey of
/// white level 0.95 and shaded by its own OpeningInnerShadow of depth max(0.05 × ppi, 1). Draws nothing
/// for a single mount.
struct MountReveal {
    QSizeF opening;
    MountStyle style;
    double ppi = 72;

    static double revealWidth(double ppi);
    static double shadowDepth(double ppi);
    void paint(QPainter& painter, QPointF centre) const;
};

}  // namespace corvane
