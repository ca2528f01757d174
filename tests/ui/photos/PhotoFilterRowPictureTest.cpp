// The Buy strip header as drawn: bucket buttons with counts, the studio's and the Folio's tag chips (one active)
// in their scroller, cut at its edge, and the filter menu lit while a filter is set.
#include "GoldenImage.h"
#include "StoreFixture.h"
#include "support/ManualClock.h"
#include "support/NamedPhotos.h"
#include "ui/photos/PhotoFilterRow.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class PhotoFilterRowPictureTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeDocument();
    }
    void TearDown() override {
        store.reset();
        StoreTest::TearDown();
    }

    ManualClock clock;
    std::unique_ptr<store::FolioDocument> store;
};

TEST_F(PhotoFilterRowPictureTest, TheHeaderWithTagsAndAFilter) {
    store::PhotoLibrary& library = store->photoLibrary();
    const TagDef bride = library.addFolioTag(QStringLiteral("Bride"));
    const TagDef rings = library.addFolioTag(QStringLiteral("Rings"));
    named_photos::set(*store, {"a", "b", "c", "d"});
    named_photos::edit(*store, "a", [&](ImageItem& p) { p.tagIDs = {bride.id, rings.id}; });
    named_photos::edit(*store, "b", [&](ImageItem& p) { p.tagIDs = {bride.id}; });
    named_photos::edit(*store, "c", [](ImageItem& p) { p.decision = Decision::maybe; });
    named_photos::edit(*store, "d", [](ImageItem& p) { p.decision = Decision::no; });

    ui::PhotoFilterRow header(ui::PhotoFilterRow::Style::strip, library, store->orderBook(), store->catalogue());
    ui::PhotoFilter filter;
    filter.decision = Decision::maybe;
    filter.tagFilter.insert(bride.id);
    header.setFilter(filter);
    header.setTagsExpanded(true);
    header.resize(760, header.sizeHint().height());
    header.show();
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("buy-strip-header"), header.grab().toImage(), withText));
}

}  // namespace
}  // namespace corvane::test
