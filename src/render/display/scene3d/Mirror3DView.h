#pragma once
// The customer display's copy of the live 3D model: a second view that renders the very scene and camera of
// the photographer's view (no second model is built), so every rebuild and every turn shows on both screens.
// It follows the hub's source: a new source is picked up at once; when the source goes, the mirror keeps its
// last frame as a picture, and with no source at all it shows an empty light grey. The client cannot turn
// it: mouse input passes through. Owned by the customer-display window that shows it; main thread.
//
//   presentation.present(std::make_unique<Mirror3DView>(hub), screen);

#include <QImage>
#include <QPointer>
#include <QWidget>

class QQuickItem;

namespace corvane::display {

class PassthroughSCNView;
class ProductSceneView;
class Scene3DHub;

class Mirror3DView : public QWidget {
    Q_OBJECT
public:
    explicit Mirror3DView(Scene3DHub* hub, QWidget* parent = nullptr);
    ~Mirror3DView() override;

    /// The view mirrored now; null when none (showing the last frame or the empty grey).
    ProductSceneView* source() const;
    bool isLive() const;
    /// What the mirror shows, at its size.
    QImage grabFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(ProductSceneView* view);
    void keepLastFrame(ProductSceneView* view);
    void dropLive();

    QPointer<Scene3DHub> m_hub;
    PassthroughSCNView* m_quick = nullptr;
    QPointer<QQuickItem> m_live;
    QPointer<ProductSceneView> m_source;
    QImage m_lastFrame;
};

}  // namespace corvane::display
