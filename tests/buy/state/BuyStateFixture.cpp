#include "BuyStateFixture.h"

#include "store/FolioDocument.h"
#include "store/photos/ImageCache.h"

namespace corvane::test {

void BuyStateTest::SetUp() {
    StoreTest::SetUp();
    skipStarterContent();
    store = makeDocument();
    designsPane = std::make_unique<buy::BuyCompareSession>(store->orderBook());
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
                                                                 store->catalogue(), *store, *designsPane, prefs(),
                                                                 ImageCache::shared(), clock});
}

void BuyStateTest::showKind(ProductKind kind) {
    switch (kind) {
        case ProductKind::single:
        case ProductKind::collage:
        case ProductKind::cluster:
            state->setCategory(ProductCategory::framed);
            state->setFramedKind(kind);
            return;
        case ProductKind::print:
            state->setCategory(ProductCategory::print);
            return;
        case ProductKind::canvas:
            state->setCategory(ProductCategory::canvas);
            return;
        case ProductKind::artPanel:
            state->setCategory(ProductCategory::artPanel);
            return;
    }
}

}  // namespace corvane::test
