#pragma once
// The framed or flat design on the Buy screen as one value, resolved once from the design value: its kind
// and slot, the slot's design, and everything its price, cart-line wording and checks read (the frame,
// the custom layout, its sizes, the layout's wording, the framed option choices and wording, the photos it
// shows). Every price and wording of such a design is a function of this value and the studio's settings,
// so Add to Cart, the actions panel and the tests ask the same functions. Plain values; any thread.

#include "buy/core/CartLineWording.h"
#include "buy/core/CurrentDesign.h"
#include "buy/core/FramedPricing.h"
#include "buy/core/KindTraits.h"
#include "buy/core/SlotDesign.h"
#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/ImageItem.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace corvane::buy {

struct ProductDesign {
    ProductKind kind = ProductKind::single;
    DesignSlot slot = DesignSlot::single;
    SlotDesign design;
    std::optional<FrameStyle> frame;     ///< its moulding when the kind holds one and the catalogue has it
    std::optional<CustomLayout> layout;  ///< the custom layout the design names, when it exists
    QSizeF outer;                        ///< width and height as hung, inches
    QSizeF layoutArea;                   ///< a collage-type design's grid or layout, without mount or frame
    std::size_t openings = 1;            ///< its photo openings
    QStringList layoutWording;           ///< the wording of its layout's filled text boxes, in box order
    TextMap optionChoices;               ///< the framed option choices on screen
    TextMap textValues;                  ///< the framed wording on screen
    std::vector<ImageItem> photos;       ///< the Folio's photos it shows (those still in the Folio)
};

/// What resolving a design value reads besides the value: the catalogue's mouldings and custom layouts and
/// the open Folio's photos.
struct DesignSources {
    const std::vector<FrameStyle>& frames;
    const std::vector<CustomLayout>& layouts;
    const std::vector<ImageItem>& photos;
};

/// The design value's current kind and slot with a copy of the slot's design, its frame and custom layout
/// from `sources` (none when they hold no such id), its sizes and openings, its layout's wording, the framed
/// choices and wording, and the Folio's records of the photos it places.
ProductDesign resolveDesign(const BuyDesignSnapshot& value, const DesignSources& sources);

/// The moulding width of `frame`, inches; 0 without a frame.
double frameWidthOf(const std::optional<FrameStyle>& frame);

/// The sizes a flat design of `kind` is priced from: the canvas sizes for a canvas, else the print sizes.
const std::vector<SizePreset>& sizePresetsFor(const AppSettings& settings, ProductKind kind);

/// The placements of the openings the piece has, in opening order: a one-opening design's one, else the
/// first `openings` of the list. Placements past the openings (kept for a layout that grows again) show
/// nowhere: the piece's picture, cart line, photo list and checks leave them out.
std::span<const Placement> shownPlacements(const ProductDesign& design);
/// The photos the piece shows, in opening order (twice when placed twice): the photos of its cart line.
std::vector<QUuid> placedImageIDs(const ProductDesign& design);
/// True as soon as the design shows one photo in its openings (or, on a layout, wording).
bool isFilled(const ProductDesign& design);
/// True when a photo the piece shows is shown in black and white.
bool hasBlackAndWhitePhoto(const ProductDesign& design);
/// The required framed wording fields are filled (always true for prints, canvases and wall art).
bool requiredFramedFieldsFilled(const ProductDesign& design, const AppSettings& settings);
/// Every photo the piece shows is one of the open Folio's (`photos`): none was removed from it or belongs
/// to a Folio open before.
bool placesOnlyFolioPhotos(const ProductDesign& design);
/// What Add to Cart and saving need: the required wording, a moulding the catalogue holds for a framed
/// kind, content, and only photos of the open Folio.
bool canAddDesign(const ProductDesign& design, const AppSettings& settings);

/// The price by the kind's rule: a framed kind by the framed price, wall art by its own, a print or canvas
/// by the size list (0 for a size not on it).
double designPrice(const ProductDesign& design, const AppSettings& settings);

/// The size of one print in the piece ("Print 8.0 × 10.0in", "Each 10.0 × 10.0in"); none for a design on
/// a custom layout, a print or a canvas.
std::optional<QString> cartSizeText(const ProductDesign& design, const AppSettings& settings);
/// The mount of a framed design ("no mount", "2.0in White, single mount"); "no mount" for other kinds.
QString mountWording(const ProductDesign& design, const AppSettings& settings);
/// The option and wording lines of a framed design; none for other kinds.
QStringList framedChoiceLines(const ProductDesign& design, const AppSettings& settings);
/// Title, subtitle and detail of the design's cart line.
CartLineText cartLineText(const ProductDesign& design, const AppSettings& settings);

}  // namespace corvane::buy
