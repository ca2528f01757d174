/*
 * Builds the right-click menu of one photo as plain data from a snapshot of the store. The photo
 * is looked up first, then sections are appended in menu order, and a section whose condition
 * fails is left out altogether. The helpers shape the rows, and each action carries its own copy
 * of the ids and catalogue values, so the finished menu does not depend on the state staying
 * alive. Nothing here runs an action or writes to the state; pointers into the photo list are used
 * only while the menu is being built.
 */
#include "ui/photomenu/PhotoMenu.h"

#include "model/DimensionText.h"
#include "model/GridLayout.h"
#include "model/SettingsTypes.h"

#include <algorithm>

namespace corvane::ui {
namespace {

using namespace photomenu;

QString count(std::size_t n) { return QString::number(n); }

/// The name of an option or size, followed by " · " and the price when it is above 0.
QString withPrice(const QString& title, double price, const AppSettings& settings) {
    if (price > 0) return title + QStringLiteral(" · ") + settings.formatCurrency(price);
    return title;
}

// A leaf row: the action is set and the submenu stays empty. The view tells a leaf from a submenu
// by the action alone.
PhotoMenuEntry item(QString title, PhotoMenuAction action, QString symbol = {}) {
    return PhotoMenuEntry{std::move(title), std::move(symbol), std::move(action), {}};
}

// The missing action is what makes this entry a submenu; its own symbol stays empty.
PhotoMenuEntry submenu(QString title, std::vector<PhotoMenuEntry> entries) {
    return PhotoMenuEntry{std::move(title), {}, std::nullopt, std::move(entries)};
}

// Keeps the settings' order, which is also the order of the rows. An empty result makes the caller
// drop the digital-order section.
std::vector<DigitalOption> perImageOptions(const AppSettings& settings) {
    std::vector<DigitalOption> out;
    std::copy_if(settings.digitalOptions.begin(), settings.digitalOptions.end(), std::back_inserter(out),
                 [](const DigitalOption& o) { return o.enabled && o.perImage; });
    return out;
}

// Needs at least one option, because `options.front()` is read unchecked; buildPhotoMenu calls it
// only with a non-empty list. Returns a single entry, whose form depends on how many photos count
// as selected and on what is already in the cart.
std::vector<PhotoMenuEntry> digitalOrderEntries(const ImageItem& photo, std::span<const QUuid> selection,
                                                const std::vector<DigitalOption>& options,
                                                const PhotoMenuState& state) {
    const auto selected = selectedPhotos(photo.id, selection, state.items);
    // Calls `makeAction` once per option, so that each row carries its own option; the single and
    // the several-photo case share it.
    const auto optionItems = [&](auto makeAction) {
        std::vector<PhotoMenuEntry> entries;
        for (const DigitalOption& option : options)
            entries.push_back(item(withPrice(option.name, option.price, state.settings), makeAction(option)));
        return entries;
    };
    // Counts photos found, not ids selected: two selected ids of which one has no photo give 1,
    // and the entry then acts on the clicked photo alone.
    if (selected.size() < 2) {
        // A digital line of whatever option counts, so a photo already ordered offers removal
        // instead of a second order under another option.
        if (isOrderedAsDigital(state.activeCart, photo.id))
            return {item(QStringLiteral("Remove digital order"), RemoveDigitalOrder{photo.id})};
        const auto order = [&](const DigitalOption& option) { return OrderDigital{photo.id, option}; };
        if (options.size() > 1) return {submenu(QStringLiteral("Order as digital"), optionItems(order))};
        return {item(withPrice(QStringLiteral("Order as digital"), options.front().price, state.settings),
                     order(options.front()))};
    }
    // `all` serves the removal and `pending` the order, so photos already in the cart are not
    // ordered twice. With 5 selected and 2 ordered, the entry orders the other 3; with all 5
    // ordered, it removes 5.
    std::vector<QUuid> all;
    std::vector<QUuid> pending;
    for (const ImageItem* p : selected) {
        all.push_back(p->id);
        if (!isOrderedAsDigital(state.activeCart, p->id)) pending.push_back(p->id);
    }
    if (pending.empty())
        return {item(QStringLiteral("Remove digital order (") + count(all.size()) + QStringLiteral(" photos)"),
                     RemoveDigitalOrders{all})};
    const QString title = QStringLiteral("Order ") + count(pending.size()) + QStringLiteral(" photos as digital…");
    // Several photos are not ordered at once: the action leads to a question that names the option
    // and its price, which is why the single-option title below can do without the price.
    const auto confirm = [&](const DigitalOption& option) { return ConfirmDigitalOrder{pending, option}; };
    if (options.size() > 1) return {submenu(title, optionItems(confirm))};
    return {item(title, confirm(options.front()))};
}

// Each row carries the whole size preset, so the order uses the size and price the row was built
// from even if the settings change while the menu is open.
PhotoMenuEntry quickPrintMenu(const ImageItem& photo, const AppSettings& settings) {
    std::vector<PhotoMenuEntry> entries;
    for (const SizePreset& size : settings.printSizes) {
        const QString dims = dimensionText(settings, size.widthInches, size.heightInches);
        entries.push_back(item(withPrice(dims, size.price, settings), OrderQuickPrint{photo.id, size}));
    }
    return submenu(QStringLiteral("Order as print"), std::move(entries));
}

PhotoMenuEntry bucketMenu(const ImageItem& photo) {
    const struct {
        Decision decision;
        const char* title;
        const char* symbol;
    } rows[] = {
        {Decision::undecided, "Undecided", "questionmark.circle"},
        {Decision::yes, "Yes", "checkmark.circle.fill"},
        {Decision::maybe, "Maybe", "circle.lefthalf.filled"},
        {Decision::no, "No", "xmark.circle.fill"},
    };
    std::vector<PhotoMenuEntry> entries;
    for (const auto& row : rows) {
        // The current bucket shows a tick in place of its own symbol; the row keeps its action and
        // can still be chosen.
        const QString symbol = QString::fromLatin1(photo.decision == row.decision ? "checkmark" : row.symbol);
        entries.push_back(item(QString::fromLatin1(row.title), SetDecision{row.decision, photo.id}, symbol));
    }
    return submenu(QStringLiteral("Bucket"), std::move(entries));
}

/// True when a built-in grid of `grids` is not hidden under "<kindKey>:<id>", or, with all hidden, a custom
/// layout of `kind` exists.
bool hasUsableLayouts(const QString& kindKey, std::span<const GridLayout> grids, ProductKind kind,
                      const AppSettings& settings, std::span<const CustomLayout> layouts) {
    // The key includes the kind because framed collages and art panels share the same grids:
    // hiding "collage:a" leaves "artPanel:a" usable.
    const auto& hidden = settings.hiddenDefaultLayouts;
    for (const GridLayout& grid : grids) {
        const QString key = kindKey + QLatin1Char(':') + grid.id;
        if (std::find(hidden.begin(), hidden.end(), key) == hidden.end()) return true;
    }
    // Reached only when no built-in grid is left; a single custom layout of the same kind is then
    // enough.
    return std::any_of(layouts.begin(), layouts.end(), [&](const CustomLayout& l) { return l.kind == kind; });
}

}  // namespace

// The pointer leads into the caller's own list and is good only while that list is neither changed
// nor replaced.
const ImageItem* findPhoto(std::span<const ImageItem> items, QUuid id) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == id; });
    return it == items.end() ? nullptr : &*it;
}

