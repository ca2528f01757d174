/*
 * Checks the answers a settings record derives from its own fields: money and length text,
 * category names and order, the watermark, the music file and the digital price tier. Several
 * tests walk a table, build a fresh AppSettings for each row, set just the fields the method under
 * test needs and compare the result. Text that could vary with the user's locale is formatted
 * while a LocaleScope is held. The music folder test has its own fixture because it depends on a
 * folder supplied by the platform layer.
 */
#include "model/AppSettings.h"

#include "platform/DataFolders.h"
#include "support/LocaleScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace corvane;

using test::LocaleScope;

namespace {

// Without maxQty the tier is flat and matches minQty alone; with it, the range includes both ends,
// so tier(1, 20) covers 1 and 20 but not 0.
DigitalPriceTier tier(std::int64_t minQty, std::optional<std::int64_t> maxQty) {
    DigitalPriceTier t;
    t.minQty = minQty;
    t.maxQty = maxQty;
    return t;
}

}  // namespace

// The currency decides the number of decimals, the locale the separators and the side the symbol
// stands on. JPY has no decimals, so 1234.5 becomes ¥1,235: the half goes away from zero, where
// rounding to even would give 1,234. A code without a symbol of its own takes the symbol's place,
// and a lower-case code works like the upper-case one.
TEST(AppSettingsOperations, moneyFollowsTheLocaleAndTheCurrency) {
    struct Row {
        const char* locale;
        const char* code;
        double amount;
        QString expected;
    };
    const std::vector<Row> rows = {
        {"en_GB", "GBP", 1234.5, QStringLiteral("£1,234.50")},
        {"en_GB", "GBP", -12.5, QStringLiteral("-£12.50")},
        {"en_GB", "GBP", 0, QStringLiteral("£0.00")},
        {"en_GB", "gbp", 3, QStringLiteral("£3.00")},
        {"en_US", "USD", 99.999, QStringLiteral("$100.00")},
        {"de_DE", "EUR", 1234.5, QStringLiteral("1.234,50\u00A0€")},
        {"de_DE", "EUR", -12.5, QStringLiteral("-12,50\u00A0€")},
        {"en_GB", "JPY", 1234.5, QStringLiteral("¥1,235")},
        {"en_GB", "XTS", 5, QStringLiteral("XTS5.00")},
    };
    for (const auto& row : rows) {
        // Declared inside the loop so that it covers the formatting below and each row runs under
        // its own locale.
        LocaleScope scope{QLocale(QString::fromLatin1(row.locale))};
        AppSettings s;
        s.currencyCode = QString::fromLatin1(row.code);
        EXPECT_EQ(s.formatCurrency(row.amount), row.expected) << row.locale << " " << row.code << " " << row.amount;
    }
}

// The code is trimmed and its case ignored before the lookup, so " USD " gives $ and "eur" gives
// €. An unknown code such as XTS is returned as its own symbol, matching what formatCurrency
// writes.
TEST(AppSettingsOperations, theCurrencySymbolIsTheOneMoneyIsWrittenWith) {
    for (auto [code, symbol] : {std::pair{"GBP", "£"}, {"eur", "€"}, {" USD ", "$"}, {"XTS", "XTS"}, {"", ""}}) {
        AppSettings s;
        s.currencyCode = QString::fromUtf8(code);
        // Both sides go through fromUtf8 because £ and € take several bytes in UTF-8; reading them
        // as Latin-1 would split each into wrong characters.
        EXPECT_EQ(s.currencySymbol(), QString::fromUtf8(symbol)) << code;
    }
}

