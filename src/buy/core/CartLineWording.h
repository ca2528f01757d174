#pragma once
// The pieces of text that a framed or flat cart line is built from: sizes, the mount, the photos' names,
// the option and wording lines, the layout's wording and the gate on required wording. Pure functions of
// the design's values and the studio's settings; any thread.

#include "buy/core/FramedPricing.h"
#include "model/FrameAspect.h"
#include "model/ImageItem.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::buy {

/// The three texts of a cart line.
struct CartLineText {
    QString title;
    QString subtitle;
    QString detail;
    bool operator==(const CartLineText&) const = default;
};

/// The parts of a detail line joined with " · "; empty parts are left out when `dropEmpty`.
QString joinLineParts(const QStringList& parts, bool dropEmpty = true);

/// The print inside a piece, width first: an opening of `aspect` whose long side is `longSide`, as
/// `prefix` followed by the dimension text ("Print 8.0 × 10.0in").
QString printSizeText(const AppSettings& settings, const QString& prefix, FrameAspect aspect, double longSide);

/// The glass of a framed piece, "18.0 × 14.0in glass": the outer size less twice the moulding on each
/// side (not below 0); empty without a frame or with a moulding of 0.01 inch or less.
QString glassText(const AppSettings& settings, const FrameStyle* frame, QSizeF outer);

/// The mount of a framed piece: "no mount" at a width of 0 or less, else "2.0in Ivory, single mount", the
/// colour's name replaced by "mount" when the colour is unset or gone from the settings.
QString mountWording(const AppSettings& settings, double mountInches, const std::optional<QUuid>& colourID,
                     bool doubleMount);

/// The file names of the photos, in order, joined with ", "; identifiers absent or not in `photos` are
/// skipped, a photo used twice is named twice.
QString placedImageNames(const std::vector<ImageItem>& photos, const std::vector<std::optional<QUuid>>& ids);

/// Whether every required framed wording field holds something besides spaces and tabs (a line break counts
/// as wording, as it does for the album and the print box). Only the framed kinds (single, collage, cluster)
/// ask for wording; every other kind passes.
bool requiredFramedFieldsFilled(const AppSettings& settings, ProductKind kind, const TextMap& textValues);

/// "Title: choice" per framed option group with a choice, then "Title: wording" per filled wording field
/// (trimmed of spaces and tabs); none for kinds other than single, collage and cluster.
QStringList framedChoiceLines(const AppSettings& settings, ProductKind kind, const TextMap& choices,
                              const TextMap& textValues);

/// The wording of the layout's text boxes as one part: "Text: “A / B”, “C”" (lines trimmed of spaces and
/// tabs, empty lines dropped); the empty text when no box has wording.
QString layoutTextSummary(const QStringList& wordings);

/// "s" unless `count` is 1: "1 image", "4 images".
QString imageCountText(qsizetype count);

}  // namespace corvane::buy
