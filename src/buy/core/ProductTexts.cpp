/*
 * Builds the shared texts of product lines: lengths, sizes, price suffixes and the labelled parts
 * of a cart line. The append functions add to the caller's list in call order, and productLine
 * then cuts that list into subtitle and detail, so the order of the calls decides what the
 * customer sees first.
 */
#include "buy/core/ProductTexts.h"

#include "buy/core/CatalogueChoices.h"
#include "model/AppSettings.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

const QString kPartSeparator = QStringLiteral(" · ");

}  // namespace

QString sizeNumberText(double inches) {
    // 12.0 equals its rounded value and prints "12"; 11.5 rounds to 12, differs, and prints with
    // one decimal. The bound keeps the value well inside the range of the integer cast.
    const double whole = std::round(inches);
    // Whole lengths print without a decimal point; the integer text avoids "%g"'s exponent form.
    if (whole == inches && std::abs(whole) < 1e15) return QString::number(static_cast<qint64>(whole));
    return platform::format::f1(inches);
}

QString sizeText(const AlbumSize& size) {
    return sizeNumberText(size.widthInches) + QStringLiteral(" × ") + sizeNumberText(size.heightInches) +
           QStringLiteral(" in");
}

QString priceSuffix(const AppSettings& settings, double price) {
    // Written as a negation so that a NaN price also gives no suffix.
    if (!(price > 0)) return {};
    return QStringLiteral(" · ") + settings.formatCurrency(price);
}

// ---- the parts of a product's cart line ----------------------------------------------------------------

QString titleSizeText(const std::optional<AlbumSize>& size) {
    return size ? kPartSeparator + sizeText(*size) : QString();
}

void appendOptionParts(QStringList& parts, std::span<const AlbumOptionGroup> groups,
                       const std::map<QString, QString>& choices) {
    for (const AlbumOptionGroup& group : groups) {
        // Asked by the group's id, so choices left under ids of no listed group are never printed.
        const QString entry = optionChoice(groups, choices, group.id);
        if (!entry.isEmpty()) parts.append(group.title + QStringLiteral(": ") + entry);
    }
}

void appendWordingParts(QStringList& parts, std::span<const AlbumTextField> fields,
                        const std::map<QString, QString>& values) {
    for (const AlbumTextField& field : fields) {
        // Trimmed before the test, so a field holding only spaces or tabs counts as unfilled.
        const QString wording = platform::trimSpacesAndTabs(keyedText(values, field.id));
        if (!wording.isEmpty()) parts.append(field.title + QStringLiteral(": ") + wording);
    }
}

CartItem productLine(const QString& title, const QStringList& parts, qsizetype inSubtitle, double price,
                     const QString& thumbnailPath) {
    // Caps the cut at the parts there are. Five parts with `inSubtitle` 2 split into 2 and 3; a
    // single part fills the subtitle and leaves the detail empty.
    const qsizetype k = std::min(parts.size(), inSubtitle);
    CartItem line;
    line.title = title;
    line.subtitle = parts.mid(0, k).join(kPartSeparator);
    line.detail = parts.mid(k).join(kPartSeparator);
    line.thumbnailPath = thumbnailPath;
    line.price = price;
    line.quantity = 1;
    line.kind = CartLineKind::product;
    return line;
}

}  // namespace corvane::buy
