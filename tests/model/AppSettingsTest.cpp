/*
 * Pins the stored form of the settings record: its defaults, which keys are written and in what
 * order, and how older, partial or malformed JSON is read. Tests take either a default record or
 * the one from populated(), pass it through encoding and decoding, and compare whole records with
 * operator==. Because construction creates new identifiers, an expected value has to be a copy of
 * the original or have its identifiers aligned first. One field, showTagsOnCustomerDisplay, is not
 * stored, so tests that compare a populated record after reading set it back to true in the
 * expected value.
 */
#include "model/AppSettings.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace corvane;
using corvane::test::encoded;
using corvane::test::keysOf;

namespace {

// The order matters, as it is compared with the written keys one by one. A new stored field needs
// its key at the right position here and a change to the two counts in
// writesTheKeysInTheStoredOrder; an optional one must also go into kOptionalKeys.
const std::vector<std::string> kWrittenKeys = {"slideDuration",
                                               "dissolveDuration",
                                               "endFadeDuration",
                                               "musicPath",
                                               "musicTracks",
                                               "chosenMusicFilename",
                                               "musicVolume",
                                               "displayMaxDimension",
                                               "loopSlideshow",
                                               "videoExportQuality",
                                               "defaultFrameID",
                                               "currencyCode",
                                               "vatRatePercent",
                                               "vatLabel",
                                               "collections",
                                               "logoPath",
                                               "logoMarginMM",
                                               "orderFooterText",
                                               "letterheadTopMM",
                                               "letterheadBottomMM",
                                               "showCompanyName",
                                               "companyName",
                                               "showCustomerName",
                                               "printSizes",
                                               "canvasSizes",
                                               "tags",
                                               "screenWidthInches",
                                               "minPictureSizeInches",
                                               "bwContrast",
                                               "filenameFontSize",
                                               "presenterMirror",
                                               "presenterMargin",
                                               "framedRateCard",
                                               "wallArtRateCard",
                                               "collagesUseFramedCard",
                                               "presenterMode",
                                               "customerScreenWidthInches",
                                               "autoSlideshow",
                                               "autoMinPerSlide",
                                               "autoMaxPerSlide",
                                               "roomScenes",
                                               "mountColours",
                                               "defaultMountColourID",
                                               "defaultDoubleMount",
                                               "defaultMountInches",
                                               "enabledProductCategories",
                                               "productCategoryNames",
                                               "digitalOptions",
                                               "productOrder",
                                               "hiddenDefaultLayouts",
                                               "syncTombstones",
                                               "albumName",
                                               "albumPrice",
                                               "albumColours",
                                               "ribbonColours",
                                               "albumTypes",
                                               "printBoxTypes",
                                               "framedOptions",
                                               "framedTextFields",
                                               "makeCopyOrdered",
                                               "makeSubfolders",
                                               "makeDestSameAsSource",
                                               "makeDestinationPath",
                                               "makeFolderTemplate",
                                               "makeLabel",
                                               "makeIncludeOrderPDF",
                                               "makeIncludeFolio",
                                               "makeRevealInFinder",
                                               "showWelcomeSlides",
                                               "welcomeSlides",
                                               "welcomeMusicPath",
                                               "showNoPhotoSlide",
                                               "noPhotoSlidePath",
                                               "noPhotoSlideDuration",
                                               "autosaveMinutes",
                                               "units",
                                               "paymentMethods",
                                               "digitalPriceTiers"};

// These keys are left out when they have no value, instead of being written as null. The list is
// only searched, so its order is free.
const std::vector<std::string> kOptionalKeys = {"musicPath",        "chosenMusicFilename", "defaultFrameID",
                                                "logoPath",         "makeDestinationPath", "welcomeMusicPath",
                                                "noPhotoSlidePath", "defaultMountColourID"};

// Hands back the Result unopened, so tests can check failures as well as values. It starts from
// text; cases that JSON text cannot express, such as NaN, decode a json::Value directly.
json::Result<AppSettings> read(const char* text) { return json::parse<AppSettings>(QByteArray(text)); }

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. After a failed decode the test is already marked as failed, and the caller carries
// on with a default record.
AppSettings readOrFail(const json::Value& v) {
    auto r = json::decode<AppSettings>(v);
    EXPECT_TRUE(r) << (r ? "" : r.error().text().toStdString());
    return r ? *r : AppSettings{};
}

// A record in which every field differs from its default, every optional present.
AppSettings populated() {
    // Each call draws new random identifiers, so two results of this function are never equal.
    // Tests call it once and copy the result when they need a second record. A new field should
    // get a non-default value here, or a round trip could lose it and still compare equal.
    AppSettings s;
    s.slideDuration = 7.5;
    s.loopSlideshow = true;
    s.dissolveDuration = 1.5;
    s.endFadeDuration = 3;
    s.autoSlideshow = true;
    s.autoMinPerSlide = 1.2;
    // Any value but 2 will do here: a stored 2 is read as 3 and would break the round-trip
    // comparison.
    s.autoMaxPerSlide = 4.5;
    s.showWelcomeSlides = true;
    WelcomeSlide slide;
    slide.kind = WelcomeSlide::Kind::notice;
    slide.name = QStringLiteral("Please");
    s.welcomeSlides = {slide};
    s.welcomeMusicPath = QStringLiteral("intro.m4a");
    s.showNoPhotoSlide = true;
    s.noPhotoSlidePath = QStringLiteral("notice.png");
    s.noPhotoSlideDuration = 9;
    s.musicPath = QStringLiteral("/Users/a/old.mp3");
    MusicTrack track;
    track.filename = QStringLiteral("song.mp3");
    track.duration = 185.4;
    s.musicTracks = {track};
    s.chosenMusicFilename = QStringLiteral("song.mp3");
    s.musicVolume = 0.25;
    s.displayMaxDimension = 3840;
    s.videoExportQuality = SlideshowQuality::uhd;
    // Zero must come back as zero, not be taken for a missing value and replaced by the default of
    // 2.
    s.autosaveMinutes = 0;
    s.units = LengthUnit::millimetres;
    s.paymentMethods = {QStringLiteral("Cash")};
    DigitalPriceTier tier;
    tier.price = 75;
    tier.minQty = 5;
    tier.maxQty = 7;
    s.digitalPriceTiers = {tier};
    s.screenWidthInches = 27;
    s.minPictureSizeInches = 5;
    // The default is true, and reading gives true whatever was set, so this value does not survive
    // a round trip.
    s.showTagsOnCustomerDisplay = false;
    s.bwContrast = 1.3;
    s.filenameFontSize = 13;
    s.presenterMirror = true;
    // Differs from what presenterMirror alone would give, so a round trip shows that the stored
    // mode wins over the older switch.
    s.presenterMode = PresenterMode::actualSize;
    s.customerScreenWidthInches = 47.6;
    s.presenterMargin = 12;
    s.defaultFrameID = QUuid::createUuid();
    s.currencyCode = QStringLiteral("EUR");
    s.vatRatePercent = 21;
    s.vatLabel = QStringLiteral("BTW");
    CollectionPreset collection;
    collection.name = QStringLiteral("Gold");
    collection.price = 999;
    s.collections = {collection};
    TagDef tag;
    tag.name = QStringLiteral("Wall");
    tag.key = QStringLiteral("w");
    tag.colorHex = QStringLiteral("#FF0000");
    s.tags = {tag};
    // Shortens the starter list from three sizes to two, so a reader that put the defaults back
    // would be noticed.
    s.printSizes.pop_back();
    s.canvasSizes.front().price = 120;
    RoomScene room;
    room.name = QStringLiteral("Lounge");
    room.filename = QStringLiteral("lounge.jpg");
    room.pixelsPerInch = 14.2;
    s.roomScenes = {room};
    s.mountColours.pop_back();
    s.enabledProductCategories = {QStringLiteral("Framed")};
    s.hiddenDefaultLayouts = {QStringLiteral("grid-3")};
    SyncTombstone tombstone;
    tombstone.collection = QStringLiteral("tags");
    tombstone.name = QStringLiteral("Old");
    tombstone.payload = QByteArray("{}");
    s.syncTombstones = {tombstone};
    s.framedRateCard.enabled = true;
    // equalityLooksAtEveryField changes the price of the first band, so this list must not be
    // empty.
    s.framedRateCard.bands = {PriceBand{QUuid::createUuid(), 20, 150}};
    s.collagesUseFramedCard = true;
    s.wallArtRateCard.rule = BandRule::area;
    s.productOrder = {QStringLiteral("Digital")};
    s.productCategoryNames = {{QStringLiteral("Framed"), QStringLiteral("Frames")}};
    s.digitalOptions.front().price = 25;
    s.albumName = QStringLiteral("Heirloom");
    s.albumPrice = 450;
    s.albumColours.resize(2);
    s.ribbonColours.resize(1);
    s.albumTypes.front().name = QStringLiteral("Large");
    // The default holds one type. An empty list has to be written and read back as empty, because
    // a missing key would bring the built-in type back.
    s.printBoxTypes.clear();
    AlbumOptionGroup option;
    option.title = QStringLiteral("Glass");
    s.framedOptions = {option};
    AlbumTextField field;
    field.title = QStringLiteral("Engraving");
    s.framedTextFields = {field};
    s.makeCopyOrdered = false;
    s.makeSubfolders = {QStringLiteral("Web")};
    s.makeDestSameAsSource = false;
    s.makeDestinationPath = QStringLiteral("/Volumes/Orders");
    s.makeFolderTemplate = QStringLiteral("{label}");
    s.makeLabel = QStringLiteral("Job");
    s.makeIncludeOrderPDF = true;
    s.makeIncludeFolio = true;
    s.makeRevealInFinder = false;
    s.defaultMountColourID = QUuid::createUuid();
    s.defaultDoubleMount = true;
    s.defaultMountInches = 2.5;
    s.logoPath = QStringLiteral("logo.png");
    s.logoMarginMM = 6;
    s.showCompanyName = true;
    s.companyName = QStringLiteral("Studio");
    s.showCustomerName = false;
    s.orderFooterText = QStringLiteral("Terms");
    s.letterheadTopMM = 10;
    s.letterheadBottomMM = 5;
    return s;
}

}  // namespace

