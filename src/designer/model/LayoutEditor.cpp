/*
 * Keeps one working copy of a layout and turns changes to it into undo commands. Two paths lead to
 * the stack: edit() changes a copy, runs react() and pushes a command at once, while the drag
 * methods put each step in place live and leave their single command to endDrag(). Both paths, and
 * undo and redo as well, end in assign() and assignSelection(), which emit their signals only on a
 * real change. Drags work from anchors taken at their first step and held until endDrag(), so one
 * drag has to be ended before the next begins.
 */
#include "designer/model/LayoutEditor.h"

#include "designer/model/LayoutEdits.h"
#include "platform/Preferences.h"

#include <QUndoCommand>

#include <algorithm>

namespace corvane::designer {

/// One edit: the layout and selection before and after it.
class LayoutEditor::EditCommand : public QUndoCommand {
public:
    // Holds whole copies of the layout before and after, not a difference, so undo and redo need
    // not know what the edit did. An empty `mergeKey` means the command stands alone.
    EditCommand(LayoutEditor& editor, const QString& text, CustomLayout before, CustomLayout after,
                std::optional<QUuid> selectionBefore, std::optional<QUuid> selectionAfter, QString mergeKey)
        : QUndoCommand(text),
          m_editor(editor),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_selectionBefore(selectionBefore),
          m_selectionAfter(selectionAfter),
          m_mergeKey(std::move(mergeKey)) {}

    // The layout goes back before the selection, so that a listener to selectionChanged finds the
    // selected box again, for example after undoing a delete.
    void undo() override {
        m_editor.assign(m_before);
        m_editor.assignSelection(m_selectionBefore);
    }
    void redo() override {
        // The edit is already in place when the command is pushed.
        if (m_firstRedo) {
            // QUndoStack::push calls redo() itself; the flag swallows that one call, and every
            // later redo writes the layout.
            m_firstRedo = false;
            return;
        }
        m_editor.assign(m_after);
        m_editor.assignSelection(m_selectionAfter);
    }
    // Qt tries to merge only commands with equal ids other than -1. Every keyed edit therefore
    // shares the id 1, and mergeWith() compares the keys themselves.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const EditCommand*>(other);
        if (next->m_mergeKey != m_mergeKey) return false;
        // Only the later state is taken over and m_before stays: widths typed as 10 to 12 and then
        // 12 to 12.5 become one command from 10 to 12.5.
        m_after = next->m_after;
        m_selectionAfter = next->m_selectionAfter;
        return true;
    }

private:
    LayoutEditor& m_editor;
    CustomLayout m_before;
    CustomLayout m_after;
    std::optional<QUuid> m_selectionBefore;
    std::optional<QUuid> m_selectionAfter;
    QString m_mergeKey;
    bool m_firstRedo = true;
};

LayoutEditor::LayoutEditor(CustomLayout layout, platform::Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    // Cut first, so that nothing after it walks boxes the designer will not keep.
    m_cut = cutToWallSize(layout);
    auto [sound, repaired] = sanitizedForEditing(std::move(layout));
    m_layout = std::move(sound);
    m_repaired = repaired;
    // Comes after the repair, so that the refit works from finite sides and proportions. The
    // members are written directly instead of through assign(), so opening a layout emits no
    // signal and adds no undo step.
    fitCellsToAspect(m_layout);
    m_snap = preferences.boolValue(QString::fromLatin1(kLayoutSnapKey), true);
}

LayoutEditor::~LayoutEditor() {
    // The commands refer back to the editor: they go first.
    m_undo.clear();
}

void LayoutEditor::select(std::optional<QUuid> id) { assignSelection(id); }

bool LayoutEditor::isTextSelected() const { return selectedText() != nullptr; }

