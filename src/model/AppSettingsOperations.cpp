#include "model/AppSettings.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace corvane {

using platform::trimSpacesAndTabs;

namespace {

struct Currency {
    std::string_view code;
    const char16_t* symbol;
    int decimals;  ///< minor units, as money in that currency is written
};

// Our own table of ISO 4217 codes: one symbol per currency whatever the locale, so a price reads the same on
// every computer of the studio. A code missing here is written as its own symbol.
constexpr std::array currencies{
    Currency{"AED", u"AED", 2}, Currency{"ARS", u"ARS", 2}, Currency{"AUD", u"A$", 2},  Currency{"BGN", u"BGN", 2},
    Currency{"BRL", u"R$", 2},  Currency{"CAD", u"CA$", 2}, Currency{"CHF", u"CHF", 2}, Currency{"CLP", u"CLP", 0},
    Currency{"CNY", u"CN¥", 2}, Currency{"COP", u"COP", 2}, Currency{"CZK", u"Kč", 2},  Currency{"DKK", u"kr.", 2},
    Currency{"EUR", u"€", 2},   Currency{"GBP", u"£", 2},   Currency{"HKD", u"HK$", 2}, Currency{"HUF", u"Ft", 2},
    Currency{"IDR", u"Rp", 2},  Currency{"ILS", u"₪", 2},   Currency{"INR", u"₹", 2},   Currency{"ISK", u"kr", 0},
    Currency{"JPY", u"¥", 0},   Currency{"KRW", u"₩", 0},   Currency{"MXN", u"MX$", 2}, Currency{"MYR", u"RM", 2},
    Currency{"NOK", u"kr", 2},  Currency{"NZD", u"NZ$", 2}, Currency{"PHP", u"₱", 2},   Currency{"PLN", u"zł", 2},
    Currency{"RON", u"lei", 2}, Currency{"SAR", u"SAR", 2}, Currency{"SEK", u"kr", 2},  Currency{"SGD", u"S$", 2},
    Currency{"THB", u"฿", 2},   Currency{"TRY", u"₺", 2},   Currency{"TWD", u"NT$", 2}, Currency{"UAH", u"₴", 2},
    Currency{"USD", u"$", 2},   Currency{"VND", u"₫", 0},   Currency{"ZAR", u"R", 2},
};

const Currency* findCurrency(const QString& code) {
    const QByteArray upper = code.trimmed().toUpper().toLatin1();
    const std::string_view key(upper.constData(), static_cast<std::size_t>(upper.size()));
    const auto it =
        std::find_if(currencies.begin(), currencies.end(), [&](const Currency& c) { return c.code == key; });
    return it == currencies.end() ? nullptr : &*it;
}

/// The minor units of `currencyCode`'s money: 2 for a code the table lacks.
int decimalsOf(const QString& currencyCode) {
    const Currency* currency = findCurrency(currencyCode);
    return currency ? currency->decimals : 2;
}

QString symbolOf(const QString& currencyCode) {
    const Currency* currency = findCurrency(currencyCode);
    return currency ? QString::fromUtf16(currency->symbol) : currencyCode.trimmed();
}

}  // namespace

QString formatMoney(double amount, const QString& currencyCode, const QLocale& locale) {
    const QString symbol = symbolOf(currencyCode);
    // A number that is not finite is no amount of money; the locale would write "(£nan)".
    if (!std::isfinite(amount)) return platform::format::f2(amount);
    // Qt writes negative money in the accounting form "(£12.50)"; a discount or credit reads "-£12.50", as in
    // the standard currency style, so the sign goes in front of the written magnitude.
    const QString magnitude = locale.toCurrencyString(std::abs(amount), symbol, decimalsOf(currencyCode));
    if (magnitude.isEmpty()) return platform::format::f2(amount);
    return amount < 0 ? locale.negativeSign() + magnitude : magnitude;
}

QString AppSettings::formatCurrency(double amount) const { return formatMoney(amount, currencyCode, QLocale()); }

QString AppSettings::currencySymbol() const { return symbolOf(currencyCode); }

int AppSettings::moneyDecimals() const { return decimalsOf(currencyCode); }

QString currencySymbolOf(const QString& currencyCode) { return symbolOf(currencyCode); }

QString AppSettings::formatLengthNumber(double inches) const {
    return platform::format::fixed(inches * lengthFactor(units), lengthDecimals(units));
}

