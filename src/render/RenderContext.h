#pragma once
// What a product drawing takes from where it is drawn, rather than from the design: the studio's
// black-and-white contrast, whether mouldings mirror every second swatch tile, and the raster scale of pieces
// that are drawn as pixels (blurred shadows). A plain value; every window root and every off-screen render
// (cart and design pictures, PDF pages, video frames) makes its own, so nothing is inherited by accident.

namespace corvane {

struct RenderContext {
    /// Contrast of black-and-white photos about middle grey; 1 leaves the grey-scale as it is. Callers copy
    /// the settings' value; a drawing made without one uses 1.
    double bwContrast = 1.0;
    /// Mouldings mirror every second swatch tile so that repeats join without a seam.
    bool frameMirrorTiles = true;
    /// Device pixels per point for pieces drawn as pixels; 0 takes the painter's own device transform (right
    /// for screens and images). A PDF page sets the resolution its pictures should have.
    double scale = 0;
};

}  // namespace corvane
