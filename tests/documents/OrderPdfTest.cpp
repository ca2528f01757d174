// The order PDF as a file: pages drawn as their reference pictures, sound by qpdf's check, with the
// customer, every line's title and the totals in its text; bad input (huge notes, amounts that are no
// numbers, missing pictures and logos) still gives a whole file, and a destination that cannot be written
// gives a clear error, leaving what was there and no temporary file. Written as a job with progress and cancel.
#include "DocumentFixtures.h"
#include "GoldenImage.h"

#include "jobs/ProgressSink.h"
#include "make/documents/OrderPdf.h"
#include "store/cart/OrderTotals.h"
#include "support/FileSizeCap.h"
#include "support/LocaleScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <limits>

namespace corvane::test {
namespace {

using make::OrderPdfRequest;

class OrderPdfTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_out = root() + QStringLiteral("/out");
        QDir().mkpath(m_out);
    }

    QString thumb(const QString& name, const QColor& colour, QSize size = QSize(120, 90)) {
        const QString path = root() + QStringLiteral("/cart/") + name + QStringLiteral(".png");
        writeThumbnail(path, colour, size);
        return path;
    }

    /// An order with a bit of everything: framed pieces, a print group, digital files, a collection, a credit,
    /// a missing picture, line notes, order notes, payments, an adjustment and a footer text.
    OrderPdfRequest mixedOrder() {
        OrderPdfRequest r;
        r.settings.currencyCode = QStringLiteral("GBP");
        r.settings.companyName = QStringLiteral("Harbour Light Studio");
        r.settings.showCompanyName = true;
        r.settings.orderFooterText =
            QStringLiteral("Orders are ready to collect in three weeks. Thank you for choosing us.");
        r.customerName = QStringLiteral("Ann Lee");
        r.dateText = QStringLiteral("9 May 2025");
        r.orderNumber = QStringLiteral("2025-05-09-011");
        r.orderNotes = QStringLiteral("Collect on Saturday morning.\nGift wrap the album.");
        r.lines = {
            cartLine("Framed print 16x20", 150, 2, CartLineKind::product, "Hang in the hallway",
                     thumb("framed", QColor(70, 110, 160))),
            cartLine("Print 8x10", 25, 2, CartLineKind::product, {}, thumb("p1", QColor(200, 120, 60))),
            cartLine("Print 10 x 8", 25, 1, CartLineKind::product, "Black and white", thumb("p2", QColor(90, 160, 90))),
            cartLine("Digital file", 30, 1, CartLineKind::digital, {},
                     thumb("d1", QColor(160, 80, 160), QSize(90, 120))),
            cartLine("Digital file", 30, 1, CartLineKind::digital, {}, thumb("d2", QColor(60, 160, 170))),
            cartLine("Canvas 20x30", 220, 1, CartLineKind::product, {}, root() + QStringLiteral("/cart/gone.png")),
            cartLine("Gold collection", 899, 1, CartLineKind::collection),
            cartLine("Loyalty credit", -40, 1, CartLineKind::custom),
        };
        r.lines[0].subtitle = QStringLiteral("Black oak, white mount");
        r.lines[0].detail = QStringLiteral("Ann & the twins");
        r.lines[1].detail = QStringLiteral("IMG_0042");
        r.lines[3].detail = QStringLiteral("IMG_0107 — the long caption of a file");
        Payment card;
        card.amount = 500;
        card.method = QStringLiteral("Card");
        Payment cash;
        cash.amount = 120.5;
        cash.method = QStringLiteral("Cash");
        r.payments = {card, cash};
        CustomerOrder order;
        order.cart = r.lines;
        order.priceAdjustment = -25;
        r.totals = store::totalsOf(order, r.settings.vatRatePercent);
        return r;
    }

    QString write(const OrderPdfRequest& request, const QString& name) {
        const QString path = m_out + QLatin1Char('/') + name;
        const auto written = make::writeOrderPDF(request, path);
        EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().reason.toStdString());
        QString why;
        EXPECT_TRUE(qpdfAccepts(path, &why)) << why.toStdString();
        return path;
    }

    QString m_out;
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedKingdom)};
};