// Compares the encoded form instead of the members, so it fixes the stored spelling too: units are
// written as "in" and quality as "hd". Changing a default here also changes what older files
// without that key are read as.
TEST(AppSettings, defaultScalarsAreWrittenAsTheTableSays) {
    const json::Value v = encoded(AppSettings{});
    // A fresh record has presenterMode "mirror" although presenterMirror is false. Reading an
    // object without either key gives bestFit instead, so a constructed record and one read from
    // an empty object differ in this field.
    const std::vector<std::pair<std::string, json::Value>> rows = {
        {"slideDuration", 5.0},
        {"loopSlideshow", false},
        {"dissolveDuration", 2.0},
        {"endFadeDuration", 4.0},
        {"autoSlideshow", false},
        {"autoMinPerSlide", 0.8},
        {"autoMaxPerSlide", 3.0},
        {"showWelcomeSlides", false},
        {"showNoPhotoSlide", false},
        {"noPhotoSlideDuration", 6.0},
        {"musicVolume", 0.7},
        {"displayMaxDimension", 2560},
        {"videoExportQuality", "hd"},
        {"autosaveMinutes", 2.0},
        {"units", "in"},
        {"screenWidthInches", 24.0},
        {"minPictureSizeInches", 4.0},
        {"bwContrast", 1.1},
        {"filenameFontSize", 11.0},
        {"presenterMirror", false},
        {"presenterMode", "mirror"},
        {"customerScreenWidthInches", 0.0},
        {"presenterMargin", 0.0},
        {"currencyCode", "GBP"},
        {"vatRatePercent", 20.0},
        {"vatLabel", "VAT"},
        {"collagesUseFramedCard", false},
        {"albumName", "Go Book"},
        {"albumPrice", 0.0},
        {"makeCopyOrdered", true},
        {"makeDestSameAsSource", true},
        {"makeFolderTemplate", "{customer} {label}"},
        {"makeLabel", "Order"},
        {"makeIncludeOrderPDF", false},
        {"makeIncludeFolio", false},
        {"makeRevealInFinder", true},
        {"defaultDoubleMount", false},
        {"defaultMountInches", 3.0},
        {"logoMarginMM", 4.0},
        {"showCompanyName", false},
        {"companyName", ""},
        {"showCustomerName", true},
        {"orderFooterText", ""},
        {"letterheadTopMM", 0.0},
        {"letterheadBottomMM", 0.0},
        {"paymentMethods", json::Value::array({"Credit Card", "Debit Card", "Cash", "Voucher", "Pay it Monthly",
                                               "Go Cardless", "Other"})},
        {"enabledProductCategories",
         json::Value::array({"Framed", "Print", "Canvas", "Wall Art", "Album", "Print box", "Digital"})},
        {"productOrder",
         json::Value::array({"Framed", "Print", "Canvas", "Wall Art", "Album", "Print box", "Digital"})},
        {"framedRateCard",
         {{"enabled", false}, {"rule", "longestEdge"}, {"dimension", "glass"}, {"bands", json::Value::array()}}},
        {"wallArtRateCard",
         {{"enabled", false}, {"rule", "longestEdge"}, {"dimension", "glass"}, {"bands", json::Value::array()}}},
        {"productCategoryNames", json::Value::object()},
    };
    for (const auto& [key, expected] : rows) {
        // Stops at a missing key and names it, before at() is asked for a key that is not there.
        ASSERT_TRUE(v.contains(key)) << key;
        EXPECT_EQ(v.at(key), expected) << key;
    }
    // Empty lists are written as [] and not left out, since for a list such as tags a missing key
    // means "use the defaults".
    for (const char* empty :
         {"welcomeSlides", "musicTracks", "digitalPriceTiers", "collections", "roomScenes", "hiddenDefaultLayouts",
          "syncTombstones", "framedOptions", "framedTextFields", "makeSubfolders"})
        EXPECT_EQ(v.at(empty), json::Value::array()) << empty;

    const AppSettings s;
    // Checked on the object because this field has no key in the encoded value.
    EXPECT_TRUE(s.showTagsOnCustomerDisplay);
}