bool isOrderedAsDigital(std::span<const CartItem> cart, QUuid photoID) {
    return std::any_of(cart.begin(), cart.end(), [&](const CartItem& line) {
        // The kind is tested as well as the ids, so a line of another kind that lists the photo
        // does not count.
        return line.kind == CartLineKind::digital &&
               std::find(line.imageIDs.begin(), line.imageIDs.end(), photoID) != line.imageIDs.end();
    });
}

std::vector<const ImageItem*> selectedPhotos(QUuid photoID, std::span<const QUuid> selection,
                                             std::span<const ImageItem> items) {
    std::vector<const ImageItem*> out;
    // A right-click outside the selection gives an empty result, so the menu acts on the clicked
    // photo: with A, B and C selected, a click on D ignores all three.
    if (selection.size() < 2 || std::find(selection.begin(), selection.end(), photoID) == selection.end()) return out;
    // Ids without a photo are dropped, so the result can be shorter than the selection.
    for (const QUuid& id : selection)
        if (const ImageItem* photo = findPhoto(items, id)) out.push_back(photo);
    return out;
}

std::vector<DesignMenuTarget> designMenuTargets(const AppSettings& settings, std::span<const CustomLayout> layouts) {
    const auto& enabledList = settings.enabledProductCategories;
    const auto enabled = [&](ProductCategory category) {
        // The list holds the categories' JSON names as text. A non-empty list in which no entry
        // matches therefore switches every category off, whereas an empty one switches them all
        // on.
        const QString raw = QString::fromLatin1(json::rawValue(category));
        return enabledList.empty() || std::find(enabledList.begin(), enabledList.end(), raw) != enabledList.end();
    };
    const auto usable = [&](const char* key, std::span<const GridLayout> grids, ProductKind kind) {
        return hasUsableLayouts(QString::fromLatin1(key), grids, kind, settings, layouts);
    };
    std::vector<DesignMenuTarget> out;
    // The plain frame needs only its category; collage and cluster need a usable layout too. With
    // every grid hidden and no custom layouts, "Frame" is the only framed target.
    if (enabled(ProductCategory::framed)) {
        out.push_back({QStringLiteral("Frame"), ProductCategory::framed, ProductKind::single});
        if (usable("collage", GridLayout::collageLayouts(), ProductKind::collage))
            out.push_back({QStringLiteral("Framed collage"), ProductCategory::framed, ProductKind::collage});
        if (usable("cluster", GridLayout::clusterLayouts(), ProductKind::cluster))
            out.push_back({QStringLiteral("Cluster"), ProductCategory::framed, ProductKind::cluster});
    }
    // These labels come from the settings, unlike the fixed framed ones, and the kind stays empty
    // because the category alone names the target.
    if (enabled(ProductCategory::artPanel) && usable("artPanel", GridLayout::collageLayouts(), ProductKind::artPanel))
        out.push_back({settings.categoryName(ProductCategory::artPanel), ProductCategory::artPanel, std::nullopt});
    if (enabled(ProductCategory::canvas))
        out.push_back({settings.categoryName(ProductCategory::canvas), ProductCategory::canvas, std::nullopt});
    return out;
}

