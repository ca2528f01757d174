/*
 * Turns pointer positions into targets of the placed layout and passes them to the shared
 * LayoutEditor as selections, drags and deletions. A press only records its position and target;
 * moves measure their travel from that position, and the release either ends the drag or acts as a
 * click. m_pressAt is set only while such a press is open, so moves and releases without one are
 * left alone. The editor reports back through layoutChanged and selectionChanged, which schedule a
 * repaint, so no copy of the layout is kept here.
 */
#include "designer/LayoutCanvas.h"

#include "designer/CanvasPainter.h"
#include "designer/ExactSizePanel.h"
#include "designer/model/LayoutEditor.h"
#include "model/AppSettings.h"
#include "ui/Popover.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace corvane::designer {

LayoutCanvas::LayoutCanvas(LayoutEditor& editor, std::function<const AppSettings&()> settings, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_settings(std::move(settings)) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(false);
    // Size labels are painted, not widgets, so this child is laid over a label to give the popover
    // something to point at. It lets the mouse through, so the label beneath still gets its
    // clicks.
    m_labelAnchor = new QWidget(this);
    m_labelAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_labelAnchor->hide();
    connect(&editor, &LayoutEditor::layoutChanged, this, qOverload<>(&QWidget::update));
    // A new selection takes the keyboard, so that Delete reaches this widget even when the box was
    // selected elsewhere. Clearing the selection leaves the focus where it is.
    connect(&editor, &LayoutEditor::selectionChanged, this, [this] {
        update();
        if (m_editor.selected()) setFocus(Qt::OtherFocusReason);
    });
}

// Worked out afresh on each call, so it follows both the widget's size and the layout's.
PaperPlacement LayoutCanvas::paper() const { return placePaper(QSizeF(size()), m_editor.layout()); }

// The first hit wins, so the tests run from the topmost thing down to the paper. The canvas
// handles come first and stay reachable where a box covers the paper's edge.
LayoutCanvas::Target LayoutCanvas::targetAt(QPointF point) const {
    const CustomLayout& layout = m_editor.layout();
    const PaperPlacement p = paper();
    for (const CanvasEdge edge : kCanvasHandles)
        if (canvasHandleRect(p, edge).contains(point)) return {Target::canvasHandle, {}, {}, edge};
    const CanvasScene scene{layout, m_editor.selected(), m_settings()};
    // Text boxes lie above photo boxes; later boxes above earlier ones; a selected box's handles above its box.
    for (auto it = layout.texts.rbegin(); it != layout.texts.rend(); ++it) {
        const QRectF view = boxViewRect(p, it->rect());
        if (scene.selected == it->id)
            for (const CellHandle handle : kCellHandles)
                if (boxHandleRect(view, handle).contains(point)) return {Target::textHandle, it->id, handle};
        if (view.contains(point)) return {Target::text, it->id};
    }
    // Counts down with an unsigned index: the test reads i before lowering it, so three cells are
    // visited as 2, 1, 0 and an empty list is skipped. The index is needed because sizeLabelRect
    // takes it.
    for (std::size_t i = layout.cells.size(); i-- > 0;) {
        const LayoutCell& cell = layout.cells[i];
        const QRectF view = boxViewRect(p, cell.rect());
        if (scene.selected == cell.id)
            for (const CellHandle handle : kCellHandles)
                if (boxHandleRect(view, handle).contains(point)) return {Target::cellHandle, cell.id, handle};
        // Asked before the box itself, since a label lying inside its box would otherwise never be
        // hit. A box may have no label.
        if (const auto label = sizeLabelRect(scene, p, i); label && label->contains(point))
            return {Target::sizeLabel, cell.id};
        if (view.contains(point)) return {Target::cell, cell.id};
    }
    if (p.rect().contains(point)) return {Target::paper};
    return {};
}

void LayoutCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCanvas(painter, QSizeF(size()), {m_editor.layout(), m_editor.selected(), m_settings()});
}

// Lets the Delete keys work before the first click.
void LayoutCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void LayoutCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_pressAt = event->position();
    // The target is fixed at the press, so a drag keeps its box while the pointer passes over
    // others.
    m_pressTarget = targetAt(event->position());
    m_dragging = false;
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt) return;
    const QPointF travel = event->position() - *m_pressAt;
    // The straight-line distance counts: with a threshold of 10, a travel of (6, 7) is about 9.2
    // and still a click, while (6, 8) is 10 and starts the drag. Once started, a drag stays one
    // even if the pointer returns to its start.
    if (!m_dragging && std::hypot(travel.x(), travel.y()) < kDragStartPoints) return;
    m_dragging = true;
    dragTo(event->position());
}

