/*
 * Defines the settings page as one table, where a row joins a section's labels and place with the
 * functions that count its items and build its content. The page takes a tab's rows from it, and
 * SectionFlags finds sections in it by key or anchor. Counts are functions of the catalogue, not
 * stored numbers, so each call gives the current size. The table is built on first use and then
 * shared unchanged, which lets its users hold references into it.
 */
#include "settings/SettingsSections.h"

#include "model/ChangeLog.h"
#include "settings/catalogue/AlbumSettingsBody.h"
#include "settings/catalogue/PrintBoxSettingsBody.h"
#include "settings/layouts/CustomLayoutsSection.h"
#include "settings/rooms/RoomsSection.h"
#include "settings/sections/AccountSection.h"
#include "settings/sections/BackupsSection.h"
#include "settings/sections/ChangelogSection.h"
#include "settings/sections/CollectionsSection.h"
#include "settings/sections/ColourSection.h"
#include "settings/sections/CurrencySection.h"
#include "settings/sections/DigitalOptionsSection.h"
#include "settings/sections/DigitalPricingSection.h"
#include "settings/sections/FeedbackSection.h"
#include "settings/sections/SyncSection.h"
#include "settings/sections/FramedOptionsSection.h"
#include "settings/sections/FramesSection.h"
#include "settings/sections/ImportSection.h"
#include "settings/sections/MeasurementsSection.h"
#include "settings/sections/MountsSection.h"
#include "settings/sections/OrderPdfSection.h"
#include "settings/sections/MusicSection.h"
#include "settings/sections/PaymentMethodsSection.h"
#include "settings/sections/ProductsSection.h"
#include "settings/sections/RateCardsSection.h"
#include "settings/sections/RecycleBinSection.h"
#include "settings/sections/ScreenSection.h"
#include "settings/sections/SetupSection.h"
#include "settings/sections/SizesSection.h"
#include "settings/sections/SlideshowSection.h"
#include "settings/sections/TagsSection.h"
#include "store/StudioCatalogue.h"

