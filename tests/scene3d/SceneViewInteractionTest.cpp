// The 3D views under the pointer: drop targets found by real picking, drags and drops, turning the model
// within its limits, clicks falling through, and rebuilds that happen only when the design changed and keep
// the camera where the user left it.
#include "ViewFixtures.h"
#include "support/ManualClock.h"
#include "render/display/scene3d/Album3DView.h"
#include "render/display/scene3d/Frame3DView.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

using namespace corvane;
using namespace corvane::display;
using namespace corvane::test;

namespace {

// The values are child indices of a framed group: {0, sheet} means child 4 of the product's first
// child. If the model builds these parts in another order, this list must follow.
enum FramedChild { top, bottom, right, left, sheet, glass, sheen, backing };

/// Where a point given in the space of the node at `path` lands in the view.
QPointF onScreen(Frame3DView& view, const NodePath& path, const QVector3D& local) {
    // The path's transform takes the local point into scene space, and the view's root object
    // projects it for the current camera; the depth is dropped. A point found before the camera
    // turns no longer fits afterwards.
    QVector3D screen;
    QMetaObject::invokeMethod(view.rootObject(), "mapFrom3DScene", Q_RETURN_ARG(QVector3D, screen),
                              Q_ARG(QVector3D, path.transform().map(local)));
    return screen.toPointF();
}

// Each step looks up a child of the node reached so far, and an empty list gives root alone. The
// path holds pointers into the tree, so it serves only while that tree stays in place.
NodePath pathTo(const SceneNode& root, std::initializer_list<int> children) {
    NodePath path{{&root}};
    for (const int i : children) path.nodes.push_back(&path.node().children.at(std::size_t(i)));
    return path;
}

// Sheet points are fractions of the sheet, so 0.015 allows 0.3 units across a width of 20. A
// target of another kind fails whatever its point holds.
bool near(const Frame3DDropTarget& target, QPointF expected) {
    return target.kind == Frame3DDropTarget::Kind::sheetPoint && std::abs(target.point.x() - expected.x()) < 0.015 &&
           std::abs(target.point.y() - expected.y()) < 0.015;
}

struct Dropped {
    int calls = 0;
    QString text;
    Frame3DDropTarget target;
};

/// Delivers a drag-enter and, when it was accepted, a drop of `mime` at `point`; returns whether the drop
/// was taken.
bool dragAndDrop(QWidget& view, QMimeData& mime, QPointF point, bool* entered = nullptr) {
    // QApplication delivers a drop to the widget that accepted the drag-enter, so the enter has to
    // come first. The enter takes whole pixels, while the drop keeps the fraction.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &enter);
    if (entered) *entered = enter.isAccepted();
    if (!enter.isAccepted()) return false;
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &drop);
    return drop.isAccepted();
}

}  // namespace

TEST(SceneViewInteraction, DropsOnAFramedPrintFindThePointOnThePhotoBehindTheGlass) {
    auto* view = new Frame3DView;
    const auto window = showInWindow(view);
    Dropped dropped;
    view->setOnPhotoDrop([&](const QString& text, const Frame3DDropTarget& target) {
        ++dropped.calls, dropped.text = text, dropped.target = target;
        return target.kind != Frame3DDropTarget::Kind::none;
    });
    view->setDesign(framedPrintDesign());
    renderOf(*view);
    const NodePath sheetPath = pathTo(*view->product(), {0, sheet});
    const double w = 10, h = 12;  // half the 20 × 24 glazed area

    // The centre: through sheen and glass to the photo.
    EXPECT_TRUE(near(view->dropTarget(onScreen(*view, sheetPath, {0, 0, 0})), {0.5, 0.5}));
    // Near the corners, just inside what the moulding leaves in view.
    EXPECT_TRUE(near(view->dropTarget(onScreen(*view, sheetPath, {float(-0.9 * w), float(0.9 * h), 0})), {0.05, 0.05}));
    // The sheet's y runs up from its centre and the target's runs down from the top: x = 9 gives
    // (10 + 9) / 20 = 0.95, and y = -10.8 gives (12 + 10.8) / 24 = 0.95.
    EXPECT_TRUE(near(view->dropTarget(onScreen(*view, sheetPath, {float(0.9 * w), float(-0.9 * h), 0})), {0.95, 0.95}));
    // The moulding and empty space are nothing.
    const NodePath barPath = pathTo(*view->product(), {0, top});
    EXPECT_EQ(view->dropTarget(onScreen(*view, barPath, {0, -0.6f, 0.75f})), Frame3DDropTarget::none());
    EXPECT_EQ(view->dropTarget({5, 5}), Frame3DDropTarget::none());

    // A real drop hands the text and the target to the handler.
    QMimeData mime;
    mime.setText(QStringLiteral("6B1F0C4E-6D1A-4C42-9A43-8D1B2C3D4E5F"));
    EXPECT_TRUE(dragAndDrop(*view, mime, onScreen(*view, sheetPath, {0, 0, 0})));
    EXPECT_EQ(dropped.calls, 1);
    EXPECT_EQ(dropped.text, mime.text());
    EXPECT_TRUE(near(dropped.target, {0.5, 0.5}));
}

