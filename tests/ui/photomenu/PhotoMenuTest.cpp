// The photo menu as data: which sections appear for one and several photos, with and without customers'
// lines, tags and the sibling application; the exact titles and symbols; the action behind each entry.
#include "model/GridLayout.h"
#include "ui/photomenu/PhotoMenu.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace ui;
using namespace ui::photomenu;

/// The menu as an outline: one line per entry ("title [symbol]"), submenu entries indented, "---" for a
/// divider between sections (none before the favourite item, as the view draws it).
QStringList outline(const PhotoMenu& menu) {
    QStringList lines;
    // The lambda gets itself as its first argument in order to recurse, and needs the written
    // return type because it calls itself before one could be deduced.
    const auto add = [&lines](const auto& self, const std::vector<PhotoMenuEntry>& entries,
                              const QString& indent) -> void {
        for (const PhotoMenuEntry& e : entries) {
            // An entry without an action gets " >", which marks it as the opener of a submenu.
            lines.append(indent + e.title + (e.symbol.isEmpty() ? QString() : QStringLiteral(" [") + e.symbol + ']') +
                         (e.action ? QString() : QStringLiteral(" >")));
            self(self, e.submenu, indent + QStringLiteral("  "));
        }
    };
    for (std::size_t i = 0; i < menu.size(); ++i) {
        // The favourite item follows the bucket without a divider, so the two read as one group.
        if (i > 0 && menu[i].kind != PhotoMenuSectionKind::favourite) lines.append(QStringLiteral("---"));
        add(add, menu[i].entries, {});
    }
    return lines;
}

// Searches depth first and returns the first entry with that title, or null. The pointer leads
// into the menu passed in, so that menu must outlive it and stay unchanged.
const PhotoMenuEntry* find(const PhotoMenu& menu, const QString& title) {
    const PhotoMenuEntry* hit = nullptr;
    const auto walk = [&](const auto& self, const std::vector<PhotoMenuEntry>& entries) -> void {
        for (const PhotoMenuEntry& e : entries) {
            // The walk goes on after a match, so the check on the pointer keeps a later entry with
            // the same title from replacing it.
            if (e.title == title && !hit) hit = &e;
            self(self, e.submenu);
        }
    };
    for (const auto& section : menu) walk(walk, section.entries);
    return hit;
}

DigitalOption option(const char* name, double price, bool perImage = true, bool enabled = true) {
    DigitalOption o;
    o.name = QString::fromUtf8(name);
    o.price = price;
    o.perImage = perImage;
    o.enabled = enabled;
    return o;
}

// A cart line that marks one photo as already ordered digitally.
CartItem digitalLine(QUuid photo) {
    CartItem line;
    line.kind = CartLineKind::digital;
    line.imageIDs = {photo};
    return line;
}

/// Three photos and settings that switch every optional section off; each case turns on what it needs.
class PhotoMenuTest : public ::testing::Test {
protected:
    PhotoMenuTest() {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            ImageItem p;
            // No id is set here; the tests count on the items having distinct ids of their own.
            p.filename = QString::fromLatin1(name);
            p.pixelWidth = 300;
            p.pixelHeight = 200;
            photos.push_back(p);
        }
        // Neither option yields a menu item: the first isn't sold per image and the second is
        // disabled.
        settings.digitalOptions = {option("Slideshow", 50, false), option("Off", 5, true, false)};
        settings.printSizes.clear();
        // These two categories have no design to offer. The list can't simply be left empty, since
        // an empty list enables every category.
        settings.enabledProductCategories = {QStringLiteral("Print"), QStringLiteral("Album")};
    }
    QUuid id(int i) const { return photos[std::size_t(i)].id; }
    PhotoMenu menu(int clicked = 0, std::vector<QUuid> selection = {}) const {
        // The state is put together anew on each call, so a test can change a fixture field and
        // call again to see the effect.
        const PhotoMenuState state{.items = photos,
                                   .settings = settings,
                                   .allTags = tags,
                                   .activeCart = cart,
                                   .customLayouts = layouts,
                                   .activeCartName = QStringLiteral("cart"),
                                   .originalExists = originalExists,
                                   .social = social};
        return buildPhotoMenu(id(clicked), selection, state);
    }
    // Formats through the settings, so the expected titles don't depend on a particular currency
    // format.
    QString price(double amount) const { return settings.formatCurrency(amount); }

    std::vector<ImageItem> photos;
    AppSettings settings;
    std::vector<TagDef> tags;
    std::vector<CartItem> cart;
    std::vector<CustomLayout> layouts;
    // While false, the crop item is left out of the menu.
    bool originalExists = false;
    // Without a value, the menu has no entries for the sibling application.
    std::optional<std::vector<platform::SocialSection>> social;
};

