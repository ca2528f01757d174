#pragma once
// LayoutEditor: the layout designer's editing state without a window: the working copy of one
// CustomLayout, the selection, the drags in progress (move and size anchors, the canvas drag), the
// exact-size editor's values, the snapping preference, and the designer's own undo stack. Every edit is one
// undoable command (a drag is one command, from press to release; typing into one field merges into one),
// and the reactions of the window run inside the edit that causes them: a change of the proportion refits
// the photo boxes, turning Lock size on gives the layout a real size. Nothing reaches the store: the opener
// takes `layout()` when the user saves. Owned by the designer view; main thread.

#include "designer/model/BoxGeometry.h"
#include "designer/model/CanvasGeometry.h"
#include "designer/model/LayoutEdits.h"
#include "model/CustomLayout.h"
#include "model/SettingsTypes.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::platform {
class Preferences;
}

namespace corvane::designer {

/// The preference that keeps snapping on or off for every layout.
inline constexpr const char* kLayoutSnapKey = "vmv.layoutSnap";

class LayoutEditor : public QObject {
    Q_OBJECT
public:
    /// Starts on `layout` as the designer opens it: cut to what a wall holds (cutToWallSize), damaged boxes
    /// repaired (sanitizedForEditing) and the photo boxes refitted to the proportion; none of it is an undoable
    /// edit, and the opener's stored layout keeps what was cut until the user saves. Snapping is read from
    /// `preferences`.
    LayoutEditor(CustomLayout layout, platform::Preferences& preferences, QObject* parent = nullptr);
    ~LayoutEditor() override;

    const CustomLayout& layout() const { return m_layout; }
    /// Boxes that had to be repaired when the layout was opened (0 for a sound layout).
    int repairedBoxes() const { return m_repaired; }
    /// What was cut from a layout beyond what a wall holds when it was opened (nothing for a sound layout).
    const LayoutCut& cut() const { return m_cut; }
    QUndoStack& undoStack() { return m_undo; }

    const std::optional<QUuid>& selected() const { return m_selected; }
    void select(std::optional<QUuid> id);
    bool isTextSelected() const;
    const LayoutCell* selectedCell() const;
    const LayoutText* selectedText() const;

    bool snapEnabled() const { return m_snap; }
    /// Writes the preference at once, whatever the designer's outcome.
    void setSnapEnabled(bool enabled);

    /// The display unit of every length the designer shows and reads.
    LengthUnit units() const { return m_units; }
    void setUnits(LengthUnit units) { m_units = units; }

    /// One undoable edit named `text`: `change` edits a copy of the layout, the window's reactions run, and
    /// a command is pushed when anything changed. Consecutive edits with the same non-empty `mergeKey` (typing
    /// into one field) are one command. `selectAfter` is the selection the edit leaves (kept when absent).
    void edit(const QString& text, const std::function<void(CustomLayout&)>& change, const QString& mergeKey = {},
              std::optional<std::optional<QUuid>> selectAfter = std::nullopt);

    // ---- the header, inspector and add controls ---------------------------------------------------------
    void addBox(CellShape shape, double aspectW, double aspectH);
    void addText();
    void duplicateSelection();
    /// Removes the selected photo box or text box and clears the selection; false when nothing is selected.
    bool deleteSelection();
    void swapOrientation();
    void applyAspectPreset(const AspectPreset& preset);

    // ---- drags: each step from the anchor stored when the drag began ------------------------------------
    void moveCellDrag(const QUuid& id, QPointF translation, QSizeF display);
    void resizeCellDrag(const QUuid& id, CellHandle handle, QPointF translation, QSizeF display);
    void moveTextDrag(const QUuid& id, QPointF translation, QSizeF display);
    void resizeTextDrag(const QUuid& id, CellHandle handle, QPointF translation, QSizeF display);
    void resizeCanvasDrag(CanvasEdge edge, QPointF translation, QSizeF display);
    /// The end of whatever drag is in progress: anchors removed, an unlocked canvas rounded, one command.
    void endDrag();
    bool isDragging() const { return m_dragStart.has_value(); }
    bool isCanvasDragging() const { return m_canvasDrag.has_value(); }

    // ---- the exact-size popover -------------------------------------------------------------------------
    /// Selects photo box `id` and opens its editor with its real size in the display unit.
    void beginExactSizeEdit(const QUuid& id);
    const std::optional<QUuid>& editingCellID() const { return m_editingCellID; }
    double editBoxW() const { return m_editBoxW; }
    double editBoxH() const { return m_editBoxH; }
    void setEditBoxW(double value) { m_editBoxW = value; }
    void setEditBoxH(double value) { m_editBoxH = value; }
    /// Writes the typed size into the box by the exact-size rule, then closes the editor.
    void applyBoxSize();
    /// Closes the editor without writing.
    void endExactSizeEdit();

Q_SIGNALS:
    void layoutChanged();
    void selectionChanged();
    void snapEnabledChanged();
    void editingCellChanged();

private:
    class EditCommand;
    /// Puts `layout` in place (the reactions already run) and announces it.
    void assign(CustomLayout layout);
    void assignSelection(std::optional<QUuid> id);
    /// The window's reactions to a change from `before` to `after`.
    static void react(const CustomLayout& before, CustomLayout& after);
    /// A live drag step: the layout changes without a command; the first step remembers the start.
    void dragStep(const std::function<void(CustomLayout&)>& change, const QUuid& selectID);

    CustomLayout m_layout;
    int m_repaired = 0;
    LayoutCut m_cut;
    QUndoStack m_undo;
    std::optional<QUuid> m_selected;
    platform::Preferences& m_preferences;
    bool m_snap = true;
    LengthUnit m_units = LengthUnit::inches;

    QHash<QUuid, QPointF> m_moveAnchor;
    QHash<QUuid, QRectF> m_sizeAnchor;
    std::optional<CanvasDragState> m_canvasDrag;
    std::optional<CustomLayout> m_dragStart;
    std::optional<QUuid> m_dragSelectionStart;

    std::optional<QUuid> m_editingCellID;
    double m_editBoxW = 0;
    double m_editBoxH = 0;
};

}  // namespace corvane::designer
