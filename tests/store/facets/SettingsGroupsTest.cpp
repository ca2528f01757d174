// The groups of settings the catalogue announces: an edit wakes the group of what it changed, and the
// store's settingsChanged still fires for every assignment.
#include "store/core/StoreFixture.h"

#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"
#include "store/core/SettingsGroups.h"

#include <QSignalSpy>

#include <functional>

namespace corvane::test {
namespace {

using store::changedSettingsGroups;

// Checks how a difference between two AppSettings values becomes a mask of groups, and how the
// catalogue turns an edit into signals. The table test calls changedSettingsGroups directly on a
// default value and an edited copy. The signal test edits a real catalogue and counts what its
// spies received, so it also covers an assignment that changes nothing, where the general signal
// fires and no group does.
TEST(SettingsGroupsTest, anEditWakesTheGroupOfWhatItChanged) {
    struct Row {
        const char* name;
        std::function<void(AppSettings&)> edit;
        std::uint8_t groups;
    };
    const Row rows[] = {
        {"nothing", [](AppSettings&) {}, 0},
        {"slide duration", [](AppSettings& s) { s.slideDuration = 7; }, store::slideshowSettings},
        {"music volume", [](AppSettings& s) { s.musicVolume = 0.2; }, store::slideshowSettings},
        {"tax rate", [](AppSettings& s) { s.vatRatePercent = 5; }, store::pricingSettings},
        {"print sizes", [](AppSettings& s) { s.printSizes.pop_back(); }, store::pricingSettings},
        {"units", [](AppSettings& s) { s.units = LengthUnit::centimetres; }, store::displaySettings},
        {"presenter margin", [](AppSettings& s) { s.presenterMargin = 2; }, store::displaySettings},
        {"folder template", [](AppSettings& s) { s.makeLabel = QStringLiteral("Final"); }, store::makeSettings},
        {"two groups",
         [](AppSettings& s) {
             // The two fields belong to different groups, so the expected mask is the bitwise or
             // of both.
             s.currencyCode = QStringLiteral("EUR");
             s.loopSlideshow = true;
         },
         store::pricingSettings | store::slideshowSettings},
    };
    // Each row copies this untouched default, so no edit reaches the next row. The print sizes row
    // needs the default list to hold an entry, because it calls pop_back.
    const AppSettings before;
    for (const Row& row : rows) {
        AppSettings after = before;
        row.edit(after);
        // Equality of the whole mask makes a group woken needlessly fail just as a missing one
        // does.
        EXPECT_EQ(changedSettingsGroups(before, after), row.groups) << row.name;
    }
}

class CatalogueSignalsTest : public StoreTest {};

TEST_F(CatalogueSignalsTest, aSlideshowSettingWakesOnlyTheSlideshowGroupAndTheWholeSettings) {
    skipStarterContent();
    auto store = makeDocument();
    store::StudioCatalogue& catalogue = store->catalogue();
    QSignalSpy whole(&store->catalogue(), &store::StudioCatalogue::settingsChanged);
    QSignalSpy slideshow(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged);
    QSignalSpy pricing(&catalogue, &store::StudioCatalogue::pricingSettingsChanged);
    QSignalSpy display(&catalogue, &store::StudioCatalogue::displaySettingsChanged);
    QSignalSpy make(&catalogue, &store::StudioCatalogue::makeSettingsChanged);

    store->catalogue().editSettings([](AppSettings& s) { s.dissolveDuration = 3; });
    EXPECT_EQ(whole.count(), 1);
    EXPECT_EQ(slideshow.count(), 1);
    // Counts cannot be negative, so a sum of zero proves that each of the three stayed silent.
    EXPECT_EQ(pricing.count() + display.count() + make.count(), 0);

    // An assignment that changes nothing is still announced as the settings, and wakes no group.
    store->catalogue().setSettings(store->catalogue().settings());
    // Spies add up from their creation: 2 here means one more signal since the first edit.
    EXPECT_EQ(whole.count(), 2);
    EXPECT_EQ(slideshow.count(), 1);
    store->flushPendingSave();
}

}  // namespace
}  // namespace corvane::test