// NaN and infinity have no currency form, so the result carries neither symbol nor code. Callers
// get text in every case and need no check of their own before formatting.
TEST(AppSettingsOperations, moneyThatIsNoNumberFallsBackToPlainDecimals) {
    LocaleScope scope{QLocale(QStringLiteral("en_GB"))};
    const AppSettings s;
    EXPECT_EQ(s.formatCurrency(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(s.formatCurrency(std::numeric_limits<double>::infinity()), "inf");
}

// Inches and centimetres keep one decimal, millimetres none: 8 inches is 20.32 cm, shown as 20.3,
// and 203.2 mm, shown as 203. The two methods must round alike, since the number is the same text
// without its unit.
TEST(AppSettingsOperations, lengthTextInEachUnit) {
    struct Row {
        LengthUnit unit;
        double inches;
        const char* text;
        const char* number;
    };
    const std::vector<Row> rows = {
        {LengthUnit::inches, 8, "8.0in", "8.0"},       {LengthUnit::centimetres, 8, "20.3cm", "20.3"},
        {LengthUnit::millimetres, 8, "203mm", "203"},  {LengthUnit::inches, 0, "0.0in", "0.0"},
        {LengthUnit::millimetres, 10, "254mm", "254"}, {LengthUnit::millimetres, 0.05, "1mm", "1"},
        {LengthUnit::inches, 11.75, "11.8in", "11.8"}, {LengthUnit::centimetres, 30, "76.2cm", "76.2"},
    };
    // The user's locale must not turn the decimal point into a comma.
    LocaleScope scope{QLocale(QStringLiteral("de_DE"))};
    for (const auto& row : rows) {
        AppSettings s;
        s.units = row.unit;
        EXPECT_EQ(s.formatLength(row.inches), row.text) << row.text;
        EXPECT_EQ(s.formatLengthNumber(row.inches), row.number) << row.text;
    }
}

// Names are looked up by the category's raw text, matching case and spacing exactly, so the
// "framed" and "Wallart" entries are passed over. A name left blank after trimming spaces and tabs
// counts as not set, which is why Print keeps its raw text.
TEST(AppSettingsOperations, categoryNamesUseTheStudiosTrimmedNameElseTheRawText) {
    AppSettings s;
    s.productCategoryNames = {
        {QStringLiteral("Framed"), QStringLiteral("  Frames\t")},
        {QStringLiteral("Print"), QStringLiteral("   ")},
        {QStringLiteral("Canvas"), QStringLiteral("")},
        {QStringLiteral("Album"), QStringLiteral("\nBooks\n")},
        {QStringLiteral("framed"), QStringLiteral("Never used")},
        {QStringLiteral("Wallart"), QStringLiteral("Never used")},
    };
    const std::vector<std::pair<ProductCategory, QString>> rows = {
        {ProductCategory::framed, QStringLiteral("Frames")},
        {ProductCategory::print, QStringLiteral("Print")},
        {ProductCategory::canvas, QStringLiteral("Canvas")},
        {ProductCategory::artPanel, QStringLiteral("Wall Art")},
        {ProductCategory::album, QStringLiteral("\nBooks\n")},  // line breaks are not trimmed
        {ProductCategory::printBox, QStringLiteral("Print box")},
        {ProductCategory::digital, QStringLiteral("Digital")},
    };
    for (const auto& [category, expected] : rows) EXPECT_EQ(s.categoryName(category), expected);
}

// Stored names come first in their stored order, then each category not yet listed, in the fixed
// order of the list below. Unknown names, and names in another case, are skipped: "digital" does
// not move Digital forward. A repeated name is kept twice, so the result can hold eight entries
// instead of seven.
TEST(AppSettingsOperations, categoryOrderTakesTheStudiosOrderThenTheRest) {
    using C = ProductCategory;
    const std::vector<C> all = {C::framed, C::print, C::canvas, C::artPanel, C::album, C::printBox, C::digital};
    struct Row {
        std::vector<QString> order;
        std::vector<C> expected;
    };
    const std::vector<Row> rows = {
        {{}, all},
        {{QStringLiteral("Digital"), QStringLiteral("Posters"), QStringLiteral("Framed")},
         {C::digital, C::framed, C::print, C::canvas, C::artPanel, C::album, C::printBox}},
        {{QStringLiteral("Album"), QStringLiteral("Album"), QStringLiteral("digital")},
         {C::album, C::album, C::framed, C::print, C::canvas, C::artPanel, C::printBox, C::digital}},
        {{QStringLiteral("Wall Art"), QStringLiteral("Art Panel")},
         {C::artPanel, C::framed, C::print, C::canvas, C::album, C::printBox, C::digital}},
    };
    for (const auto& row : rows) {
        AppSettings s;
        s.productOrder = row.order;
        // One enabled category still yields the full list, so a caller that wants only enabled
        // categories has to filter the result itself.
        s.enabledProductCategories = {QStringLiteral("Framed")};  // not consulted
        EXPECT_EQ(s.orderedProductCategories(), row.expected);
    }
}

// Only the ends of the name are trimmed; the two spaces inside "A  B" stay. A name of blanks alone
// leaves the single word, with no space after it.
TEST(AppSettingsOperations, watermarkText) {
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("  Lumen Studio\t"), QStringLiteral("Copyright Lumen Studio")},
        {QStringLiteral(""), QStringLiteral("Copyright")},
        {QStringLiteral(" \t "), QStringLiteral("Copyright")},
        {QStringLiteral("A  B"), QStringLiteral("Copyright A  B")},
    };
    for (const auto& [company, expected] : rows) {
        AppSettings s;
        s.companyName = company;
        EXPECT_EQ(s.watermarkText(), expected);
    }
}