// What remains with the optional sections off. The current decision shows a plain checkmark in
// place of its own symbol, here on "Undecided" because the photos have had no decision set.
const QStringList bucketAndFavourite{"Bucket >",
                                     "  Undecided [checkmark]",
                                     "  Yes [checkmark.circle.fill]",
                                     "  Maybe [circle.lefthalf.filled]",
                                     "  No [xmark.circle.fill]",
                                     "Favourite [heart]"};

TEST_F(PhotoMenuTest, BareMenuIsTheBucketAndTheFavourite) {
    EXPECT_EQ(outline(menu()), bucketAndFavourite);
    // A clicked id that isn't among the photos gives an empty menu, without even the bucket.
    EXPECT_TRUE(buildPhotoMenu(QUuid::createUuid(), {}, {.items = photos, .settings = settings}).empty());
}

TEST_F(PhotoMenuTest, EverySectionInOrderWithItsTitles) {
    originalExists = true;
    // A stored crop changes the title from "Crop…" to "Adjust crop…".
    photos[0].crop = CropRect{0.1, 0.1, 0.5, 0.5};
    // Moves the checkmark to "Maybe", so "Undecided" shows its own symbol again.
    photos[0].decision = Decision::maybe;
    photos[0].isFavorite = true;
    // A price of zero is left out of the title, so no " · " follows it.
    settings.digitalOptions = {option("Digital File", 0)};
    SizePreset size;
    size.widthInches = 10;
    size.heightInches = 8;
    // The first size keeps its default price and is listed by its measurements alone; the copy
    // gets a price, which its title then shows.
    SizePreset priced = size;
    priced.widthInches = 7.5;
    priced.heightInches = 5;
    priced.price = 12.5;
    settings.printSizes = {size, priced};
    // Empty means every category is enabled, which undoes the constructor's short list.
    settings.enabledProductCategories = {};
    // The custom name replaces "Wall Art" and is trimmed: the spaces in front and the tab behind
    // are gone from the expected title.
    settings.productCategoryNames = {{QStringLiteral("Wall Art"), QStringLiteral("  Panels & Art\t")}};
    TagDef favs{.name = QStringLiteral("Kids & Pets")};
    TagDef print{.name = QStringLiteral("Print")};
    tags = {favs, print};
    // A tag the photo already has shows a checkmark instead of the tag symbol.
    photos[0].tagIDs = {print.id};
    social = std::vector<platform::SocialSection>{{"Blog", "blog"}, {"R&D", "rd"}};

    // The list is compared whole, so a section that moves, a missing divider or an extra entry
    // fails the test.
    const QStringList expected{
        "Adjust crop… [crop]",
        "---",
        "Order as digital",
        "---",
        "Order as print >",
        "  10.0 × 8.0in",
        "  7.5 × 5.0in · " + price(12.5),
        "---",
        "Design >",
        "  Frame",
        "  Framed collage",
        "  Cluster",
        "  Panels & Art",
        "  Canvas",
        "---",
        "Bucket >",
        "  Undecided [questionmark.circle]",
        "  Yes [checkmark.circle.fill]",
        "  Maybe [checkmark]",
        "  No [xmark.circle.fill]",
        "Remove favourite [heart.slash]",
        "---",
        "Kids & Pets [tag]",
        "Print [checkmark]",
        "---",
        "Add to Corvane Organise >",
        "  Blog",
        "  R&D",
        "Edit in Corvane Social",
    };
    // Held in a variable because the entries looked up below are pointers into it.
    const PhotoMenu m = menu();
    EXPECT_EQ(outline(m), expected);

    // The store operation behind each kind of entry.
    const QUuid p = id(0);
    // Titles are looked up in the whole menu, submenus included, so each title used here has to be
    // unique. The renamed "Panels & Art" must still lead to the art panel category: the name
    // affects the label and not the action.
    const struct {
        QString title;
        PhotoMenuAction action;
    } actions[] = {
        {"Adjust crop…", Crop{p}},
        {"Order as digital", OrderDigital{p, settings.digitalOptions[0]}},
        {"7.5 × 5.0in · " + price(12.5), OrderQuickPrint{p, priced}},
        {"Framed collage", RequestDesign{p, ProductCategory::framed, ProductKind::collage}},
        {"Panels & Art", RequestDesign{p, ProductCategory::artPanel, std::nullopt}},
        {"Canvas", RequestDesign{p, ProductCategory::canvas, std::nullopt}},
        {"No", SetDecision{Decision::no, p}},
        {"Remove favourite", ToggleFavourite{p}},
        {"Kids & Pets", ToggleTag{favs.id, p}},
        {"R&D", SendToSocial{p, {"R&D", "rd"}}},
        {"Edit in Corvane Social", EditInSocial{p}},
    };
    for (const auto& row : actions) {
        const PhotoMenuEntry* entry = find(m, row.title);
        // Stops on a missing entry, as the next line dereferences it.
        ASSERT_TRUE(entry) << row.title.toStdString();
        EXPECT_EQ(entry->action, row.action) << row.title.toStdString();
    }
}

