// The order PDF as a file: pages drawn as their reference pictures, sound by qpdf's check, with the
// customer, every line's title and the totals in its text; bad input (huge notes, amounts that are no
// numbers, missing pictures and logos) still gives a whole file, and a destination that cannot be written
// gives a clear error, leaving what was there and no temporary file. Written as a job with progress and cancel.
#include "DocumentFixtures.h"
#include "GoldenImage.h"

#include "jobs/ProgressSink.h"
#include "make/documents/OrderPagination.h"
#include "make/documents/OrderPdf.h"
#include "store/cart/OrderTotals.h"
#include "support/FileSizeCap.h"
#include "support/LocaleScope.h"
#include "support/TaxTotalsRows.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <QEventLoop>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <limits>
#include <map>

namespace corvane::test {
namespace {

using make::OrderPdfRequest;

// Results go to m_out and inputs elsewhere under root(), so a listing of m_out shows just what
// writing the PDF left there. Tests that expect a good file go through write(), which also has
// qpdf check it.
class OrderPdfTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_out = root() + QStringLiteral("/out");
        QDir().mkpath(m_out);
    }

    // Pictures go to root()/cart and not to m_out, where they would appear in the listings that
    // look for leftover files.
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
        // The lines come to 1,514.00, and the adjustment of -25 brings the order to 1,489.00. The
        // totals are a stored result and do not follow later changes, so a test that adds lines
        // and checks amounts has to work them out again.
        CustomerOrder order;
        order.cart = r.lines;
        order.priceAdjustment = -25;
        r.totals = store::totalsOf(order, r.settings);
        return r;
    }

    QString write(const OrderPdfRequest& request, const QString& name) {
        const QString path = m_out + QLatin1Char('/') + name;
        const auto written = make::writeOrderPDF(request, path);
        // The reason is read only after a failure, as an expected that holds its value has no
        // error to read. The checks do not stop the test, so the path comes back even when writing
        // failed.
        EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().reason.toStdString());
        QString why;
        EXPECT_TRUE(qpdfAccepts(path, &why)) << why.toStdString();
        return path;
    }

    QString m_out;
    // Made with the fixture, before SetUp runs, and kept until the test is over, so the number
    // format does not change between working out an expected text and writing the PDF.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedKingdom)};
};

TEST_F(OrderPdfTest, pagesMatchTheirReferences) {
    OrderPdfRequest mixed = mixedOrder();
    QImage logo(400, 160, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        // The painter has a block of its own because it must be finished with the picture before
        // the logo is saved.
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
    // The pagination and the written file must agree on the number of pages. The fixed 2 after it
    // makes sure that the two reference pictures cover the whole document.
    ASSERT_EQ(pdfPageCount(mixedPath), int(make::orderPdfPages(mixed).size()));
    ASSERT_EQ(pdfPageCount(mixedPath), 2);
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("orderPdf-mixed-p1"), pdfPage(mixedPath, 0), withText));
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("orderPdf-mixed-p2"), pdfPage(mixedPath, 1), withText));

    // A logo that is itself a PDF, under a printed letterhead of one inch.
    {
        QPdfWriter writer(branding + QStringLiteral("/logo.pdf"));
        writer.setPageSize(QPageSize(QSizeF(200, 80), QPageSize::Point));
        writer.setPageMargins({});
        // With a 72 dpi resolution and no margins one painter unit is one point, so the 200 × 80
        // rectangle fills the logo's page exactly. The painter and then the writer end with this
        // block, which completes the file before it is used as a logo.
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
    letterhead.totals = store::totalsOf(order, letterhead.settings);
    const QString letterheadPath = write(letterhead, QStringLiteral("letterhead.pdf"));
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("orderPdf-pdfLogo-p1"), pdfPage(letterheadPath, 0), withText));
}

