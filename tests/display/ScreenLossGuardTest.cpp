// The screen-loss guard: it fires when its screen goes (or, when asked, when one screen remains), never when
// screens only move or change resolution, and never after it stopped or went away.
#include "DisplayFixture.h"

#include "render/display/ScreenLossGuard.h"

#include <gtest/gtest.h>

using namespace corvane;
using display::ScreenLossGuard;

namespace {

// Uses the shared display fixture as it is, for its screens and its ways to unplug, move and
// restore them.
class ScreenLossGuardTest : public test::DisplayTest {};

// What happens to the customer screen after the guard has been made.
enum class Change { unplugCustomer, rearrangeCustomer };

TEST_F(ScreenLossGuardTest, FiresOnLossButNotOnAGeometryChange) {
    struct Row {
        const char* name;
        bool watchCustomer;  // else the main screen
        bool requiresSecondScreen;
        // Sets the number of the watched entry to 0 before the guard gets it.
        bool withoutNumber;
        Change change;
        int expectedCalls;
    };
    // Rows two and three differ only in requiring a second screen. The watched main screen
    // survives in both, so that requirement alone makes the guard fire.
    const Row rows[] = {
        {"the watched customer screen unplugged", true, false, false, Change::unplugCustomer, 1},
        {"one screen left, second screen required, watching the main screen", false, true, false,
         Change::unplugCustomer, 1},
        {"one screen left, watching the remaining main screen", false, false, false, Change::unplugCustomer, 0},
        {"customer screen moved and resized", true, false, false, Change::rearrangeCustomer, 0},
        {"customer screen moved and resized, second screen required", true, true, false, Change::rearrangeCustomer, 0},
        {"a screen without a number is never lost by number", true, false, true, Change::unplugCustomer, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An earlier row may have unplugged the screen. It is restored before the new guard
        // exists, so the guard sees only its own row's change.
        plugCustomerBack();
        platform::ScreenEntry watched = row.watchCustomer ? customerScreen() : mainScreen();
        // Changes the test's copy only; the attached customer screen keeps its number.
        if (row.withoutNumber) watched.id = 0;
        int calls = 0;
        // Lives for one pass of the loop, so no guard sees the next row's changes. `calls` is
        // declared before it and so outlives the handler that refers to it.
        ScreenLossGuard guard(watched, row.requiresSecondScreen, [&calls] { ++calls; });
        EXPECT_EQ(calls, 0) << "a guard does not check when it is made";
        if (row.change == Change::unplugCustomer)
            unplugCustomer();
        else
            rearrangeCustomer();
        // An exact count, so a guard that fired twice for one loss would fail as well.
        EXPECT_EQ(calls, row.expectedCalls);
    }
}

TEST_F(ScreenLossGuardTest, StoppedOrDestroyedGuardsCallNothing) {
    int calls = 0;
    // Watches the customer screen and also requires a second one, so unplugging meets both
    // conditions and a guard still active would be sure to call.
    ScreenLossGuard stopped(customerScreen(), true, [&calls] { ++calls; });
    stopped.stop();
    // Stopping a second time must do no harm.
    stopped.stop();
    EXPECT_FALSE(stopped.isActive());
    {
        ScreenLossGuard gone(customerScreen(), true, [&calls] { ++calls; });
    }
    unplugCustomer();
    EXPECT_EQ(calls, 0);
}

TEST_F(ScreenLossGuardTest, AHandlerMayDestroyItsGuard) {
    int calls = 0;
    // Declared empty first, so that the handler can capture it by reference and reset the guard
    // that is calling it.
    std::unique_ptr<ScreenLossGuard> guard;
    guard = std::make_unique<ScreenLossGuard>(customerScreen(), false, [&] {
        // Counted before the reset, since destroying the guard may destroy this handler and its
        // captures with it.
        ++calls;
        guard.reset();
    });
    unplugCustomer();
    // A second announcement after the loss: the guard is gone, so the count must stay at one.
    watcher.announceChange();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(guard, nullptr);
}

}  // namespace
