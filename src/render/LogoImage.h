#pragma once
// The studio's logo as a picture: a PNG or JPEG read as it is, a PDF's first page drawn by QtPdf (PdfPage.h),
// each at a given height. One reader for every place that shows the logo (the settings page's preview, the order
// PDF's letterhead). Free function; safe on any thread (each call opens its own document).

#include <QImage>
#include <QString>

namespace corvane {

/// The logo file at `path` drawn `height` pixels high, its width following its aspect ratio (a PDF page at
/// its own proportions, transparent around its drawing). Null when the file is missing, is no image or PDF,
/// holds no page, or claims a size no logo has (the reader refuses it before decoding).
QImage loadLogoImage(const QString& path, int height);

}  // namespace corvane
