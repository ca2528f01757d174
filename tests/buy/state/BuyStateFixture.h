#pragma once
// A Buy screen state over a store in a private data folder (no starter content), the store's preferences
// and a hand-moved clock; the base of the Buy tests that need the screen's state.

#include "StoreFixture.h"
#include "buy/state/BuyState.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "support/ManualClock.h"

#include <memory>

namespace corvane::test {

class BuyStateTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A fresh state (as on entering the Buy section) over the same store and Designs pane.
    std::unique_ptr<buy::BuyState> makeState();
    /// Shows a design of `kind` the way the screen's controls do: its category, and for a framed kind the kind.
    void showKind(ProductKind kind);
    /// Makes the studio's one frame "Oak" (swatch "oak.png"), `width` inches wide.
    FrameStyle addOakFrame(double width = 1.25);
    /// Saves a two-cell collage layout "Family names" with two text boxes: a surname and a one-line "Date".
    CustomLayout saveFamilyNamesLayout();

    ManualClock clock;
    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<buy::BuyCompareSession> designsPane;
    std::unique_ptr<buy::BuyState> state;  ///< made by SetUp
};

}  // namespace corvane::test