TEST(AppSettings, defaultListsHoldTheStarterCatalogue) {
    const AppSettings s;
    // The sizes are asserted before indexing, so a shorter list ends the test instead of reading
    // past its end.
    ASSERT_EQ(s.tags.size(), 2u);
    EXPECT_EQ(s.tags[0].name, "Digital");
    EXPECT_EQ(s.tags[0].key, "d");
    EXPECT_FALSE(s.tags[0].colorHex);
    EXPECT_EQ(s.tags[1].name, "Print");
    EXPECT_EQ(s.tags[1].key, "p");
    EXPECT_FALSE(s.tags[1].colorHex);

    // Reduces each preset to width, height and price. Whole presets cannot be compared with
    // literals because their identifiers are new in every construction.
    const auto dimensions = [](const std::vector<SizePreset>& sizes) {
        std::vector<std::tuple<double, double, double>> out;
        for (const auto& size : sizes) out.emplace_back(size.widthInches, size.heightInches, size.price);
        return out;
    };
    using D = std::vector<std::tuple<double, double, double>>;
    EXPECT_EQ(dimensions(s.printSizes), (D{{10, 8, 0}, {8, 8, 0}, {8, 6, 0}}));
    EXPECT_EQ(dimensions(s.canvasSizes), (D{{20, 20, 0}, {20, 30, 0}, {30, 30, 0}, {30, 40, 0}, {40, 40, 0}}));

    // These four lists can be compared whole, identifiers included, because the built-in entries
    // stay the same throughout a run.
    EXPECT_EQ(s.mountColours, MountColour::builtInMountColours());
    EXPECT_EQ(s.digitalOptions, DigitalOption::defaults());
    EXPECT_EQ(s.albumColours, AlbumColour::builtInAlbumColours());
    EXPECT_EQ(s.ribbonColours, AlbumColour::builtInRibbonColours());
    ASSERT_EQ(s.albumTypes.size(), 1u);
    // Only the name is compared: album and print box types get a new identifier with each
    // construction, unlike the built-in colours.
    EXPECT_EQ(s.albumTypes[0].name, AlbumType::makeBuiltIn().name);
    ASSERT_EQ(s.printBoxTypes.size(), 1u);
    EXPECT_EQ(s.printBoxTypes[0].name, PrintBoxType::makeBuiltIn().name);
    EXPECT_FALSE(s.defaultFrameID);
    EXPECT_FALSE(s.defaultMountColourID);
    EXPECT_FALSE(s.musicPath);
}

