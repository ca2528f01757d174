#pragma once
// The Buy screen's own small value types: a saved design pinned on a room wall, a pinned design being
// dragged, the last picture drawn for the customer display, and the room every designer keeps. Plain
// values; main thread.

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

/// The room every designer keeps, each the most that any designer needs of it: the widths of its options card
/// and of its right card (actions, cart) and the heights of its preview and of its bottom row. Every designer
/// lays itself out in the room of the largest case, so that the cards, the buttons and the "Product" picker in
/// them and the preview's tool buttons stand at one place whatever product is shown. 0 until measured.
struct DesignerReserves {
    int optionsWidth = 0;
    int actionsWidth = 0;
    int previewHeight = 0;
    int rowHeight = 0;

    bool operator==(const DesignerReserves&) const = default;
};

}  // namespace corvane::buy
