// The Choose comparison's mirror on the customer screen: which screen it goes to, and that it opens with
// the first compared photo, is left alone while it shows the live comparison, and goes with an empty
// comparison, single-screen mode and the loss of its screen, with the focus left on the photographer's
// window throughout. The comparison view is a stand-in here.
#include "ChooseScreensFixture.h"
#include "choose/CompareSession.h"
#include "choose/ComparisonMirror.h"
#include "render/display/CustomerDisplayScreen.h"
#include "render/display/CustomerWindow.h"
#include "store/ContentStore.h"
#include "store/FolioDocument.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ComparisonMirror;
using platform::ScreenEntry;

// Screens are 100 wide, so x values 0, 100 and 200 put them side by side without overlap. The ID
// is what the test below goes by.
ScreenEntry madeUp(quint32 id, int x) {
    return ScreenEntry{id, QStringLiteral("Screen %1").arg(id), QRect(x, 0, 100, 100)};
}

TEST(CustomerDisplayScreenTest, PicksTheClientsScreen) {
    const ScreenEntry one = madeUp(1, 0), two = madeUp(2, 100), three = madeUp(3, 200);
    // An empty storeCustomer means that the store has no choice, an empty main that no main screen
    // is known, and an empty expected that no screen may be picked.
    struct Row {
        const char* name;
        bool singleScreenOnly;
        std::optional<ScreenEntry> storeCustomer;
        std::optional<ScreenEntry> main;
        std::vector<ScreenEntry> screens;
        std::optional<quint32> expected;
    };
    // The list order matters once the store's choice falls away: with screen 2 both chosen and
    // main, the list 1, 2, 3 gives 1, the first that is not main.
    const Row rows[] = {
        {"single-screen mode: none", true, two, one, {one, two}, std::nullopt},
        {"the store's choice when it is not the main screen", false, three, one, {one, two, three}, 3},
        {"the store's choice is the main screen: the first other", false, two, two, {one, two, three}, 1},
        {"no main screen: the store's choice", false, one, std::nullopt, {one, two}, 1},
        {"no choice: the first screen that is not main", false, std::nullopt, one, {one, two}, 2},
        {"one screen only: none", false, one, one, {one}, std::nullopt},
        {"no screens: none", false, std::nullopt, std::nullopt, {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto screen =
            display::customerDisplayScreen(row.singleScreenOnly, row.storeCustomer, row.main, row.screens);
        // Reduced to the ID, so that "no screen" and "the wrong screen" both fail in the same
        // comparison.
        EXPECT_EQ(screen ? std::optional<quint32>(screen->id) : std::nullopt, row.expected);
    }
}

class ComparisonMirrorTest : public ChooseScreensTest {
protected:
    void SetUp() override {
        ChooseScreensTest::SetUp();
        // The builder notes the options of each request and hands back a plain widget. The length
        // of `asked` therefore tells how often the mirror had its content built.
        mirror = std::make_unique<ComparisonMirror>(store().catalogue(), store().document().preferences(), session,
                                                    [this](const display::CompareContentOptions& o) {
                                                        asked.push_back(o);
                                                        return std::make_unique<QWidget>();
                                                    });
    }
    // The mirror was given the store's catalogue and preferences, so it has to go before the base
    // class destroys the store.
    void TearDown() override {
        mirror.reset();
        ChooseScreensTest::TearDown();
    }
    display::CustomerWindow* shown() const { return mirror->windows().mirror(); }
    bool onCustomerScreen() const {
        return shown() && shown()->isVisible() && shown()->windowHandle()->screen() == customerScreen().screen;
    }
    /// The comparison changes and the screen brings its mirror up to date, as the Choose page does.
    void compare(std::vector<QUuid> ids) {
        session.setIDs(std::move(ids));
        mirror->updateCompareWindow();
    }

    // Declared before the mirror that refers to it, so it outlives the mirror. `asked` comes after
    // it and would be destroyed sooner, which is one more reason for the reset in TearDown.
    choose::CompareSession session;
    std::unique_ptr<ComparisonMirror> mirror;
    std::vector<display::CompareContentOptions> asked;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
};

TEST_F(ComparisonMirrorTest, OpensWithTheFirstPhotoStaysWhileComparingAndClosesWhenEmpty) {
    // An update with nothing compared must be harmless and open no window.
    mirror->updateCompareWindow();
    EXPECT_EQ(shown(), nullptr);
    compare({a});
    ASSERT_TRUE(onCustomerScreen());
    // The photographer's own compare window is a separate one and stays closed while the mirror is
    // up.
    EXPECT_EQ(mirror->windows().window(), nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].customerDisplay);
    EXPECT_FALSE(asked[0].interactive);
    // The new window's effect on the focus shows only after its events have run.
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());

    display::CustomerWindow* window = shown();
    compare({a, b});
    EXPECT_EQ(shown(), window);
    EXPECT_EQ(asked.size(), 1u) << "an open mirror is left alone: it shows the live comparison";
    compare({});
    EXPECT_EQ(shown(), nullptr);
    compare({b});
    EXPECT_TRUE(onCustomerScreen());
    // Photo b is still compared here: close() takes the mirror away whatever the comparison holds.
    mirror->close();
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(ComparisonMirrorTest, SingleScreenModeAndOneScreenKeepItAway) {
    compare({a, b});
    ASSERT_TRUE(shown());
    // The setting is followed by an explicit update, the call that makes the mirror look at the
    // mode and the screens again.
    store().catalogue().setSingleScreenOnly(true);
    mirror->updateCompareWindow();
    EXPECT_EQ(shown(), nullptr);
    store().catalogue().setSingleScreenOnly(false);
    mirror->updateCompareWindow();
    EXPECT_TRUE(onCustomerScreen());

    mirror->close();
    // From here the photographer's screen is the only one attached. The mirror was closed first,
    // so what follows tests opening, not the loss of a screen.
    attach({mainScreen()});
    compare({a});
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(mirror->windows().window(), nullptr) << "never the photographer's own compare window";
}

TEST_F(ComparisonMirrorTest, TheScreenGoesAndTheNextChangeBringsItBack) {
    compare({a, b});
    ASSERT_TRUE(shown());
    // No update is called before the check: the mirror has to go by itself when its screen does.
    unplugCustomer();
    EXPECT_EQ(shown(), nullptr);
    compare({a});
    EXPECT_EQ(shown(), nullptr) << "no second screen";
    plugCustomerBack();
    EXPECT_EQ(shown(), nullptr) << "plugging a screen in opens nothing by itself";
    // With the screen back, the next update is enough; nothing has to be reset after the loss.
    compare({a, b});
    EXPECT_TRUE(onCustomerScreen());
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());
}

}  // namespace
}  // namespace corvane::test
