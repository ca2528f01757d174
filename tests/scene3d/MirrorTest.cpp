// The customer display's mirror: it shows the live view's product through the live view's camera, so it
// follows every rebuild and every turn; it follows a new source at once; it keeps its last frame when its
// source goes and shows an empty grey without one; the client cannot turn it; it is presented full screen
// on the customer screen like any other customer-display content.
#include "GoldenImage.h"
#include "ViewFixtures.h"
#include "platform/ScreenDirectory.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "render/display/scene3d/Album3DView.h"
#include "render/display/scene3d/Frame3DView.h"
#include "render/display/scene3d/Mirror3DView.h"
#include "render/display/scene3d/Scene3DHub.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace corvane;
using namespace corvane::display;
using namespace corvane::test;

namespace {

/// The mirror's picture: the model over the mirror's opaque grey. The live view's picture laid over the same
/// grey must match it.
QImage overGrey(const QImage& live) {
    QImage out(live.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    QPainter p(&out);
    p.drawImage(0, 0, live);
    return out;
}

struct MirrorSetup {
    Scene3DHub hub;
    Frame3DView* source = new Frame3DView(nullptr, &hub);
    std::unique_ptr<QWidget> sourceWindow = showInWindow(source);
    Mirror3DView* mirror = new Mirror3DView(&hub);
    std::unique_ptr<QWidget> mirrorWindow = showInWindow(mirror, {600, 0});
};

}  // namespace

TEST(Mirror, FollowsRebuildsAndTurns) {
    MirrorSetup s;
    s.source->setDesign(framedPrintDesign());
    ASSERT_EQ(s.hub.sourceView(), s.source);
    ASSERT_TRUE(s.mirror->showsProduct());
    const QImage first = s.mirror->grabFrame();
    EXPECT_LT(differingShare(first, overGrey(renderOf(*s.source))), 0.01);

    s.source->turntable().orbit(-0.9, 0.35);
    s.source->applyCamera();
    const QImage turned = s.mirror->grabFrame();
    EXPECT_GT(differingShare(turned, first), 0.05) << "the turn shows on the customer display";
    EXPECT_LT(differingShare(turned, overGrey(renderOf(*s.source))), 0.01);

    s.source->setDesign(clusterDesign());
    settle();
    const QImage rebuilt = s.mirror->grabFrame();
    EXPECT_GT(differingShare(rebuilt, turned), 0.05);
    EXPECT_LT(differingShare(rebuilt, overGrey(renderOf(*s.source))), 0.01);
}

TEST(Mirror, ShowsItsOwnFrameUpdatesWithoutBeingAsked) {
    MirrorSetup s;
    s.source->setDesign(wallArtPanelDesign());
    const auto onScreen = [&] { return s.mirrorWindow->grab().toImage(); };
    ASSERT_TRUE(waitUntil([&] { return differingShare(onScreen(), s.mirror->grabFrame()) < 0.01; }))
        << "the window shows the product";
    const QImage before = onScreen();
    s.source->turntable().orbit(1.0, 0);
    s.source->applyCamera();
    EXPECT_TRUE(waitUntil([&] { return differingShare(onScreen(), before) > 0.05; }));
}

TEST(Mirror, KeepsItsLastFrameWhenTheSourceGoes) {
    MirrorSetup s;
    s.source->setDesign(framedPrintDesign());
    const QImage last = s.mirror->grabFrame();
    s.sourceWindow.reset();  // the source view goes with its window
    EXPECT_EQ(s.hub.sourceView(), nullptr);
    EXPECT_TRUE(s.mirror->showsProduct());
    EXPECT_EQ(s.mirror->source(), nullptr);
    settle();
    runTimersDueWithin(std::chrono::milliseconds(50));  // the views' pending updates
    EXPECT_LT(differingShare(s.mirror->grabFrame(), last), 0.01);
}

TEST(Mirror, WithoutASourceShowsEmptyGrey) {
    Scene3DHub hub;
    auto* mirror = new Mirror3DView(&hub);
    const auto window = showInWindow(mirror);
    const QImage frame = mirror->grabFrame().convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(mirror->showsProduct());
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(230, 230, 230));
    EXPECT_EQ(frame.pixelColor(240, 180), QColor(230, 230, 230));
    EXPECT_TRUE(mirror->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the client cannot turn it";
}

TEST(Mirror, FollowsANewSourceAndTheOldOneStillDrawsItself) {
    MirrorSetup s;
    s.source->setDesign(framedPrintDesign());
    auto* album = new Album3DView(nullptr, &s.hub);
    const auto albumWindow = showInWindow(album, {0, 400});
    album->setDesign(albumDesign(AlbumBoxMode::clear));
    EXPECT_EQ(s.hub.sourceView(), album);
    EXPECT_EQ(s.mirror->source(), album);
    EXPECT_LT(differingShare(s.mirror->grabFrame(), overGrey(renderOf(*album))), 0.01);

    // The framed view, no longer mirrored, still renders its own turns.
    const QImage framedBefore = s.sourceWindow->grab().toImage();
    s.source->turntable().orbit(0.8, 0);
    s.source->applyCamera();
    EXPECT_TRUE(waitUntil([&] { return differingShare(s.sourceWindow->grab().toImage(), framedBefore) > 0.05; }));

    // Updating the framed view makes it the source again.
    s.source->setDesign(framedPrintDesign());
    EXPECT_EQ(s.mirror->source(), s.source);
    EXPECT_LT(differingShare(s.mirror->grabFrame(), overGrey(renderOf(*s.source))), 0.01);
}

TEST(Mirror, GoesBeforeItsSource) {
    MirrorSetup s;
    s.source->setDesign(framedPrintDesign());
    s.mirrorWindow.reset();
    settle();
    s.source->turntable().orbit(0.5, 0);
    s.source->applyCamera();
    EXPECT_GT(coverage(renderOf(*s.source)).solid, 12000);
}

TEST(Mirror, IsPresentedFullScreenOnTheCustomerScreen) {
    // The virtual display has one screen: it stands in for the customer's, beside a made-up main screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    const platform::ScreenEntry customer{1, QStringLiteral("Customer"), screen->geometry(), screen};
    const platform::ScreenEntry main{2, QStringLiteral("Main"), QRect(-1920, 0, 1920, 1080), nullptr};
    platform::ScreenDirectory::setProviderForTesting([&] { return std::vector{main, customer}; });

    Scene3DHub hub;
    auto* source = new Frame3DView(nullptr, &hub);
    const auto sourceWindow = showInWindow(source);
    source->setDesign(framedPrintDesign());
    {
        PresentationController presentation;
        ASSERT_TRUE(presentation.present(std::make_unique<Mirror3DView>(&hub), customer));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(presentation.window()));
        auto* mirror = presentation.window()->findChild<Mirror3DView*>();
        ASSERT_TRUE(mirror);
        EXPECT_EQ(mirror->size(), screen->size());
        const QImage shown = mirror->grabFrame();
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), screen->size());
        QImage grey(shown.size(), QImage::Format_ARGB32);
        grey.fill(QColor(230, 230, 230));
        EXPECT_GT(differingShare(shown, grey), 0.05) << "the model, drawn at the customer screen's size";

        source->turntable().orbit(0.8, 0.2);
        source->applyCamera();
        EXPECT_GT(differingShare(mirror->grabFrame(), shown), 0.05) << "the turn shows on the customer screen";
        presentation.dismiss();
        settle();
    }
    EXPECT_GT(coverage(renderOf(*source)).solid, 12000) << "the source draws on after the mirror went";
    platform::ScreenDirectory::setProviderForTesting({});
}