// Identifiers take part in equality, so two default records differ although all their visible
// values agree. To get an equal record, copy one; do not construct a second.
TEST(AppSettings, everyConstructionMakesNewIdentifiersButKeepsTheRunsBuiltIns) {
    const AppSettings a;
    const AppSettings b;
    EXPECT_NE(a, b);
    for (std::size_t i = 0; i < a.tags.size(); ++i) EXPECT_NE(a.tags[i].id, b.tags[i].id);
    for (std::size_t i = 0; i < a.printSizes.size(); ++i) EXPECT_NE(a.printSizes[i].id, b.printSizes[i].id);
    for (std::size_t i = 0; i < a.canvasSizes.size(); ++i) EXPECT_NE(a.canvasSizes[i].id, b.canvasSizes[i].id);
    EXPECT_NE(a.tags[0].id, a.tags[1].id);
    EXPECT_NE(a.albumTypes[0].id, b.albumTypes[0].id);
    EXPECT_NE(a.printBoxTypes[0].id, b.printBoxTypes[0].id);

    // Built-in mounts, colours and digital options are the exception: both records carry the same
    // identifiers, so a reference to one of them stays valid across records within the run.
    EXPECT_EQ(a.mountColours, b.mountColours);
    EXPECT_EQ(a.digitalOptions, b.digitalOptions);
    EXPECT_EQ(a.albumColours, b.albumColours);
    EXPECT_EQ(a.ribbonColours, b.ribbonColours);

    const AppSettings copy = a;
    EXPECT_EQ(copy, a);
}

