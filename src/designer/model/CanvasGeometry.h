#pragma once
// The canvas of a custom layout as a whole: refitting the photo boxes to a new proportion, giving the layout
// a real size when its size is locked, keeping the proportion equal to that size, typing a new locked width
// or height (the photo boxes keep their real size), and dragging the canvas's sides (every photo box keeps
// its size and its distance from the side that does not move). Plain functions on a layout; any thread.

#include "model/CustomLayout.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <array>
#include <vector>

namespace corvane::designer {

/// Keeps every photo box at its own real proportion on the canvas and inside it (x and y unchanged, the
/// width at least 0.05 before the edges limit it). Nothing while the size is locked or there are no photo
/// boxes; text boxes keep their fractions. Running it twice gives the result of running it once.
void fitCellsToAspect(CustomLayout& layout);
/// Gives the layout a real size whose longer side is 30 inches, from its proportion, and copies it into
/// the proportion.
void lockSizeFromAspect(CustomLayout& layout);
/// While the size is locked: aspectW, aspectH = the locked size, each at least 0.1. Otherwise nothing.
void syncAspectToLockedSize(CustomLayout& layout);
/// A typed locked width (or height) in inches, raised to 0.5: photo boxes keep their real width and real
/// distance from the left (top) edge, capped to the canvas fractions but not pulled back inside it; then the
/// proportion follows the size.
void setLockedWidthInches(CustomLayout& layout, double inches);
void setLockedHeightInches(CustomLayout& layout, double inches);

/// The proportion presets of the header's Presets menu.
struct AspectPreset {
    const char* name;
    double w;
    double h;
};
inline constexpr std::array kAspectPresets{
    AspectPreset{"1:1", 1, 1}, AspectPreset{"4:5", 4, 5},   AspectPreset{"5:4", 5, 4},  AspectPreset{"2:3", 2, 3},
    AspectPreset{"3:2", 3, 2}, AspectPreset{"16:9", 16, 9}, AspectPreset{"9:16", 9, 16}};
/// Sets the proportion (the photo boxes are refitted, as after every change of the proportion).
void setAspect(CustomLayout& layout, double aspectW, double aspectH);

/// The sides of the canvas a canvas handle moves; the canvas shows the first four.
enum class CanvasEdge { top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight };
inline constexpr std::array kCanvasHandles{CanvasEdge::top, CanvasEdge::bottom, CanvasEdge::left, CanvasEdge::right};
bool movesLeft(CanvasEdge edge);
bool movesRight(CanvasEdge edge);
bool movesTop(CanvasEdge edge);
bool movesBottom(CanvasEdge edge);

/// One photo box in canvas units during a canvas drag.
struct BoxAbs {
    QUuid id;
    double ax = 0;
    double ay = 0;
    double aw = 0;
    double ah = 0;
};

/// What a canvas drag starts from. Canvas units are inches while the size is locked, else the aspect numbers.
struct CanvasDragState {
    double Wu0 = 1;
    double Hu0 = 1;
    double dispW0 = 1;
    double dispH0 = 1;
    std::vector<BoxAbs> boxes;
};

CanvasDragState beginCanvasDrag(const CustomLayout& layout, QSizeF display);
/// One step of a canvas drag by `translation` display points: the new canvas size (never smaller than the
/// boxes need on the page, never below 0.2 units), every captured photo box written back as fractions of it.
void resizeCanvas(CustomLayout& layout, const CanvasDragState& drag, CanvasEdge edge, QPointF translation);
/// The end of a canvas drag: an unlocked proportion is rounded to two decimals (halves away from zero).
void endCanvasDrag(CustomLayout& layout);

}  // namespace corvane::designer