// Looks the id up on each call, so a selected text box or an id no longer in the layout gives
// null. The pointer leads into m_layout and must not be kept across a change of the layout.
const LayoutCell* LayoutEditor::selectedCell() const {
    if (!m_selected) return nullptr;
    const auto it = std::find_if(m_layout.cells.begin(), m_layout.cells.end(),
                                 [&](const LayoutCell& c) { return c.id == *m_selected; });
    return it == m_layout.cells.end() ? nullptr : &*it;
}

const LayoutText* LayoutEditor::selectedText() const {
    if (!m_selected) return nullptr;
    const auto it = std::find_if(m_layout.texts.begin(), m_layout.texts.end(),
                                 [&](const LayoutText& t) { return t.id == *m_selected; });
    return it == m_layout.texts.end() ? nullptr : &*it;
}

// The preference is written before the comparison, so it is stored even when the value is the one
// already in use; only the signal depends on a change.
void LayoutEditor::setSnapEnabled(bool enabled) {
    m_preferences.setValue(QString::fromLatin1(kLayoutSnapKey), enabled);
    if (m_snap == enabled) return;
    m_snap = enabled;
    Q_EMIT snapEnabledChanged();
}

// Turning the lock on comes first because it rewrites the proportion too: 4:5 becomes 24 by 30
// inches, and the second test then sees a change. That refit does nothing on a locked layout, so
// the photo boxes keep their fractions.
void LayoutEditor::react(const CustomLayout& before, CustomLayout& after) {
    if (!before.lockSize && after.lockSize) lockSizeFromAspect(after);
    if (before.aspectW != after.aspectW || before.aspectH != after.aspectH) fitCellsToAspect(after);
}

void LayoutEditor::edit(const QString& text, const std::function<void(CustomLayout&)>& change, const QString& mergeKey,
                        std::optional<std::optional<QUuid>> selectAfter) {
    // The change works on a copy because m_layout is still needed as the state before it: for
    // react(), for the comparison and for the command.
    CustomLayout after = m_layout;
    change(after);
    react(m_layout, after);
    // The two levels of optional differ: an absent outer one keeps the current selection, while a
    // present one holding nothing clears it, as deleteSelection() asks.
    const std::optional<QUuid> selection = selectAfter ? *selectAfter : m_selected;
    // An edit that ends where it began leaves no undo step, but the requested selection still
    // takes effect.
    if (after == m_layout) {
        assignSelection(selection);
        return;
    }
    // Has to be built before assign() and assignSelection(), since it copies m_layout and
    // m_selected as the state to return to. The stack owns it once pushed.
    auto* command = new EditCommand(*this, text, m_layout, after, m_selected, selection, mergeKey);
    assign(std::move(after));
    assignSelection(selection);
    m_undo.push(command);
}

void LayoutEditor::assign(CustomLayout layout) {
    if (layout == m_layout) return;
    m_layout = std::move(layout);
    Q_EMIT layoutChanged();
}

void LayoutEditor::assignSelection(std::optional<QUuid> id) {
    if (id == m_selected) return;
    m_selected = id;
    Q_EMIT selectionChanged();
}

void LayoutEditor::addBox(CellShape shape, double aspectW, double aspectH) {
    QUuid made;
    // The box is made in a copy first because its id must be known when edit() is called with the
    // selection to leave; the change then just puts the finished copy in place.
    CustomLayout after = m_layout;
    made = designer::addBox(after, shape, aspectW, aspectH);
    edit(
        tr("Add box"), [&](CustomLayout& l) { l = after; }, {}, std::optional<QUuid>(made));
}

void LayoutEditor::addText() {
    CustomLayout after = m_layout;
    const QUuid made = designer::addText(after);
    edit(
        tr("Add text"), [&](CustomLayout& l) { l = after; }, {}, std::optional<QUuid>(made));
}

void LayoutEditor::duplicateSelection() {
    if (!m_selected) return;
    CustomLayout after = m_layout;
    const std::optional<QUuid> copy = duplicateBox(after, *m_selected);
    // A selected id that is no longer in the layout ends here, without a command.
    if (!copy) return;
    edit(
        tr("Duplicate"), [&](CustomLayout& l) { l = after; }, {}, std::optional<QUuid>(copy));
}

