// Start-up work the window need not wait for runs once, after the window's first exposure has been handled
// (its painting included), never during the call that asks for it.
#include "app/shell/startup/AfterShown.h"

#include "support/EventWaits.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using corvane::test::runPostedEvents;
using corvane::test::waitUntil;

/// Counts its paintings.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(AfterShownTest, TheWorkRunsOnceAfterTheFirstPaintingWhetherAskedBeforeOrAfterTheWindowIsOnScreen) {
    for (const bool askWhenOnScreen : {false, true}) {
        SCOPED_TRACE(askWhenOnScreen ? "asked when on screen" : "asked as the window is shown");
        PaintCounter window;
        window.resize(200, 120);
        window.show();
        if (askWhenOnScreen) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        int runs = 0;
        int paintsSeen = -1;
        corvane::app::afterFirstShown(window, [&] {
            ++runs;
            paintsSeen = window.paints;
        });
        EXPECT_EQ(runs, 0);
        ASSERT_TRUE(waitUntil([&] { return runs > 0; })) << "the work never ran";
        EXPECT_EQ(runs, 1);
        EXPECT_GE(paintsSeen, 1);
        // A later painting, and whatever it queued, runs nothing again.
        const int paints = window.paints;
        window.update();
        ASSERT_TRUE(waitUntil([&] { return window.paints > paints; }));
        runPostedEvents();
        EXPECT_EQ(runs, 1);
    }
}

TEST(AfterShownTest, AWindowDestroyedFirstRunsNothing) {
    int runs = 0;
    {
        QWidget window;
        window.show();
        corvane::app::afterFirstShown(window, [&] { ++runs; });
    }
    runPostedEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace
