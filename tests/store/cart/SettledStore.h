#pragma once
// A store with no starter content whose pending save has run and whose dirty flags are clear, so a test
// sees exactly what one operation marks and whether it asks for a save.

#include "store/core/StoreFixture.h"

#include <ostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

/// While alive, memory handed back to the allocator is overwritten, so that reading a value the store has
/// already freed gives garbage instead of the old value by chance. glibc only; `active()` says whether it works.
class ScribbleFreedMemory {
public:
#if defined(__GLIBC__)
    ScribbleFreedMemory() { mallopt(M_PERTURB, 0x5a); }
    ~ScribbleFreedMemory() { mallopt(M_PERTURB, 0); }
    static constexpr bool active() { return true; }
#else
    static constexpr bool active() { return false; }
#endif
    ScribbleFreedMemory(const ScribbleFreedMemory&) = delete;
    ScribbleFreedMemory& operator=(const ScribbleFreedMemory&) = delete;
};

/// What these tests drive: the store the screens still share, until they all bind the document's facets.
using StoreUnderTest = store::ContentStore;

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
    StoreEffects effects() const {
        return {store->folioDirty(), store->catalogue().globalsDirty(), store->isSavePending()};
    }

    std::unique_ptr<StoreUnderTest> store;
};

}  // namespace corvane::test
