#pragma once
// The studio's settings: slideshow and music, screens and customer display, units, money and tax, the
// catalogue (sizes, rate cards, colours, rooms, albums, print boxes, digital products), the order folder,
// the order PDF's letterhead and the recycle bin. One plain value; the store holds it on the main thread.

#include "model/AlbumType.h"
#include "model/CollectionPreset.h"
#include "model/DigitalOption.h"
#include "model/JsonFwd.h"
#include "model/MountColour.h"
#include "model/MusicTrack.h"
#include "model/PrintBoxType.h"
#include "model/ProductCategory.h"
#include "model/RateCard.h"
#include "model/RoomScene.h"
#include "model/SettingsTypes.h"
#include "model/SlideshowQuality.h"
#include "model/SyncTombstone.h"
#include "model/TagDef.h"
#include "model/WelcomeSlide.h"

#include <QLocale>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

/// Every default member value is also what a missing or null key reads as (see readJson for the four
/// exceptions). Constructing one makes new identifiers for the default tags, sizes, album and print-box
/// types, so two default records compare unequal; the built-in colours and digital options keep the
/// identifiers of the run.
struct AppSettings {
    // Lengths are inches unless the name ends in MM; durations are seconds; money is in `currencyCode`.
    double slideDuration = 5;
    bool loopSlideshow = false;
    double dissolveDuration = 2;
    double endFadeDuration = 4;  ///< closing fade to black and the music's fade-out
    bool autoSlideshow = false;  ///< the show's plan fits song and time per slide to the music
    double autoMinPerSlide = 0.8;
    double autoMaxPerSlide = 3;
    bool showWelcomeSlides = false;
    std::vector<WelcomeSlide> welcomeSlides;
    std::optional<QString> welcomeMusicPath;  ///< absent: the slideshow music plays throughout
    bool showNoPhotoSlide = false;
    std::optional<QString> noPhotoSlidePath;
    double noPhotoSlideDuration = 6;
    std::optional<QString> musicPath;  ///< a single music file, from settings older than the track list
    std::vector<MusicTrack> musicTracks;
    std::optional<QString> chosenMusicFilename;
    double musicVolume = 0.7;
    std::int64_t displayMaxDimension = 2560;  ///< longest edge of display copies made at import, pixels
    SlideshowQuality videoExportQuality = SlideshowQuality::hd;
    double autosaveMinutes = 2;  ///< 0 turns autosave of an open Folio file off
    LengthUnit units = LengthUnit::inches;
    std::vector<QString> paymentMethods = defaultPaymentMethods();
    std::vector<DigitalPriceTier> digitalPriceTiers;
    double screenWidthInches = 24;
    double minPictureSizeInches = 4;
    bool showTagsOnCustomerDisplay = true;  ///< in memory only: never written, true after every reading
    double bwContrast = 1.1;
    double filenameFontSize = 11;
    bool presenterMirror = false;  ///< earlier yes/no form of presenterMode; still written
    PresenterMode presenterMode = PresenterMode::mirror;
    double customerScreenWidthInches = 0;  ///< 0: the size the display reports about itself
    double presenterMargin = 0;
    std::optional<QUuid> defaultFrameID;
    QString currencyCode = QStringLiteral("GBP");
    double vatRatePercent = 20;  ///< included in the prices
    QString vatLabel = QStringLiteral("VAT");
    std::vector<CollectionPreset> collections;
    std::vector<TagDef> tags = defaultTags();
    std::vector<SizePreset> printSizes = defaultPrintSizes();
    std::vector<SizePreset> canvasSizes = defaultCanvasSizes();
    std::vector<RoomScene> roomScenes;
    std::vector<MountColour> mountColours = MountColour::builtInMountColours();
    std::vector<QString> enabledProductCategories = allCategoryTexts();
    std::vector<QString> hiddenDefaultLayouts;
    std::vector<SyncTombstone> syncTombstones;
    RateCard framedRateCard;
    bool collagesUseFramedCard = false;
    RateCard wallArtRateCard;
    std::vector<QString> productOrder = allCategoryTexts();
    std::map<QString, QString> productCategoryNames;  ///< keyed by the category's raw text
    std::vector<DigitalOption> digitalOptions = DigitalOption::defaults();
    QString albumName = QStringLiteral("Go Book");
    double albumPrice = 0;
    std::vector<AlbumColour> albumColours = AlbumColour::builtInAlbumColours();
    std::vector<AlbumColour> ribbonColours = AlbumColour::builtInRibbonColours();
    std::vector<AlbumType> albumTypes{AlbumType::makeBuiltIn()};
    std::vector<PrintBoxType> printBoxTypes{PrintBoxType::makeBuiltIn()};
    std::vector<AlbumOptionGroup> framedOptions;
    std::vector<AlbumTextField> framedTextFields;
    bool makeCopyOrdered = true;
    std::vector<QString> makeSubfolders;
    bool makeDestSameAsSource = true;
    std::optional<QString> makeDestinationPath;
    QString makeFolderTemplate = QStringLiteral("{customer} {label}");
    QString makeLabel = QStringLiteral("Order");
    bool makeIncludeOrderPDF = false;
    bool makeIncludeFolio = false;
    bool makeRevealInFinder = true;
    std::optional<QUuid> defaultMountColourID;
    bool defaultDoubleMount = false;
    double defaultMountInches = 3;
    std::optional<QString> logoPath;
    double logoMarginMM = 4;
    bool showCompanyName = false;
    QString companyName;
    bool showCustomerName = true;
    QString orderFooterText;
    double letterheadTopMM = 0;
    double letterheadBottomMM = 0;

