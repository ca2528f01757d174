#pragma once
// What the 3D view tests share: a window that shows one view at a fixed size, the designs of every framed
// and album mode with pictures drawn by the 2D paint functions, and measures of a rendered picture
// (clear corners, solid area, floor shadow, where a colour lies).

#include "render/scene3d/AlbumModel.h"
#include "render/scene3d/FramedModel.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvane::display {
class PassthroughSCNView;
}

namespace corvane::test {

inline constexpr QSize viewSize{480, 360};

/// A top-level window of viewSize at `position` holding `content` over its whole area; shown and exposed.
std::unique_ptr<QWidget> showInWindow(QWidget* content, QPoint position = {0, 0});
/// A render of `view` as it is now, premultiplied ARGB.
QImage renderOf(display::PassthroughSCNView& view);
/// Lets queued work (deferred deletes, window updates) run.
void settle();

/// The designs of every mode, with pictures drawn the way the Buy screen draws them.
Frame3DDesign framedPrintDesign();
Frame3DDesign wallArtPanelDesign();
Frame3DDesign wallArtPanelsDesign();
Frame3DDesign clusterDesign();
Album3DDesign albumDesign(AlbumBoxMode box);

struct Coverage {
    qint64 solid = 0;   ///< pixels at least half opaque
    qint64 shadow = 0;  ///< faint black pixels: the floor shadow on a clear background
    bool clearCorners = false;
};
Coverage coverage(const QImage& image);

/// The mean position of the pixels `matches` accepts, and how many there are.
struct Spot {
    QPointF centre;
    qint64 count = 0;
};
Spot spotOf(const QImage& image, const std::function<bool(const QColor&)>& matches);
/// Colour classes of the quadrant picture as lit in 3D: clearly red, green, blue or yellow.
bool reddish(const QColor& c);
bool greenish(const QColor& c);
bool bluish(const QColor& c);
bool yellowish(const QColor& c);

/// The share of pixels whose colour differs by more than `channel` in some channel.
double differingShare(const QImage& a, const QImage& b, int channel = 24);

}  // namespace corvane::test
