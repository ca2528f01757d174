#pragma once
// The link between the live 3D model on the photographer's screen and its mirror on the customer display.
// The Buy screen owns one hub and hands it to its 3D views, which register themselves as its source when they
// are made and whenever they are updated; the mirror follows whichever view is the source. The hub never
// keeps a view alive: when the source goes, the hub has none until another view registers. Main thread.

#include <QObject>
#include <QPointer>

namespace corvane::display {

class ProductSceneView;

class Scene3DHub : public QObject {
    Q_OBJECT
public:
    explicit Scene3DHub(QObject* parent = nullptr);
    ~Scene3DHub() override;

    ProductSceneView* sourceView() const;
    /// Makes `view` the source unless it already is; emits sourceViewChanged when it changes.
    void setSourceView(ProductSceneView* view);

Q_SIGNALS:
    void sourceViewChanged(corvane::display::ProductSceneView* view);

private:
    QPointer<ProductSceneView> m_sourceView;
};

}  // namespace corvane::display
