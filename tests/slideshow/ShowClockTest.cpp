#include "slideshow/ShowClock.h"

#include "support/EventWaits.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace corvane::test {
namespace {

using slideshow::ManualShowClock;
using slideshow::SystemShowClock;

TEST(ManualShowClock, runsDeadlinesInOrderEachAtItsOwnTime) {
    ManualShowClock clock(10);
    std::vector<std::pair<QString, double>> ran;
    const auto note = [&](const char* what) { return [&, what] { ran.emplace_back(what, clock.now()); }; };
    clock.at(12, note("b"));
    clock.at(11, note("a"));
    clock.at(12, note("c"));  // due with b: runs after it, in the order set
    const auto dropped = clock.at(11.5, note("dropped"));
    clock.at(9, note("past"));  // already due: runs at the next advance, at the current time
    clock.at(11, [&] {
        // A deadline set by an action, due before the advance's end, runs within the same advance.
        clock.at(clock.now() + 0.5, note("chained"));
    });
    clock.cancel(dropped);
    clock.cancel(dropped);  // harmless twice
    EXPECT_EQ(clock.nextDeadline(), 9);

    clock.advanceTo(12);
    const std::vector<std::pair<QString, double>> expected{
        {"past", 10}, {"a", 11}, {"chained", 11.5}, {"b", 12}, {"c", 12}};
    EXPECT_EQ(ran, expected);
    EXPECT_DOUBLE_EQ(clock.now(), 12);
    EXPECT_EQ(clock.pendingCount(), 0u);
    EXPECT_EQ(clock.wallNow(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 2), Qt::UTC));

    clock.advanceTo(5);  // never backwards
    EXPECT_DOUBLE_EQ(clock.now(), 12);
}

TEST(SystemShowClock, runsAnActionNoEarlierThanItsDeadlineAndForgetsCancelledOnes) {
    SystemShowClock clock;
    const double start = clock.now();
    double ranAt = -1;
    bool cancelledRan = false;
    const auto cancelled = clock.at(start + 0.02, [&] { cancelledRan = true; });
    clock.at(start + 0.05, [&] { ranAt = clock.now(); });
    clock.cancel(cancelled);
    ASSERT_TRUE(test::waitUntil([&] { return ranAt >= 0; }));
    EXPECT_GE(ranAt, start + 0.05);
    EXPECT_FALSE(cancelledRan) << "due earlier, it would have run first";
    EXPECT_LE(std::abs(clock.wallNow().secsTo(QDateTime::currentDateTime())), 1);
}

}  // namespace
}  // namespace corvane::test