TEST(AppSettings, equalityLooksAtEveryField) {
    // Starts from the populated record because the edits need something to change: clearing an
    // empty list would leave the copy equal, and front() on an empty list is undefined.
    const AppSettings base = populated();
    // Each row changes one field of a copy; every copy must then differ from the original.
    const std::vector<std::pair<const char*, std::function<void(AppSettings&)>>> rows = {
        {"slideDuration", [](AppSettings& s) { s.slideDuration += 1; }},
        {"showTagsOnCustomerDisplay", [](AppSettings& s) { s.showTagsOnCustomerDisplay = true; }},
        {"presenterMode", [](AppSettings& s) { s.presenterMode = PresenterMode::bestFit; }},
        {"musicPath", [](AppSettings& s) { s.musicPath.reset(); }},
        {"tags", [](AppSettings& s) { s.tags.front().key = QStringLiteral("x"); }},
        {"productCategoryNames", [](AppSettings& s) { s.productCategoryNames.clear(); }},
        {"syncTombstones", [](AppSettings& s) { s.syncTombstones.clear(); }},
        {"framedRateCard", [](AppSettings& s) { s.framedRateCard.bands.front().price = 1; }},
        {"letterheadBottomMM", [](AppSettings& s) { s.letterheadBottomMM = 0; }},
        {"units", [](AppSettings& s) { s.units = LengthUnit::inches; }},
    };
    for (const auto& [name, change] : rows) {
        // A new copy for each row keeps the changes apart; otherwise the first one would make all
        // later rows pass.
        AppSettings changed = base;
        change(changed);
        EXPECT_NE(changed, base) << name;
    }
}

