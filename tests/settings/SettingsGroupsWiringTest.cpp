// Which settings changes wake a settings section: a change of a setting it shows shows the stored values again,
// and a change of a setting of another group leaves it alone (text put in its field by hand stays there).
#include "DocumentFixture.h"
#include "platform/FileChooser.h"
#include "settings/sections/CurrencySection.h"
#include "settings/sections/OrderPdfSection.h"
#include "settings/sections/TagsSection.h"
#include "store/StudioCatalogue.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane::test {
namespace {

using namespace corvane::settings;

struct WiringCase {
    const char* section;
    /// Makes the section and names the text field that shows `shown`.
    std::function<QWidget*(store::StudioCatalogue&, QLineEdit*& field)> make;
    std::function<QString(const AppSettings&)> shown;
    /// A setting of the section's own group, and one of a group it does not show.
    std::function<void(AppSettings&)> ownChange;
    std::function<void(AppSettings&)> otherChange;
};

using SettingsGroupsWiringTest = DocumentTest;

TEST_F(SettingsGroupsWiringTest, ASectionWakesOnlyForTheGroupsItShows) {
    const std::vector<WiringCase> cases{
        {"Currency & Tax (pricing)",
         [](store::StudioCatalogue& catalogue, QLineEdit*& field) {
             auto* section = new CurrencySection(catalogue);
             field = section->taxLabelField();
             return section;
         },
         [](const AppSettings& s) { return s.vatLabel; }, [](AppSettings& s) { s.vatRatePercent += 1; },
         [](AppSettings& s) { s.slideDuration += 1; }},
        {"Order PDF (make)",
         [](store::StudioCatalogue& catalogue, QLineEdit*& field) {
             auto* section = new OrderPdfSection(catalogue, platform::FileChooser::instance());
             field = section->companyField();
             return section;
         },
         [](const AppSettings& s) { return s.companyName; }, [](AppSettings& s) { s.letterheadTopMM += 1; },
         [](AppSettings& s) { s.vatRatePercent += 1; }},
        {"Tags (display)",
         [](store::StudioCatalogue& catalogue, QLineEdit*& field) {
             auto* section = new TagsSection(catalogue);
             field = section->row(0)->nameField();
             return section;
         },
         [](const AppSettings& s) { return s.tags.at(0).name; },
         [](AppSettings& s) { s.tags.at(0).colorHex = QStringLiteral("#FF0000"); },
         [](AppSettings& s) { s.makeLabel += QStringLiteral(" 2"); }},
    };
    store::StudioCatalogue& catalogue = store->catalogue();
    for (const WiringCase& row : cases) {
        catalogue.editSettings([](AppSettings& s) {
            s.vatLabel = QStringLiteral("VAT");
            s.companyName = QStringLiteral("Willow Lane");
            if (s.tags.empty()) s.tags = AppSettings::defaultTags();
        });
        QLineEdit* field = nullptr;
        const std::unique_ptr<QWidget> section(row.make(catalogue, field));
        ASSERT_NE(field, nullptr) << row.section;
        field->setText(QStringLiteral("by hand"));

        catalogue.editSettings(row.otherChange);
        EXPECT_EQ(field->text(), QStringLiteral("by hand")) << row.section << ": another group's setting changed";
        catalogue.editSettings(row.ownChange);
        EXPECT_EQ(field->text(), row.shown(catalogue.settings())) << row.section << ": its own group's setting changed";
    }
}

}  // namespace
}  // namespace corvane::test
