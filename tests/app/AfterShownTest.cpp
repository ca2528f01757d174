// Start-up work the window need not wait for runs once, after the window's first exposure has been handled
// (its painting included), never during the call that asks for it.
#include "app/shell/startup/AfterShown.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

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
        QTRY_COMPARE(runs, 1);
        EXPECT_GE(paintsSeen, 1);
        window.update();
        QTest::qWait(50);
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
    QTest::qWait(50);
    EXPECT_EQ(runs, 0);
}

}  // namespace
