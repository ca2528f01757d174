/*
 * Keeps one wall per room in the Buy screen's session and moves the live and pinned designs on it.
 * Entering, swapping and leaving rooms here come down to setting the selected room; roomChanged,
 * which needs that selection already made, files the old wall under its room's id and puts up the
 * new one. Offsets run in preview points from the preview's centre, and turn into fractions of the
 * preview only when roomDisplayContent builds the customer display's scene. Session lists and maps
 * are changed by copying them, editing the copy and setting it back whole.
 */
#include "buy/preview/RoomWall.h"

#include "buy/designs/DesignsPane.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/designs/SavedDesigns.h"
#include "buy/core/KindTraits.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"

#include <algorithm>
#include <cmath>

namespace corvane::buy {

namespace {

/// A drag that moves less than this each way is a click.
constexpr double kClickSlop = 3;

QSizeF fractionOf(QSizeF offset, QSizeF area) {
    // A preview not measured yet (or measured flat) places everything at the centre.
    if (area.width() <= 1 || area.height() <= 1) return {0, 0};
    // Fractions let a display of another size hang the design at the same relative place: 200
    // points right of centre in a preview 800 wide gives 0.25.
    return {offset.width() / area.width(), offset.height() / area.height()};
}

}  // namespace

std::vector<RoomScene> calibratedRooms(const AppSettings& settings) {
    std::vector<RoomScene> rooms;
    std::copy_if(settings.roomScenes.begin(), settings.roomScenes.end(), std::back_inserter(rooms),
                 [](const RoomScene& room) { return room.pixelsPerInch.has_value(); });
    return rooms;
}

QImage roomPhoto(const BuyState& state, const RoomScene& room) {
    const auto path = platform::fileInFolder(platform::DataFolders::roomsFolder(), room.filename);
    return path ? state.images().image(*path) : QImage();
}

double wallScale(QSizeF area, const QImage& photo, const RoomScene& room) {
    if (photo.isNull() || !room.pixelsPerInch) return 0;
    // The smaller ratio shows the whole photo. A 4000 by 3000 photo in a 1000 by 600 area fits at
    // 0.2, so 50 photo pixels per inch become 10 points per inch.
    const double fit = std::min(area.width() / photo.width(), area.height() / photo.height());
    const double scale = *room.pixelsPerInch * fit;
    // An empty area or a calibration that is zero, negative or not finite also ends as 0, so
    // callers have a single value to test for "no scale".
    return std::isfinite(scale) && scale > 0 ? scale : 0;
}

QSizeF defaultRoomOffset(const BuyState& state, const RoomScene& room) {
    const QSizeF area = state.previewSize();
    if (!room.lineMidY || area.width() <= 1 || area.height() <= 1) return {0, 0};
    const QImage photo = roomPhoto(state, room);
    if (photo.isNull()) return {0, 0};
    const double fit = std::min(area.width() / photo.width(), area.height() / photo.height());
    if (!(fit > 0)) return {0, 0};
    const double drawnHeight = photo.height() * fit;
    // `lineMidY` is a fraction of the photo's height from its top. With an area 600 high, a photo
    // drawn 500 high and a line at 0.3, the line lies at 150 + 50 = 200, so the offset is -100:
    // 100 points above the centre.
    return {0, *room.lineMidY * drawnHeight + (area.height() - drawnHeight) * 0.5 - area.height() * 0.5};
}

void roomChanged(BuyState& state, const std::optional<RoomScene>& from) {
    const std::optional<RoomScene>& to = state.session().selectedRoom();
    // The wall being left is still in the session at this point, so it must be stored before the
    // code below overwrites the pinned list and the offset.
    if (from) {
        auto walls = state.session().roomWallMemory();
        walls[from->id] = state.session().roomPinned();
        state.session().setRoomWallMemory(std::move(walls));
        auto offsets = state.session().roomOffsetMemory();
        offsets[from->id] = state.session().roomOffset();
        state.session().setRoomOffsetMemory(std::move(offsets));
    }
    if (to) state.session().setLastRoomID(to->id);
    // A design can hang in both rooms under the same id, so a drag kept from the old wall would
    // shift it on the new one.
    state.session().setPinDrag(std::nullopt);
    state.session().setRoomLiveHidden(false);
    if (!to) {
        state.session().setRoomPinned({});
        state.session().setRoomOffset({0, 0});
        return;
    }
    const auto offset = state.session().roomOffsetMemory().find(to->id);
    // A remembered offset wins even when it is the centre; the default is worked out only for a
    // room with no entry yet.
    state.session().setRoomOffset(offset != state.session().roomOffsetMemory().end() ? offset->second
                                                                                     : defaultRoomOffset(state, *to));
    std::vector<RoomPinnedDesign> pinned;
    // Pinned designs are refreshed on the way in, and one that yields nothing is dropped. It
    // leaves the memory too when this room is next left, because the stored wall is then replaced
    // by the session's list.
    if (const auto wall = state.session().roomWallMemory().find(to->id); wall != state.session().roomWallMemory().end())
        for (const RoomPinnedDesign& p : wall->second)
            if (auto refreshed = refreshedPinnedDesign(state, p)) pinned.push_back(std::move(*refreshed));
    state.session().setRoomPinned(std::move(pinned));
}

void roomButtonAction(BuyState& state) {
    if (state.session().selectedRoom()) {
        state.session().setSelectedRoom(std::nullopt);
        return;
    }
    // The last room is looked up by id among the rooms calibrated now, so one since removed or
    // without its calibration falls through to the picker, and a found one is entered with its
    // current settings.
    for (const RoomScene& room : calibratedRooms(state.catalogue().settings())) {
        if (room.id == state.session().lastRoomID()) {
            state.session().setSelectedRoom(room);
            return;
        }
    }
    state.session().setShowRoomPicker(!state.session().showRoomPicker());
}

void selectRoom(BuyState& state, const RoomScene& room) { state.session().setSelectedRoom(room); }

void exitRoom(BuyState& state) { state.session().setSelectedRoom(std::nullopt); }

void wallDragChanged(BuyState& state, QSizeF base, QSizeF translation) {
    // `translation` is the whole movement since the drag began, not the latest step, so `base`
    // must stay fixed for the length of the drag; passing the current offset would add the
    // movement repeatedly.
    state.session().setRoomOffset(base + translation);
}

void wallDragEnded(BuyState& state, QSizeF translation, int clickCount) {
    // This count rises at every end, plain clicks included, whereas pinDragEnded raises it only
    // after moving a design.
    state.session().setRoomDragSettled(state.session().roomDragSettled() + 1);
    const bool barelyMoved = std::abs(translation.width()) < kClickSlop && std::abs(translation.height()) < kClickSlop;
    if (barelyMoved && clickCount >= 2) state.session().setSelectedRoom(std::nullopt);
}

QSizeF pinnedDesignOffset(const RoomPinnedDesign& pinned, const std::optional<PinDrag>& drag) {
    return drag && drag->id == pinned.id ? pinned.offset + drag->translation : pinned.offset;
}

void pinDragChanged(BuyState& state, const QUuid& id, QSizeF translation) {
    state.session().setPinDrag(PinDrag{id, translation});
}

void pinDragEnded(BuyState& state, const QUuid& id, QSizeF translation, int clickCount) {
    // From here pinnedDesignOffset no longer adds the translation, which is why it is added to the
    // stored offset below. With both in force the design would show twice the movement.
    state.session().setPinDrag(std::nullopt);
    if (std::abs(translation.width()) <= kClickSlop && std::abs(translation.height()) <= kClickSlop) {
        if (clickCount >= 2) openPinnedDesign(state, id);
        return;
    }
    auto pinned = state.session().roomPinned();
    const auto it = std::find_if(pinned.begin(), pinned.end(), [&](const RoomPinnedDesign& p) { return p.id == id; });
    // The design may have been taken off the wall during the drag; nothing is then left to move.
    if (it == pinned.end()) return;
    it->offset += translation;
    state.session().setRoomPinned(std::move(pinned));
    state.session().setRoomDragSettled(state.session().roomDragSettled() + 1);
}

void removePinnedDesign(BuyState& state, const QUuid& id) {
    auto pinned = state.session().roomPinned();
    std::erase_if(pinned, [&](const RoomPinnedDesign& p) { return p.id == id; });
    state.session().setRoomPinned(std::move(pinned));
}

bool pinDesignOnWall(BuyState& state, const QUuid& id, QPointF point, QSizeF area) {
    const SavedDesign* record = savedDesign(state, id);
    if (!record) return false;
    const QImage picture = savedDesignPicture(state, *record);
    // Preview coordinates start at the top left, offsets at the centre: a drop at (700, 200) in a
    // 1000 by 600 area gives (200, -100).
    const QSizeF offset(point.x() - area.width() * 0.5, point.y() - area.height() * 0.5);
    auto pinned = state.session().roomPinned();
    const auto it = std::find_if(pinned.begin(), pinned.end(), [&](const RoomPinnedDesign& p) { return p.id == id; });
    // A design hangs at most once per wall, so dropping it again moves the existing entry and
    // renews its picture.
    if (it != pinned.end()) {
        it->offset = offset;
        it->image = picture;
    } else {
        // A record that gives no outer size hangs as 20 by 16 inches.
        const QSizeF size = outerSizeInches(*record, state.catalogue().settings().units).value_or(QSizeF(20, 16));
        pinned.push_back(RoomPinnedDesign{id, picture, size.width(), size.height(), offset});
    }
    state.session().setRoomPinned(std::move(pinned));
    return true;
}

void openPinnedDesign(BuyState& state, const QUuid& id) {
    const SavedDesign* record = savedDesign(state, id);
    if (!record) return;
    // Leaving the room may reach code that edits the records: keep a copy of the design.
    const BuyDesignSnapshot design = record->design;
    state.session().setSelectedRoom(std::nullopt);
    state.applyDesignSnapshot(design);
    state.setCurrentDesignID(id);
    state.session().setCompareSelection({id});
    state.session().setCompareSelectAnchor(id);
}

std::optional<display::PresentationRoomView::Content> roomDisplayContent(const BuyState& state,
                                                                         const QImage& designPicture) {
    const auto& room = state.session().selectedRoom();
    if (!room || !room->pixelsPerInch || !traitsOf(state.design().category).hangsOnWall) return std::nullopt;
    display::PresentationRoomView::Content content;
    content.room = roomPhoto(state, *room);
    content.roomPixelsPerInch = *room->pixelsPerInch;
    const QSizeF area = state.previewSize();
    // A hidden or unfilled live design is left out, while the room and its pinned designs still go
    // to the display.
    if (!state.session().roomLiveHidden() && isDesignFilled(state))
        content.product = display::PresentationRoomView::WallItem{designPicture, outerSize(state),
                                                                  fractionOf(state.session().roomOffset(), area)};
    // Without a measured width the pinned designs are left out, as fractionOf would stack them all
    // at the centre. The drag in progress is included, so the display follows it before the stored
    // offset changes.
    if (area.width() > 1)
        for (const RoomPinnedDesign& p : state.session().roomPinned())
            content.pinned.push_back({p.image, QSizeF(p.wInches, p.hInches),
                                      fractionOf(pinnedDesignOffset(p, state.session().pinDrag()), area)});
    return content;
}

}  // namespace corvane::buy