TEST(SceneViewInteraction, DropsOnAClusterFindTheUnit) {
    auto* view = new Frame3DView;
    const auto window = showInWindow(view);
    view->setDesign(clusterDesign());
    renderOf(*view);
    const SceneNode& product = *view->product();
    // Units 1…5 follow the backdrop; any part of a framed unit gives that unit.
    EXPECT_EQ(view->dropTarget(onScreen(*view, pathTo(product, {3, sheet}), {0, 0, 0})),
              Frame3DDropTarget::unitIndex(2));
    // Child 0 is the backdrop, so child 1 is unit 0 and child 3 above is unit 2. The moulding
    // counts here, whereas on a single framed print it gives none.
    EXPECT_EQ(view->dropTarget(onScreen(*view, pathTo(product, {1, left}), {0, -0.6f, 0})),
              Frame3DDropTarget::unitIndex(0));
    // The empty backdrop between units is nothing: 4 % of the width (0.32 units) lies between the first and
    // the middle column.
    const NodePath unit0 = pathTo(product, {1});
    // Collects the whole unit's bounds in scene space. unit0.transform() already holds the unit's
    // own transform, so the inner product starts at the second node of each flattened path.
    const Bounds3D b0 = [&] {
        Bounds3D b;
        for (const NodePath& p : flatten(unit0.node()))
            if (p.node().mesh)
                for (const MeshVertex& v : p.node().mesh->vertices) {
                    QMatrix4x4 m = unit0.transform();
                    for (std::size_t i = 1; i < p.nodes.size(); ++i) m *= p.nodes[i]->localTransform();
                    b.add(m.map(v.position));
                }
        return b;
    }();
    // 0.16 is half the 0.32 gap, which puts the point midway between the columns, at the unit's
    // middle height and rearmost depth. It is already in scene space, so it is projected without a
    // path.
    QVector3D gap(b0.max.x() + 0.16f, b0.centre().y(), b0.min.z());
    QVector3D screen;
    QMetaObject::invokeMethod(view->rootObject(), "mapFrom3DScene", Q_RETURN_ARG(QVector3D, screen),
                              Q_ARG(QVector3D, gap));
    EXPECT_EQ(view->dropTarget(screen.toPointF()), Frame3DDropTarget::none());
}

TEST(SceneViewInteraction, DragsAreRefusedWithoutAHandlerOrText) {
    auto* view = new Frame3DView;
    const auto window = showInWindow(view);
    view->setDesign(framedPrintDesign());
    QMimeData text;
    text.setText(QStringLiteral("anything"));
    bool entered = true;
    EXPECT_FALSE(dragAndDrop(*view, text, {240, 180}, &entered));
    EXPECT_FALSE(entered) << "refused from the start without a handler";

    int calls = 0;
    view->setOnPhotoDrop([&](const QString&, const Frame3DDropTarget&) { return ++calls, true; });
    EXPECT_TRUE(dragAndDrop(*view, text, {240, 180}, &entered));
    EXPECT_TRUE(entered);
    // Data without text is refused even with a handler set, and the handler is not called: calls
    // stays at 1.
    QMimeData nothing;
    nothing.setData(QStringLiteral("image/png"), QByteArray("png"));
    EXPECT_FALSE(dragAndDrop(*view, nothing, {240, 180}));
    EXPECT_EQ(calls, 1);

    // The album ignores the point and hands on the text.
    auto* album = new Album3DView;
    const auto albumWindow = showInWindow(album, {500, 0});
    QString received;
    // The comma stores the text first; the comparison is then the handler's answer.
    album->setOnPhotoDrop([&](const QString& t) { return received = t, t == QLatin1String("anything"); });
    EXPECT_TRUE(dragAndDrop(*album, text, {3, 3}));
    EXPECT_EQ(received, "anything");
    // An empty function removes the handler, which brings back the refusal at drag-enter.
    album->setOnPhotoDrop({});
    EXPECT_FALSE(dragAndDrop(*album, text, {3, 3}, &entered));
    EXPECT_FALSE(entered);
}