TEST_F(OrderPdfTest, textHoldsCustomerLinesAndTotals) {
    OrderPdfRequest request = mixedOrder();
    // Sixty lines over several pages.
    for (int i = 0; i < 52; ++i)
        request.lines.push_back(cartLine(QStringLiteral("Framed piece no. %1").arg(i + 1), 10 + i));
    // mixedOrder has eight lines, which the 52 above bring to sixty. Its totals no longer fit them
    // and are worked out again from the full cart.
    CustomerOrder order;
    order.cart = request.lines;
    order.priceAdjustment = -25;
    request.totals = store::totalsOf(order, request.settings);
    const QString path = write(request, QStringLiteral("sixty.pdf"));
    const auto pages = make::orderPdfPages(request);
    EXPECT_EQ(pdfPageCount(path), int(pages.size()));
    EXPECT_GT(pages.size(), 3u);

    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Prepared for Ann Lee")));
    for (const CartItem& line : request.lines) {
        // A cell's caption is the line's detail, or its title when there is none. Only the first
        // eight characters are looked for, because a caption is one line that may be cut:
        // "IMG_0107 — the long caption of a file" is found by "IMG_0107".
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
    // arg() replaces both %1 with the same number, so for five pages this looks for "Page 5 of 5",
    // the footer of the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages.size())));
    EXPECT_TRUE(text.contains(QStringLiteral("Order 2025-05-09-011 — continued")));
}

TEST_F(OrderPdfTest, theTaxRateIsPrintedAsTheStudioSetIt) {
    // A rate of two or three decimals, common in sales tax, is printed whole: never a rounded figure.
    const struct Row {
        double rate;
        const char* label;
        const char* printed;
    } rows[] = {{20, "", "VAT @ 20%"},
                {12.5, "GST", "GST @ 12.5%"},
                {8.25, "Sales tax", "Sales tax @ 8.25%"},
                {7.375, "Sales tax", "Sales tax @ 7.375%"}};
    for (const Row& row : rows) {
        OrderPdfRequest request;
        request.settings.vatRatePercent = row.rate;
        request.settings.vatLabel = QString::fromUtf8(row.label);
        request.customerName = QStringLiteral("Ann Lee");
        request.dateText = QStringLiteral("9 May 2025");
        request.orderNumber = QStringLiteral("2025-05-09-002");
        request.lines = {cartLine("Framed print 16x20", 1855)};
        CustomerOrder order;
        order.cart = request.lines;
        request.totals = store::totalsOf(order, request.settings);
        // The rows write over the same rate.pdf one after another; the text is read before the
        // next row starts.
        const QString text = pdfText(write(request, QStringLiteral("rate.pdf")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.printed))) << row.printed << "\n" << text.toStdString();
    }
}

TEST_F(OrderPdfTest, theSubtotalAndTheTaxPrintedAddUpToTheTotalPrinted) {
    for (const TaxTotalsRow& row : taxTotalsRows()) {
        SCOPED_TRACE(row.name);
        OrderPdfRequest request;
        request.settings.currencyCode = QString::fromLatin1(row.currency);
        request.settings.vatRatePercent = row.rate;
        request.customerName = QStringLiteral("Ann Lee");
        request.dateText = QStringLiteral("9 May 2025");
        request.orderNumber = QStringLiteral("2025-05-09-003");
        for (double price : row.prices) request.lines.push_back(cartLine("Framed print 16x20", price));
        CustomerOrder order;
        order.cart = request.lines;
        order.priceAdjustment = row.adjustment;
        request.totals = store::totalsOf(order, request.settings);
        // The totals' rows as printed, each the words of one line of the page: its label, then its amount.
        std::map<std::pair<int, int>, QStringList> printed;
        // Words belong to one printed line when they share a page and the rounded height of their
        // middle, so a label at the left and its amount at the right end up in the same list. The
        // middle is used because text of another size on the line has a different top and bottom.
        for (const PdfWord& word : pdfWords(write(request, QStringLiteral("totals.pdf"))))
            printed[{word.page, qRound(word.box.center().y())}].append(word.text);
        const auto units = [&](const QString& label) {
            // The map is ordered by page and then from top to bottom, so the first line that
            // starts with the label is taken, and its last word is the amount. When no line
            // matches, the failure is recorded and -1 is returned, so the comparisons below may
            // fail as well.
            for (const auto& [at, words] : printed)
                if (words.join(u' ').startsWith(label)) return shownUnits(words.back());
            ADD_FAILURE() << "no row " << label.toStdString();
            return std::int64_t(-1);
        };
        const std::int64_t subtotal = units(QStringLiteral("Subtotal (ex VAT)"));
        const std::int64_t tax = units(QStringLiteral("VAT @"));
        const std::int64_t total = units(QStringLiteral("Total (incl VAT)"));
        // The sum uses the figures read from the page, not those of request.totals, since two
        // amounts that are right before rounding can still be printed a unit apart from their
        // total.
        EXPECT_EQ(subtotal + tax, total) << subtotal << " + " << tax;
        EXPECT_EQ(tax, row.tax);
        EXPECT_EQ(total, row.total);
    }
}

