/*
 * Forwards a page request to the pdf module's entry point.
 */
#include "render/PdfPage.h"

#include "platform/LazyModule.h"

namespace corvane {

QImage renderFirstPdfPage(const QString& path, const PdfPageSize& sizeFor) {
    // Looked up once; a failed lookup is kept too and not retried.
    static const auto entry = platform::moduleFunction<FirstPdfPageEntry>("pdf", kFirstPdfPageEntry);
    return entry ? entry(path, sizeFor) : QImage();
}

}  // namespace corvane
