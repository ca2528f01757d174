#pragma once
// The cart line of the framed or flat design on the Buy screen: its wording (title, subtitle, detail), its
// price and the checks Add to Cart and the Designs pane make first. Read-only functions of the Buy screen's
// state and its store; main thread.

#include "buy/cart/CartLineWording.h"

#include <QString>

#include <optional>

namespace corvane::buy {

class BuyState;

/// True when a placement of the current design that holds a photo shows it in black and white.
bool hasBlackAndWhitePhoto(const BuyState& state);
/// The size of one print in the piece ("Print 8.0 × 10.0in", "Each 10.0 × 10.0in"); none for a design on a
/// custom layout, a print or a canvas.
std::optional<QString> cartSizeText(const BuyState& state);
/// The mount of the current framed design ("no mount", "2.0in White, single mount").
QString mountWording(const BuyState& state);
/// The required framed wording fields are filled (always true for prints, canvases and wall art).
bool requiredFramedFieldsFilled(const BuyState& state);
/// The option and wording lines of the current framed design.
QStringList framedChoiceLines(const BuyState& state);
/// The surcharges of the framed options chosen on screen.
double framedOptionsPrice(const BuyState& state);
/// The price of the current single, collage or cluster.
double framedPrice(const BuyState& state);
/// The price of the wall-art panel.
double wallArtPrice(const BuyState& state);
/// The sizes the current flat design is priced from: the canvas sizes in the canvas category, else the
/// print sizes.
const std::vector<SizePreset>& currentSizePresets(const BuyState& state);
/// The price of the current design by its kind: framed, wall art, or the size list of a print or canvas.
double designPrice(const BuyState& state);
/// Title, subtitle and detail of the current design's cart line.
CartLineText cartLineText(const BuyState& state);

}  // namespace corvane::buy