TEST(AppSettings, writesTheKeysInTheStoredOrder) {
    const json::Value full = encoded(populated());
    EXPECT_EQ(keysOf(full), kWrittenKeys);
    // All 78 keys appear because every optional has a value in populated().
    EXPECT_EQ(full.size(), 78u);
    EXPECT_FALSE(full.contains("showTagsOnCustomerDisplay"));

    // Filtering keeps the relative order, so the same list serves for the bare record: 78 keys
    // less the 8 optional ones leaves 70.
    std::vector<std::string> withoutOptionals;
    for (const auto& key : kWrittenKeys)
        if (std::find(kOptionalKeys.begin(), kOptionalKeys.end(), key) == kOptionalKeys.end())
            withoutOptionals.push_back(key);
    const json::Value bare = encoded(AppSettings{});
    EXPECT_EQ(keysOf(bare), withoutOptionals);
    EXPECT_EQ(bare.size(), 70u);
}

// Goes through real text, not just a json::Value, so number formatting and string escaping are
// covered along with the field mapping. Fractions such as 185.4 and 47.6 must come back exactly,
// as the records are compared with ==.
TEST(AppSettings, writtenAndReadBackIsEqualWithTagsOnTheCustomerDisplayAgain) {
    const AppSettings original = populated();
    auto text = json::serialize(original);
    ASSERT_TRUE(text) << text.error().text().toStdString();
    auto back = json::parse<AppSettings>(*text);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_TRUE(back->showTagsOnCustomerDisplay);
    AppSettings expected = original;
    // The only difference allowed between the record written and the one read.
    expected.showTagsOnCustomerDisplay = true;
    EXPECT_EQ(*back, expected);

    // The defaults too keep their identifiers once written.
    const AppSettings defaults;
    // Here presenterMode stays "mirror", because the key is present; the bestFit rule applies only
    // when it is missing.
    EXPECT_EQ(readOrFail(encoded(defaults)), defaults);
}

// Fields absent from the object keep the values of a newly constructed record, so the lists hold
// the starter entries under new identifiers. presenterMode is the exception: it is derived from
// presenterMirror, which is missing and so counts as off.
TEST(AppSettings, readingTheEmptyObjectGivesTheDefaultsWithBestFitAndNewIdentifiers) {
    const AppSettings fresh;
    auto r = read("{}");
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->presenterMode, PresenterMode::bestFit);
    ASSERT_EQ(r->tags.size(), fresh.tags.size());
    EXPECT_NE(r->tags[0].id, fresh.tags[0].id);
    EXPECT_NE(r->printSizes[0].id, fresh.printSizes[0].id);
    EXPECT_NE(r->albumTypes[0].id, fresh.albumTypes[0].id);

    AppSettings expected = fresh;
    expected.presenterMode = PresenterMode::bestFit;
    // Takes over the identifiers from the record read, leaving any other difference in names, keys
    // or sizes to show up in the final comparison. The sizes are asserted first because the loops
    // index both lists.
    for (std::size_t i = 0; i < expected.tags.size(); ++i) expected.tags[i].id = r->tags[i].id;
    ASSERT_EQ(r->printSizes.size(), expected.printSizes.size());
    for (std::size_t i = 0; i < expected.printSizes.size(); ++i) expected.printSizes[i].id = r->printSizes[i].id;
    ASSERT_EQ(r->canvasSizes.size(), expected.canvasSizes.size());
    for (std::size_t i = 0; i < expected.canvasSizes.size(); ++i) expected.canvasSizes[i].id = r->canvasSizes[i].id;
    // These two lists are taken over whole, so the comparison below says nothing about their
    // contents; only the first album type's new identifier was checked above.
    expected.albumTypes = r->albumTypes;
    expected.printBoxTypes = r->printBoxTypes;
    EXPECT_EQ(*r, expected);

    // Null reads like a missing key; only an explicit empty list means "none".
    auto nulls = read(R"({"tags":null,"printSizes":null,"musicPath":null,"slideDuration":null})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->tags.size(), 2u);
    EXPECT_EQ(nulls->printSizes.size(), 3u);
    EXPECT_FALSE(nulls->musicPath);
    EXPECT_EQ(nulls->slideDuration, 5);
    // A user who deleted every tag must not get the starter tags back on the next load.
    auto empty = read(R"({"tags":[],"printBoxTypes":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->tags.empty());
    EXPECT_TRUE(empty->printBoxTypes.empty());
}

// Exactly 2, written as 2 or 2.0, is replaced by 3; other values pass unchanged. The value is not
// checked against autoMinPerSlide either: 0.5 stays although the minimum is 0.8.
TEST(AppSettings, olderSlowestTimePerSlideReadsAsThree) {
    const std::vector<std::pair<const char*, double>> rows = {
        {R"({"autoMaxPerSlide":2})", 3},
        {R"({"autoMaxPerSlide":2.0})", 3},
        {R"({"autoMaxPerSlide":2.5})", 2.5},
        {R"({"autoMaxPerSlide":1})", 1},
        {R"({"autoMaxPerSlide":0.5,"autoMinPerSlide":0.8})", 0.5},
        {R"({})", 3},
    };
    for (const auto& [text, expected] : rows) {
        auto r = read(text);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->autoMaxPerSlide, expected) << text;
    }
    // The rule cannot tell an old file from a new one, so a 2 written by the current code also
    // comes back as 3.
    AppSettings two = populated();
    two.autoMaxPerSlide = 2;
    EXPECT_EQ(readOrFail(encoded(two)).autoMaxPerSlide, 3);
}

