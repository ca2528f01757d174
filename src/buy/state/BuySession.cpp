/*
 * Holds the setters of the visit's values. Nearly all go through one helper that returns early on
 * an equal value, otherwise stores the new one and then emits that value's signal, so a listener
 * already reads the new value. The setters are independent: none changes a second value, and
 * keeping related ones in step is up to the callers. Collections are replaced whole, so changing
 * one entry means copying, editing and setting the collection again.
 */
#include "buy/state/BuySession.h"

#include <utility>

namespace corvane::buy {

void BuySession::setShowCompare(bool value) {
    assign(m_showCompare, std::move(value), &BuySession::showCompareChanged);
}
void BuySession::setCompareSelection(IdSet value) {
    assign(m_compareSelection, std::move(value), &BuySession::compareSelectionChanged);
}
void BuySession::setCompareSelectAnchor(std::optional<QUuid> value) {
    assign(m_compareSelectAnchor, std::move(value), &BuySession::compareSelectAnchorChanged);
}
void BuySession::setPresentingCompare(bool value) {
    assign(m_presentingCompare, std::move(value), &BuySession::presentingCompareChanged);
}
// Vectors compare element by element in order, so the same designs in another order count as a
// change and are signalled.
void BuySession::setCompareBackStack(std::vector<std::vector<QUuid>> value) {
    assign(m_compareBackStack, std::move(value), &BuySession::compareBackStackChanged);
}
void BuySession::setRemovedDesigns(std::vector<BuyDesignSnapshot> value) {
    assign(m_removedDesigns, std::move(value), &BuySession::removedDesignsChanged);
}
void BuySession::setCompareForwardStack(std::vector<std::vector<QUuid>> value) {
    assign(m_compareForwardStack, std::move(value), &BuySession::compareForwardStackChanged);
}
void BuySession::setRestoringCompare(bool value) {
    assign(m_restoringCompare, std::move(value), &BuySession::restoringCompareChanged);
}
// None lifts the filter by decision; a new session starts with yes, not with none.
void BuySession::setPhotoFilter(std::optional<Decision> value) {
    assign(m_photoFilter, std::move(value), &BuySession::photoFilterChanged);
}
void BuySession::setFavouritesOnly(bool value) {
    assign(m_favouritesOnly, std::move(value), &BuySession::favouritesOnlyChanged);
}
void BuySession::setNotOrderedOnly(bool value) {
    assign(m_notOrderedOnly, std::move(value), &BuySession::notOrderedOnlyChanged);
}
void BuySession::setTagFilter(IdSet value) { assign(m_tagFilter, std::move(value), &BuySession::tagFilterChanged); }
// Switching quick tagging on or off leaves its text alone, so clearing the text takes a separate
// call.
void BuySession::setQuickTagActive(bool value) {
    assign(m_quickTagActive, std::move(value), &BuySession::quickTagActiveChanged);
}
void BuySession::setQuickTagText(QString value) {
    assign(m_quickTagText, std::move(value), &BuySession::quickTagTextChanged);
}
void BuySession::setSelectedPhotoID(std::optional<QUuid> value) {
    assign(m_selectedPhotoID, std::move(value), &BuySession::selectedPhotoIDChanged);
}
// Written out because the signal needs the room that was left, which the helper does not pass on.
// The exchange puts the new room in place first, so a listener finds the old room in the argument
// and the new one in selectedRoom().
void BuySession::setSelectedRoom(std::optional<RoomScene> value) {
    if (m_selectedRoom == value) return;
    std::optional<RoomScene> from = std::exchange(m_selectedRoom, std::move(value));
    Q_EMIT selectedRoomChanged(from);
}
void BuySession::setShowRoomPicker(bool value) {
    assign(m_showRoomPicker, std::move(value), &BuySession::showRoomPickerChanged);
}
// Qt compares QSizeF values approximately, so a shift within rounding error is neither stored nor
// signalled.
void BuySession::setRoomOffset(QSizeF value) { assign(m_roomOffset, std::move(value), &BuySession::roomOffsetChanged); }
void BuySession::setRoomPinned(std::vector<RoomPinnedDesign> value) {
    assign(m_roomPinned, std::move(value), &BuySession::roomPinnedChanged);
}
// Setting the number it already has signals nothing, so a caller that wants listeners to run must
// pass a different one.
void BuySession::setRoomDragSettled(int value) {
    assign(m_roomDragSettled, std::move(value), &BuySession::roomDragSettledChanged);
}
// Separate from the pinned designs on show: setting those does not update this memory, nor the
// other way round.
void BuySession::setRoomWallMemory(std::map<QUuid, std::vector<RoomPinnedDesign>> value) {
    assign(m_roomWallMemory, std::move(value), &BuySession::roomWallMemoryChanged);
}
void BuySession::setLastRoomID(std::optional<QUuid> value) {
    assign(m_lastRoomID, std::move(value), &BuySession::lastRoomIDChanged);
}
void BuySession::setRoomOffsetMemory(std::map<QUuid, QSizeF> value) {
    assign(m_roomOffsetMemory, std::move(value), &BuySession::roomOffsetMemoryChanged);
}
void BuySession::setRoomLiveHidden(bool value) {
    assign(m_roomLiveHidden, std::move(value), &BuySession::roomLiveHiddenChanged);
}
// Each step of a drag that differs from the last is signalled, and setting none ends the drag with
// one more signal.
void BuySession::setPinDrag(std::optional<PinDrag> value) {
    assign(m_pinDrag, std::move(value), &BuySession::pinDragChanged);
}

}  // namespace corvane::buy