PhotoMenu buildPhotoMenu(QUuid photoID, std::span<const QUuid> selection, const PhotoMenuState& state) {
    const ImageItem* found = findPhoto(state.items, photoID);
    // An empty menu means that the photo is unknown, and nothing else: a photo that is found gets
    // at least the bucket and favourite sections. The view relies on this to open no menu.
    if (!found) return {};
    const ImageItem& photo = *found;
    const AppSettings& settings = state.settings;
    PhotoMenu menu;
    const auto add = [&menu](PhotoMenuSectionKind kind, std::vector<PhotoMenuEntry> entries) {
        menu.push_back({kind, std::move(entries)});
    };

    // Cropping needs the original file; a display copy alone does not bring up this section.
    if (state.originalExists)
        add(PhotoMenuSectionKind::crop, {item(photo.crop ? QStringLiteral("Adjust crop…") : QStringLiteral("Crop…"),
                                              Crop{photo.id}, QStringLiteral("crop"))});
    if (const auto options = perImageOptions(settings); !options.empty())
        add(PhotoMenuSectionKind::digitalOrder, digitalOrderEntries(photo, selection, options, state));
    if (!settings.printSizes.empty()) add(PhotoMenuSectionKind::orderAsPrint, {quickPrintMenu(photo, settings)});
    if (const auto targets = designMenuTargets(settings, state.customLayouts); !targets.empty()) {
        std::vector<PhotoMenuEntry> entries;
        for (const DesignMenuTarget& t : targets)
            entries.push_back(item(t.label, RequestDesign{photo.id, t.category, t.kind}));
        add(PhotoMenuSectionKind::design, {submenu(QStringLiteral("Design"), std::move(entries))});
    }
    // Must stay directly before the favourite section, since the view draws no divider above the
    // favourite item.
    add(PhotoMenuSectionKind::bucket, {bucketMenu(photo)});
    // Both forms carry the same toggle; only the title and symbol follow the photo's present
    // state.
    add(PhotoMenuSectionKind::favourite,
        {photo.isFavorite
             ? item(QStringLiteral("Remove favourite"), ToggleFavourite{photo.id}, QStringLiteral("heart.slash"))
             : item(QStringLiteral("Favourite"), ToggleFavourite{photo.id}, QStringLiteral("heart"))});
    if (!state.allTags.empty()) {
        std::vector<PhotoMenuEntry> entries;
        for (const TagDef& tag : state.allTags) {
            const bool has = std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag.id) != photo.tagIDs.end();
            // The tick shows whether the photo had the tag when the menu was built; the action is
            // a toggle in both cases.
            entries.push_back(
                item(tag.name, ToggleTag{tag.id, photo.id}, has ? QStringLiteral("checkmark") : QStringLiteral("tag")));
        }
        add(PhotoMenuSectionKind::tags, std::move(entries));
    }
    // Tests whether a list is present, not whether it has sections: an empty list still gives the
    // edit entry.
    if (state.social) {
        std::vector<PhotoMenuEntry> sections;
        for (const platform::SocialSection& section : *state.social)
            sections.push_back(item(section.name, SendToSocial{photo.id, section}));
        add(PhotoMenuSectionKind::socialHandoff,
            {submenu(QStringLiteral("Add to Corvane Organise"), std::move(sections)),
             item(QStringLiteral("Edit in Corvane Social"), EditInSocial{photo.id})});
    }
    return menu;
}

}  // namespace corvane::ui