TEST_F(OrderPdfTest, everyWordReadsBackAsTyped) {
    // Words a font would draw with its ligatures (fi, fl, ff, ffi, ffl), in every kind of text the PDF sets:
    // searching or copying them from the PDF must find the letters as typed.
    const QString words = QStringLiteral("flyaway proofing office affluent waffle fjord fifty shuffle");
    OrderPdfRequest request;
    request.settings.companyName = QStringLiteral("Fine Affinity Studio");
    request.settings.showCompanyName = true;
    request.settings.showCustomerName = true;
    // The words put before the list differ for each kind of text and are none of the listed words,
    // so they do not disturb the counts below.
    request.settings.orderFooterText = QStringLiteral("Footer: ") + words;
    request.customerName = QStringLiteral("Griffin Clifford");
    request.dateText = QStringLiteral("9 May 2025");
    request.orderNumber = QStringLiteral("2025-05-09-004");
    request.orderNotes = QStringLiteral("Order notes: ") + words;
    CartItem framed = cartLine(QStringLiteral("Title: ") + words, 150, 1, CartLineKind::product,
                               QStringLiteral("Line notes: ") + words);
    framed.subtitle = QStringLiteral("Subtitle: ") + words;
    framed.detail = QStringLiteral("Detail: ") + words;
    CartItem print =
        cartLine(QStringLiteral("Print 8x10"), 25, 1, CartLineKind::product, QStringLiteral("Print notes: ") + words);
    print.detail = QStringLiteral("official");
    // The same print once more without its note, so the caption "official" is set for a print with
    // a note and for one without.
    CartItem plainPrint = print;
    plainPrint.notes.clear();
    request.lines = {framed, print, plainPrint};
    CustomerOrder order;
    order.cart = request.lines;
    request.totals = store::totalsOf(order, request.settings);
    const QString path = write(request, QStringLiteral("ligatures.pdf"));

    QStringList read;
    // Whole words are collected, so "office" is counted only where it stands by itself and a word
    // read back with a letter missing is not counted at all.
    for (const PdfWord& word : pdfWords(path)) read << word.text;
    // Seven kinds of text hold the list once each: every one of its words reads back from each of them.
    for (const QString& word : words.split(QLatin1Char(' '))) EXPECT_EQ(read.count(word), 7) << word.toStdString();
    for (const char* word : {"Fine", "Affinity", "Griffin", "Clifford", "official"})
        EXPECT_TRUE(read.contains(QLatin1String(word))) << word;
    // U+FB00 to U+FB06 are the characters for ready-made Latin ligatures such as ﬁ and ﬄ. A word
    // read back with one of them looks right but is not found by typing its letters.
    for (const QString& word : read)
        for (const QChar c : word) EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) << word.toStdString();
}

