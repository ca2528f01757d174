/*
 * Measures and draws one page of the order PDF. The header and footer functions take an optional
 * painter: pageFrame calls them without one to get their heights, and paintInvoicePage calls the
 * same code with one, so the measured and the drawn heights agree. Painting runs from the top
 * down, y growing by the height that each part returns, while the footer line hangs from the
 * bottom of the content span. The logo is loaded beforehand by loadOrderLogo and handed to both,
 * because its proportions decide the height of the first header.
 */
#include "make/documents/InvoicePage.h"

#include "make/documents/InvoiceClosing.h"
#include "make/documents/InvoiceRows.h"
#include "make/documents/OrderPagination.h"
#include "make/documents/PdfPaint.h"
#include "platform/BareName.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"
#include "render/PdfPage.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace corvane::make {
namespace {

constexpr double kLogoHeight = 70;
constexpr double kLogoPixelsPerPoint = 4;  // a logo is drawn from pixels: enough of them for print

/// The first page of the PDF at `path`, drawn at up to `pixels` on its longer side; null when it is no PDF.
QImage pdfLogo(const QString& path, int pixels) {
    QFile file(path);
    // The signature has to stand at the very start of the file; anything else is not handed to the
    // PDF renderer.
    if (!file.open(QIODevice::ReadOnly) || !file.read(5).startsWith("%PDF")) return {};
    file.close();
    return renderFirstPdfPage(path, [pixels](QSizeF points) {
        if (points.isEmpty()) return QSize();
        // A long, narrow page could round to zero on its short side, hence the floor of one pixel:
        // 2000 × 0.5 points at 1120 pixels would come to 1120 × 0.28.
        return points.scaled(QSizeF(pixels, pixels), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    });
}

/// The left part of the first page's header: the logo, or the studio's name over "Order", or nothing; drawn
/// when `painter` is set. Returns its height.
double paintHeaderLeft(QPainter* painter, const InvoicePage& page, const QImage& logo, double left, double top,
                       double maxWidth) {
    const AppSettings& settings = *page.settings;
    if (!logo.isNull()) {
        const double margin = pointsFromMM(settings.logoMarginMM);
        // Margins wider than the room would give a negative box; 1 point is the floor.
        const double inner = std::max(1.0, maxWidth - 2 * margin);
        // The side that reaches its limit first decides: 400 × 100 pixels in a box 250 wide
        // becomes 250 × 62.5, not 280 × 70. A small logo is enlarged the same way.
        const QSizeF size = QSizeF(logo.size()).scaled(QSizeF(inner, kLogoHeight), Qt::KeepAspectRatio);
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(QRectF(QPointF(left + margin, top + margin), size), logo);
            painter->restore();
        }
        return size.height() + 2 * margin;
    }
    if (!settings.showCompanyName || platform::trimSpacesAndTabs(settings.companyName).isEmpty()) return 0;
    double y = top;
    y += pdf::place(painter, pdf::textBlock(settings.companyName, pdf::font(20, QFont::DemiBold), maxWidth),
                    QPointF(left, y), pdf::kPrimary);
    // The 2 points stand twice, in the advance and in the position; change both together.
    y += 2 + pdf::place(painter, pdf::textBlock(QStringLiteral("Order"), pdf::font(13), maxWidth), QPointF(left, y + 2),
                        pdf::kSecondary);
    return y - top;
}

// The left and right parts start at the same `top`, and the taller one decides where the customer
// line or the rule follows. The returned height includes the 10 points under the rule; without a
// painter the same sums run and nothing is drawn.
double paintFirstHeader(QPainter* painter, const InvoicePage& page, const QImage& logo, double left, double top,
                        double width) {
    // The right part: order number over the date, against the trailing edge.
    const double rightWidth = width * 0.4;
    const double rightX = left + width - rightWidth;
    double right = top;
    right += pdf::place(painter,
                        pdf::textBlock(QStringLiteral("Order ") + page.orderNumber, pdf::font(11, QFont::Medium),
                                       rightWidth, 1, LineAlignment::trailing),
                        QPointF(rightX, right), pdf::kPrimary);
    right +=
        2 + pdf::place(painter, pdf::textBlock(page.dateText, pdf::font(11), rightWidth, 1, LineAlignment::trailing),
                       QPointF(rightX, right + 2), pdf::kSecondary);
    const double leftHeight = paintHeaderLeft(painter, page, logo, left, top, width - rightWidth - pdf::kDefaultGap);
    double y = top + std::max(leftHeight, right - top);

    const QString customer = page.customerName.trimmed();
    if (page.settings->showCustomerName && !customer.isEmpty())
        y += 6 +
             pdf::place(painter,
                        pdf::textBlock(QStringLiteral("Prepared for ") + customer, pdf::font(12, QFont::Medium), width),
                        QPointF(left, y + 6), pdf::kPrimary);
    pdf::rule(painter, left, y + 10, width);
    return y + 10 + 1 + 10 - top;
}

double paintLaterHeader(QPainter* painter, const InvoicePage& page, double left, double top, double width) {
    const QString text = QStringLiteral("Order ") + page.orderNumber + QStringLiteral(" — continued");
    return pdf::place(painter, pdf::textBlock(text, pdf::font(11), width), QPointF(left, top), pdf::kSecondary) + 6;
}

/// The top and bottom of the room between the page's letterhead spaces.
std::pair<double, double> contentSpan(const AppSettings& settings) {
    // A letterhead space is added to the page padding; a zero or negative setting adds nothing, so
    // content stays inside the padding.
    const double top = page::kPadding + (settings.letterheadTopMM > 0 ? pointsFromMM(settings.letterheadTopMM) : 0);
    const double bottom = page::kHeight - page::kPadding -
                          (settings.letterheadBottomMM > 0 ? pointsFromMM(settings.letterheadBottomMM) : 0);
    return {top, bottom};
}

constexpr double kAboveFooter = 10;  // the least space between the last row and the footer line

}  // namespace

