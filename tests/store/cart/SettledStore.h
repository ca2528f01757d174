#pragma once
// A store with no starter content whose pending save has run and whose dirty flags are clear, so a test
// sees exactly what one operation marks and whether it asks for a save.

#include "store/core/StoreFixture.h"

#include <ostream>

namespace corvane::test {

/// What an operation left behind: the Folio marked changed, the globals marked changed, a save pending.
struct StoreEffects {
    bool folio = false;
    bool globals = false;
    bool save = false;
    bool operator==(const StoreEffects&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const StoreEffects& e) {
        return os << "{folio " << e.folio << ", globals " << e.globals << ", save " << e.save << "}";
    }
};

inline constexpr StoreEffects kNoEffects{};
inline constexpr StoreEffects kFolioChanged{true, false, true};
inline constexpr StoreEffects kLibraryChanged{true, true, true};

class SettledStoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeStore();
        settle();
    }
    /// Runs any pending save and clears both dirty flags.
    void settle() {
        store->performSave(true);
        store->setFolioDirty(false);
    }
    StoreEffects effects() const { return {store->folioDirty(), store->globalsDirty(), store->isSavePending()}; }

    std::unique_ptr<store::ContentStore> store;
};

}  // namespace corvane::test
