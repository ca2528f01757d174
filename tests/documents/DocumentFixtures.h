#pragma once
// Shared pieces of the order-document tests: cart lines made in one call, thumbnails drawn as PNG files with
// transparency, and the checks a written PDF gets (qpdf's structure check, pdftotext's text, pages rendered
// to pictures with QtPdf).

#include "model/CustomerOrder.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::test {

/// A cart line of `kind` titled `title`.
CartItem cartLine(const QString& title, double price, std::int64_t quantity = 1,
                  CartLineKind kind = CartLineKind::product, const QString& notes = {},
                  const QString& thumbnailPath = {});

/// Writes a `size` PNG at `path`: a rounded `colour` card on a transparent ground, so that flattening shows.
void writeThumbnail(const QString& path, const QColor& colour, QSize size = QSize(120, 90));

/// The exit code of `program` with `arguments` (-1 when it did not run) and what it wrote to its output.
struct ToolRun {
    int exitCode = -1;
    QString output;
};
ToolRun runTool(const QString& program, const QStringList& arguments);

/// The text pdftotext reads from the PDF at `path`.
QString pdfText(const QString& path);
/// A word of a PDF as pdftotext reads it: its page (from 0), its box in points from the page's top-left
/// corner, and its text.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};
/// Every word of the PDF at `path`, page by page in reading order.
std::vector<PdfWord> pdfWords(const QString& path);
/// True when `qpdf --check` finds the PDF at `path` sound; the reason otherwise in `why`.
bool qpdfAccepts(const QString& path, QString* why = nullptr);
/// The number of pages of the PDF at `path` and page `index` rendered at 72 dots per inch (595 × 842).
int pdfPageCount(const QString& path);
QImage pdfPage(const QString& path, int index);

/// The files in `folder`, hidden ones included.
QStringList filesIn(const QString& folder);

}  // namespace corvane::test
