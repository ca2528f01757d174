// The pdf module: the first page of a PDF drawn by QtPdf. Any thread.
#include "platform/LazyModule.h"
#include "render/PdfPage.h"

#include <QPdfDocument>

#include <type_traits>

CORVANE_MODULE_ENTRY QImage corvane_pdf_first_page(const QString& path, const corvane::PdfPageSize& sizeFor) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1) return {};
    const QSize size = sizeFor(document.pagePointSize(0));
    if (size.isEmpty()) return {};
    return document.render(0, size);
}
static_assert(std::is_same_v<decltype(&corvane_pdf_first_page), corvane::FirstPdfPageEntry>);