// A missing or null presenterMode is derived: switch on gives mirror, switch off gives bestFit. A
// stored mode wins even when it contradicts the switch, as with false and "mirror".
TEST(AppSettings, presenterModeFollowsTheOlderMirrorSwitchOnlyWhenMissing) {
    const std::vector<std::pair<const char*, PresenterMode>> rows = {
        {R"({"presenterMirror":true})", PresenterMode::mirror},
        {R"({"presenterMirror":false})", PresenterMode::bestFit},
        {R"({"presenterMirror":true,"presenterMode":null})", PresenterMode::mirror},
        {R"({"presenterMirror":true,"presenterMode":"actualSize"})", PresenterMode::actualSize},
        {R"({"presenterMirror":false,"presenterMode":"mirror"})", PresenterMode::mirror},
        {R"({"presenterMode":"bestFit"})", PresenterMode::bestFit},
    };
    for (const auto& [text, expected] : rows) {
        auto r = read(text);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->presenterMode, expected) << text;
    }
    // The older switch is kept as stored and written again, even when the mode overrides it. It
    // must not be recalculated from the mode, which here is actualSize while the switch stays
    // true.
    auto r = read(R"({"presenterMirror":true,"presenterMode":"actualSize"})");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->presenterMirror);
    EXPECT_EQ(encoded(*r).at("presenterMirror"), true);
}

// Only the deleted-items list is forgiving: one bad entry empties the whole list, yet the reading
// succeeds and the other fields keep their values. Without this, a damaged bin would cost the user
// all settings.
TEST(AppSettings, aMalformedRecycleBinIsDroppedAlone) {
    const AppSettings original = populated();
    const std::vector<json::Value> badBins = {
        json::Value("not a list"),
        json::Value(42),
        json::Value::object(),
        json::Value::array({json::Value::object(), {{"deletedAt", "yesterday"}}}),
        json::Value::array({{{"id", "not-a-uuid"}}}),
    };
    for (const auto& bin : badBins) {
        json::Value v = encoded(original);
        // Replaces the valid bin written from populated(), so the empty result can only come from
        // the rejected value.
        v["syncTombstones"] = bin;
        AppSettings r = readOrFail(v);
        EXPECT_TRUE(r.syncTombstones.empty()) << bin.dump();
        AppSettings expected = original;
        // Needed because reading always sets this flag to true, whatever state the bin is in.
        expected.showTagsOnCustomerDisplay = true;
        expected.syncTombstones.clear();
        EXPECT_EQ(r, expected) << bin.dump();
    }
    // A good bin reads whole.
    EXPECT_EQ(readOrFail(encoded(original)).syncTombstones, original.syncTombstones);
}

