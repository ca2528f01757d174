/*
 * Builds the separate wordings of a framed or flat cart line, each function returning finished
 * text or a list of parts that a caller can join. Missing data mostly shortens the text instead of
 * failing: an unknown photo is skipped, a frame that is not there gives no glass text and a lost
 * colour gets a neutral word. The functions that deal with framed options and wording first ask
 * the kind's traits whether it holds a frame, so values left over from a framed design do not
 * affect other kinds.
 */
#include "buy/core/CartLineWording.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/core/KindTraits.h"
#include "buy/core/ProductTexts.h"
#include "model/DimensionText.h"
#include "model/FramedDesign.h"
#include "platform/Text.h"

#include <algorithm>

namespace corvane::buy {
namespace {

const QString kPartSeparator = QStringLiteral(" · ");

}  // namespace

QString joinLineParts(const QStringList& parts, bool dropEmpty) {
    QStringList kept;
    // Dropping empties before the join avoids doubled separators; with `dropEmpty` off, an empty
    // part keeps its place between two separators.
    for (const QString& part : parts)
        if (!dropEmpty || !part.isEmpty()) kept << part;
    return kept.join(kPartSeparator);
}

QString printSizeText(const AppSettings& settings, const QString& prefix, FrameAspect aspect, double longSide) {
    const QSizeF size = aspectSize(aspect, longSide);
    return prefix + dimensionText(settings, size.width(), size.height());
}

QString glassText(const AppSettings& settings, const FrameStyle* frame, QSizeF outer) {
    // The negated comparison also turns away a width that is not a number.
    if (!frame || !(frame->widthInches() > 0.01)) return {};
    const QSizeF glass = frame->glassSize(outer);
    return dimensionText(settings, glass.width(), glass.height()) + QStringLiteral(" glass");
}

QString mountWording(const AppSettings& settings, double mountInches, const std::optional<QUuid>& colourID,
                     bool doubleMount) {
    if (!(mountInches > 0)) return QStringLiteral("no mount");
    // This word stays in place when no colour matches, so a 2 inch single mount then reads "2.0in
    // mount, single mount".
    QString colour = QStringLiteral("mount");
    if (colourID) {
        const auto& colours = settings.mountColours;
        const auto it = std::find_if(colours.begin(), colours.end(), [&](const auto& c) { return c.id == *colourID; });
        if (it != colours.end()) colour = it->name;
    }
    return settings.formatLength(mountInches) + u' ' + colour + QStringLiteral(", ") +
           (doubleMount ? QStringLiteral("double") : QStringLiteral("single")) + QStringLiteral(" mount");
}

// The result can be shorter than `ids`, so positions in it do not tell which opening a name
// belongs to.
QString placedImageNames(const std::vector<ImageItem>& photos, const std::vector<std::optional<QUuid>>& ids) {
    QStringList names;
    for (const auto& id : ids)
        if (const ImageItem* photo = imageItem(photos, id)) names << photo->filename;
    return names.join(QStringLiteral(", "));
}

bool requiredFramedFieldsFilled(const AppSettings& settings, ProductKind kind, const TextMap& textValues) {
    // This test comes first because the wording fields belong to framed pieces; a print would
    // otherwise be held back by a required field it never shows.
    if (!traitsOf(kind).holdsFrame) return true;
    // The album's and the print box's rule: spaces and tabs do not fill a field, a line break does.
    return !lacksRequiredWording(settings.framedTextFields, textValues);
}

QStringList framedChoiceLines(const AppSettings& settings, ProductKind kind, const TextMap& choices,
                              const TextMap& textValues) {
    QStringList lines;
    if (!traitsOf(kind).holdsFrame) return lines;
    appendOptionParts(lines, settings.framedOptions, choices);
    appendWordingParts(lines, settings.framedTextFields, textValues);
    return lines;
}

QString layoutTextSummary(const QStringList& wordings) {
    QStringList quoted;
    for (const QString& wording : wordings) {
        // Each box is cleaned line by line, and a box left with no lines adds no pair of quotes.
        // The wording "A", a blank line and " B " becomes “A / B”.
        QStringList lines;
        for (const QString& line : wording.split(u'\n')) {
            const QString trimmed = platform::trimSpacesAndTabs(line);
            if (!trimmed.isEmpty()) lines << trimmed;
        }
        if (!lines.isEmpty()) quoted << QStringLiteral("“") + lines.join(QStringLiteral(" / ")) + QStringLiteral("”");
    }
    if (quoted.isEmpty()) return {};
    return QStringLiteral("Text: ") + quoted.join(QStringLiteral(", "));
}

QString imageCountText(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" image") : QStringLiteral(" images"));
}

}  // namespace corvane::buy
