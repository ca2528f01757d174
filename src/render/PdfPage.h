#pragma once
// The first page of a PDF drawn to a picture by QtPdf, which lives in the pdf module (platform/LazyModule.h),
// opened by the first PDF drawn. Any thread (each call opens its own document).

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace corvane {

/// The picture's size for a page of `points` (its size in points); an empty size draws nothing.
using PdfPageSize = std::function<QSize(QSizeF points)>;

/// The first page of the PDF at `path`, drawn at the size `sizeFor` gives. Null when the file is no PDF or holds
/// no page, when `sizeFor` gives an empty size, and when the pdf module cannot be loaded.
QImage renderFirstPdfPage(const QString& path, const PdfPageSize& sizeFor);

/// The pdf module's entry behind renderFirstPdfPage.
using FirstPdfPageEntry = QImage (*)(const QString& path, const PdfPageSize& sizeFor);
inline constexpr char kFirstPdfPageEntry[] = "corvane_pdf_first_page";

}  // namespace corvane