bool LayoutEditor::deleteSelection() {
    if (!m_selected) return false;
    const QUuid id = *m_selected;
    edit(
        tr("Delete"), [&](CustomLayout& l) { deleteBox(l, id); }, {}, std::optional<QUuid>());
    return true;
}

void LayoutEditor::swapOrientation() {
    edit(tr("Swap orientation"), [](CustomLayout& l) { std::swap(l.aspectW, l.aspectH); });
}

void LayoutEditor::applyAspectPreset(const AspectPreset& preset) {
    edit(tr("Proportion"), [&](CustomLayout& l) {
        l.aspectW = preset.w;
        l.aspectH = preset.h;
    });
}

void LayoutEditor::dragStep(const std::function<void(CustomLayout&)>& change, const QUuid& selectID) {
    // The start is saved before the selection moves, so undoing the drag also brings back what was
    // selected before it.
    if (!m_dragStart) {
        m_dragStart = m_layout;
        m_dragSelectionStart = m_selected;
    }
    assignSelection(selectID);
    CustomLayout after = m_layout;
    change(after);
    react(m_layout, after);
    assign(std::move(after));
}

void LayoutEditor::moveCellDrag(const QUuid& id, QPointF translation, QSizeF display) {
    const auto it =
        std::find_if(m_layout.cells.begin(), m_layout.cells.end(), [&](const LayoutCell& c) { return c.id == id; });
    // The anchor is stored once per drag, and `translation` counts from it, not from the previous
    // step: steps of 10 and then 15 points move the box by 15, not 25.
    if (!m_moveAnchor.contains(id) && it != m_layout.cells.end()) m_moveAnchor.insert(id, QPointF(it->x, it->y));
    const QPointF anchor = m_moveAnchor.value(id);
    dragStep(
        [&](CustomLayout& l) {
            const auto moved = movedCell(l, id, anchor, translation, display, m_snap);
            if (!moved) return;
            for (LayoutCell& c : l.cells)
                if (c.id == id) {
                    c.x = moved->x();
                    c.y = moved->y();
                    break;
                }
        },
        id);
}

void LayoutEditor::resizeCellDrag(const QUuid& id, CellHandle handle, QPointF translation, QSizeF display) {
    const auto it =
        std::find_if(m_layout.cells.begin(), m_layout.cells.end(), [&](const LayoutCell& c) { return c.id == id; });
    if (!m_sizeAnchor.contains(id) && it != m_layout.cells.end()) m_sizeAnchor.insert(id, it->rect());
    const QRectF anchor = m_sizeAnchor.value(id);
    dragStep(
        [&](CustomLayout& l) {
            const auto resized = resizedCell(l, id, anchor, handle, translation, display, m_snap);
            if (!resized) return;
            for (LayoutCell& c : l.cells)
                if (c.id == id) {
                    c = *resized;
                    break;
                }
        },
        id);
}

void LayoutEditor::moveTextDrag(const QUuid& id, QPointF translation, QSizeF display) {
    const auto it =
        std::find_if(m_layout.texts.begin(), m_layout.texts.end(), [&](const LayoutText& t) { return t.id == id; });
    if (!m_moveAnchor.contains(id) && it != m_layout.texts.end()) m_moveAnchor.insert(id, QPointF(it->x, it->y));
    // No anchor at this point means that no text box has this id. Returning before dragStep()
    // leaves m_dragStart unset, so endDrag() pushes nothing for it.
    if (!m_moveAnchor.contains(id)) {
        assignSelection(id);
        return;
    }
    const QPointF anchor = m_moveAnchor.value(id);
    dragStep(
        [&](CustomLayout& l) {
            for (LayoutText& t : l.texts)
                if (t.id == id) {
                    const QPointF p = movedText(QSizeF(t.w, t.h), anchor, translation, display);
                    t.x = p.x();
                    t.y = p.y();
                    break;
                }
        },
        id);
}

