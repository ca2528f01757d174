#include "store/proselect/AlbumXml.h"

#include "model/CustomerOrder.h"
#include "model/Json.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <utility>

namespace corvane::store::ProSelectImporter {
namespace {

// The album's own element and attribute shapes; a \" in a pattern matches a double quote.
const QString kFolderPattern = QStringLiteral(R"re(<folder sourceFoldIndex=\"(\d+)\" saveInfo=\"([^\"]*)\")re");
const QString kImagePattern = QStringLiteral(R"re(<image (.*?)</image>)re");
const QString kGroupPattern = QStringLiteral(R"re(<group set=\"(\d+)\")re");
const QString kAlbumImagePattern = QStringLiteral(R"re(<albumimage id=\"(\d+)\")re");
const QString kEffectsPattern = QStringLiteral(R"re(<effects ([^>]*)/>)re");
const QString kFirstNamePattern = QStringLiteral(R"re(<firstName>([^<]*)</firstName>)re");
const QString kLastNamePattern = QStringLiteral(R"re(<lastName>([^<]*)</lastName>)re");
const QString kTemplatePattern = QStringLiteral(R"re(<template [^>]*?ID=\"(\d+)\"(.*?)</template>)re");
const QString kTemplateImagePattern = QStringLiteral(R"re(<image name=\"([^\"]+)\")re");
const QString kItemPattern = QStringLiteral(R"re(<item (.*?)</item>)re");
const QString kPricePattern = QStringLiteral(R"re(<Price [^>]*price=\"([0-9.]+)\")re");

/// The pattern compiled once per thread: an album lists thousands of photos, each searched with the same
/// dozen patterns. Unicode properties make \d match every decimal digit, as the album's own
/// regular-expression engine does; such digits then read as no number.
const QRegularExpression& compiled(const QString& pattern, bool dotMatchesLineEnds) {
    thread_local std::map<std::pair<QString, bool>, QRegularExpression> cache;
    const auto key = std::pair{pattern, dotMatchesLineEnds};
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    if (cache.size() >= 64) cache.clear();  // only a handful of patterns are ever used
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (dotMatchesLineEnds) options |= QRegularExpression::DotMatchesEverythingOption;
    return cache.emplace(key, QRegularExpression(pattern, options)).first->second;
}

/// The character a reference's name stands for ("amp", "#38", "#x26"), or none.
std::optional<char32_t> referencedCharacter(QStringView name) {
    static const std::pair<QStringView, char32_t> named[] = {
        {u"amp", U'&'}, {u"lt", U'<'}, {u"gt", U'>'}, {u"quot", U'"'}, {u"apos", U'\''}};
    for (const auto& [text, character] : named)
        if (name == text) return character;
    if (name.size() < 2 || name[0] != u'#') return std::nullopt;
    const bool hex = name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    // At most eight digits: the value cannot overflow on its way past U+10FFFF.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

/// Group 1 of the first match of `pattern` (dot not matching line ends) in `text`, or none.
std::optional<QString> firstGroup(const QString& pattern, const QString& text) {
    const QRegularExpression& expression = compiled(pattern, false);
    if (!expression.isValid()) return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

/// Only ASCII can spell a number; anything else is no number, not a look-alike digit.
std::optional<std::string> asciiText(const QString& text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) return std::nullopt;
        out.push_back(char(c.unicode()));
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Spaces and tabs: the Unicode space separators and the tab, not line ends.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

std::optional<double> cropRatio(const QString& effects, const QString& name) {
    const auto value = attributeValue(name, effects);
    return value ? decimalNumber(*value) : std::nullopt;
}

std::optional<CropRect> readCrop(const QString& body) {
    const auto effects = firstGroup(kEffectsPattern, body);
    if (!effects) return std::nullopt;
    CropRect crop;
    crop.x = cropRatio(*effects, QStringLiteral("cropLeftRatio")).value_or(0);
    crop.y = cropRatio(*effects, QStringLiteral("cropTopRatio")).value_or(0);
    crop.w = cropRatio(*effects, QStringLiteral("cropWidthRatio")).value_or(1);
    crop.h = cropRatio(*effects, QStringLiteral("cropHeightRatio")).value_or(1);
    const bool cropped = crop.x > 0.0001 || crop.y > 0.0001 || crop.w < 0.9999 || crop.h < 0.9999;
    if (!cropped) return std::nullopt;
    return crop;
}

}  // namespace

std::vector<QStringList> captureGroups(const QString& pattern, const QString& text, bool dotMatchesLineEnds) {
    const QRegularExpression& expression = compiled(pattern, dotMatchesLineEnds);
    std::vector<QStringList> matches;
    if (!expression.isValid()) return matches;
    auto iterator = expression.globalMatch(text);
    while (iterator.hasNext()) {
        const QRegularExpressionMatch match = iterator.next();
        QStringList groups;
        // A group that took no part in the match reads as the empty text.
        for (int i = 0; i <= expression.captureCount(); ++i) groups.append(match.captured(i));
        matches.push_back(std::move(groups));
    }
    return matches;
}

QString decodeCharacterReferences(const QString& text) {
    // The longest reference worth reading, "#x" and eight digits, between its "&" and ";".
    constexpr qsizetype kLongestName = 10;
    qsizetype at = text.indexOf(u'&');
    if (at < 0) return text;
    QString decoded = text.left(at);
    decoded.reserve(text.size());
    while (at < text.size()) {
        std::optional<char32_t> character;
        qsizetype length = 0;
        if (text[at] == u'&') {
            const QStringView rest = QStringView(text).mid(at + 1, kLongestName + 1);
            length = rest.indexOf(u';');
            if (length > 0) character = referencedCharacter(rest.left(length));
        }
        if (character) {
            decoded.append(QString::fromUcs4(&*character, 1));
            at += length + 2;
        } else {
            decoded.append(text[at]);
            ++at;
        }
    }
    return decoded;
}

std::optional<QString> attributeValue(const QString& name, const QString& text) {
    const auto value = firstGroup(name + QStringLiteral(R"re(=\"([^\"]*)\")re"), text);
    if (!value) return std::nullopt;
    return decodeCharacterReferences(*value);
}

std::optional<std::int64_t> decimalInteger(const QString& text) {
    const auto ascii = asciiText(text);
    if (!ascii) return std::nullopt;
    std::string_view digits = *ascii;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
    // Read with its sign, so the most negative value fits.
    const std::string signedText = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (error != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
    return value;
}

std::optional<double> decimalNumber(const QString& text) {
    // The shared reading forgives white space around the number; an album's number has none.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return std::nullopt;
    double value = 0;
    if (!platform::format::parseDouble(text, value)) return std::nullopt;
    return value;
}

std::map<std::int64_t, QString> readSourceFolders(const QString& imageList) {
    std::map<std::int64_t, QString> folders;
    for (const QStringList& match : captureGroups(kFolderPattern, imageList, false)) {
        const std::int64_t index = decimalInteger(match.value(1)).value_or(0);
        const QString last = decodeCharacterReferences(match.value(2)).split(QStringLiteral("##")).constLast();
        if (last.startsWith(u'/')) folders[index] = last;
    }
    return folders;
}

std::vector<PSAImage> readImages(const QString& imageList) {
    std::vector<PSAImage> images;
    for (const QStringList& match : captureGroups(kImagePattern, imageList, true)) {
        const QString body = match.value(1);
        PSAImage image;
        image.name = attributeValue(QStringLiteral("name"), body).value_or(QString());
        if (image.name.isEmpty()) continue;
        image.favourite = attributeValue(QStringLiteral("Favourite"), body) == QStringLiteral("Yes");
        if (const auto folder = attributeValue(QStringLiteral("sourceFoldIndex"), body))
            image.sourceFolder = decimalInteger(*folder).value_or(1);
        if (const auto set = firstGroup(kGroupPattern, body)) image.set = decimalInteger(*set).value_or(0);
        if (const auto id = firstGroup(kAlbumImagePattern, body)) image.albumImageID = decimalInteger(*id).value_or(0);
        image.crop = readCrop(body);
        images.push_back(std::move(image));
    }
    return images;
}

QString readCustomerName(const QString& orderList) {
    const auto first = firstGroup(kFirstNamePattern, orderList);
    const auto last = firstGroup(kLastNamePattern, orderList);
    if (!first || !last) return QString();
    const QString name = decodeCharacterReferences(*first) + u' ' + decodeCharacterReferences(*last);
    // An album is outside input: a name longer than a record holds is cut to it, or the Folio could not be saved.
    return platform::withinCodeUnits(platform::trimmedBy(platform::withoutControlCharacters(name), isBlank),
                                     json::kLongestText);
}

std::map<QString, QStringList> readTemplates(const QString& templateList) {
    std::map<QString, QStringList> templates;
    for (const QStringList& match : captureGroups(kTemplatePattern, templateList, true)) {
        QStringList names;
        QSet<QString> seen;
        for (const QStringList& image : captureGroups(kTemplateImagePattern, match.value(2), false)) {
            const QString name = decodeCharacterReferences(image.value(1));
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
        templates[match.value(1)] = std::move(names);
    }
    return templates;
}

std::vector<PSAOrderLine> readOrderLines(const QString& orderList, const std::map<QString, QStringList>& templates) {
    std::vector<PSAOrderLine> lines;
    for (const QStringList& match : captureGroups(kItemPattern, orderList, true)) {
        const QString body = match.value(1);
        PSAOrderLine line;
        line.title = platform::withinCodeUnits(
            platform::withoutControlCharacters(
                attributeValue(QStringLiteral("name"), body).value_or(QStringLiteral("ProSelect item"))),
            json::kLongestText);
        // A quantity or price beyond what a studio can mean counts as one the album does not give: the order
        // would otherwise be written into a Folio that no longer reads.
        if (const auto qty = attributeValue(QStringLiteral("qty"), body)) {
            const auto units = decimalInteger(*qty);
            line.qty = units && std::abs(*units) <= kQuantityLimit ? *units : 1;
        }
        if (const auto price = firstGroup(kPricePattern, body)) {
            const auto amount = decimalNumber(*price);
            line.price = amount && withinMoneyLimit(*amount) ? *amount : 0;
        }
        if (const auto key = attributeValue(QStringLiteral("template"), body)) {
            const auto found = templates.find(*key);
            if (found != templates.end()) line.imageNames = found->second;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace corvane::store::ProSelectImporter