TEST_F(OrderPdfTest, pagesMatchTheirReferences) {
    OrderPdfRequest mixed = mixedOrder();
    QImage logo(400, 160, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 60, 110));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(10, 10, 140, 140));
        p.fillRect(QRectF(170, 50, 220, 60), QColor(30, 60, 110));
    }
    const QString branding = dataRoot() + QStringLiteral("/branding");
    QDir().mkpath(branding);
    logo.save(branding + QStringLiteral("/logo.png"));
    mixed.settings.logoPath = QStringLiteral("/Users/someone/elsewhere/logo.png");  // only the name counts
    const QString mixedPath = write(mixed, QStringLiteral("mixed.pdf"));
    ASSERT_EQ(pdfPageCount(mixedPath), int(make::orderPdfPages(mixed).size()));
    ASSERT_EQ(pdfPageCount(mixedPath), 2);
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("orderPdf-mixed-p1"), pdfPage(mixedPath, 0), withText));
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("orderPdf-mixed-p2"), pdfPage(mixedPath, 1), withText));

    // A logo that is itself a PDF, under a printed letterhead of one inch.
    {
        QPdfWriter writer(branding + QStringLiteral("/logo.pdf"));
        writer.setPageSize(QPageSize(QSizeF(200, 80), QPageSize::Point));
        writer.setPageMargins({});
        writer.setResolution(72);
        QPainter p(&writer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(150, 40, 60));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, 200, 80), 20, 20);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(20, 15, 50, 50));
    }
    OrderPdfRequest letterhead;
    letterhead.settings.logoPath = QStringLiteral("logo.pdf");
    letterhead.settings.letterheadTopMM = 25.4;
    letterhead.settings.letterheadBottomMM = 10;
    letterhead.customerName = QStringLiteral("  Zoë Ångström  ");
    letterhead.dateText = QStringLiteral("9 May 2025");
    letterhead.orderNumber = QStringLiteral("2025-05-09-001");
    letterhead.lines = {cartLine("Print 5 x 7", 12.5, 3)};
    CustomerOrder order;
    order.cart = letterhead.lines;
    letterhead.totals = store::totalsOf(order, 20);
    const QString letterheadPath = write(letterhead, QStringLiteral("letterhead.pdf"));
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("orderPdf-pdfLogo-p1"), pdfPage(letterheadPath, 0), withText));
}

TEST_F(OrderPdfTest, textHoldsCustomerLinesAndTotals) {
    OrderPdfRequest request = mixedOrder();
    // Sixty lines over several pages.
    for (int i = 0; i < 52; ++i)
        request.lines.push_back(cartLine(QStringLiteral("Framed piece no. %1").arg(i + 1), 10 + i));
    CustomerOrder order;
    order.cart = request.lines;
    order.priceAdjustment = -25;
    request.totals = store::totalsOf(order, 20);
    const QString path = write(request, QStringLiteral("sixty.pdf"));
    const auto pages = make::orderPdfPages(request);
    EXPECT_EQ(pdfPageCount(path), int(pages.size()));
    EXPECT_GT(pages.size(), 3u);

    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Prepared for Ann Lee")));
    for (const CartItem& line : request.lines) {
        const QString caption = line.detail.isEmpty() ? line.title : line.detail;
        // Cells show their caption; rows show their title.
        if (line.kind == CartLineKind::digital || line.title.startsWith(QLatin1String("Print")))
            EXPECT_TRUE(text.contains(caption.left(8))) << caption.toStdString();
        else
            EXPECT_TRUE(text.contains(line.title)) << line.title.toStdString();
    }
    for (const QString& amount :
         {request.settings.formatCurrency(request.totals.items), request.settings.formatCurrency(request.totals.gross),
          request.settings.formatCurrency(request.totals.vat)})
        EXPECT_TRUE(text.contains(amount)) << amount.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages.size())));
    EXPECT_TRUE(text.contains(QStringLiteral("Order 2025-05-09-011 — continued")));
}