TEST_F(PhotoMenuTest, CropTitleFollowsTheStoredCrop) {
    originalExists = true;
    // The crop section comes first in the menu, so the first line is enough to check.
    EXPECT_EQ(outline(menu()).first(), QStringLiteral("Crop… [crop]"));
    originalExists = false;
    EXPECT_EQ(outline(menu()), bucketAndFavourite) << "no original file, no crop item";
}

TEST_F(PhotoMenuTest, DigitalOrderSectionForOneAndSeveralPhotos) {
    const DigitalOption file = option("Digital File", 15);
    const DigitalOption free = option("Web size", 0);
    const QUuid a = id(0), b = id(1), c = id(2);
    // An id that belongs to no photo in the menu, standing for a selected photo that has since
    // been removed.
    const QUuid gone = QUuid::createUuid();
    const struct {
        const char* name;
        std::vector<DigitalOption> options;
        // Photos that have a digital line in the cart before the menu is built.
        std::vector<QUuid> ordered;
        int clicked;
        // The selection counts when the clicked photo is part of it; otherwise the menu is for the
        // clicked photo alone. Unknown ids are dropped and ordered photos skipped: {a, b, c} with
        // b ordered leaves {a, c}, hence "Order 2 photos". The order of the selection is kept in
        // the action. If {a, gone} shrinks to one photo, the single-photo item without a
        // confirmation is used.
        std::vector<QUuid> selection;
        QStringList lines;
        PhotoMenuAction action;  ///< of the first item (in the submenu when there is one)
    } rows[] = {
        {"one free option", {free}, {}, 0, {}, {"Order as digital"}, OrderDigital{a, free}},
        {"one priced option", {file}, {}, 0, {}, {"Order as digital · " + price(15)}, OrderDigital{a, file}},
        {"two options",
         {file, free},
         {},
         0,
         {},
         {"Order as digital >", "  Digital File · " + price(15), "  Web size"},
         OrderDigital{a, file}},
        {"ordered already", {file, free}, {a}, 0, {}, {"Remove digital order"}, RemoveDigitalOrder{a}},
        {"three selected, one ordered",
         {file},
         {b},
         0,
         {a, b, c},
         {"Order 2 photos as digital…"},
         ConfirmDigitalOrder{{a, c}, file}},
        {"three selected, two options",
         {file, free},
         {},
         1,
         {c, b, a},
         {"Order 3 photos as digital… >", "  Digital File · " + price(15), "  Web size"},
         ConfirmDigitalOrder{{c, b, a}, file}},
        {"three selected, all ordered",
         {file},
         {a, b, c},
         0,
         {a, b, c},
         {"Remove digital order (3 photos)"},
         RemoveDigitalOrders{{a, b, c}}},
        {"opened on an unselected photo",
         {file},
         {},
         2,
         {a, b},
         {"Order as digital · " + price(15)},
         OrderDigital{c, file}},
        {"a selected photo has left the Folio",
         {file},
         {},
         0,
         {a, gone, b},
         {"Order 2 photos as digital…"},
         ConfirmDigitalOrder{{a, b}, file}},
        {"only the clicked photo left of the selection",
         {file},
         {},
         0,
         {a, gone},
         {"Order as digital · " + price(15)},
         OrderDigital{a, file}},
    };
    for (const auto& row : rows) {
        settings.digitalOptions = row.options;
        // Not sold per image, so it must not count as an option; if it did, the rows with one
        // option would turn into submenus.
        settings.digitalOptions.push_back(option("Slideshow", 50, false));
        // The rows share one fixture, so lines from the row before must go.
        cart.clear();
        for (QUuid ordered : row.ordered) cart.push_back(digitalLine(ordered));
        // It covers the three photos, so if the kind of line were ignored each row would look
        // ordered already.
        cart.push_back(CartItem{.kind = CartLineKind::product, .imageIDs = {a, b, c}});  // not a digital line
        const PhotoMenu m = menu(row.clicked, row.selection);
        // The digital section is at the front because the original file is marked as absent, which
        // removes the crop section. The assert also guards the access to its first entry below.
        ASSERT_EQ(m.front().kind, PhotoMenuSectionKind::digitalOrder) << row.name;
        // Cut to the length of the expected lines, because the bucket and favourite follow in each
        // row.
        const QStringList lines = outline(m).mid(0, row.lines.size());
        EXPECT_EQ(lines, row.lines) << row.name;
        const PhotoMenuEntry& first = m.front().entries.front();
        // A submenu opener has no action of its own, so the action of its first child is compared
        // instead.
        EXPECT_EQ(first.action ? *first.action : *first.submenu.front().action, row.action) << row.name;
    }
}

