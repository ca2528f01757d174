#pragma once
// What the Buy screen's customer display shows depends on: the design slots, the room wall (the live
// design's offset and that of a pinned design being dragged, in 8-point steps, so that a drag refreshes the
// display only when it crosses a step, and each finished drag), the presenter settings, the preview's width,
// the album and print-box designs, the digital files shown and the 3D choices. The display's content is
// rebuilt whenever this value changes. A plain value; main thread.

#include "model/AlbumDesign.h"
#include "model/CollageDesign.h"
#include "model/FramedDesign.h"
#include "model/PrintBoxDesign.h"
#include "model/ProductCategory.h"
#include "model/SettingsTypes.h"

#include <QUuid>

#include <cstddef>
#include <optional>
#include <vector>

namespace corvane::buy {

class BuyState;

struct PresentationSignature {
    ProductCategory category = ProductCategory::framed;
    ProductKind framedKind = ProductKind::single;
    FramedDesign single;
    CollageDesign singleCustom;
    CollageDesign collage;
    ClusterDesign cluster;
    FlatDesign printDesign;
    FlatDesign canvasDesign;
    CollageDesign artPanel;
    std::optional<QUuid> room;
    double roomStepX = 0;  ///< the live design's offset ÷ 8, truncated toward zero
    double roomStepY = 0;
    std::size_t pinnedCount = 0;
    std::optional<QUuid> pinDragged;  ///< the pinned design being dragged
    double pinStepX = 0;              ///< its offset on the wall ÷ 8, truncated toward zero, while dragged
    double pinStepY = 0;
    int roomDragSettled = 0;
    bool roomLiveHidden = false;
    PresenterMode presenterMode = PresenterMode::mirror;
    bool actualSizeOverride = false;
    double previewWidth = 0;  ///< truncated toward zero
    double customerScreenWidthInches = 0;
    double presenterMargin = 0;
    AlbumDesign album;
    std::vector<QUuid> digitalFiles;  ///< the photos shown as digital files, in order, while that category is up
    PrintBoxDesign printBox;
    bool framed3D = false;
    bool album3D = false;

    bool operator==(const PresentationSignature&) const = default;
};

PresentationSignature presentationSignature(const BuyState& state);

}  // namespace corvane::buy
