/*
 * Gives the Buy tests a working BuyState and the helpers that put a design or a catalogue entry in
 * front of it. SetUp builds the store first, then the compare session on the store's order book,
 * then the state, since each is made from what came before. The helpers work through the state or
 * the store's catalogue, so they can be called only after SetUp.
 */
#include "BuyStateFixture.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"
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
    // Released in the reverse of SetUp's order, so the state goes before the pane and the store it
    // was built from, and the base class clears up last.
    state.reset();
    designsPane.reset();
    store.reset();
    StoreTest::TearDown();
}

std::unique_ptr<buy::BuyState> BuyStateTest::makeState() {
    return std::make_unique<buy::BuyState>(buy::BuyStateServices{store->photoLibrary(), store->orderBook(),
                                                                 store->catalogue(), *designsPane, prefs(),
                                                                 ImageCache::shared(), clock});
}

void BuyStateTest::showKind(ProductKind kind) {
    switch (kind) {
        case ProductKind::single:
        case ProductKind::collage:
        case ProductKind::cluster:
            // The framed kinds share one category, so the kind needs a second edit. The other
            // cases leave framedKind as it was.
            state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
            state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = kind; });
            return;
        case ProductKind::print:
            state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
            return;
        case ProductKind::canvas:
            state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
            return;
        case ProductKind::artPanel:
            state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
            return;
    }
}

FrameStyle BuyStateTest::addOakFrame(double width) {
    FrameStyle frame;
    frame.name = QStringLiteral("Oak");
    frame.swatchPath = QStringLiteral("oak.png");
    frame.widthInchesParsed = width;
    // The frame returned below has the same id as the stored one, so a test can point a design at
    // it.
    store->catalogue().setFrames({frame});
    return frame;
}

CustomLayout BuyStateTest::saveFamilyNamesLayout() {
    CustomLayout family;
    family.name = QStringLiteral("Family names");
    family.kind = ProductKind::collage;
    family.cells = {LayoutCell{}, LayoutCell{}};
    LayoutText surname;
    LayoutText date;
    date.lines = 1;
    date.placeholder = QStringLiteral("Date");
    family.texts = {surname, date};
    store->catalogue().saveCustomLayout(family);
    return family;
}

}  // namespace corvane::test