QString AppSettings::formatLength(double inches) const { return formatLengthNumber(inches) + lengthSuffix(units); }

QString AppSettings::categoryName(ProductCategory category) const {
    const QString raw = QString::fromLatin1(json::rawValue(category));
    const auto it = productCategoryNames.find(raw);
    if (it != productCategoryNames.end()) {
        const QString name = trimSpacesAndTabs(it->second);
        if (!name.isEmpty()) return name;
    }
    return raw;
}

std::vector<ProductCategory> AppSettings::orderedProductCategories() const {
    std::vector<ProductCategory> ordered;
    for (const QString& text : productOrder)
        if (auto category = json::fromRaw<ProductCategory>(text.toStdString())) ordered.push_back(*category);
    for (ProductCategory category : json::allCases<ProductCategory>())
        if (std::find(ordered.begin(), ordered.end(), category) == ordered.end()) ordered.push_back(category);
    return ordered;
}

QString AppSettings::watermarkText() const {
    const QString name = trimSpacesAndTabs(companyName);
    return name.isEmpty() ? QStringLiteral("Copyright") : QStringLiteral("Copyright ") + name;
}

std::optional<MusicTrack> AppSettings::chosenTrack() const {
    if (!chosenMusicFilename) return std::nullopt;
    const auto it = std::find_if(musicTracks.begin(), musicTracks.end(),
                                 [&](const MusicTrack& track) { return track.filename == *chosenMusicFilename; });
    if (it == musicTracks.end()) return std::nullopt;
    return *it;
}

std::optional<QString> AppSettings::firstMusicURL() const {
    // Only bare names are used, so the file is always looked for in the music folder (a musicPath from
    // older settings pointed elsewhere on the disk).
    if (!musicTracks.empty())
        return platform::fileInFolder(platform::DataFolders::musicFolder(), musicTracks.front().filename);
    if (musicPath) return platform::fileInFolder(platform::DataFolders::musicFolder(), *musicPath);
    return std::nullopt;
}

std::optional<DigitalPriceTier> AppSettings::digitalPriceTier(std::int64_t count) const {
    const DigitalPriceTier* best = nullptr;
    std::uint64_t bestSpan = 0;
    for (const DigitalPriceTier& tier : digitalPriceTiers) {
        if (!tier.covers(count)) continue;
        // upperQty() >= minQty, so the unsigned difference is the exact span even across the whole range.
        const std::uint64_t span =
            static_cast<std::uint64_t>(tier.upperQty()) - static_cast<std::uint64_t>(tier.minQty);
        if (best == nullptr || span < bestSpan) {
            best = &tier;
            bestSpan = span;
        }
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

std::vector<QString> AppSettings::defaultPaymentMethods() {
    return {QStringLiteral("Credit Card"), QStringLiteral("Debit Card"),     QStringLiteral("Cash"),
            QStringLiteral("Voucher"),     QStringLiteral("Pay it Monthly"), QStringLiteral("Go Cardless"),
            QStringLiteral("Other")};
}

std::vector<TagDef> AppSettings::defaultTags() {
    TagDef digital;
    digital.name = QStringLiteral("Digital");
    digital.key = QStringLiteral("d");
    TagDef print;
    print.name = QStringLiteral("Print");
    print.key = QStringLiteral("p");
    return {digital, print};
}

namespace {

std::vector<SizePreset> sizes(std::initializer_list<std::pair<double, double>> dimensions) {
    std::vector<SizePreset> out;
    for (const auto& [width, height] : dimensions) {
        SizePreset preset;
        preset.widthInches = width;
        preset.heightInches = height;
        preset.price = 0;
        out.push_back(preset);
    }
    return out;
}

}  // namespace

std::vector<SizePreset> AppSettings::defaultPrintSizes() { return sizes({{10, 8}, {8, 8}, {8, 6}}); }

std::vector<SizePreset> AppSettings::defaultCanvasSizes() {
    return sizes({{20, 20}, {20, 30}, {30, 30}, {30, 40}, {40, 40}});
}

std::vector<QString> AppSettings::allCategoryTexts() {
    std::vector<QString> texts;
    for (ProductCategory category : json::allCases<ProductCategory>())
        texts.push_back(QString::fromLatin1(json::rawValue(category)));
    return texts;
}

}  // namespace corvane
