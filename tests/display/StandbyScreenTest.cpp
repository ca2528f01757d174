// The main window's standby screen: up on the customer screen while somebody is signed in, two screens are in
// use and the customer screen is not the main one; down in every other case, following each change.
#include "DisplayFixture.h"

#include "app/shell/SignInGate.h"
#include "app/shell/StandbyScreen.h"
#include "render/display/CustomerWindow.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class StandbyScreenTest : public test::DisplayTest {
protected:
    bool standbyOn(const platform::ScreenEntry& screen) const {
        const display::CustomerWindow* window = standby->controller().window();
        return window && window->isVisible() && window->windowHandle()->screen() == screen.screen;
    }
    bool standbyUp() const { return standby->controller().isShown(); }

    void SetUp() override {
        test::DisplayTest::SetUp();
        store = std::make_unique<store::FolioDocument>();
        standby = std::make_unique<app::StandbyScreen>(*store, gate);
    }
    void TearDown() override {
        standby.reset();
        store.reset();
        test::DisplayTest::TearDown();
    }

    app::SignInGate gate;
    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<app::StandbyScreen> standby;
};

TEST_F(StandbyScreenTest, FollowsSignInScreensAndTheSingleScreenFlag) {
    EXPECT_FALSE(standbyUp()) << "nobody signed in yet";
    gate.setSignedIn(true);
    EXPECT_TRUE(standbyOn(customerScreen()));
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());

    store->catalogue().setSingleScreenOnly(true);
    EXPECT_FALSE(standbyUp());
    store->catalogue().setSingleScreenOnly(false);
    EXPECT_TRUE(standbyOn(customerScreen()));

    // The chosen screen is the main screen: no standby over the photographer's work.
    store->catalogue().setSelectedDisplayID(mainScreen().id);
    EXPECT_FALSE(standbyUp());
    store->catalogue().setSelectedDisplayID(customerScreen().id);
    EXPECT_TRUE(standbyOn(customerScreen()));

    unplugCustomer();
    EXPECT_FALSE(standbyUp());
    plugCustomerBack();
    EXPECT_TRUE(standbyOn(customerScreen()));

    gate.setSignedIn(false);
    EXPECT_FALSE(standbyUp());
}

}  // namespace
