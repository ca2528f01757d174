#pragma once
// The layout designer's canvas area: draws the working copy (CanvasPainter) and turns the pointer into the
// editor's operations. A press that travels 10 points becomes a drag of what it started on (a canvas handle,
// a handle of the selected box, a text box, a photo box); a press that does not is a click (a box selects
// it, the paper clears the selection, the dark area does nothing). A double-click on a photo box's size label
// opens the exact-size popover. Delete and Forward Delete remove the selection, and pass on when nothing is
// selected. Owned by the designer view; main thread.

#include "designer/model/BoxGeometry.h"
#include "designer/model/CanvasGeometry.h"

#include "ui/Popover.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {
struct AppSettings;
}
namespace corvane::designer {

class LayoutEditor;

class LayoutCanvas : public QWidget {
    Q_OBJECT
public:
    /// `settings` gives the settings current at each drawing (the unit of the size labels).
    LayoutCanvas(LayoutEditor& editor, std::function<const AppSettings&()> settings, QWidget* parent = nullptr);

    /// What a point of the canvas area would act on.
    struct Target {
        enum Kind { none, paper, cell, text, cellHandle, textHandle, canvasHandle, sizeLabel } kind = none;
        QUuid id;
        CellHandle handle = CellHandle::topLeft;
        CanvasEdge edge = CanvasEdge::top;
    };
    Target targetAt(QPointF point) const;
    PaperPlacement paper() const;
    /// The exact-size popover while it is open.
    ui::Popover* exactSizePopover() const { return m_popover; }
    /// Opens the exact-size popover of photo box `id` at its size label (the double-click).
    void openExactSize(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void dragTo(QPointF point);

    LayoutEditor& m_editor;
    std::function<const AppSettings&()> m_settings;
    std::optional<QPointF> m_pressAt;
    Target m_pressTarget;
    bool m_dragging = false;
    QWidget* m_labelAnchor;
    QPointer<ui::Popover> m_popover;
};

}  // namespace corvane::designer