QImage loadOrderLogo(const AppSettings& settings, const QString& brandingFolder) {
    if (!settings.logoPath) return {};
    const auto file = platform::fileInFolder(brandingFolder, *settings.logoPath);
    if (!file || !platform::isRegularFile(*file)) return {};
    // 70 × 4 × 4 = 1120 pixels for the longer side, so a logo four times as wide as it is high
    // still has 4 pixels per point at its full height.
    const int pixels = int(kLogoHeight * kLogoPixelsPerPoint * 4);
    QImageReader reader(*file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Asks the reader for the reduced size: 4000 × 3000 pixels come out as 1120 × 840. The limit
    // is square, so a quarter turn by the auto-transform does not matter. Smaller logos, and files
    // that do not tell their size before decoding, are read as they are.
    if (full.isValid() && std::max(full.width(), full.height()) > pixels)
        reader.setScaledSize(full.scaled(QSize(pixels, pixels), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (!image.isNull()) return image;
    return pdfLogo(*file, pixels);
}

// Everything is measured at top 0, as the heights alone are wanted. The letterhead spaces are not
// part of these heights; contentSpan takes them off the page separately.
PageFrame pageFrame(const InvoicePage& page, const QImage& logo) {
    const double left = page::kPadding;
    const double columns = pdf::paintColumnHeader(nullptr, left, 0, page::kContentWidth);
    return {
        .firstHeader = paintFirstHeader(nullptr, page, logo, left, 0, page::kContentWidth) + columns,
        .laterHeader = paintLaterHeader(nullptr, page, left, 0, page::kContentWidth) + columns,
        .footer = pdf::paintPageFooter(nullptr, page, left, 0, page::kContentWidth) + kAboveFooter,
    };
}

void paintInvoicePage(QPainter& painter, const InvoicePage& page, const QImage& logo, pdf::DocumentRows& rows,
                      const RowLayout& closing) {
    rows.readAhead(page.blocks);
    const AppSettings& settings = *page.settings;
    const double left = page::kPadding;
    const double width = page::kContentWidth;
    const auto [top, bottom] = contentSpan(settings);

    painter.fillRect(QRectF(0, 0, page::kWidth, page::kHeight), Qt::white);
    double y = top;
    y += page.isFirst ? paintFirstHeader(&painter, page, logo, left, y, width)
                      : paintLaterHeader(&painter, page, left, y, width);
    y += pdf::paintColumnHeader(&painter, left, y, width);
    // The footer is measured before the rows are drawn, because the closing section is placed
    // against its top edge.
    const double footerTop = bottom - pdf::paintPageFooter(nullptr, page, left, 0, width);
    for (const PDFBlock& block : page.blocks) y += rows.paint(painter, block, left, y);
    if (page.showTotals) {
        double above = kAboveFooter;
        if (closing.extent.isWhole(page.closingPart)) {
            // The whole section floats halfway between the last row and the footer line, with at least 10
            // points above it and 8 below.
            const double height = closing.extent.height() - closing.extent.padBottom;
            // With the footer at 760, the last row ending at 500 and a section 100 high, 160
            // points are free: 80 go above and 80 stay below. A section split over pages skips
            // this and starts 10 points under what precedes it.
            const double free = footerTop - y - height;
            above = std::max(kAboveFooter, free / 2);
            if (free - above < closing.extent.padBottom)
                above = std::max(kAboveFooter, free - closing.extent.padBottom);
        }
        closing.paint(&painter, page.closingPart, left, y + above);
    }
    pdf::paintPageFooter(&painter, page, left, footerTop, width);
}

}  // namespace corvane::make