TEST_F(OrderPdfTest, badInputStillGivesAWholeFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    OrderPdfRequest request = mixedOrder();
    request.lines[0].notes = QString(10'000, QLatin1Char('n'));
    request.orderNotes = QString(10'000, QLatin1Char('o'));
    // The bad amounts are spread over a print, a digital file, a payment and two of the totals, so
    // each of these places has to turn a value that is no number into a printed amount.
    request.lines[1].price = nan;
    request.lines[4].price = std::numeric_limits<double>::infinity();
    request.payments[0].amount = nan;
    request.totals.items = nan;
    request.totals.gross = std::numeric_limits<double>::infinity();
    request.settings.logoPath = QStringLiteral("../../not-there.png");
    const QString path = write(request, QStringLiteral("bad.pdf"));
    const QString text = pdfText(path);
    // The whole text is searched, so none of the order's own words may contain these letters: a
    // note with "finance" in it would fail here.
    EXPECT_FALSE(text.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QLatin1String("inf"), Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(QStringLiteral("£0.00")));
    // Notes longer than a page carry on over the next pages, whole, and the totals and footers stay on the paper.
    const auto runLength = [&](QChar c) {
        qsizetype total = 0;
        // Line and page ends split the notes into many runs, which are added up. Runs of one or
        // two are left out because ordinary words have them, such as the "nn" of "Ann" and the
        // "oo" of "choosing".
        for (const auto& run : QRegularExpression(QString(c) + QStringLiteral("{3,}")).globalMatch(text))
            total += run.capturedLength();
        return total;
    };
    // An exact count, so a character lost at a page break and a line printed twice both show.
    EXPECT_EQ(runLength(u'n'), 10'000);
    EXPECT_EQ(runLength(u'o'), 10'000);
    EXPECT_TRUE(text.contains(QStringLiteral("Balance due")));
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Light Studio")));  // the logo is gone: the name shows
}

/// Words "<prefix>0001 <prefix>0002 …" making at least `characters` characters: a text each of whose words can
/// be found again in the PDF.
QString numberedWords(QChar prefix, int characters) {
    QStringList words;
    // A word is five characters and a space, so six are counted for each: 600 gives 100 words,
    // n0001 to n0100, and 9,000 gives 1,500. The four digits keep the words equally long up to
    // 9,999 of them.
    for (int i = 1; words.size() * 6 < characters; ++i)
        words << prefix + QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
    return words.join(QLatin1Char(' '));
}

/// The words of `text` made by numberedWords with `prefix`, in order.
QStringList numberedIn(const QString& text, QChar prefix) {
    // The word boundaries on both sides let only complete words count: one broken across two lines
    // is not found and leaves a gap in the list.
    const QRegularExpression word(QStringLiteral("\\b") + prefix + QStringLiteral("\\d{4}\\b"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) found << it.next().captured();
    return found;
}

TEST_F(OrderPdfTest, notesAndDetailsAreWrittenWhole) {
    // A framed piece whose detail names its size, glass, mount and photo and six option choices, with a note;
    // order notes; the notes first 600 characters long, then fifteen times that, over several pages.
    const QStringList detail{"24 × 28in overall",
                             "Glass: Museum glass",
                             "Mount: Ivory double mount 3in",
                             "IMG_1234.jpg",
                             "Hanging: Brass wire",
                             "Finish: Satin lacquer",
                             "Corners: Mitred by hand",
                             "Backing: Archival board",
                             "Label: Signed by the artist",
                             "Box: Gift wrapped"};
    for (const int length : {600, 9000}) {
        SCOPED_TRACE(length);
        OrderPdfRequest request;
        request.settings.currencyCode = QStringLiteral("EUR");
        request.customerName = QStringLiteral("Ann Example");
        request.dateText = QStringLiteral("15 December 2026");
        request.orderNumber = QStringLiteral("2026-12-15-002");
        CartItem framed = cartLine("Framed print 16x20", 321, 1, CartLineKind::product, numberedWords(u'n', length),
                                   thumb("framed", QColor(70, 110, 160)));
        framed.subtitle = QStringLiteral("20 × 24in · Frame: Black oak 2in");
        framed.detail = detail.join(QStringLiteral(" · "));
        request.lines = {framed, cartLine("Framed print 8x10", 120)};
        request.orderNotes = numberedWords(u'o', length);
        CustomerOrder order;
        order.cart = request.lines;
        request.totals = store::totalsOf(order, request.settings);
        const QString path = write(request, QStringLiteral("notes-%1.pdf").arg(length));

        const QString text = pdfText(path);
        // Line breaks become single spaces, so a part of the detail that wraps, such as "Mount:
        // Ivory double mount 3in", is still found as one piece.
        const QString flat = text.simplified();
        for (const QString& part : detail) EXPECT_TRUE(flat.contains(part)) << part.toStdString();
        // Comparing the lists in order shows a word that is lost, repeated or out of place, which
        // a count would not.
        EXPECT_EQ(numberedIn(text, u'n'), numberedIn(framed.notes, u'n'));
        EXPECT_EQ(numberedIn(text, u'o'), numberedIn(request.orderNotes, u'o'));
        // An ellipsis would mean that some text had been shortened to fit.
        EXPECT_FALSE(text.contains(QStringLiteral("…")));
        EXPECT_TRUE(flat.contains(QStringLiteral("Balance due")) || flat.contains(QStringLiteral("Total (incl VAT)")));
        if (length > 600) {
            EXPECT_GE(pdfPageCount(path), 3);
        }
    }
}

/// The words of a PDF whose pages have `settings`' letterheads that lie outside the pages' content, one a line
/// as "page n: "its start" at left, top to right, bottom" (the first five); empty when there are none.
std::string wordsOffThePage(const std::vector<PdfWord>& words, const AppSettings& settings) {
    // The content begins 36 points inside the page and leaves the letterhead free as well: 20 mm
    // is 56.69 points, so the top is at 92.69, and 15 mm at the foot puts the bottom at 763.48.
    // Heights are measured downwards from the top, as in PdfWord's boxes.
    const double top = 36 + make::pointsFromMM(settings.letterheadTopMM);
    const double bottom = 842 - 36 - make::pointsFromMM(settings.letterheadBottomMM);
    // A hundredth of a point is allowed on each side for the rounding of the coordinates, so a
    // word that exactly touches the edge still counts as inside.
    const QRectF content = QRectF(QPointF(36, top), QPointF(595 - 36, bottom)).adjusted(-0.01, -0.01, 0.01, 0.01);
    QStringList outside;
    for (const PdfWord& word : words)
        if (!content.contains(word.box) && outside.size() < 5)
            outside << QStringLiteral("page %1: \"%2\" at %3, %4 to %5, %6")
                           .arg(word.page + 1)
                           .arg(word.text.left(20))
                           .arg(word.box.left())
                           .arg(word.box.top())
                           .arg(word.box.right())
                           .arg(word.box.bottom());
    return outside.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OrderPdfTest, nothingIsDrawnOutsideThePageAndNoAmountIsCut) {
    // Words longer than their column (one of them a single character cluster), amounts and quantities at the
    // application's limits, a print size of forty digits, notes, order notes and a footer text longer than
    // a page, under printed letterheads.
    OrderPdfRequest request;
    request.settings.currencyCode = QStringLiteral("EUR");
    request.settings.letterheadTopMM = 20;
    request.settings.letterheadBottomMM = 15;
    request.settings.orderFooterText = QStringLiteral("Studio terms apply to every order. ").repeated(120);
    request.customerName = QStringLiteral("Ann Example");
    request.dateText = QStringLiteral("15 December 2026");
    request.orderNumber = QStringLiteral("2026-12-15-007");
    // Leading Hangul consonants and the vowel after them form one cluster, so these 61 characters
    // have no ordinary place for a break. Text that is divided only between clusters would run out
    // of its column here.
    const QString cluster = QString(60, QChar(0x1100)) + QChar(0x1161);
    CartItem big = cartLine(QString(150, QLatin1Char('W')), kMoneyLimit, kQuantityLimit, CartLineKind::product,
                            QStringLiteral("Hang it high. ").repeated(800));
    // U+FF37 is the full-width W, so sixty of them make a much wider word than sixty plain
    // letters.
    big.subtitle = QString(60, QChar(0xFF37));
    big.detail = cluster;
    CartItem print = cartLine(QStringLiteral("Print ") + QString(40, QLatin1Char('9')) + QStringLiteral("x5"),
                              kMoneyLimit, kQuantityLimit);
    print.detail = QStringLiteral("IMG_1");
    CartItem file = cartLine(QStringLiteral("Digital file"), 30, 1, CartLineKind::digital,
                             QString(300, QLatin1Char('M')) + QStringLiteral(" colour pop"));
    file.detail = QStringLiteral("IMG_2");
    // The print and the file are each there twice and equal. The two prints of 1,000,000 units
    // together account for the 2000000 looked for at the end.
    request.lines = {big, print, print, file, file, cartLine("Credit", -kMoneyLimit, 1, CartLineKind::custom)};
    Payment payment;
    payment.amount = kMoneyLimit;
    payment.method = QStringLiteral("Card");
    request.payments = {payment, payment};
    request.orderNotes = QStringLiteral("Deliver to the gallery on the first Monday. ").repeated(150);
    CustomerOrder order;
    order.cart = request.lines;
    request.totals = store::totalsOf(order, request.settings);
    const QString path = write(request, QStringLiteral("limits.pdf"));

    const auto words = pdfWords(path);
    ASSERT_FALSE(words.empty());
    // Pages count from 0, so this asks for at least four of them.
    EXPECT_GE(words.back().page, 3);
    // Compared with an empty text and not just tested, so that a failure prints the first words
    // that lie outside and where they are.
    EXPECT_EQ(wordsOffThePage(words, request.settings), "");
    QStringList texts;
    for (const PdfWord& word : words) texts << word.text;
    EXPECT_FALSE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("…")));
    // The list is searched for complete words, so an amount that was cut, or broken over two
    // lines, does not match although its first digits are there.
    for (const QString& whole :
         {request.settings.formatCurrency(kMoneyLimit), request.settings.formatCurrency(kMoneyLimit * kQuantityLimit),
          request.settings.formatCurrency(-kMoneyLimit), request.settings.formatCurrency(request.totals.gross),
          QStringLiteral("1000000"), QStringLiteral("2000000")})
        EXPECT_TRUE(texts.contains(whole)) << whole.toStdString();
}

TEST_F(OrderPdfTest, anUnbrokenWordOfAHundredThousandCharactersIsPlacedWholeWithinThePages) {
    // The customer's name, the order notes and a line's title and detail are each one word of 100,000
    // characters, and so is the detail of two prints, their cells' caption and their note's reference: every
    // text the PDF keeps whole is there once, line after line, over as many pages as it takes; the one-line
    // texts (the name, the captions) are cut; nothing leaves the page's content.
    constexpr int length = 100'000;
    OrderPdfRequest request;
    request.settings.showCustomerName = true;
    request.customerName = QString(length, QLatin1Char('K'));
    request.dateText = QStringLiteral("09/05/2025");
    request.orderNumber = QStringLiteral("2025-05-09-003");
    request.orderNotes = QString(length, QLatin1Char('X'));
    CartItem framed = cartLine(QString(length, QLatin1Char('W')), 90);
    framed.detail = QString(length, QLatin1Char('Z'));
    CartItem print = cartLine(QStringLiteral("Print 8x10"), 25);
    print.detail = QString(length, QLatin1Char('J'));
    // Copied before the note is added, so the two prints have the same detail and differ only in
    // the note, which needs a reference to its print.
    CartItem noted = print;
    noted.notes = QStringLiteral("Crop tight");
    request.lines = {framed, print, noted};
    CustomerOrder order;
    order.cart = request.lines;
    request.totals = store::totalsOf(order, request.settings);
    const QString path = write(request, QStringLiteral("unbroken.pdf"));

    const auto words = pdfWords(path);
    // The last word's page, counted from 0, is compared with the pagination: the last page planned
    // has to carry text, and no page may come after it.
    EXPECT_EQ(words.back().page + 1, int(make::orderPdfPages(request).size()));
    EXPECT_GT(words.back().page, 100);
    EXPECT_EQ(wordsOffThePage(words, request.settings), "");
    // Counts letters and not words, since one word of 100,000 characters comes back as many
    // pieces. The exact counts need letters that nothing else on the pages has: a label with a W,
    // X or Z in it would upset them.
    const auto count = [&](QChar letter) {
        qsizetype total = 0;
        for (const PdfWord& word : words) total += word.text.count(letter);
        return total;
    };
    for (const QChar whole : {u'W', u'Z', u'X'}) EXPECT_EQ(count(whole), length) << QString(whole).toStdString();
    // The name keeps its beginning but fits on one line: more than a few letters and fewer than
    // 200 of the 100,000.
    EXPECT_GT(count(u'K'), 4);
    EXPECT_LT(count(u'K'), 200);
    EXPECT_GT(count(u'J'), length + 4);  // the note's reference whole, and the two captions cut
    // Room for two short captions only: a caption printed in full would add another 100,000.
    EXPECT_LT(count(u'J'), length + 200);
}

TEST_F(OrderPdfTest, aDestinationThatCannotBeWrittenLeavesWhatWasThere) {
    const OrderPdfRequest request = mixedOrder();
    const QString path = m_out + QStringLiteral("/order.pdf");
    writeFile(path, "the studio's earlier order");
    {
        // Only 4,096 bytes, less than this order's PDF needs, so writing fails after it has begun.
        // The cap ends with the block.
        const FileSizeCap full(4 << 10);
        const auto written = make::writeOrderPDF(request, path);
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().kind, make::DocumentError::Kind::cannotWrite);
        EXPECT_FALSE(written.error().reason.isEmpty());
    }
    EXPECT_EQ(readFile(path), QByteArray("the studio's earlier order"));
    // The earlier order is the only file left, hidden ones included, so the failed attempt has
    // cleared away its own.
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
    // The answer is fixed from the start, so a job that is to be cancelled finds it the first time
    // it asks.
    bool isCanceled() const override { return m_cancel; }

    // Starts with values no job would set, so a range that was never given does not pass for (0,
    // pageCount).
    std::pair<int, int> range{-1, -1};
    std::vector<int> values;

private:
    bool m_cancel;
};

TEST_F(OrderPdfTest, writtenAsAJobWithProgressAndCancel) {
    OrderPdfRequest request = mixedOrder();
    for (int i = 0; i < 40; ++i) request.lines.push_back(cartLine(QStringLiteral("Framed %1").arg(i), 10));
    // Worked out from the same request before the job starts; it is the figure that the range and
    // the last progress value are held against.
    const int pageCount = int(make::orderPdfPages(request).size());
    const QString path = m_out + QStringLiteral("/job.pdf");
    QObject context;

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        // Written anew for each run, because the first one leaves a finished PDF here and the
        // cancelled one has to show that the contents from before it are still there.
        writeFile(path, "before");
        // Shared between the job and the test, which reads what was recorded after the outcome has
        // arrived.
        auto sink = std::make_shared<RecordingSink>(cancel);
        // The callback refers to outcome and loop, so both are declared before the job and outlive
        // it.
        std::optional<std::expected<void, make::DocumentError>> outcome;
        QEventLoop loop;
        auto job = make::startOrderPDF(&context, request, path,
                                       [&](std::expected<void, make::DocumentError> result) {
                                           // The result is stored before the loop is told to quit,
                                           // so it is there when exec() returns.
                                           outcome = std::move(result);
                                           loop.quit();
                                       },
                                       {.progress = sink});
        // If the callback has already run, its quit() is past and had no effect on a loop that was
        // not running yet; exec() would then wait for ever.
        if (!outcome) loop.exec();
        ASSERT_TRUE(outcome.has_value());
        if (cancel) {
            ASSERT_FALSE(outcome->has_value());
            EXPECT_EQ(outcome->error().kind, make::DocumentError::Kind::cancelled);
            // A cancelled job leaves the old file as it was and reports its own kind of error,
            // which callers can tell from a failed write.
            EXPECT_EQ(readFile(path), QByteArray("before"));
        } else {
            EXPECT_TRUE(outcome->has_value());
            EXPECT_EQ(sink->range, std::pair(0, pageCount));
            ASSERT_FALSE(sink->values.empty());
            // The progress has to end at the full page count, so that a finished job does not
            // leave its bar short of the end.
            EXPECT_EQ(sink->values.back(), pageCount);
            EXPECT_TRUE(qpdfAccepts(path));
        }
        // Holds for both runs: neither a finished nor a cancelled job may leave a temporary file
        // next to job.pdf.
        EXPECT_EQ(filesIn(m_out), QStringList{"job.pdf"});
    }
}

}  // namespace
}  // namespace corvane::test
