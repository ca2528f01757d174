// The 3D views where the scene3d module cannot be loaded, as on an installation that lacks it: this program's
// run path leaves out the folder the modules are built in. Each view is an empty, clear area and the mirror
// its plain grey, every call is harmless, and the reason is logged once for all of them.
#include "platform/Log.h"
#include "render/display/scene3d/Album3DView.h"
#include "render/display/scene3d/Frame3DView.h"
#include "render/display/scene3d/Mirror3DView.h"
#include "render/display/scene3d/Scene3DHub.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>

using namespace corvane;
using namespace corvane::display;

namespace {

// A complete design, with a sheet of 64 by 80 pixels in the same 4:5 shape as the 16 by 20 inch
// opening, so an empty view cannot be blamed on an empty design.
Frame3DDesign framedDesign() {
    Frame3DDesign design;
    design.innerWInches = 16;
    design.innerHInches = 20;
    design.frameWidthInches = 1;
    design.frameDepthInches = 1;
    design.sheet = [] {
        QImage sheet(64, 80, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::darkRed);
        return sheet;
    };
    return design;
}

// Looks at alpha only. An image without pixels would pass, which is why the caller checks the size
// first.
bool allClear(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0) return false;
    return true;
}

}  // namespace

TEST(ViewsWithoutTheModule, AreEmptyAreasAndTheFailureIsLoggedOnce) {
    // Starts before any view is made, so a load failure is caught whenever it is first reported.
    platform::LogCapture log;
    // Declared before the window, so it is destroyed after it: the window deletes its child views
    // while the hub still exists.
    Scene3DHub hub;
    QWidget window;
    window.resize(640, 300);
    auto* framed = new Frame3DView(&window, &hub);
    framed->setGeometry(0, 0, 300, 300);
    auto* album = new Album3DView(&window);
    album->setGeometry(320, 0, 300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int drops = 0;
    // Counts each time it is asked and accepts only a real target, which lets the test tell a
    // refused drop from one that never reached the handler.
    framed->setOnPhotoDrop([&](const QString&, const Frame3DDropTarget& target) {
        ++drops;
        return target.kind != Frame3DDropTarget::Kind::none;
    });
    framed->setDesign(framedDesign());
    framed->setInteractionDisabled(true);
    framed->setInteractionDisabled(false);
    framed->turntable().orbit(0.5, 0.2);
    framed->applyCamera();
    album->setDesign(Album3DDesign{});
    for (ProductSceneView* view : std::initializer_list<ProductSceneView*>{framed, album}) {
        EXPECT_FALSE(view->hasStage());
        EXPECT_EQ(view->product(), nullptr);
        EXPECT_EQ(view->productObject(), nullptr);
        EXPECT_EQ(view->cameraNode(), nullptr);
        EXPECT_EQ(view->rootObject(), nullptr);
        EXPECT_TRUE(view->hitsAt({150, 150}).empty());
        const QImage frame = view->grabFramebuffer();
        EXPECT_EQ(frame.size(), QSize(300, 300));
        EXPECT_TRUE(allClear(frame));
    }
    // Asking for the target does not call the drop handler; the count of 1 below comes from
    // dropText alone.
    EXPECT_EQ(framed->dropTarget({150, 150}), Frame3DDropTarget::none());
    QMimeData mime;
    mime.setText(QStringLiteral("6B1F0C4E-6D1A-4C42-9A43-8D1B2C3D4E5F"));
    EXPECT_FALSE(framed->dropText(mime, {150, 150})) << "the handler is asked and finds nothing to drop on";
    EXPECT_EQ(drops, 1);

    Mirror3DView mirror(&hub);
    mirror.resize(200, 100);
    mirror.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mirror));
    // The mirror finds the framed view through the hub they share; the album was never given that
    // hub.
    EXPECT_EQ(mirror.source(), framed);
    EXPECT_FALSE(mirror.showsProduct());
    EXPECT_EQ(mirror.grabFrame().pixelColor(100, 50), QColor(230, 230, 230));

    // Three views were created and shown, yet the failure may appear only once.
    const QStringList failures = log.lines().filter(QStringLiteral("Corvane: loading module scene3d failed: "));
    EXPECT_EQ(failures.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
}