namespace corvane::settings {

namespace {

/// A count that is the size of one list of the settings record.
template <auto member>
SectionCount listSize() {
    // The list is chosen at compile time by a pointer to member, so the lambda captures nothing
    // and each list gets its own function. listSize<&AppSettings::tags>() counts the tags; with 7
    // of them it returns 7. The member must have a size().
    return [](const store::StudioCatalogue& catalogue) { return std::int64_t((catalogue.settings().*member).size()); };
}

// Frames are held by the catalogue beside the settings record, so listSize cannot reach them. The
// page refreshes its counts on framesChanged for the same reason.
std::int64_t frameCount(const store::StudioCatalogue& catalogue) { return std::int64_t(catalogue.frames().size()); }
// One section covers two lists, so their sizes are added: 3 options and 2 text fields count as 5.
std::int64_t frameOptionCount(const store::StudioCatalogue& catalogue) {
    return std::int64_t(catalogue.settings().framedOptions.size() + catalogue.settings().framedTextFields.size());
}
// Custom layouts also lie outside the settings record and have their own change signal,
// customLayoutsChanged, on which the page refreshes its counts.
std::int64_t customLayoutCount(const store::StudioCatalogue& catalogue) {
    return std::int64_t(catalogue.customLayouts().size());
}
// The change log does not come from the catalogue; the unused parameter is there so that the
// function fits the count column.
std::int64_t changeLogCount(const store::StudioCatalogue&) { return std::int64_t(changeLog().size()); }
std::int64_t recycleBinCount(const store::StudioCatalogue& catalogue) {
    return std::int64_t(catalogue.recycleBin().size());
}

QWidget* accountSection(SettingsPageContext& context) { return new AccountSection(context); }

// The order of the rows carries meaning: the page puts a gap wherever the group differs from that
// of the row shown before, so rows of one group must stand together. The Products tab runs through
// groups 0 to 5 and gets five gaps when all its rows are shown. Keys must be unique and stay as
// they are, because the open state is stored under "vmv.exp." plus the key; a renamed section
// would start closed. The key "rooms" is also written out in SectionFlags::applyTabRule.
std::vector<SettingsSection> buildTable() {
    using Tab = SettingsTab;
    // An anchor is the name by which a caller asks for a section to be opened and scrolled to. It
    // need not equal the key: "introSlides" leads to the section "slideshow". Rows with {} cannot
    // be reached this way.
    const auto anchor = [](const char* name) { return std::optional<QString>(QString::fromLatin1(name)); };
    // An empty function, for sections that have no number of items; it must not be called without
    // a test.
    const SectionCount none;
    // clang-format off
    // key, title, symbol, tab, group, count, anchor, content
    return {
        {"pricing", "Currency & Tax", "sterlingsign", Tab::general, 0, none, {}, pricingSection},
        {"payments", "Payment methods", "creditcard", Tab::general, 0, listSize<&AppSettings::paymentMethods>(), {}, paymentsSection},
        {"orderPDF", "Order PDF", "doc.richtext", Tab::general, 0, none, {}, orderPdfSection},
        {"setup", "Set up on this computer", "wrench.and.screwdriver", Tab::general, 0, none, {}, setupSection},

        {"products", "Products you sell", "bag", Tab::products, 0, none, {}, productsSection},
        {"collections", "Collections", "rectangle.3.group", Tab::products, 0, listSize<&AppSettings::collections>(), {}, collectionsSection},
        {"frames", "Frame mouldings", "photo.artframe", Tab::products, 1, frameCount, {}, framesSection},
        {"frameOptions", "Frame options", "slider.horizontal.3", Tab::products, 1, frameOptionCount, {}, frameOptionsSection},
        {"mounts", "Frame mount options", "paintpalette", Tab::products, 1, listSize<&AppSettings::mountColours>(), {}, mountsSection},
        {"rateCards", "Frame Pricing Rules", "tag.circle", Tab::products, 1, none, {}, rateCardsSection},
        {"customLayouts", "Custom Frame & Wall Art Layouts & Pricing", "squareshape.split.2x2.dotted", Tab::products, 2, customLayoutCount, {}, customLayoutsSection},
        {"canvasSizes", "Canvas / Block Sizes & Pricing", "ruler", Tab::products, 2, listSize<&AppSettings::canvasSizes>(), {}, canvasSizesSection},
        {"digital", "Digital File options", "arrow.down.doc", Tab::products, 3, listSize<&AppSettings::digitalOptions>(), {}, digitalSection},
        {"digitalPricing", "Digital file pricing", "arrow.down.doc", Tab::products, 3, listSize<&AppSettings::digitalPriceTiers>(), {}, digitalPricingSection},
        {"album", "Albums", "book.closed", Tab::products, 4, listSize<&AppSettings::albumTypes>(), {}, albumSection},
        {"printBox", "Print boxes", "shippingbox", Tab::products, 5, listSize<&AppSettings::printBoxTypes>(), {}, printBoxSection},
        {"printSizes", "Print Sizes & Pricing", "ruler", Tab::products, 5, listSize<&AppSettings::printSizes>(), {}, printSizesSection},

        {"rooms", "Room images", "photo.on.rectangle", Tab::rooms, 0, listSize<&AppSettings::roomScenes>(), {}, roomsSection},

        {"measurements", "Measurement Units", "ruler", Tab::display, 0, none, {}, measurementsSection},
        {"slideshow", "Slideshow", "play.rectangle", Tab::display, 0, none, anchor("introSlides"), slideshowSection},
        {"folios", "Auto-Save and Backups", "folder", Tab::display, 0, none, {}, foliosSection},
        {"review", "Screen settings", "rectangle.split.2x1", Tab::display, 0, none, {}, reviewSection},
        {"colour", "Colour", "circle.lefthalf.filled", Tab::display, 0, none, {}, colourSection},
        {"music", "Music", "music.note", Tab::display, 0, listSize<&AppSettings::musicTracks>(), {}, musicSection},
        {"tags", "Tags", "tag", Tab::display, 0, listSize<&AppSettings::tags>(), anchor("tags"), tagsSection},
        {"import", "Import", "square.and.arrow.down", Tab::display, 0, none, {}, importSection},

        {"account", "Account", "person.crop.circle", Tab::account, 0, none, anchor("account"), accountSection},
        {"changelog", "What's new", "sparkles", Tab::account, 0, changeLogCount, {}, makeChangelogSection},
        {"sync", "Settings sync", "arrow.triangle.2.circlepath", Tab::account, 0, none, {}, syncSection},
        {"recycleBin", "Recycle bin", "trash", Tab::account, 0, recycleBinCount, {}, recycleBinSection},
        {"feedback", "Send feedback", "bubble.left", Tab::account, 0, none, anchor("feedback"), feedbackSection},
    };
    // clang-format on
}

}  // namespace

// Returns the same vector on each call, and it lives until the program ends. References and
// pointers to its rows therefore stay valid, as long as the table is never changed after it is
// built.
const std::vector<SettingsSection>& settingsSections() {
    static const std::vector<SettingsSection> table = buildTable();
    return table;
}

}  // namespace corvane::settings
