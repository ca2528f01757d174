#pragma once
// The picture of a cart line: a product drawing rendered off screen on a clear background at device pixel
// ratio 2 and written whole, as a PNG named by a new UUID, into the data folder's "cart" folder. Any thread.

#include "store/cart/CartPictureFile.h"

#include <QSizeF>
#include <QString>

#include <expected>
#include <functional>

class QPainter;
class QRectF;

namespace corvane {

/// Renders `paint` (drawing in points, origin at the top-left) into a picture of `size` points and writes it
/// into the cart folder through a temporary file. Returns the picture written at its new path, or, when the
/// file could not be written (nothing is left behind then), the picture unwritten: its PNG bytes kept for that
/// path, with why. The error text when the size is empty or the picture could not be encoded.
std::expected<store::CartPictureFile, QString> writeCartPicture(QSizeF size,
                                                                const std::function<void(QPainter&)>& paint);

/// A cart line's thumbnail: a product view of `size` points, drawn by `paint` into the box it is given, with
/// 2 transparent points around it on every side, so a view W × H points gives (W + 4) × 2 by (H + 4) × 2
/// pixels. The picture as writeCartPicture leaves it (a write that failed is logged as a failure of
/// writeCartThumbnail, its bytes kept to be written again); no path when nothing could be drawn (logged too).
/// A line names only a file that was written, never one that is not there.
store::CartPictureFile writeCartThumbnail(QSizeF size, const std::function<void(QPainter&, const QRectF&)>& paint);

/// Points per inch of a framed or flat product's cart thumbnail: its longest side at 760 points, and 760
/// points per inch for a product under one inch.
double cartThumbnailPointsPerInch(QSizeF outerInches);

}  // namespace corvane
