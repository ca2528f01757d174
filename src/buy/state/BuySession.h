#pragma once
// BuySession: what the Buy screen remembers of the visit beside the design: the Designs pane's comparisons
// (shown, selected, presented on the customer display, their back and forward history), the photo strip's
// filters with quick tagging and the selected photo, and the room view (the room shown, the live design's
// offset, the designs pinned on its wall and the one being dragged, and each room's wall and offset as it was
// left). Owned by BuyState, made and dropped with it; main thread.
//
// Every value has a signal `<name>Changed()`, emitted once after each assignment that changed it (never for an
// equal value, never at creation); `selectedRoomChanged` carries the room it left.

#include "buy/state/BuyTypes.h"
#include "model/BuyDesignSnapshot.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/RoomScene.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace corvane::buy {

class BuySession : public QObject {
    Q_OBJECT
public:
    explicit BuySession(QObject* parent = nullptr) : QObject(parent) {}

    // ---- the Designs pane's comparisons ----------------------------------------------------------
    bool showCompare() const { return m_showCompare; }
    void setShowCompare(bool value);
    const IdSet& compareSelection() const { return m_compareSelection; }
    void setCompareSelection(IdSet value);
    const std::optional<QUuid>& compareSelectAnchor() const { return m_compareSelectAnchor; }
    void setCompareSelectAnchor(std::optional<QUuid> value);
    bool presentingCompare() const { return m_presentingCompare; }
    void setPresentingCompare(bool value);
    const std::vector<std::vector<QUuid>>& compareBackStack() const { return m_compareBackStack; }
    void setCompareBackStack(std::vector<std::vector<QUuid>> value);
    /// The designs the person took out of the Designs pane during the visit, as they were and as the screen
    /// showed them: shown again unchanged, such a design is not saved back by itself.
    const std::vector<BuyDesignSnapshot>& removedDesigns() const { return m_removedDesigns; }
    void setRemovedDesigns(std::vector<BuyDesignSnapshot> value);
    const std::vector<std::vector<QUuid>>& compareForwardStack() const { return m_compareForwardStack; }
    void setCompareForwardStack(std::vector<std::vector<QUuid>> value);
    bool restoringCompare() const { return m_restoringCompare; }
    void setRestoringCompare(bool value);

    // ---- the photo strip's filters, quick tagging and selected photo -----------------------------
    const std::optional<Decision>& photoFilter() const { return m_photoFilter; }
    void setPhotoFilter(std::optional<Decision> value);
    bool favouritesOnly() const { return m_favouritesOnly; }
    void setFavouritesOnly(bool value);
    bool notOrderedOnly() const { return m_notOrderedOnly; }
    void setNotOrderedOnly(bool value);
    const IdSet& tagFilter() const { return m_tagFilter; }
    void setTagFilter(IdSet value);
    bool quickTagActive() const { return m_quickTagActive; }
    void setQuickTagActive(bool value);
    const QString& quickTagText() const { return m_quickTagText; }
    void setQuickTagText(QString value);
    const std::optional<QUuid>& selectedPhotoID() const { return m_selectedPhotoID; }
    void setSelectedPhotoID(std::optional<QUuid> value);

    // ---- the room view ---------------------------------------------------------------------------
    const std::optional<RoomScene>& selectedRoom() const { return m_selectedRoom; }
    void setSelectedRoom(std::optional<RoomScene> value);
    bool showRoomPicker() const { return m_showRoomPicker; }
    void setShowRoomPicker(bool value);
    QSizeF roomOffset() const { return m_roomOffset; }
    void setRoomOffset(QSizeF value);
    const std::vector<RoomPinnedDesign>& roomPinned() const { return m_roomPinned; }
    void setRoomPinned(std::vector<RoomPinnedDesign> value);
    int roomDragSettled() const { return m_roomDragSettled; }
    void setRoomDragSettled(int value);
    const std::map<QUuid, std::vector<RoomPinnedDesign>>& roomWallMemory() const { return m_roomWallMemory; }
    void setRoomWallMemory(std::map<QUuid, std::vector<RoomPinnedDesign>> value);
    const std::optional<QUuid>& lastRoomID() const { return m_lastRoomID; }
    void setLastRoomID(std::optional<QUuid> value);
    const std::map<QUuid, QSizeF>& roomOffsetMemory() const { return m_roomOffsetMemory; }
    void setRoomOffsetMemory(std::map<QUuid, QSizeF> value);
    bool roomLiveHidden() const { return m_roomLiveHidden; }
    void setRoomLiveHidden(bool value);
    /// The pinned design being dragged on the wall and the drag's translation so far; none between drags.
    const std::optional<PinDrag>& pinDrag() const { return m_pinDrag; }
    void setPinDrag(std::optional<PinDrag> value);

Q_SIGNALS:
    void showCompareChanged();
    void compareSelectionChanged();
    void compareSelectAnchorChanged();
    void presentingCompareChanged();
    void compareBackStackChanged();
    void removedDesignsChanged();
    void compareForwardStackChanged();
    void restoringCompareChanged();
    void photoFilterChanged();
    void favouritesOnlyChanged();
    void notOrderedOnlyChanged();
    void tagFilterChanged();
    void quickTagActiveChanged();
    void quickTagTextChanged();
    void selectedPhotoIDChanged();
    /// `from` is the room shown before the change.
    void selectedRoomChanged(const std::optional<corvane::RoomScene>& from);
    void showRoomPickerChanged();
    void roomOffsetChanged();
    void roomPinnedChanged();
    void roomDragSettledChanged();
    void roomWallMemoryChanged();
    void lastRoomIDChanged();
    void roomOffsetMemoryChanged();
    void roomLiveHiddenChanged();
    void pinDragChanged();

private:
    template <class T, class Signal>
    void assign(T& member, T value, Signal changed) {
        if (member == value) return;
        member = std::move(value);
        Q_EMIT(this->*changed)();
    }

    bool m_showCompare = false;
    IdSet m_compareSelection;
    std::optional<QUuid> m_compareSelectAnchor;
    bool m_presentingCompare = false;
    std::vector<std::vector<QUuid>> m_compareBackStack;
    std::vector<BuyDesignSnapshot> m_removedDesigns;
    std::vector<std::vector<QUuid>> m_compareForwardStack;
    bool m_restoringCompare = false;
    std::optional<Decision> m_photoFilter = Decision::yes;
    bool m_favouritesOnly = false;
    bool m_notOrderedOnly = false;
    IdSet m_tagFilter;
    bool m_quickTagActive = false;
    QString m_quickTagText;
    std::optional<QUuid> m_selectedPhotoID;
    std::optional<RoomScene> m_selectedRoom;
    bool m_showRoomPicker = false;
    QSizeF m_roomOffset{0, 0};
    std::vector<RoomPinnedDesign> m_roomPinned;
    int m_roomDragSettled = 0;
    std::map<QUuid, std::vector<RoomPinnedDesign>> m_roomWallMemory;
    std::optional<QUuid> m_lastRoomID;
    std::map<QUuid, QSizeF> m_roomOffsetMemory;
    bool m_roomLiveHidden = false;
    std::optional<PinDrag> m_pinDrag;
};

}  // namespace corvane::buy
