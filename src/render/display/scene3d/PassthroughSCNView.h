#pragma once
// The view that hosts every 3D product model. The scene itself is a Qt Quick 3D surface made by the scene3d
// module (StageSurface.h), opened when the first view is made, which this view places over its whole area;
// when the module cannot be loaded the view stays an empty, clear area (the reason is logged once) and every
// call is harmless. Beyond a plain scene view it can let mouse events fall through to whatever lies beneath
// it, so that a 2D editor around or behind the model takes the clicks while the model stays visible, and it
// accepts photos dragged onto it: a drag carries a photo as text (its identifier), which the view hands with
// the drop point, in its own coordinates, to the handler its owner installs. What the text means is the
// handler's business. Clear wherever the scene draws nothing, so the screen behind shows through. Owned by
// its parent widget; main thread.

#include <QWidget>

#include <functional>

class QMimeData;

namespace corvane {
struct ProductStage;
}

namespace corvane::display {

class StageSurface;

class PassthroughSCNView : public QWidget {
    Q_OBJECT
public:
    /// Takes the dropped text and the drop point; returns whether the drop was taken.
    using DropHandler = std::function<bool(const QString& text, const QPointF& point)>;

    /// A view of `stage`, its surface made at once.
    explicit PassthroughSCNView(const ProductStage& stage, QWidget* parent = nullptr);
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

    /// The scene as drawn now, at the view's size (clear without a surface).
    QImage grabFramebuffer();
    /// The colour wherever the scene draws nothing (transparent by default).
    void setClearColor(const QColor& colour);
    /// The scene's root item (ProductScene.qml's View3D); null without a surface.
    QObject* rootObject() const;

protected:
    /// The module's surface; null when the module could not be loaded.
    StageSurface* surface() const { return m_surface; }

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    StageSurface* m_surface = nullptr;  ///< a child widget
    bool m_passthrough = false;
    DropHandler m_onPhotoDrop;
};

}  // namespace corvane::display
