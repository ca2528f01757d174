// The Choose filter bar as drawn: bucket chips with counts, two tag chips (one active) behind their toggle, the
// filter menu, the filmstrip toggle and "Clear the selection" while a photo is compared; and the controls before
// that button holding still as it comes and goes.
#include "ChooseFixture.h"
#include "GoldenImage.h"
#include "choose/ChooseController.h"
#include "choose/FilterBar.h"
#include "store/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/filters/FilterMenu.h"

#include <QCoreApplication>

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

// A comparison starting and ending shows and hides "Clear the selection" at the end of the bar: the filter menu and
// the filmstrip toggle before it stay where they were.
TEST_F(FilterBarPictureTest, TheMenuAndTheFilmstripToggleHoldStillAsAComparisonStartsAndEnds) {
    setPhotos({"a", "b"});
    choose::FilterBar bar(choose());
    bar.resize(760, bar.sizeHint().height());
    bar.show();
    const auto places = [&bar] {
        QCoreApplication::processEvents();
        const QRect menu = bar.filterMenuButton()->geometry(), toggle = bar.placementToggle()->geometry();
        return QStringLiteral("menu at %1, filmstrip toggle at %2").arg(menu.x()).arg(toggle.x()).toStdString();
    };
    const auto before = places();
    compareNames("a");
    ASSERT_TRUE(bar.clearButton()->isVisible());
    EXPECT_EQ(places(), before) << "while a photo is compared";
    choose().clearComparison();
    ASSERT_FALSE(bar.clearButton()->isVisible());
    EXPECT_EQ(places(), before) << "once the comparison is cleared";
}

}  // namespace
}  // namespace corvane::test
