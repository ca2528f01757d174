#pragma once
// The Buy screen's own small value types: a saved design pinned on a room wall, a pinned design being
// dragged, and the last picture drawn for the customer display. Plain values; main thread.

#include "model/BuyDesignSnapshot.h"

#include <QImage>
#include <QSizeF>
#include <QUuid>

namespace corvane::buy {

/// A saved design hung on the room wall beside the live design.
struct RoomPinnedDesign {
    QUuid id;
    QImage image;
    double wInches = 0;
    double hInches = 0;
    QSizeF offset{0, 0};  ///< its place on the wall

    bool operator==(const RoomPinnedDesign&) const = default;
};

/// The pinned design being dragged and the drag's translation so far.
struct PinDrag {
    QUuid id;
    QSizeF translation{0, 0};

    bool operator==(const PinDrag&) const = default;
};

/// The design last drawn for the customer display and its picture (null when drawing gave none).
struct PresentationRender {
    BuyDesignSnapshot design;
    QImage image;

    bool operator==(const PresentationRender&) const = default;
};

}  // namespace corvane::buy
