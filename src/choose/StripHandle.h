#pragma once
// The splitter band beside the left strip or above the bottom strip: a faint 6-point band with a grip,
// the resize cursor over it, and a drag that resizes the strip live and stores the size once at the end.
// Owned by the Choose page; main thread.

#include "choose/ChoosePreferences.h"

#include <QWidget>

#include <functional>

namespace corvane::choose {

class StripHandle : public QWidget {
    Q_OBJECT
public:
    /// `storedSize` gives the size kept in the preferences when a drag begins.
    StripHandle(bool bottom, std::function<double()> storedSize, QWidget* parent = nullptr);
    void setBottom(bool bottom);
    bool isBottom() const { return m_drag.isBottom(); }

Q_SIGNALS:
    /// The strip's size while dragging.
    void liveSizeChanged(double size);
    /// The drag ended; `size` is to be stored (none when the drag changed nothing).
    void dragEnded(std::optional<double> size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<double()> m_storedSize;
    StripDrag m_drag;
    QPointF m_pressAt;
    bool m_pressed = false;
};

}  // namespace corvane::choose