TEST(SceneViewInteraction, DraggingTurnsTheCameraWithinItsLimits) {
    auto* view = new Album3DView;
    const auto window = showInWindow(view);
    view->setDesign(albumDesign(AlbumBoxMode::clear));
    QObject* camera = view->cameraNode();
    const QVector3D start = camera->property("position").value<QVector3D>();

    QTest::mousePress(view, Qt::LeftButton, {}, {240, 100});
    for (int y = 110; y <= 350; y += 10) QTest::mouseMove(view, {240, y});
    QTest::mouseRelease(view, Qt::LeftButton, {}, {240, 350});
    EXPECT_NEAR(view->turntable().elevationDegrees(), 88, 1e-6);
    const QVector3D overhead = camera->property("position").value<QVector3D>();
    EXPECT_NE(overhead, start);
    // The turntable holds the orbit and the camera node is what the scene is seen through, so the
    // two must agree to within float rounding.
    EXPECT_LT((overhead - view->turntable().position()).length(), 1e-4f);

    QTest::mousePress(view, Qt::LeftButton, {}, {240, 350});
    for (int y = 340; y >= 0; y -= 10) QTest::mouseMove(view, {240, y});
    // The pointer goes on far above the view with the button held, and the elevation still stops
    // at 2.
    for (int y = 0; y >= -2000; y -= 200) QTest::mouseMove(view, {240, y});
    QTest::mouseRelease(view, Qt::LeftButton, {}, {240, -2000});
    EXPECT_NEAR(view->turntable().elevationDegrees(), 2, 1e-6);
    EXPECT_GT(camera->property("position").value<QVector3D>().y(), view->turntable().target().y());
}

TEST(SceneViewInteraction, FlickKeepsTurningThenStops) {
    // Declared before the window so that it outlives the view, which the window owns.
    ManualClock clock;
    auto* view = new Frame3DView;
    view->setClock(clock);
    const auto window = showInWindow(view);
    view->setDesign(framedPrintDesign());
    QObject* camera = view->cameraNode();
    // Dragging right turns the azimuth down; the angle turned since `from`, whichever way round it wraps.
    auto turnedSince = [&](double from) { return std::remainder(from - view->turntable().azimuth(), 2 * M_PI); };

    QTest::mousePress(view, Qt::LeftButton, {}, {100, 180});
    for (int x = 110; x <= 190; x += 10) {
        // Time moves before each pointer move, giving a steady 10 pixels per 16 ms. None passes
        // between the last move and the release, so the pointer still counts as moving.
        clock.advance(16);
        QTest::mouseMove(view, {x, 180});
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, {190, 180});
    ASSERT_TRUE(view->turntable().isCoasting());
    const double released = view->turntable().azimuth();
    // Kept beside the azimuth because the turntable could turn without the camera node following.
    const QVector3D releasedAt = camera->property("position").value<QVector3D>();

    clock.advance(100);
    const double first = turnedSince(released);
    EXPECT_GT(first, 0.05) << "still turning after the release";
    EXPECT_NE(camera->property("position").value<QVector3D>(), releasedAt) << "and the turn shows";
    clock.advance(100);
    // The second 100 ms must add less than the first: if the first turned 0.3, the total has to
    // stay below 0.6.
    EXPECT_LT(turnedSince(released) - first, first) << "slowing down";

    clock.advance(5000);
    EXPECT_FALSE(view->turntable().isCoasting());
    const double stopped = view->turntable().azimuth();
    clock.advance(1000);
    EXPECT_EQ(view->turntable().azimuth(), stopped);

    // A pointer that rested before the release leaves no turn.
    QTest::mousePress(view, Qt::LeftButton, {}, {100, 180});
    clock.advance(16);
    QTest::mouseMove(view, {140, 180});
    // The quick move of 40 pixels in 16 ms is followed by 200 ms of rest, and the rest decides.
    clock.advance(200);
    QTest::mouseRelease(view, Qt::LeftButton, {}, {140, 180});
    EXPECT_FALSE(view->turntable().isCoasting());
}

