#pragma once
// The print box's lid logo as the designer draws it, read from the branding folder through the image cache's
// synchronous lookup; main thread. How the design resolves against the catalogue (type, size, aspect,
// colour, engraving, completeness, a type's defaults) is pure and lives in the buy core, included here.

#include "buy/core/PrintBoxChoices.h"
#include "buy/controls/ProductChoices.h"
#include "model/PrintBoxDesign.h"
#include "model/PrintBoxType.h"

#include <QImage>

namespace corvane {
class ImageCache;
}  // namespace corvane

namespace corvane::buy {

/// The lid logo when the type has one and the design shows it (or the type always does): the bare file name
/// of `logoPath` in the branding folder. Null otherwise or when the file cannot be read.
QImage printBoxLogoImage(const PrintBoxType& type, const PrintBoxDesign& design, ImageCache& images);

}  // namespace corvane::buy
