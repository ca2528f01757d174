#pragma once
// The room view's wall: which rooms can be used, entering, changing and leaving a room with each room's
// wall remembered (the saved designs pinned there and where the live design hangs), dragging the live and
// the pinned designs, pinning a saved design where it is dropped, opening a pinned design, and the scene the
// customer display is given. Free functions over the Buy screen's state; the preview draws the wall from
// the same state. Main thread.

#include "buy/state/BuyTypes.h"
#include "model/RoomScene.h"
#include "render/display/PresentationRoomView.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

class BuyState;

/// The studio's rooms in their order, keeping those with a calibration.
std::vector<RoomScene> calibratedRooms(const AppSettings& settings);
/// The room's photograph from the shared image cache; null when its file name is not usable or the file
/// cannot be read.
QImage roomPhoto(const BuyState& state, const RoomScene& room);
/// Points per real inch of the wall drawn in an area of `area`: the calibration times the photo's fit.
/// 0 without a calibration or a photo.
double wallScale(QSizeF area, const QImage& photo, const RoomScene& room);

/// Where the live design first hangs in `room`: centred across, at the height of the calibration line when
/// the room has one, the preview has been measured and the photo loads; else the centre.
QSizeF defaultRoomOffset(const BuyState& state, const RoomScene& room);
/// The reaction to a change of the room shown (`from` is the room left): remembers the wall left and puts
/// up the wall of the room entered.
void roomChanged(BuyState& state, const std::optional<RoomScene>& from);

/// The room button: leaves the room view; else goes back into the last room while it is usable; else
/// opens or closes the room picker.
void roomButtonAction(BuyState& state);
void selectRoom(BuyState& state, const RoomScene& room);
void exitRoom(BuyState& state);

/// A drag on the wall moves the live design from `base`, its offset when the drag began.
void wallDragChanged(BuyState& state, QSizeF base, QSizeF translation);
/// The drag ended; the second click of a double-click that barely moved leaves the room view.
void wallDragEnded(BuyState& state, QSizeF translation, int clickCount);
/// A pinned design's offset, following `drag` when it is that design's drag in progress.
QSizeF pinnedDesignOffset(const RoomPinnedDesign& pinned, const std::optional<PinDrag>& drag);
/// A drag of the pinned design `id` has moved `translation` from where it began: the wall and the customer
/// display show the design there while the drag lasts.
void pinDragChanged(BuyState& state, const QUuid& id, QSizeF translation);
/// The drag is over. One of at most 3 points each way is a click (a double-click opens the design); a
/// longer one moves it.
void pinDragEnded(BuyState& state, const QUuid& id, QSizeF translation, int clickCount);
void removePinnedDesign(BuyState& state, const QUuid& id);
/// Hangs the saved design `id` with its centre at `point` of a preview of `area` (moving it when it hangs
/// already). False when there is no such design.
bool pinDesignOnWall(BuyState& state, const QUuid& id, QPointF point, QSizeF area);
/// Leaves the room view and loads the pinned design's saved design into the designer. Nothing without it.
void openPinnedDesign(BuyState& state, const QUuid& id);

/// The room scene for the customer display, when a calibrated room is shown in a framed, print, canvas or
/// wall-art category; `designPicture` is the live design's picture.
std::optional<display::PresentationRoomView::Content> roomDisplayContent(const BuyState& state,
                                                                         const QImage& designPicture);

}  // namespace corvane::buy
