#pragma once
// "Order as print": a loose borderless print of one photo at one of the studio's print sizes, put straight
// into the active customer's cart. The photo is tagged "Print" at once; its cart picture (the print's face,
// 760 points on its longer side) is drawn and written on the jobs area's pool, and the line and the notice
// follow on the main thread. Main thread, apart from the picture.

#include "model/CustomerOrder.h"
#include "model/ImageItem.h"
#include "model/RateCard.h"
#include "store/cart/CartPictureFile.h"

#include <QSizeF>
#include <QString>

#include <memory>

namespace corvane {
class ImageCache;
struct RenderContext;
}
namespace corvane::jobs {
class Job;
}

namespace corvane::ui {

struct PhotoMenuServices;

/// The print's shape for a photo: the size turned to the photo's orientation (a square photo counts as
/// landscape) and the scale of its cart picture.
struct QuickPrintShape {
    double widthInches = 0;
    double heightInches = 0;
    double pointsPerInch = 0;  ///< 760 over the longer side, that side counted as at least 1 inch
};
QuickPrintShape quickPrintShape(const ImageItem& photo, const SizePreset& size);

/// The cart line of a quick print, without its picture (OrderBook::addCartLines places it): "Print · 8×10""
/// (sides rounded, halves away from zero), "Borderless", "Image: <file name>", the size's price.
CartItem quickPrintLine(const ImageItem& photo, const SizePreset& size);

/// Draws the face of `photo` printed borderless at `size` and writes it as the print's cart picture, with
/// the clear margin of every cart line's picture. Any thread; `images` gives the photo. The picture as
/// writeCartThumbnail leaves it: written, kept unwritten when its write failed (logged), or none.
store::CartPictureFile writeQuickPrintPicture(ImageCache& images, const ImageItem& photo, const SizePreset& size,
                                              const RenderContext& context);

/// Orders the photo `photoID` as a quick print at `size`: tags it "Print" when that tag exists and is
/// missing, starts the picture, and once it is written (or its write failed: the order book then keeps it
/// to write again, and the failure is logged) appends the line to the active cart and asks the shell for the cart
/// notice, unless the shell is gone by then. Nothing happens when no photo has the id, and no line is added when the
/// photo has left the Folio by the time the picture is done. The job is returned for callers that must wait for it; the
/// order book is its context, so a Folio that goes first receives nothing.
std::shared_ptr<jobs::Job> orderQuickPrint(const PhotoMenuServices& services, QUuid photoID, const SizePreset& size);

}  // namespace corvane::ui