// Outside the bin, one bad value rejects the record instead of falling back to a default. Values
// are not converted: 1 is no boolean, "5" no number, 2560.5 is not rounded and "CM" does not match
// in another case. An identifier in braces is refused too, though QUuid itself can parse that
// form.
TEST(AppSettings, anyOtherMalformedValueFailsTheWholeReadingNamingTheKey) {
    // JSON text has no NaN or infinity, so these rows are built as values and decoded without
    // going through a parser.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row: the value, the path of the failing key and a word of the message.
    const std::vector<std::tuple<json::Value, std::string, std::string>> rows = {
        {{{"tags", "Digital"}}, "tags", ""},
        {{{"tags", json::Value::array({{{"id", "6F1C2D3E-0000-4000-8000-000000000001"}, {"name", "x"}}})}},
         "tags[0]",
         "key"},
        {{{"units", "inches"}}, "units", "LengthUnit"},
        {{{"units", "CM"}}, "units", ""},
        {{{"videoExportQuality", "4k"}}, "videoExportQuality", "Quality"},
        {{{"presenterMode", "Mirror"}}, "presenterMode", "PresenterMode"},
        {{{"slideDuration", "5"}}, "slideDuration", ""},
        {{{"slideDuration", nan}}, "slideDuration", "not finite"},
        {{{"musicVolume", inf}}, "musicVolume", "not finite"},
        {{{"displayMaxDimension", 2560.5}}, "displayMaxDimension", "fraction"},
        {{{"displayMaxDimension", true}}, "displayMaxDimension", ""},
        {{{"loopSlideshow", 1}}, "loopSlideshow", ""},
        {{{"defaultFrameID", "{6F1C2D3E-0000-4000-8000-000000000001}"}}, "defaultFrameID", ""},
        {{{"roomScenes", json::Value::array({{{"id", "6F1C2D3E-0000-4000-8000-000000000001"}, {"name", "Lounge"}}})}},
         "roomScenes[0]",
         "filename"},
        {{{"productCategoryNames", {{"Framed", 3}}}}, "productCategoryNames.Framed", ""},
        {{{"framedRateCard", {{"rule", "diagonal"}}}}, "framedRateCard.rule", ""},
        {{{"paymentMethods", json::Value::array({"Cash", nullptr})}}, "paymentMethods[1]", ""},
    };
    for (const auto& [value, path, word] : rows) {
        auto r = json::decode<AppSettings>(value);
        // Must stop here on success, since the checks below read the error.
        ASSERT_FALSE(r) << value.dump();
        EXPECT_EQ(r.error().path, path) << value.dump();
        EXPECT_NE(r.error().message.find(word), std::string::npos) << r.error().message;
    }

    auto nanRead = json::decode<AppSettings>(json::Value{{"slideDuration", nan}});
    ASSERT_FALSE(nanRead);
    // Fixes the full form of the text: path, colon, space, message.
    EXPECT_EQ(nanRead.error().text(), "slideDuration: number is not finite");

    // The top level has to be an object. Null fails here, although null as the value of a field
    // reads like a missing key.
    for (const char* notAnObject : {"[]", "\"settings\"", "3", "null"}) EXPECT_FALSE(read(notAnObject)) << notAnObject;
}

// A non-finite number stops the writing, because JSON cannot hold it and a substitute would
// silently change the setting. The caller gets an error with a path and no partial output to
// store.
TEST(AppSettings, writingANonFiniteNumberFailsAndNamesTheField) {
    AppSettings s;
    s.musicVolume = std::numeric_limits<double>::quiet_NaN();
    auto v = json::serialize(s);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().path, "musicVolume");

    AppSettings nested;
    // Index 1 exists because the starter list has three sizes. The path must lead through the list
    // to the member, so that the user's bad entry can be found.
    nested.printSizes[1].price = std::numeric_limits<double>::infinity();
    auto w = json::encode(nested);
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().path, "printSizes[1].price");
}

// Keys from a newer version do not stop an older one from reading the rest.
// showTagsOnCustomerDisplay is treated like any unknown key: the stored false has no effect and
// the default true remains.
TEST(AppSettings, unknownKeysAreIgnored) {
    auto r = read(R"({"someFutureSetting":{"x":1},"showTagsOnCustomerDisplay":false,"slideDuration":8})");
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->slideDuration, 8);
    EXPECT_TRUE(r->showTagsOnCustomerDisplay);
}
