#pragma once
// The view that hosts every 3D product model (a Qt Quick scene in a widget). Beyond a plain scene view it
// can let mouse events fall through to whatever lies beneath it, so that a 2D editor around or behind the
// model takes the clicks while the model stays visible, and it accepts photos dragged onto it: a drag
// carries a photo as text (its identifier), which the view hands with the drop point, in its own
// coordinates, to the handler its owner installs. What the text means is the handler's business. Clear
// wherever the scene draws nothing, so the screen behind shows through. Owned by its parent widget; main
// thread.
//
// Every view shares the process-wide graphics context (SharedGraphicsContext.h), made before the first view's
// own: without it a Qt Quick widget that moves into another window (any widget put into a layout after it was
// made) throws its scene away and shows nothing.

#include <QQuickWidget>

#include <functional>

namespace corvane::display {

class PassthroughSCNView : public QQuickWidget {
    Q_OBJECT
public:
    /// Takes the dropped text and the drop point; returns whether the drop was taken.
    using DropHandler = std::function<bool(const QString& text, const QPointF& point)>;

    explicit PassthroughSCNView(QWidget* parent = nullptr);
    ~PassthroughSCNView() override;

    /// While true the view answers no mouse event: they go to the widget beneath it. Applies to the next
    /// event.
    void setPassthrough(bool passthrough);
    bool passthrough() const { return m_passthrough; }

    /// The drop handler; none refuses every drag from the start.
    void setDropHandler(DropHandler handler) { m_onPhotoDrop = std::move(handler); }
    bool acceptsPhotoDrops() const { return bool(m_onPhotoDrop); }

    /// What a drop of `mime` at `point` does: the handler's answer, or false without a handler or text.
    bool dropText(const QMimeData& mime, const QPointF& point);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_passthrough = false;
    DropHandler m_onPhotoDrop;
};

}  // namespace corvane::display