    // ---- read-only operations ----------------------------------------------------------------------

    /// The amount in `currencyCode`, in the currency style of the user's current locale (QLocale()).
    QString formatCurrency(double amount) const;
    /// The symbol that `formatCurrency` writes for `currencyCode` ("£" for GBP), or the code itself when our
    /// table has none; shown before the money fields people type into.
    QString currencySymbol() const;
    /// The decimals `formatCurrency` writes for `currencyCode`: 2, or 0 for currencies without minor units
    /// such as JPY.
    int moneyDecimals() const;
    /// Inches in the unit of `units` with its decimals and suffix, no space: 8 gives "8.0in", "20.3cm", "203mm".
    QString formatLength(double inches) const;
    /// The same number text without the suffix.
    QString formatLengthNumber(double inches) const;
    /// The studio's name for `category` (trimmed of spaces and tabs) when one is set, else its raw text.
    QString categoryName(ProductCategory category) const;
    /// The categories in `productOrder` (unknown texts skipped, repeats kept), then every other category
    /// in case order. Does not filter by `enabledProductCategories`.
    std::vector<ProductCategory> orderedProductCategories() const;
    /// "Copyright" followed by the trimmed company name, or "Copyright" alone when it is empty.
    QString watermarkText() const;
    /// The first track whose file name equals `chosenMusicFilename` exactly; none when there is none.
    std::optional<MusicTrack> chosenTrack() const;
    /// The first track's file in the music folder, else the last path component of `musicPath` in the
    /// music folder, else none. None too when the stored name is not a usable file name. Does not look
    /// at the disk.
    std::optional<QString> firstMusicURL() const;
    /// The tier covering `count` with the narrowest span (earlier on a tie); none when none covers it.
    std::optional<DigitalPriceTier> digitalPriceTier(std::int64_t count) const;

    bool operator==(const AppSettings&) const = default;

    // ---- default lists -----------------------------------------------------------------------------

    static std::vector<QString> defaultPaymentMethods();
    /// "Digital" on key "d" and "Print" on key "p", no colour, new identifiers.
    static std::vector<TagDef> defaultTags();
    /// 10x8, 8x8, 8x6, priced 0, new identifiers.
    static std::vector<SizePreset> defaultPrintSizes();
    /// 20x20, 20x30, 30x30, 30x40, 40x40, priced 0, new identifiers.
    static std::vector<SizePreset> defaultCanvasSizes();
    /// The raw texts of every ProductCategory, in case order.
    static std::vector<QString> allCategoryTexts();
};

/// `amount` in the currency `currencyCode` as `locale` writes money, with the currency's own decimals and a
/// leading minus for negative amounts; the symbol comes from our own table of ISO codes (an unknown code
/// stands for itself). A non-finite amount, or a locale that gives no text, falls back to "%.2f".
QString formatMoney(double amount, const QString& currencyCode, const QLocale& locale);
/// The symbol of the currency `currencyCode` from our own table ("£" for "GBP"); a code the table lacks
/// stands for itself.
QString currencySymbolOf(const QString& currencyCode);

/// Reading: a missing or null key gives the default, except that an "autoMaxPerSlide" of 2 reads as 3, a
/// missing "presenterMode" follows "presenterMirror", a malformed "syncTombstones" reads as an empty list
/// and `showTagsOnCustomerDisplay` is always true. Any other malformed value fails the whole record.
void readJson(const json::Reader& r, AppSettings& out);
/// Writing: 78 keys (every field but `showTagsOnCustomerDisplay`), absent optionals left out.
void writeJson(json::Writer& w, const AppSettings& value);

}  // namespace corvane
