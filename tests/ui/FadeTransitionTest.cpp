/*
 * Drives a fade by a hand-moved clock, so opacity can be checked at chosen moments without
 * waiting. The widget must be visible from the start of a fade in until the end of a fade out.
 */
#include "support/ManualClock.h"
#include "ui/FadeTransition.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(FadeTransition, fadesOverTheToggleDurationOnTheAnimationClock) {
    ManualClock clock;
    QWidget host;
    auto* bar = new QWidget(&host);
    bar->hide();
    host.show();
    ui::FadeTransition fade(bar);
    EXPECT_FALSE(fade.isShown());

    fade.setShown(true, true);
    EXPECT_TRUE(bar->isVisible()) << "shown at once, at opacity 0";
    EXPECT_DOUBLE_EQ(fade.opacity(), 0);
    clock.advance(75);
    EXPECT_NEAR(fade.opacity(), 0.5, 0.01) << "half way, the ease-in-out curve is at its middle";
    clock.advance(40);
    EXPECT_GT(fade.opacity(), 0.8);
    // 75 + 40 + 40 = 155, just past the full fade of 150, of which 75 was half.
    clock.advance(40);
    EXPECT_FALSE(fade.isRunning());
    EXPECT_DOUBLE_EQ(fade.opacity(), 1);

    fade.setShown(false, true);
    clock.advance(100);
    EXPECT_TRUE(bar->isVisible()) << "still fading out";
    EXPECT_LT(fade.opacity(), 0.5);
    clock.advance(60);
    EXPECT_FALSE(bar->isVisible());

    // An immediate change overtakes a fade in progress.
    fade.setShown(true, true);
    clock.advance(30);
    fade.setShown(false, false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(fade.isRunning());
    // Longer than a whole fade, so an overtaken animation still running would show itself.
    clock.advance(200);
    EXPECT_FALSE(bar->isVisible());
}

}  // namespace
}  // namespace corvane::test