TEST(SceneViewInteraction, DisabledInteractionLetsClicksFallThrough) {
    QWidget window;
    window.setFixedSize(viewSize);
    auto* beneath = new QWidget(&window);
    beneath->setGeometry(0, 0, viewSize.width(), viewSize.height());
    int clicksBeneath = 0;
    // Counts presses and returns false, so the event still reaches the widget. The counter is
    // destroyed before the window, and Qt drops a destroyed filter from the objects it watched.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++*count;
            return false;
        }
    } counter(&clicksBeneath);
    beneath->installEventFilter(&counter);
    // Created after its sibling, the view lies on top of it, so a press reaches the widget beneath
    // only if the view lets it through.
    auto* view = new Frame3DView(&window);
    view->setGeometry(0, 0, viewSize.width(), viewSize.height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setDesign(framedPrintDesign());
    const double azimuth = view->turntable().azimuth();

    auto drag = [&] {
        // Events go to the window handle so that Qt itself finds the widget under the pointer;
        // sent straight to the view, they would skip the choice being tested.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, {100, 180});
        QTest::mouseMove(window.windowHandle(), {200, 180});
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, {200, 180});
    };
    view->setInteractionDisabled(true);
    const Frame3DView::Params before = *view->lastParams();
    QObject* product = view->productObject();
    drag();
    EXPECT_EQ(clicksBeneath, 1);
    EXPECT_EQ(view->turntable().azimuth(), azimuth);
    EXPECT_EQ(view->productObject(), product) << "no rebuild";
    EXPECT_EQ(*view->lastParams(), before);

    view->setInteractionDisabled(false);
    drag();
    // Still 1: the view now takes the press itself.
    EXPECT_EQ(clicksBeneath, 1);
    EXPECT_NE(view->turntable().azimuth(), azimuth);
}

TEST(SceneViewInteraction, RebuildsOnlyOnChangeAndKeepsTheCamera) {
    auto* view = new Frame3DView;
    const auto window = showInWindow(view);
    int pictures = 0;
    Frame3DDesign design = framedPrintDesign();
    // The original function is copied before design.sheet is replaced; a wrapper that called
    // design.sheet would recurse without end.
    const auto draw = design.sheet;
    design.sheet = [&] { return ++pictures, draw(); };
    view->setDesign(design);
    // A QPointer turns null when its object is deleted, which the check after settle() relies on.
    QPointer<QObject> first = view->productObject();
    ASSERT_TRUE(first);

    view->setDesign(design);
    EXPECT_EQ(view->productObject(), first.data()) << "the same design draws nothing again";
    EXPECT_EQ(pictures, 1);

    view->turntable().orbit(0.7, 0.3);
    // Carries the orbit over to the camera node, whose position the rebuild must leave alone.
    view->applyCamera();
    const QVector3D turned = view->cameraNode()->property("position").value<QVector3D>();
    // What a function would draw cannot be compared, so the content key is what tells the view
    // that the picture differs.
    design.contentKey = QStringLiteral("another photo");
    view->setDesign(design);
    EXPECT_NE(view->productObject(), first.data());
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(view->cameraNode()->property("position").value<QVector3D>(), turned);
    settle();
    EXPECT_TRUE(first.isNull()) << "the old product is freed";
    EXPECT_EQ(view->product()->name, "product");

    auto* album = new Album3DView;
    const auto albumWindow = showInWindow(album, {500, 0});
    Album3DDesign albumDesignValue = albumDesign(AlbumBoxMode::solid);
    album->setDesign(albumDesignValue);
    QObject* albumProduct = album->productObject();
    album->setDesign(albumDesignValue);
    EXPECT_EQ(album->productObject(), albumProduct);
    // The pixels are equal, so this rebuild shows that the cover is told apart by identity and not
    // by content.
    albumDesignValue.coverPhoto = albumDesignValue.coverPhoto.copy();  // reloaded: a new image object
    album->setDesign(albumDesignValue);
    EXPECT_NE(album->productObject(), albumProduct);
}
