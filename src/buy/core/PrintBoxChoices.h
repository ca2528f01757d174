#pragma once
// How a print-box design resolves against the studio's catalogue: its type, size, aspect and colour with fixed
// fallbacks (so the designer always has something to draw), the lid's engraving, whether it is complete
// enough for the cart, and the reset to a type's defaults when another type is picked. Pure functions of the
// settings and the design, read afresh on every call; nothing is cached. Any thread.

#include "buy/core/CatalogueChoices.h"
#include "model/AlbumType.h"
#include "model/PrintBoxDesign.h"
#include "model/PrintBoxType.h"

#include <QString>

#include <optional>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

/// As currentAlbumType over the print-box types; the fallback is a "Print box" type without sizes, logo,
/// options or colours (logo at half scale centred 0.42 down, engraving 0.85 down).
PrintBoxType currentPrintBoxType(const AppSettings& settings, const PrintBoxDesign& design);
std::optional<AlbumSize> currentPrintBoxSize(const PrintBoxType& type, const PrintBoxDesign& design);
double printBoxAspect(const AppSettings& settings, const PrintBoxDesign& design);
AlbumColour printBoxColour(const PrintBoxType& type, const PrintBoxDesign& design);

/// The filled wordings, trimmed of spaces and tabs, one line per field in the type's order.
QString printBoxEngravingText(const PrintBoxType& type, const PrintBoxDesign& design);

/// Complete for the cart: the type has a size and every required wording is filled.
bool canAddPrintBox(const AppSettings& settings, const PrintBoxDesign& design);

/// The design after the customer picked its current type: first size, default colour, no options or wording,
/// and the logo off when the type has none.
PrintBoxDesign withPrintBoxTypeDefaults(const AppSettings& settings, PrintBoxDesign design);

}  // namespace corvane::buy
