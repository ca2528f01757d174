// The custom layouts list: price summaries as a table, the groups by kind in name order, "Edit…" dimmed
// without a layout designer and opening the page's sheet with one (saving replaces the layout), and delete
// after the confirmation; the section's picture against its reference.
#include "ListSectionFixture.h"
#include "SectionGolden.h"

#include "settings/kit/PageSheets.h"
#include "settings/layouts/CustomLayoutsSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"
#include "ui/Sheet.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Checks the custom layouts list at two levels: the wording of a price on its own, then the
// section inside an open settings page. layout() builds the inputs for both, and its bands are
// default-made because only their number is looked at. The page tests open the section first and
// then store layouts through the catalogue, so the rows, headings and hint they read show that an
// open section follows the store. In the designer test control also runs back: the row's button
// hands the layout to the designer callback, and the save callback writes it to the catalogue.
CustomLayout layout(const QString& name, ProductKind kind, double price = 0, int bands = 0) {
    CustomLayout l;
    l.name = name;
    l.kind = kind;
    l.price = price;
    for (int i = 0; i < bands; ++i) l.priceBands.push_back(PriceBand{});
    return l;
}

TEST(CustomLayoutRules, priceSummaries) {
    // Bands win over a fixed price: 120 with two bands still reads as priced by size. Without
    // bands a price above zero is fixed, and zero or -10 is unpriced. Numbers have six significant
    // digits at most, so 1.5e6 turns to exponent form.
    const struct {
        CustomLayout layout;
        const char* text;
    } cases[] = {
        {layout("a", ProductKind::collage, 0, 3), "Priced by size (3 bands)"},
        {layout("a", ProductKind::collage, 0, 1), "Priced by size (1 band)"},
        {layout("a", ProductKind::collage, 120, 2), "Priced by size (2 bands)"},
        {layout("a", ProductKind::collage, 120), "Fixed · 120"},
        {layout("a", ProductKind::collage, 99.5), "Fixed · 99.5"},
        {layout("a", ProductKind::collage, 1.5e6), "Fixed · 1.5e+06"},
        {layout("a", ProductKind::collage, 0), "Unpriced"},
        {layout("a", ProductKind::collage, -10), "Unpriced"},
    };
    for (const auto& c : cases) EXPECT_EQ(layoutPriceSummary(c.layout), QString::fromUtf8(c.text)) << c.text;
}

class CustomLayoutsSectionTest : public ListSectionTest {
protected:
    CustomLayoutsSection& openLayouts() { return open<CustomLayoutsSection>(SettingsTab::products, "customLayouts"); }
};

TEST_F(CustomLayoutsSectionTest, groupsByKindInNameOrderAndHidesPrintAndCanvas) {
    CustomLayoutsSection& section = openLayouts();
    EXPECT_TRUE(section.hint()->isVisible());
    EXPECT_TRUE(section.rows().empty());

    // The list is stored out of order on purpose: collage comes before single, and "beta" before
    // "Alpha". Seven layouts go in and five rows come out, since print and canvas have no group.
    store->catalogue().setCustomLayouts(
        {layout("beta", ProductKind::collage), layout("Alpha", ProductKind::collage, 120),
         layout("alpha", ProductKind::collage, 0, 2), layout("Wall", ProductKind::artPanel),
         layout("One", ProductKind::single, 99.5), layout("Flat", ProductKind::print),
         layout("Roll", ProductKind::canvas)});
    EXPECT_EQ(count(), 7) << "print and canvas layouts still count";
    EXPECT_FALSE(section.hint()->isVisible());
    std::vector<QString> headings;
    for (QLabel* heading : section.headings()) headings.push_back(heading->text());
    EXPECT_EQ(headings, (std::vector<QString>{"Single frame", "Collage (framed)", "Wall Art"}));
    std::vector<QString> names;
    for (const CustomLayoutRow& row : section.rows()) names.push_back(row.name->fullText());
    // Names are sorted within their group only, so "One" leads although "Alpha" sorts before it.
    EXPECT_EQ(names, (std::vector<QString>{"One", "Alpha", "alpha", "beta", "Wall"}));
    EXPECT_EQ(section.rows()[1].price->text(), "Fixed · 120");
    EXPECT_EQ(section.rows()[2].price->text(), "Priced by size (2 bands)");
    for (const CustomLayoutRow& row : section.rows()) EXPECT_FALSE(row.edit->isEnabled()) << "no designer here";
    EXPECT_TRUE(sectionMatchesGolden("settings-custom-layouts", section));

    store->catalogue().setCustomLayouts({layout("Flat", ProductKind::print)});
    EXPECT_TRUE(section.rows().empty());
    EXPECT_FALSE(section.hint()->isVisible()) << "neither hint nor group while only print layouts exist";
}

TEST_F(CustomLayoutsSectionTest, deleteAsksFirstAndEditOpensTheDesignerSheet) {
    platform::ScriptedPrompter prompter;  // the page asks the prompter there is when it is made
    CustomLayoutsSection& section = openLayouts();
    std::optional<CustomLayout> opened;
    std::function<void(CustomLayout)> save;
    // The designer is set before the layout is stored, so the row that appears for it has its edit
    // button enabled. The callback keeps the layout and the save function in the test's locals and
    // ignores its third argument.
    page->context().layoutDesigner = [&](const CustomLayout& l, std::function<void(CustomLayout)> onSave,
                                         std::function<void()>) {
        opened = l;
        save = std::move(onSave);
        return new QLabel("designer");
    };
    const CustomLayout only = layout("Trio", ProductKind::cluster);
    store->catalogue().setCustomLayouts({only});
    ASSERT_EQ(section.rows().size(), 1u);
    ASSERT_TRUE(section.rows()[0].edit->isEnabled());

    section.rows()[0].edit->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->id, only.id);
    PageSheets& sheets = page->pageObject<PageSheets>();
    EXPECT_TRUE(sheets.editingCustomLayout());
    // The edited copy keeps the id of the stored layout; after saving, the list still holds one
    // entry, now with the new name.
    CustomLayout edited = *opened;
    edited.name = "Trio wide";
    save(edited);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheets.editingCustomLayout()) << "saving closes the sheet";
    ASSERT_EQ(store->catalogue().customLayouts().size(), 1u);
    EXPECT_EQ(store->catalogue().customLayouts()[0].name, "Trio wide");

    // The answers are used up in order: the first click on delete gets "Cancel" and keeps the
    // layout, the second gets "Continue" and removes it.
    prompter.answer("Cancel").answer("Continue");
    section.rows()[0].remove->click();
    ASSERT_EQ(prompter.asked().size(), 1);
    // U+2068 and U+2069 isolate the name's text direction, so a right-to-left name can't reorder
    // the question around it.
    EXPECT_EQ(prompter.asked()[0].message, "Delete “\u2068Trio wide\u2069”?");
    EXPECT_EQ(store->catalogue().customLayouts().size(), 1u);
    section.rows()[0].remove->click();
    EXPECT_TRUE(store->catalogue().customLayouts().empty());
    EXPECT_TRUE(section.headings().empty()) << "the kind's heading goes with its last layout";
}

}  // namespace
}  // namespace corvane::test
