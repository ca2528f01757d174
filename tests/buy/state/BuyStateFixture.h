#pragma once
// A Buy screen state over a store in a private data folder (no starter content), the store's preferences
// and a hand-moved clock; the base of the Buy tests that need the screen's state.

#include "StoreFixture.h"
#include "buy/state/BuyState.h"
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

    ManualClock clock;
    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<buy::BuyCompareSession> designsPane;
    std::unique_ptr<buy::BuyState> state;  ///< made by SetUp
};

}  // namespace corvane::test
