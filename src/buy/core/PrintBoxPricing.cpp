/*
 * Prices and words a print box from the type, size and choices that PrintBoxChoices resolves. Both
 * button labels and the cart line take the box's price from printBoxPrice, so they agree for the
 * same settings and design. Loose prints are turned to each photo, priced one by one and added
 * only in the label that names them; the cart line carries the box alone.
 */
#include "buy/core/PrintBoxPricing.h"

#include "buy/core/PrintBoxChoices.h"
#include "buy/core/ProductTexts.h"
#include "model/AppSettings.h"
#include "model/RateCard.h"

#include <QStringList>

#include <algorithm>

namespace corvane::buy {

double printBoxPrice(const AppSettings& settings, const PrintBoxDesign& design) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    const auto size = currentPrintBoxSize(type, design);
    // A design without a size still pays for its options.
    return (size ? size->price : 0.0) + optionsPrice(type.options, design.optionChoices);
}

QSizeF printSizeFor(const ImageItem& photo, const FlatDesign& printDesign) {
    // Sorting the sides first makes the design's own orientation irrelevant: for 8 × 10, a 3000 ×
    // 2000 pixel photo gives 10 × 8 and a 2000 × 3000 one gives 8 × 10.
    const double longer = std::max(printDesign.widthInches, printDesign.heightInches);
    const double shorter = std::min(printDesign.widthInches, printDesign.heightInches);
    return photo.pixelHeight <= photo.pixelWidth ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

double taggedPrintsPrice(const AppSettings& settings, std::span<const ImageItem> photos,
                         const FlatDesign& printDesign) {
    double sum = 0;
    for (const ImageItem& photo : photos) {
        const QSizeF size = printSizeFor(photo, printDesign);
        // A photo whose size has no preset adds 0, so the sum can cover fewer prints than the
        // label counts.
        sum += presetPrice(settings.printSizes, size.width(), size.height());
    }
    return sum;
}

QString printBoxOnlyAddToCartText(const AppSettings& settings, const PrintBoxDesign& design) {
    return QStringLiteral("Add to Cart (Print Box only)") + priceSuffix(settings, printBoxPrice(settings, design));
}

QString printBoxWithPrintsAddToCartText(const AppSettings& settings, const PrintBoxDesign& design,
                                        std::span<const ImageItem> taggedPrints, const FlatDesign& printDesign) {
    const auto count = taggedPrints.size();
    const double price = printBoxPrice(settings, design) + taggedPrintsPrice(settings, taggedPrints, printDesign);
    // Only a count of exactly 1 drops the plural: "1 print", but "0 prints" and "3 prints".
    return QStringLiteral("Add to Cart (Print Box + ") + QString::number(count) + QStringLiteral(" print") +
           (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(")") + priceSuffix(settings, price);
}

CartItem printBoxCartLine(const AppSettings& settings, const PrintBoxDesign& design, const QString& thumbnailPath) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    QStringList parts;
    parts.append(QStringLiteral("Colour: ") + printBoxColour(type, design).displayName());
    // A type without a logo gets no logo part at all, rather than "No logo".
    if (type.logoPath)
        parts.append(design.showLogo || type.logoAlways ? QStringLiteral("With logo") : QStringLiteral("No logo"));
    appendOptionParts(parts, type.options, design.optionChoices);
    appendWordingParts(parts, type.textFields, design.textValues);
    const QString title = type.name + titleSizeText(currentPrintBoxSize(type, design));
    // The first 2 parts form the subtitle: colour and logo when the type has a logo, otherwise
    // colour and the first option or wording that is filled. The rest goes to the detail.
    return productLine(title, parts, 2, printBoxPrice(settings, design), thumbnailPath);
}

}  // namespace corvane::buy
