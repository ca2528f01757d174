#include "render/display/scene3d/Mirror3DView.h"

#include "render/display/scene3d/PassthroughSCNView.h"
#include "render/display/scene3d/ProductSceneView.h"
#include "render/display/scene3d/Scene3DHub.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVBoxLayout>
#include <QtDebug>

namespace corvane::display {
namespace {

QColor mirrorBackground() { return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1); }

}  // namespace

Mirror3DView::Mirror3DView(Scene3DHub* hub, QWidget* parent) : QWidget(parent), m_hub(hub) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_quick = new PassthroughSCNView(this);
    m_quick->setPassthrough(true);
    m_quick->setClearColor(mirrorBackground());
    m_quick->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quick->setSource(QUrl(QStringLiteral("qrc:/qml/MirrorScene.qml")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_quick);
    m_quick->hide();
    if (m_hub) {
        connect(m_hub, &Scene3DHub::sourceViewChanged, this, &Mirror3DView::follow);
        connect(m_hub, &Scene3DHub::sourceViewGoing, this, &Mirror3DView::keepLastFrame);
        follow(m_hub->sourceView());
    }
}

Mirror3DView::~Mirror3DView() { dropLive(); }

ProductSceneView* Mirror3DView::source() const { return m_source; }

bool Mirror3DView::isLive() const { return m_live != nullptr; }

void Mirror3DView::follow(ProductSceneView* view) {
    // With no source the mirror keeps whatever it showed last.
    if (!view || (view == m_source && m_live)) return;
    dropLive();
    m_source = view;
    QQuickItem* root = m_quick->rootObject();
    auto* component = root ? root->property("liveView").value<QQmlComponent*>() : nullptr;
    if (!component || !view->stageNode()) return;
    // A view imports its scene once, at creation: a new source gets a new view.
    QObject* made =
        component->createWithInitialProperties({{QStringLiteral("importScene"), QVariant::fromValue(view->stageNode())},
                                                {QStringLiteral("camera"), QVariant::fromValue(view->cameraNode())}},
                                               m_quick->rootContext());
    m_live = qobject_cast<QQuickItem*>(made);
    if (!m_live) {
        qWarning().noquote() << "Corvane: 3D mirror failed:" << component->errorString();
        delete made;
        return;
    }
    m_live->setParentItem(root);
    m_quick->show();
}

void Mirror3DView::keepLastFrame(ProductSceneView* view) {
    if (view != m_source) return;
    if (m_live && isVisible()) m_lastFrame = m_quick->grabFramebuffer();
    // The source's nodes go with it: the live view must let go of them first.
    dropLive();
    m_source = nullptr;
    m_quick->hide();
    update();
}

void Mirror3DView::dropLive() {
    if (!m_live) return;
    m_live->setParentItem(nullptr);
    delete m_live.data();
}

QImage Mirror3DView::grabFrame() {
    if (m_live) return m_quick->grabFramebuffer();
    return grab().toImage();
}

void Mirror3DView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mirrorBackground());
    if (m_lastFrame.isNull()) return;
    const QSizeF frame = m_lastFrame.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame),
                      m_lastFrame);
}

}  // namespace corvane::display