TEST(AppSettingsOperations, chosenTrackMatchesTheFileNameExactly) {
    AppSettings s;
    MusicTrack a;
    a.filename = QStringLiteral("Song.mp3");
    MusicTrack b;
    b.filename = QStringLiteral("song.mp3");
    MusicTrack c;
    c.filename = QStringLiteral("song.mp3");
    s.musicTracks = {a, b, c};
    // With no chosen file name there is no chosen track, even though the list has entries; the
    // first track is not used as a fallback.
    EXPECT_FALSE(s.chosenTrack());

    s.chosenMusicFilename = QStringLiteral("song.mp3");
    ASSERT_TRUE(s.chosenTrack());
    // Two tracks share this file name, so only the id shows which was returned: the earlier one
    // wins.
    EXPECT_EQ(s.chosenTrack()->id, b.id);

    s.chosenMusicFilename = QStringLiteral("SONG.MP3");
    EXPECT_FALSE(s.chosenTrack());
}

// GoogleTest wants one fixture class per suite, so this TEST_F needs a suite name apart from the
// plain TEST cases above.
class AppSettingsMusicFile : public test::IsolatedTest {};

TEST_F(AppSettingsMusicFile, firstMusicFileIsLookedForInTheMusicFolder) {
    const QString music = platform::DataFolders::musicFolder();
    AppSettings s;
    EXPECT_FALSE(s.firstMusicURL());

    s.musicPath = QStringLiteral("/Users/someone/Music/old song.mp3");
    // Just the last part of a stored path counts. The old folder is dropped and the name is joined
    // to the current music folder, so paths saved on another machine still resolve.
    EXPECT_EQ(s.firstMusicURL(), music + QStringLiteral("/old song.mp3"));

    MusicTrack first;
    first.filename = QStringLiteral("first.m4a");
    MusicTrack second;
    second.filename = QStringLiteral("second.m4a");
    s.musicTracks = {first, second};
    s.chosenMusicFilename = QStringLiteral("second.m4a");  // not consulted
    // musicPath is still set here, so this also shows that the first listed track goes before it.
    EXPECT_EQ(s.firstMusicURL(), music + QStringLiteral("/first.m4a"));

    // A stored name never leads out of the music folder.
    s.musicTracks.front().filename = QStringLiteral("../../etc/passwd");
    EXPECT_EQ(s.firstMusicURL(), music + QStringLiteral("/passwd"));
    s.musicTracks.front().filename = QStringLiteral("..");
    // No file name can be taken from "..", so there is no result. The search stops at that track
    // and does not go on to musicPath, which still holds a usable name.
    EXPECT_FALSE(s.firstMusicURL());
}

// Among tiers that cover the count, the smallest distance from minQty to maxQty wins. For mixed, 5
// picks the flat tier (width 0) over 5 to 10 (width 5), and 7 picks 5 to 10 over 1 to 20. In
// equalSpans both widths are 9, so 7 goes to the first. A maxQty below minQty acts as flat:
// tier(6, 3) covers 6, not 4 or 3.
TEST(AppSettingsOperations, digitalTierIsTheNarrowestCoveringOneEarlierOnATie) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Row {
        std::vector<DigitalPriceTier> tiers;
        std::int64_t count;
        std::optional<std::size_t> expected;  ///< index of the winning tier
    };
    const std::vector<DigitalPriceTier> mixed = {tier(5, std::nullopt), tier(5, 10), tier(1, 20)};
    const std::vector<DigitalPriceTier> equalSpans = {tier(1, 10), tier(5, 14)};
    const std::vector<DigitalPriceTier> twoFlats = {tier(3, std::nullopt), tier(3, 3)};
    const std::vector<DigitalPriceTier> upsideDown = {tier(6, 3)};
    // The first range is too wide for a signed 64-bit difference: max minus min would overflow,
    // and a wrapped result of -1 would look narrowest. For 100, the range from 0 to max must win.
    const std::vector<DigitalPriceTier> huge = {tier(min, max), tier(0, max), tier(-5, 5)};
    const std::vector<Row> rows = {
        {mixed, 5, 0},
        {mixed, 7, 1},
        {mixed, 15, 2},
        {mixed, 25, std::nullopt},
        {mixed, 1, 2},
        {mixed, 20, 2},
        {mixed, 0, std::nullopt},
        {equalSpans, 7, 0},
        {equalSpans, 12, 1},
        {twoFlats, 3, 0},
        {upsideDown, 6, 0},
        {upsideDown, 4, std::nullopt},
        {upsideDown, 3, std::nullopt},
        {{}, 0, std::nullopt},
        {{}, 5, std::nullopt},
        {huge, 0, 2},
        {huge, 100, 1},
        {huge, -100, 0},
        {huge, max, 1},
    };
    for (const auto& row : rows) {
        AppSettings s;
        s.digitalPriceTiers = row.tiers;
        const auto chosen = s.digitalPriceTier(row.count);
        if (!row.expected) {
            EXPECT_FALSE(chosen) << "count " << row.count;
        } else {
            ASSERT_TRUE(chosen) << "count " << row.count;
            // Ids survive the copy into the settings, so they identify the winner even where two
            // tiers cover the same counts, as in twoFlats.
            EXPECT_EQ(chosen->id, row.tiers[*row.expected].id) << "count " << row.count;
        }
    }
}
