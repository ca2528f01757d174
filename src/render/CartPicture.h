#pragma once
// The picture of a cart line: a product drawing rendered off screen on a clear background at device pixel
// ratio 2 and written whole, as a PNG named by a new UUID, into the data folder's "cart" folder. Any thread.

#include <QSizeF>
#include <QString>

#include <expected>
#include <functional>

class QPainter;

namespace corvane {

/// Renders `paint` (drawing in points, origin at the top-left) into a picture of `size` points and writes it
/// into the cart folder through a temporary file. Returns the new file's path, or the error text when the size
/// is empty or the file could not be written (nothing is left behind then).
std::expected<QString, QString> writeCartPicture(QSizeF size, const std::function<void(QPainter&)>& paint);

}  // namespace corvane
