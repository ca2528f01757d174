#pragma once
// The customer display's copy of the live 3D model: the product tree the photographer's view shows (built
// once, shared, never rebuilt here) on a stage of its own, seen through the photographer's camera, so every
// rebuild and every turn shows on both screens. Each window draws through its own graphics context, and a Qt
// Quick 3D scene cannot be drawn by two of them, so the mirror keeps its own scene objects over the shared
// tree. It follows the hub's source: a new source is picked up at once; when the source goes, the mirror
// keeps showing its last product from its last viewpoint; with no source yet it shows an empty light grey.
// The client cannot turn it: mouse input passes through. Owned by the customer-display window that shows
// it; main thread.
//
//   presentation.present(std::make_unique<Mirror3DView>(hub), customerScreen);

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace corvane::display {

class ProductSceneView;
class Scene3DHub;

class Mirror3DView : public QWidget {
    Q_OBJECT
public:
    explicit Mirror3DView(Scene3DHub* hub, QWidget* parent = nullptr);
    ~Mirror3DView() override;

    /// The view mirrored now; null when none (showing the last product, or the empty grey).
    ProductSceneView* source() const;
    /// Whether a product shows (false: the empty grey).
    bool showsProduct() const;
    /// What the mirror shows, at its size.
    QImage grabFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(ProductSceneView* view);
    void copyProduct();
    void copyCamera();

    QPointer<Scene3DHub> m_hub;
    QPointer<ProductSceneView> m_source;
    ProductSceneView* m_copy = nullptr;
};

}  // namespace corvane::display