TEST_F(OrderPdfTest, badInputStillGivesAWholeFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    OrderPdfRequest request = mixedOrder();
    request.lines[0].notes = QString(10'000, QLatin1Char('n'));
    request.orderNotes = QString(10'000, QLatin1Char('o'));
    request.lines[1].price = nan;
    request.lines[4].price = std::numeric_limits<double>::infinity();
    request.payments[0].amount = nan;
    request.totals.items = nan;
    request.totals.gross = std::numeric_limits<double>::infinity();
    request.settings.logoPath = QStringLiteral("../../not-there.png");
    const QString path = write(request, QStringLiteral("bad.pdf"));
    const QString text = pdfText(path);
    EXPECT_FALSE(text.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QLatin1String("inf"), Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(QStringLiteral("£0.00")));
    // Notes longer than a page are cut where the page ends, so the totals and footers stay on the paper.
    EXPECT_TRUE(text.contains(QStringLiteral("…")));
    EXPECT_TRUE(text.contains(QStringLiteral("Balance due")));
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Light Studio")));  // the logo is gone: the name shows
}

TEST_F(OrderPdfTest, aDestinationThatCannotBeWrittenLeavesWhatWasThere) {
    const OrderPdfRequest request = mixedOrder();
    const QString path = m_out + QStringLiteral("/order.pdf");
    writeFile(path, "the studio's earlier order");
    {
        const FileSizeCap full(4 << 10);
        const auto written = make::writeOrderPDF(request, path);
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().kind, make::DocumentError::Kind::cannotWrite);
        EXPECT_FALSE(written.error().reason.isEmpty());
    }
    EXPECT_EQ(readFile(path), QByteArray("the studio's earlier order"));
    EXPECT_EQ(filesIn(m_out), QStringList{"order.pdf"});

    writeFile(root() + QStringLiteral("/plain-file"), "x");
    for (const QString& bad :
         {root() + QStringLiteral("/missing/order.pdf"), root() + QStringLiteral("/plain-file/order.pdf")})
        EXPECT_FALSE(make::writeOrderPDF(request, bad).has_value()) << bad.toStdString();
}

/// Records the progress a job shows, and asks it to stop when told to.
class RecordingSink : public jobs::ProgressSink {
public:
    explicit RecordingSink(bool cancel) : m_cancel(cancel) {}
    void setRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void setValue(int value) override { values.push_back(value); }
    void setStatus(const QString&) override {}
    bool isCanceled() const override { return m_cancel; }

    std::pair<int, int> range{-1, -1};
    std::vector<int> values;

private:
    bool m_cancel;
};

TEST_F(OrderPdfTest, writtenAsAJobWithProgressAndCancel) {
    OrderPdfRequest request = mixedOrder();
    for (int i = 0; i < 40; ++i) request.lines.push_back(cartLine(QStringLiteral("Framed %1").arg(i), 10));
    const int pageCount = int(make::orderPdfPages(request).size());
    const QString path = m_out + QStringLiteral("/job.pdf");
    QObject context;

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        writeFile(path, "before");
        auto sink = std::make_shared<RecordingSink>(cancel);
        std::optional<std::expected<void, make::DocumentError>> outcome;
        QEventLoop loop;
        auto job = make::startOrderPDF(&context, request, path,
                                       [&](std::expected<void, make::DocumentError> result) {
                                           outcome = std::move(result);
                                           loop.quit();
                                       },
                                       {.progress = sink});
        if (!outcome) loop.exec();
        ASSERT_TRUE(outcome.has_value());
        if (cancel) {
            ASSERT_FALSE(outcome->has_value());
            EXPECT_EQ(outcome->error().kind, make::DocumentError::Kind::cancelled);
            EXPECT_EQ(readFile(path), QByteArray("before"));
        } else {
            EXPECT_TRUE(outcome->has_value());
            EXPECT_EQ(sink->range, std::pair(0, pageCount));
            ASSERT_FALSE(sink->values.empty());
            EXPECT_EQ(sink->values.back(), pageCount);
            EXPECT_TRUE(qpdfAccepts(path));
        }
        EXPECT_EQ(filesIn(m_out), QStringList{"job.pdf"});
    }
}

}  // namespace
}  // namespace corvane::test
