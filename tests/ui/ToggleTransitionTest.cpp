/*
 * Moves a clock by hand and checks, at chosen moments, how far a widget has faded or slid in or
 * out, and how far a picture of old content has faded over its replacement. The clock is made
 * first in each test and is passed to neither the transition nor the cross-fade, yet both follow
 * it. Checks fall on either side of an expected end, so a wrong duration shows.
 */
#include "support/ManualClock.h"
#include "ui/CrossFade.h"
#include "ui/ToggleTransition.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(ToggleTransition, fadesOverTheToggleDurationOnTheAnimationClock) {
    ManualClock clock;
    QWidget host;
    auto* bar = new QWidget(&host);
    bar->hide();
    host.show();
    ui::ToggleTransition fade(bar);
    EXPECT_FALSE(fade.isShown());

    fade.setShown(true, true);
    EXPECT_TRUE(bar->isVisible()) << "shown at once, at opacity 0";
    EXPECT_DOUBLE_EQ(fade.progress(), 0);
    clock.advance(75);
    EXPECT_NEAR(fade.progress(), 0.5, 0.01) << "half way, the ease-in-out curve is at its middle";
    clock.advance(40);
    EXPECT_GT(fade.progress(), 0.8);
    // 75 + 40 + 40 is 155 milliseconds, just past the 150 that a middle at 75 implies.
    clock.advance(40);
    EXPECT_FALSE(fade.isRunning());
    EXPECT_DOUBLE_EQ(fade.progress(), 1);

    fade.setShown(false, true);
    clock.advance(100);
    EXPECT_TRUE(bar->isVisible()) << "still fading out";
    EXPECT_LT(fade.progress(), 0.5);
    clock.advance(60);
    EXPECT_FALSE(bar->isVisible());

    // An immediate change overtakes a fade in progress.
    fade.setShown(true, true);
    clock.advance(30);
    fade.setShown(false, false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(fade.isRunning());
    // Longer than a whole fade, so an overtaken one that was still alive would have time to show
    // the bar again.
    clock.advance(200);
    EXPECT_FALSE(bar->isVisible());
}

TEST(ToggleTransition, aSlideOpensTheWidthOver180Milliseconds) {
    ManualClock clock;
    QWidget host;
    auto* row = new QWidget(&host);
    row->setMinimumSize(0, 10);
    row->setFixedHeight(10);
    row->hide();
    host.show();
    ui::ToggleTransition slide(row, ui::ToggleTransition::Style::slide, 180);
    row->setMaximumWidth(QWIDGETSIZE_MAX);
    slide.setShown(true, true);
    EXPECT_EQ(row->maximumWidth(), 0);
    clock.advance(90);
    EXPECT_GT(row->maximumWidth(), 0);
    // 90 + 100 is 190 milliseconds, past the 180 asked for. The limit must then be lifted, or the
    // open row would stay held to a fixed greatest width.
    clock.advance(100);
    EXPECT_EQ(row->maximumWidth(), QWIDGETSIZE_MAX) << "the width is free again once open";
    EXPECT_TRUE(row->isVisible());
    slide.setShown(false, true);
    clock.advance(200);
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(row->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(CrossFade, thePictureOfTheOldContentFadesOverTheNewOneAndGoes) {
    ManualClock clock;
    QWidget area;
    area.resize(40, 20);
    auto* content = new QWidget(&area);
    content->setGeometry(area.rect());
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(Qt::red));
    area.show();
    const auto centre = [&area] { return area.grab().toImage().pixelColor(20, 10); };
    ASSERT_EQ(centre(), QColor(Qt::red));

    QPointer<QWidget> picture = ui::crossFadeFrom(&area);
    delete content;  // the toggle swaps the content for a new one, made after the picture
    content = new QWidget(&area);
    content->setGeometry(area.rect());
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(Qt::blue));
    content->show();
    // The new content was made after the picture and so stacks above it; without this the grab
    // would be blue from the start.
    picture->raise();
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(centre(), QColor(Qt::red)) << "the old content still shows at first";

    clock.advance(75);
    const QColor halfway = centre();
    EXPECT_NEAR(halfway.red(), 128, 8) << "half way through the ease-in-out fade";
    EXPECT_NEAR(halfway.blue(), 128, 8);

    clock.advance(80);
    // The test runs no event loop, so a deletion put off with deleteLater() takes place when its
    // event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picture.isNull()) << "the picture deletes itself at the end";
    EXPECT_EQ(centre(), QColor(Qt::blue));
}

}  // namespace
}  // namespace corvane::test
