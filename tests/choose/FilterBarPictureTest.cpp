// The Choose filter bar as drawn: bucket chips with counts, two tag chips (one active) behind their toggle, the
// filter menu, the filmstrip toggle and "Clear the selection" while a photo is compared.
#include "ChooseFixture.h"
#include "GoldenImage.h"
#include "choose/ChooseController.h"
#include "choose/FilterBar.h"
#include "store/PhotoLibrary.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class FilterBarPictureTest : public ChooseTest {};

TEST_F(FilterBarPictureTest, TheBarWithTagsAFilterAndAComparison) {
    setPhotos({"a", "b", "c", "d"});
    editPhoto("c", [](ImageItem& p) { p.decision = Decision::maybe; });
    editPhoto("d", [](ImageItem& p) { p.decision = Decision::no; });
    const TagDef bride = store().photoLibrary().addFolioTag(QStringLiteral("Bride"));
    const TagDef rings = store().photoLibrary().addFolioTag(QStringLiteral("Rings"));
    editPhoto("a", [&](ImageItem& p) { p.tagIDs = {bride.id, rings.id}; });
    editPhoto("b", [&](ImageItem& p) { p.tagIDs = {bride.id}; });
    ui::PhotoFilter filter = choose().filter();
    filter.tagFilter.insert(bride.id);
    choose().setFilter(filter);
    compareNames("a");

    choose::FilterBar bar(choose());
    bar.setStripAtBottom(true);
    bar.resize(760, bar.sizeHint().height());
    bar.show();
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("choose-filter-bar"), bar.grab().toImage(), withText));
}

}  // namespace
}  // namespace corvane::test
