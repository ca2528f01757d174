/*
 * Compares two settings records group by group and returns the groups that differ as bit flags.
 * Four helpers each tie one group's fields into a tuple of references, so a whole group compares
 * with one != and no field is copied. A field listed in none of them is noticed only by the
 * comparison of the whole records that comes last.
 */
#include "store/core/SettingsGroups.h"

#include "model/AppSettings.h"

#include <tuple>

namespace corvane::store {
namespace {

// The tuple refers into `s`, so it must not outlive that record. Both sides of a comparison come
// from this one function, which keeps the fields in the same order for both.
auto pricingFieldsOf(const AppSettings& s) {
    return std::tie(s.currencyCode, s.vatRatePercent, s.vatLabel, s.paymentMethods, s.digitalPriceTiers, s.collections,
                    s.printSizes, s.canvasSizes, s.mountColours, s.enabledProductCategories, s.hiddenDefaultLayouts,
                    s.syncTombstones, s.framedRateCard, s.collagesUseFramedCard, s.wallArtRateCard, s.productOrder,
                    s.productCategoryNames, s.digitalOptions, s.albumName, s.albumPrice, s.albumColours,
                    s.ribbonColours, s.albumTypes, s.printBoxTypes, s.framedOptions, s.framedTextFields,
                    s.defaultFrameID, s.defaultMountColourID, s.defaultDoubleMount, s.defaultMountInches);
}

auto displayFieldsOf(const AppSettings& s) {
    return std::tie(s.units, s.screenWidthInches, s.minPictureSizeInches, s.showTagsOnCustomerDisplay, s.bwContrast,
                    s.filenameFontSize, s.presenterMirror, s.presenterMode, s.customerScreenWidthInches,
                    s.presenterMargin, s.tags, s.roomScenes, s.autosaveMinutes, s.displayMaxDimension);
}

auto slideshowFieldsOf(const AppSettings& s) {
    return std::tie(s.slideDuration, s.loopSlideshow, s.dissolveDuration, s.endFadeDuration, s.autoSlideshow,
                    s.autoMinPerSlide, s.autoMaxPerSlide, s.showWelcomeSlides, s.welcomeSlides, s.welcomeMusicPath,
                    s.showNoPhotoSlide, s.noPhotoSlidePath, s.noPhotoSlideDuration, s.musicPath, s.musicTracks,
                    s.chosenMusicFilename, s.musicVolume, s.videoExportQuality);
}

auto makeFieldsOf(const AppSettings& s) {
    return std::tie(s.makeCopyOrdered, s.makeSubfolders, s.makeDestSameAsSource, s.makeDestinationPath,
                    s.makeFolderTemplate, s.makeLabel, s.makeIncludeOrderPDF, s.makeIncludeFolio, s.makeRevealInFinder,
                    s.logoPath, s.logoMarginMM, s.showCompanyName, s.companyName, s.showCustomerName, s.orderFooterText,
                    s.letterheadTopMM, s.letterheadBottomMM);
}

}  // namespace

std::uint8_t changedSettingsGroups(const AppSettings& before, const AppSettings& after) {
    std::uint8_t groups = 0;
    // Each differing group adds its own bit: a change of vatLabel and units gives 1 | 2 = 3.
    if (pricingFieldsOf(before) != pricingFieldsOf(after)) groups |= pricingSettings;
    if (displayFieldsOf(before) != displayFieldsOf(after)) groups |= displaySettings;
    if (slideshowFieldsOf(before) != slideshowFieldsOf(after)) groups |= slideshowSettings;
    if (makeFieldsOf(before) != makeFieldsOf(after)) groups |= makeSettings;
    // No listed field differs, yet the records do: a setting outside the four lists changed, and
    // 15 tells every group. Equal records stay at 0.
    if (groups == 0 && !(before == after)) groups = allSettingsGroups;
    return groups;
}

}  // namespace corvane::store
