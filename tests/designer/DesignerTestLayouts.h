/*
 * Builds layouts in one call for the designer's tests: lockedLayout extends layoutWith, which
 * turns each BoxSpec into a cell through cellAt.
 */
#pragma once
// Small layouts for the designer's tests: a canvas of a given proportion with photo boxes at given fractions.

#include "model/CustomLayout.h"

#include <initializer_list>

namespace corvane::designer::testing {

// Position and size are fractions of the canvas; the last two numbers are the box's own
// proportion, square when left out.
struct BoxSpec {
    double x, y, w, h;
    double aspectW = 1;
    double aspectH = 1;
};

inline LayoutCell cellAt(const BoxSpec& b) {
    LayoutCell c;
    c.x = b.x;
    c.y = b.y;
    c.w = b.w;
    c.h = b.h;
    c.aspectW = b.aspectW;
    c.aspectH = b.aspectH;
    return c;
}

// Boxes go in as given, without fitting, so a test can start with one that sticks out.
inline CustomLayout layoutWith(double aspectW, double aspectH, std::initializer_list<BoxSpec> boxes) {
    CustomLayout l;
    l.name = QStringLiteral("Test");
    l.aspectW = aspectW;
    l.aspectH = aspectH;
    for (const BoxSpec& b : boxes) l.cells.push_back(cellAt(b));
    return l;
}

// The inches also serve as the proportion, so the two agree from the start.
inline CustomLayout lockedLayout(double widthInches, double heightInches, std::initializer_list<BoxSpec> boxes) {
    CustomLayout l = layoutWith(widthInches, heightInches, boxes);
    l.lockSize = true;
    l.lockedWidthInches = widthInches;
    l.lockedHeightInches = heightInches;
    return l;
}

}  // namespace corvane::designer::testing
