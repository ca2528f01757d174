#pragma once
// The Choose section's tests on two screens: the customer-display fixture's screens, screen list and
// watcher, with a store in the test's private data folder that says nothing and seeds nothing.

#include "DisplayFixture.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/QuietStoreHooks.h"

#include <memory>

namespace corvane::test {

class ChooseScreensTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/choose-prefs.ini"));
        m_prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
        m_store = std::make_unique<store::ContentStore>(quietStoreHooks(*m_prefs));
    }
    void TearDown() override {
        m_store->flushPendingSave();
        m_store.reset();
        m_prefs.reset();
        DisplayTest::TearDown();
    }
    store::ContentStore& store() { return *m_store; }
    platform::Preferences& prefs() { return *m_prefs; }

private:
    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::ContentStore> m_store;
};

}  // namespace corvane::test