TEST_F(PhotoMenuTest, DesignTargetsFollowCategoriesAndLayouts) {
    // Builds the keys under which layouts are hidden: the kind, a colon and the grid's id.
    const auto keys = [](const char* kind, std::span<const GridLayout> grids) {
        std::vector<QString> out;
        for (const GridLayout& g : grids) out.push_back(QString::fromLatin1(kind) + ':' + g.id);
        return out;
    };
    // Takes the first list by value, so it can append to it and return it without touching the
    // caller's.
    const auto join = [](std::vector<QString> a, const std::vector<QString>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    CustomLayout customCollage;
    customCollage.kind = ProductKind::collage;
    const std::vector<QString> collageKeys = keys("collage", GridLayout::collageLayouts());
    // Leaves one collage grid visible; skipping the first key needs the list of collage grids to
    // be non-empty.
    const std::vector<QString> allButFirstCollage(collageKeys.begin() + 1, collageKeys.end());
    const struct {
        const char* name;
        // Names must match exactly, so "framed" doesn't enable "Framed".
        std::vector<QString> enabled;
        // Art panels use the collage grids under a prefix of their own. Hiding the "collage:" keys
        // therefore removes "Framed collage" but keeps "Wall Art", and hiding the "artPanel:" keys
        // does the reverse.
        std::vector<QString> hidden;
        // A custom layout keeps its kind in the menu even when the built-in grids are hidden. In
        // the last row that saves "Framed collage", while "Cluster", with no custom layout,
        // disappears.
        std::vector<CustomLayout> layouts;
        QStringList labels;
    } rows[] = {
        {"empty list enables all", {}, {}, {}, {"Frame", "Framed collage", "Cluster", "Wall Art", "Canvas"}},
        {"canvas only", {"Canvas"}, {}, {}, {"Canvas"}},
        {"lower-case framed is another name", {"framed", "Canvas"}, {}, {}, {"Canvas"}},
        {"no designable category", {"Print", "Album"}, {}, {}, {}},
        {"every collage grid hidden",
         {},
         keys("collage", GridLayout::collageLayouts()),
         {},
         {"Frame", "Cluster", "Wall Art", "Canvas"}},
        {"hidden collage grids but a custom collage",
         {},
         keys("collage", GridLayout::collageLayouts()),
         {customCollage},
         {"Frame", "Framed collage", "Cluster", "Wall Art", "Canvas"}},
        {"one collage grid left",
         {},
         allButFirstCollage,
         {},
         {"Frame", "Framed collage", "Cluster", "Wall Art", "Canvas"}},
        {"every artPanel grid hidden",
         {},
         keys("artPanel", GridLayout::collageLayouts()),
         {},
         {"Frame", "Framed collage", "Cluster", "Canvas"}},
        {"every grid hidden: only the collage has a custom layout",
         {"Framed"},
         join(keys("cluster", GridLayout::clusterLayouts()), collageKeys),
         {customCollage},
         {"Frame", "Framed collage"}},
    };
    for (const auto& row : rows) {
        settings.enabledProductCategories = row.enabled;
        settings.hiddenDefaultLayouts = row.hidden;
        QStringList labels;
        // The targets are checked first on their own and then through the built menu, so a failure
        // shows which of the two is wrong.
        for (const DesignMenuTarget& t : designMenuTargets(settings, row.layouts)) labels.append(t.label);
        EXPECT_EQ(labels, row.labels) << row.name;
        // The menu helper reads the layouts from the fixture and not from the row, so they have to
        // be copied over.
        layouts = row.layouts;
        const PhotoMenu m = menu();
        const bool hasDesign =
            std::any_of(m.begin(), m.end(), [](const auto& s) { return s.kind == PhotoMenuSectionKind::design; });
        // With no targets the whole section is left out, so there is no "Design" entry with an
        // empty submenu.
        EXPECT_EQ(hasDesign, !row.labels.isEmpty()) << row.name;
    }
}

TEST_F(PhotoMenuTest, CountsAndUnitsInTitles) {
    settings.units = LengthUnit::centimetres;
    SizePreset size;
    // Sizes are held in inches whatever unit is shown; the unit affects the title.
    size.widthInches = 10;
    size.heightInches = 8;
    settings.printSizes = {size};
    // Centimetres keep one decimal: 10 × 2.54 = 25.4, and 8 × 2.54 = 20.32 becomes 20.3. The print
    // section leads here because the crop and digital sections are off.
    EXPECT_EQ(outline(menu()).mid(0, 2), (QStringList{"Order as print >", "  25.4 × 20.3cm"}));
    settings.units = LengthUnit::millimetres;
    // Millimetres are shown whole: 8 × 25.4 = 203.2 becomes 203.
    EXPECT_EQ(outline(menu()).at(1), QStringLiteral("  254 × 203mm"));
}

}  // namespace
}  // namespace corvane::test