// Needs an open press. The travel is the total since the press, not the step since the last move:
// from a press at x 100, moves to 120 and 150 pass 20 and then 50. The paper's displayed size goes
// along so that the editor can relate it to the layout.
void LayoutCanvas::dragTo(QPointF point) {
    const QPointF t = point - *m_pressAt;
    const QSizeF display = paper().size();
    switch (m_pressTarget.kind) {
        case Target::cell:
        case Target::sizeLabel:
            m_editor.moveCellDrag(m_pressTarget.id, t, display);
            break;
        case Target::cellHandle:
            m_editor.resizeCellDrag(m_pressTarget.id, m_pressTarget.handle, t, display);
            break;
        case Target::text:
            m_editor.moveTextDrag(m_pressTarget.id, t, display);
            break;
        case Target::textHandle:
            m_editor.resizeTextDrag(m_pressTarget.id, m_pressTarget.handle, t, display);
            break;
        case Target::canvasHandle:
            m_editor.resizeCanvasDrag(m_pressTarget.edge, t, display);
            break;
        // Nothing moves, but it still counts as a drag, so releasing it does not clear the
        // selection as a click on the paper would.
        case Target::paper:
        case Target::none:
            break;
    }
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag leaves the drag open.
    if (event->button() != Qt::LeftButton || !m_pressAt) return QWidget::mouseReleaseEvent(event);
    if (m_dragging) {
        m_editor.endDrag();
    } else {
        switch (m_pressTarget.kind) {
            case Target::cell:
            case Target::text:
            case Target::cellHandle:
            case Target::textHandle:
            case Target::sizeLabel:
                m_editor.select(m_pressTarget.id);
                break;
            case Target::paper:
                m_editor.select(std::nullopt);
                break;
            case Target::canvasHandle:
            case Target::none:
                break;
        }
    }
    m_pressAt.reset();
    m_dragging = false;
}

// Qt sends a double-click in place of the second press. Off a size label it is therefore handled
// as a press, or a quick second click or drag would be lost. On a label no press is opened, so the
// release that follows does nothing.
void LayoutCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const Target target = targetAt(event->position());
    if (event->button() == Qt::LeftButton && target.kind == Target::sizeLabel) {
        openExactSize(target.id);
        return;
    }
    mousePressEvent(event);
}

void LayoutCanvas::openExactSize(const QUuid& id) {
    const CustomLayout& layout = m_editor.layout();
    const CanvasScene scene{layout, m_editor.selected(), m_settings()};
    // Stays empty when the id is unknown or the box shows no label, and then no popover opens.
    std::optional<QRectF> label;
    for (std::size_t i = 0; i < layout.cells.size(); ++i)
        if (layout.cells[i].id == id) label = sizeLabelRect(scene, paper(), i);
    if (!label) return;
    m_editor.setUnits(m_settings().units);
    m_editor.beginExactSizeEdit(id);
    m_labelAnchor->setGeometry(label->toAlignedRect());
    m_labelAnchor->show();
    if (m_popover) m_popover->close();
    m_popover = new ui::Popover(this);
    // The popover deletes itself on closing, after which the QPointer m_popover reads null.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* panel = new ExactSizePanel(m_editor, m_settings().units);
    // Applying only closes the popover; the clean-up hangs on closed, so it does not depend on a
    // size having been applied.
    connect(panel, &ExactSizePanel::applied, m_popover, &QWidget::close);
    m_popover->setContent(panel);
    connect(m_popover, &ui::Popover::closed, this, [this] {
        m_editor.endExactSizeEdit();
        m_labelAnchor->hide();
    });
    m_popover->showFor(m_labelAnchor, Qt::BottomEdge);
    panel->focusWidth();
}

void LayoutCanvas::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && m_editor.deleteSelection()) {
        event->accept();
        return;
    }
    event->ignore();
}

bool LayoutCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Target target = targetAt(help->pos());
        const QString tip = target.kind == Target::sizeLabel      ? QStringLiteral("Double-click to type an exact size")
                            : target.kind == Target::canvasHandle ? QStringLiteral("Drag to resize the canvas")
                                                                  : QString();
        // Hides a tip left from a label or handle the pointer has since moved off.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace corvane::designer
