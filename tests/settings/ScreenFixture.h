#pragma once
// The Screen settings tests' fixture: the customer-display tests' two screens with a store of its own, and
// the calibration bar that a calibration state shows on the customer screen.

#include "DisplayFixture.h"

#include "render/display/CustomerWindow.h"
#include "render/display/RealSizeViews.h"
#include "settings/calibration/CalibrationState.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <memory>

namespace corvane::test {

class ScreenSettingsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        store = std::make_unique<store::FolioDocument>();
    }
    void TearDown() override {
        // Fields in the main window read the store when they lose the focus, also while the window closes.
        closeMainWindow();
        store.reset();
        DisplayTest::TearDown();
    }
    /// The bar `state` shows on the customer screen now, or null.
    static const display::CalibrationBarView* shownBar(settings::CalibrationState& state) {
        const display::CustomerWindow* window = state.presenter().window();
        return window && window->isVisible() ? qobject_cast<const display::CalibrationBarView*>(window->content())
                                             : nullptr;
    }

    std::unique_ptr<store::FolioDocument> store;
};

}  // namespace corvane::test
