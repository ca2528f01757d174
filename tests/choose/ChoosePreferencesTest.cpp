// The kept strip preferences: their defaults and unclamped stored values, the thumbnail zoom clamps, the
// placement toggle and the splitter drag with its 10-point start and its clamps.
#include "choose/ChoosePreferences.h"
#include "platform/Preferences.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::StripDrag;

TEST(ChoosePreferencesTest, ThumbnailZoomSteps) {
    struct Case {
        double from;
        int steps;
        double to;
    };
    for (const Case& c : std::vector<Case>{{72, 1, 84},
                                           {108, -1, 96},
                                           {150, 1, 150},
                                           {44, -1, 44},
                                           {72, 2, 96},
                                           {145, 1, 150},
                                           {30, 1, 44},
                                           {600, -1, 150}}) {
        EXPECT_DOUBLE_EQ(choose::zoomedStripThumb(c.from, c.steps), c.to) << c.from << " " << c.steps;
    }
    double thumb = 72;
    for (int i = 0; i < 3; ++i) thumb = choose::zoomedStripThumb(thumb, +1);
    EXPECT_DOUBLE_EQ(thumb, 108);
}

TEST(ChoosePreferencesTest, PlacementToggle) {
    EXPECT_EQ(choose::toggledStripMode(QStringLiteral("bottom")), "left");
    for (const QString& other : {QStringLiteral("left"), QString(), QStringLiteral("right")})
        EXPECT_EQ(choose::toggledStripMode(other), "bottom");
}

TEST(ChoosePreferencesTest, SplitterDrags) {
    struct Case {
        const char* name;
        bool bottom;
        double stored;
        QPointF translation;
        std::optional<double> shown;
    };
    const std::vector<Case> cases{
        {"left 500 right", false, 220, {500, 0}, 460},
        {"left 200 left", false, 220, {-200, 0}, 140},
        {"left 40 right", false, 220, {40, 30}, 260},
        {"bottom up 100", true, 104, {0, -100}, 204},
        {"bottom down 100", true, 104, {0, 100}, 78},
        {"bottom ignores sideways", true, 104, {300, -20}, 124},
        {"an outside size starts from itself", false, 600, {-10, 0}, 460},
        {"under 10 points is no drag", false, 220, {6, 6}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripDrag drag(c.bottom);
        EXPECT_EQ(drag.change(c.translation, c.stored), c.shown);
        EXPECT_EQ(drag.end(), c.shown);
        EXPECT_EQ(drag.liveSize(), std::nullopt);
    }
}

TEST(ChoosePreferencesTest, TheStartIsTakenOnceAtTheFirstMove) {
    StripDrag drag(false);
    EXPECT_EQ(drag.change({20, 0}, 220), 240);
    // The stored size changing meanwhile does not move the start.
    EXPECT_EQ(drag.change({30, 0}, 300), 250);
    EXPECT_EQ(drag.end(), 250);
    EXPECT_EQ(drag.change({20, 0}, 250), 270);
}

class ChoosePreferencesStoreTest : public IsolatedTest {};

TEST_F(ChoosePreferencesStoreTest, DefaultsAndStoredValuesUnclamped) {
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    choose::ChoosePreferences read = choose::ChoosePreferences::read(prefs);
    EXPECT_TRUE(read.tagsExpanded);
    EXPECT_EQ(read.stripModeRaw, "left");
    EXPECT_FALSE(read.stripAtBottom());
    EXPECT_DOUBLE_EQ(read.stripThumb, 72);
    EXPECT_DOUBLE_EQ(read.stripBottomH, 104);
    EXPECT_DOUBLE_EQ(read.stripLeftW, 220);
    prefs.setValue(choose::prefkeys::stripLeftW, 600.0);
    prefs.setValue(choose::prefkeys::stripMode, QStringLiteral("bottom"));
    prefs.setValue(choose::prefkeys::tagsExpanded, false);
    prefs.setValue(choose::prefkeys::stripThumb, QStringLiteral("big"));
    read = choose::ChoosePreferences::read(prefs);
    EXPECT_DOUBLE_EQ(read.stripLeftW, 600);
    EXPECT_TRUE(read.stripAtBottom());
    EXPECT_FALSE(read.tagsExpanded);
    EXPECT_DOUBLE_EQ(read.stripThumb, 72);  // unreadable: the default
}

}  // namespace
}  // namespace corvane::test