void LayoutEditor::resizeTextDrag(const QUuid& id, CellHandle handle, QPointF translation, QSizeF display) {
    const auto it =
        std::find_if(m_layout.texts.begin(), m_layout.texts.end(), [&](const LayoutText& t) { return t.id == id; });
    if (!m_sizeAnchor.contains(id) && it != m_layout.texts.end()) m_sizeAnchor.insert(id, it->rect());
    if (!m_sizeAnchor.contains(id)) {
        assignSelection(id);
        return;
    }
    const QRectF anchor = m_sizeAnchor.value(id);
    dragStep(
        [&](CustomLayout& l) {
            for (LayoutText& t : l.texts)
                if (t.id == id) {
                    const QRectF r = resizedText(anchor, handle, translation, display);
                    t.x = r.x();
                    t.y = r.y();
                    t.w = r.width();
                    t.h = r.height();
                    break;
                }
        },
        id);
}

void LayoutEditor::resizeCanvasDrag(CanvasEdge edge, QPointF translation, QSizeF display) {
    // Captured at the first step only. Later steps compute from these boxes and this display size,
    // even though the canvas itself changes during the drag.
    if (!m_canvasDrag) m_canvasDrag = beginCanvasDrag(m_layout, display);
    // Saves the same start as dragStep(), which is not used here because it would also select a
    // box.
    if (!m_dragStart) {
        m_dragStart = m_layout;
        m_dragSelectionStart = m_selected;
    }
    CustomLayout after = m_layout;
    resizeCanvas(after, *m_canvasDrag, edge, translation);
    react(m_layout, after);
    assign(std::move(after));
}

void LayoutEditor::endDrag() {
    m_moveAnchor.clear();
    m_sizeAnchor.clear();
    // The rounding has to come before the comparison and the command below, so that redo restores
    // the rounded proportion, for example 1.24 for 1.237, with the photo boxes refitted to it.
    if (m_canvasDrag) {
        CustomLayout after = m_layout;
        endCanvasDrag(after);
        react(m_layout, after);
        assign(std::move(after));
        m_canvasDrag.reset();
    }
    if (!m_dragStart) return;
    CustomLayout before = std::move(*m_dragStart);
    m_dragStart.reset();
    // A drag that returns to its starting layout leaves no undo step.
    if (before == m_layout) return;
    // The empty merge key keeps two drags in a row as two commands. m_dragStart is already reset,
    // so isDragging() is false for whoever hears the stack's signals.
    m_undo.push(new EditCommand(*this, tr("Drag"), std::move(before), m_layout, m_dragSelectionStart, m_selected, {}));
}

void LayoutEditor::beginExactSizeEdit(const QUuid& id) {
    assignSelection(id);
    for (const LayoutCell& c : m_layout.cells)
        if (c.id == id) {
            // The box holds fractions of the canvas: 0.25 of a locked width of 40 inches gives 10
            // inches, which is then shown in the display unit.
            m_editBoxW = toUnits(c.w * m_layout.lockedWidthInches, m_units);
            m_editBoxH = toUnits(c.h * m_layout.lockedHeightInches, m_units);
            break;
        }
    m_editingCellID = id;
    Q_EMIT editingCellChanged();
}

void LayoutEditor::applyBoxSize() {
    if (m_editingCellID) {
        const QUuid id = *m_editingCellID;
        const double w = toInches(m_editBoxW, m_units);
        const double h = toInches(m_editBoxH, m_units);
        // The qualifier is needed because the member of the same name hides the free function. The
        // edit runs while the editor is still open; closing it afterwards announces the end.
        edit(tr("Box size"), [&](CustomLayout& l) { designer::applyBoxSize(l, id, w, h); });
    }
    endExactSizeEdit();
}

void LayoutEditor::endExactSizeEdit() {
    if (!m_editingCellID) return;
    m_editingCellID.reset();
    Q_EMIT editingCellChanged();
}

}  // namespace corvane::designer
