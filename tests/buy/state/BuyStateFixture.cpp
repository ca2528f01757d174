#include "BuyStateFixture.h"

#include "store/FolioDocument.h"
#include "store/photos/ImageCache.h"

namespace corvane::test {

void BuyStateTest::SetUp() {
    StoreTest::SetUp();
    skipStarterContent();
    store = makeStore();
    designsPane = std::make_unique<buy::BuyCompareSession>();
    state = makeState();
}

void BuyStateTest::TearDown() {
    state.reset();
    designsPane.reset();
    store.reset();
    StoreTest::TearDown();
}

std::unique_ptr<buy::BuyState> BuyStateTest::makeState() {
    return std::make_unique<buy::BuyState>(buy::BuyStateServices{store->photoLibrary(), store->orderBook(),
                                                                 store->catalogue(), store->document(), *designsPane,
                                                                 prefs(), ImageCache::shared(), clock});
}

}  // namespace corvane::test
