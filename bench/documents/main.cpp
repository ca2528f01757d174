// Times the order documents on orders that grow with a shoot, each beside a reference on the same input in
// the same run, as medians:
//  - the order PDF of a 400-line order whose lines have cart thumbnails (PNG with transparency), written as a
//    job while a 1 ms timer on the main thread measures the longest the main thread was kept from it; against
//    a bare QPdfWriter drawing the same thumbnails and titles on the same number of pages without layout;
//  - the Light Blue XML of orders of 1,000, 10,000 and 100,000 lines saved to a file, against
//    QXmlStreamWriter writing the same elements into a QSaveFile; each save runs in a process of its own,
//    which reports its time and how far it raised the peak resident memory;
//  - the order PDF of an order whose customer name, order notes, line title and line detail are each one
//    unbroken word of --word-kb KB, against the same order with as many characters of ordinary words.
//
//   bench_documents [--reps R] [--only pdf|xml|words] [--word-kb K]
//
// Goals: the PDF under 2 s with the main thread never blocked over 50 ms; the XML under 50 ms at 10,000
// lines, its time linear in the lines and its memory flat; the order of unbroken words within 2x the time
// of the order of ordinary words.

#include "BenchPictures.h"
#include "BenchStats.h"
#include "make/documents/LightBlueXml.h"
#include "make/documents/OrderPdf.h"
#include "store/cart/OrderTotals.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QXmlStreamWriter>

#include <algorithm>

#include <sys/resource.h>

namespace {

using corvane::bench::Samples;
using namespace corvane;

QTextStream out(stdout);

std::vector<CartItem> orderLines(int count, const QStringList& thumbnails) {
    std::vector<CartItem> lines;
    const QStringList sizes{QStringLiteral("8x10"), QStringLiteral("12x12"), QStringLiteral("7x5")};
    for (int i = 0; i < count; ++i) {
        CartItem line;
        if (i % 8 == 0) {
            line.kind = CartLineKind::digital;
            line.title = QStringLiteral("Digital file");
        } else if (i % 8 < 4) {
            line.title = QStringLiteral("Print ") + sizes[i % 3];
        } else {
            line.title = QStringLiteral("Framed print 16x20 no. %1").arg(i);
            line.subtitle = QStringLiteral("Black oak, white mount");
        }
        line.detail = QStringLiteral("IMG_%1").arg(1000 + i);
        if (i % 5 == 0) line.notes = QStringLiteral("Retouch the background and soften the shadows.");
        line.price = 20 + i % 90;
        line.quantity = 1 + i % 3;
        if (!thumbnails.isEmpty()) line.thumbnailPath = thumbnails[i % thumbnails.size()];
        lines.push_back(line);
    }
    return lines;
}

make::OrderPdfRequest pdfRequest(const QStringList& thumbnails) {
    make::OrderPdfRequest request;
    request.lines = orderLines(400, thumbnails);
    request.customerName = QStringLiteral("Ann Lee");
    request.dateText = QStringLiteral("9 May 2025");
    request.orderNumber = QStringLiteral("2025-05-09-400");
    request.orderNotes = QStringLiteral("Collect on Saturday.");
    CustomerOrder order;
    order.cart = request.lines;
    request.totals = store::totalsOf(order, request.settings);
    return request;
}

/// Seconds the PDF job took, and in `stall` the longest gap between ticks of a 1 ms timer on this thread.
double timePdfJob(const make::OrderPdfRequest& request, const QString& path, double& stall) {
    QObject context;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    bool ok = false;
    clock.start();
    ticker.start();
    auto job = make::startOrderPDF(&context, request, path, [&](auto result) {
        ok = result.has_value();
        loop.quit();
    });
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    worst = std::max(worst, clock.nsecsElapsed() - last);
    stall = double(worst) / 1e6;
    return ok ? seconds : -1;
}

/// The reference: the same thumbnails (decoded at the size drawn) and titles on the same number of pages.
double timeBarePdf(const make::OrderPdfRequest& request, int pages, const QString& path) {
    QElapsedTimer clock;
    clock.start();
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point));
    writer.setPageMargins({});
    QPainter painter(&writer);
    const int perPage = int(request.lines.size() + pages - 1) / pages;
    for (std::size_t i = 0; i < request.lines.size(); ++i) {
        const int row = int(i) % perPage;
        if (i > 0 && row == 0) writer.newPage();
        const CartItem& line = request.lines[i];
        QImageReader reader(line.thumbnailPath);
        reader.setScaledSize(QSize(84, 63));
        QImage flat(84, 63, QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, reader.read());
        const double y = 36 + row * 52;
        painter.drawImage(QRectF(36, y, 42, 31.5), flat);
        painter.drawText(QPointF(88, y + 12), line.title);
    }
    painter.end();
    return double(clock.nsecsElapsed()) / 1e9;
}

/// The reference: QXmlStreamWriter writing the same order lines' elements into `device`.
void writeXmlReference(const std::vector<CartItem>& lines, QIODevice* device) {
    QXmlStreamWriter writer(device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Client"));
    writer.writeTextElement(QStringLiteral("Album_Name"), QStringLiteral("Ann Lee"));
    writer.writeStartElement(QStringLiteral("Ordered_Items"));
    int id = 0;
    for (const CartItem& line : lines) {
        writer.writeStartElement(QStringLiteral("Ordered_Item"));
        writer.writeTextElement(QStringLiteral("ItemType"), QStringLiteral("Print"));
        writer.writeTextElement(QStringLiteral("Total_Discount"), QStringLiteral("0.00"));
        writer.writeTextElement(QStringLiteral("Description"), line.title + QStringLiteral(" / ") + line.subtitle);
        writer.writeTextElement(QStringLiteral("Product_Name"), line.title);
        writer.writeTextElement(QStringLiteral("Product_Code"), {});
        writer.writeTextElement(QStringLiteral("Extended_Price"),
                                QString::number(line.price * double(line.quantity), 'f', 2));
        writer.writeTextElement(QStringLiteral("ID"), QString::number(++id));
        writer.writeTextElement(QStringLiteral("Price"), QString::number(line.price, 'f', 2));
        writer.writeTextElement(QStringLiteral("Quantity"), QString::number(line.quantity));
        writer.writeTextElement(QStringLiteral("Item_Notes"), line.detail);
        writer.writeTextElement(QStringLiteral("Size"), {});
        writer.writeTextElement(QStringLiteral("Images"), {});
        writer.writeStartElement(QStringLiteral("Tax"));
        writer.writeAttribute(QStringLiteral("taxable"), QStringLiteral("true"));
        writer.writeCharacters(QString::number(line.price / 6, 'f', 2));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("Tax1"));
        writer.writeAttribute(QStringLiteral("label"), QStringLiteral("VAT (20%)"));
        writer.writeAttribute(QStringLiteral("rate"), QStringLiteral("20"));
        writer.writeAttribute(QStringLiteral("priceIncludesTax"), QStringLiteral("true"));
        writer.writeCharacters(QString::number(line.price / 6, 'f', 2));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("Tax2"));
        writer.writeAttribute(QStringLiteral("label"), {});
        writer.writeAttribute(QStringLiteral("rate"), QStringLiteral("0"));
        writer.writeCharacters(QStringLiteral("0"));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("ProductLineName"));
        writer.writeAttribute(QStringLiteral("code"), QStringLiteral("A"));
        writer.writeCharacters(QStringLiteral("Studio Pricing"));
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndDocument();
}

/// Our side: the Light Blue file of `lines` saved at `path` as the cart's export saves it.
bool saveOurs(const std::vector<CartItem>& lines, const QString& path) {
    return make::MakeRunner::saveLightBlueXML(lines, AppSettings{}, QStringLiteral("Ann Lee"), {}, {}, 1000, -25, {},
                                              QDateTime::currentDateTime(), path)
        .has_value();
}

/// The reference side: QXmlStreamWriter into a QSaveFile at `path` (written whole, synced, then renamed).
bool saveReference(const std::vector<CartItem>& lines, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    writeXmlReference(lines, &file);
    return file.commit();
}

/// Peak resident memory of this process so far, in MB of 10^6 bytes.
double peakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024 / 1e6;
}

/// The child of one XML measurement: builds an order of `count` lines, then saves it at `path` the way `side`
/// says ("ours" or "reference") and prints the seconds the save took and how far it raised the peak resident
/// memory, in MB. Each measurement runs in a process of its own, so that one peak does not hide the next.
int xmlChild(const QString& side, int count, const QString& path) {
    const std::vector<CartItem> lines = orderLines(count, {});
    const double before = peakMB();
    QElapsedTimer clock;
    clock.start();
    const bool ok = side == QLatin1String("ours") ? saveOurs(lines, path) : saveReference(lines, path);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!ok) return 1;
    out << seconds << ' ' << (peakMB() - before) << ' ' << QFileInfo(path).size() << '\n';
    return 0;
}

struct XmlFigures {
    Samples seconds, peak;
    qint64 bytes = 0;
};

/// Runs one XML child and records its figures; the seconds, or -1 when it failed.
double runXmlChild(const QString& side, int count, const QString& path, XmlFigures& figures) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--xml-child"), side, QString::number(count), path});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0) return -1;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3) return -1;
    figures.peak.add(fields[1].toDouble());
    figures.bytes = fields[2].toLongLong();
    return fields[0].toDouble();
}

/// The Light Blue file at three sizes beside the reference; false when a save failed.
bool benchXml(int reps, const QString& folder) {
    out << "Light Blue XML saved to a file (medians; time, and how far the save raised the peak resident memory):\n";
    std::vector<double> ourMedians;
    for (const int count : {1'000, 10'000, 100'000}) {
        XmlFigures ours, reference;
        const QString ourPath = folder + QStringLiteral("/ours.xml");
        const QString referencePath = folder + QStringLiteral("/reference.xml");
        const bool ok = bench::alternate(
            reps, [&] { return runXmlChild(QStringLiteral("ours"), count, ourPath, ours); },
            [&] { return runXmlChild(QStringLiteral("reference"), count, referencePath, reference); }, ours.seconds,
            reference.seconds);
        if (!ok) {
            out << "  the XML of " << count << " lines could not be written\n";
            return false;
        }
        const auto ms = [](const Samples& samples) {
            return QStringLiteral("%1 ms (%2 to %3)")
                .arg(samples.median() * 1000, 0, 'f', 1)
                .arg(samples.min() * 1000, 0, 'f', 1)
                .arg(samples.max() * 1000, 0, 'f', 1);
        };
        out << "  " << count << " lines:\n"
            << "    saveLightBlueXML         " << ms(ours.seconds) << ", peak +" << ours.peak.describe(1, "MB") << ", "
            << ours.bytes / 1024 << " KiB\n"
            << "    QXmlStreamWriter         " << ms(reference.seconds) << ", peak +"
            << reference.peak.describe(1, "MB") << ", " << reference.bytes / 1024 << " KiB\n"
            << "    ratio to the reference   "
            << QString::number(ours.seconds.median() / reference.seconds.median(), 'f', 2) << "\n";
        ourMedians.push_back(ours.seconds.median());
    }
    out << "  growth of our time: 10k/1k " << QString::number(ourMedians[1] / ourMedians[0], 'f', 1) << "x, 100k/10k "
        << QString::number(ourMedians[2] / ourMedians[1], 'f', 1) << "x (linear: 10x)\n";
    return true;
}

/// The order PDF beside a bare QPdfWriter; false when it could not be written.
bool benchPdf(int reps, const QTemporaryDir& scratch) {
    QStringList thumbnails;
    for (int i = 0; i < 400; ++i) {
        // Cart thumbnails: a picture on a transparent ground, as the designers write them.
        QImage picture(600, 600, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter(&picture).drawImage(QRect(40, 90, 520, 420), bench::sceneryPhoto(520, 420, i % 11));
        const QString path = scratch.filePath(QStringLiteral("thumb%1.png").arg(i));
        picture.save(path);
        thumbnails << path;
    }
    const make::OrderPdfRequest request = pdfRequest(thumbnails);
    const int pages = int(make::orderPdfPages(request).size());

    Samples pdfTimes, bareTimes, stalls;
    const QString pdfPath = scratch.filePath(QStringLiteral("order.pdf"));
    const QString barePath = scratch.filePath(QStringLiteral("bare.pdf"));
    const bool ok = bench::alternate(
        reps,
        [&] {
            double stall = 0;
            const double seconds = timePdfJob(request, pdfPath, stall);
            stalls.add(stall);
            return seconds;
        },
        [&] { return timeBarePdf(request, pages, barePath); }, pdfTimes, bareTimes);
    if (!ok) {
        out << "the order PDF could not be written\n";
        return false;
    }
    out << "Order PDF, 400 lines with thumbnails, " << pages << " pages:\n"
        << "  writeOrderPDF (job)      " << pdfTimes.describe(3, QStringLiteral(" s")) << ", "
        << QFileInfo(pdfPath).size() / 1024 << " KiB\n"
        << "  main thread's longest stall while it ran: " << stalls.describe(1, QStringLiteral(" ms")) << "\n"
        << "  bare QPdfWriter          " << bareTimes.describe(3, QStringLiteral(" s")) << ", "
        << QFileInfo(barePath).size() / 1024 << " KiB\n";

    return true;
}

/// An order whose customer name, order notes, one line's title and detail are each `text`.
make::OrderPdfRequest textOrder(const QString& text) {
    make::OrderPdfRequest request;
    CartItem line;
    line.title = text;
    line.detail = text;
    line.price = 25;
    request.lines = {line};
    request.customerName = text;
    request.orderNotes = text;
    request.dateText = QStringLiteral("9 May 2025");
    request.orderNumber = QStringLiteral("2025-05-09-001");
    request.settings.showCustomerName = true;
    CustomerOrder order;
    order.cart = request.lines;
    request.totals = store::totalsOf(order, request.settings);
    return request;
}

/// `characters` of ordinary words: words of three to nine letters, one space apart.
QString ordinaryWords(int characters) {
    const QStringList words{QStringLiteral("flyaway"),  QStringLiteral("proofing"), QStringLiteral("office"),
                            QStringLiteral("affluent"), QStringLiteral("hang"),     QStringLiteral("the"),
                            QStringLiteral("canvas"),   QStringLiteral("above"),    QStringLiteral("fireplace")};
    QString text;
    text.reserve(characters + 16);
    for (int i = 0; text.size() < characters; ++i) text += words[i % words.size()] + QLatin1Char(' ');
    text.truncate(characters);
    return text;
}

/// Seconds to write the order PDF of `request` to `path` on this thread; -1 when it failed.
double timePdf(const make::OrderPdfRequest& request, const QString& path) {
    QElapsedTimer clock;
    clock.start();
    const bool ok = make::writeOrderPDF(request, path).has_value();
    return ok ? double(clock.nsecsElapsed()) / 1e9 : -1;
}

/// The order of unbroken words beside the order of as many characters of ordinary words.
bool benchLongWords(int reps, int kilobytes, const QTemporaryDir& scratch) {
    const int characters = kilobytes * 1000;
    const make::OrderPdfRequest unbroken = textOrder(QString(characters, QLatin1Char('W')));
    const make::OrderPdfRequest ordinary = textOrder(ordinaryWords(characters));
    const QString unbrokenPath = scratch.filePath(QStringLiteral("unbroken.pdf"));
    const QString ordinaryPath = scratch.filePath(QStringLiteral("ordinary.pdf"));
    Samples unbrokenTimes, ordinaryTimes;
    if (!bench::alternate(
            reps, [&] { return timePdf(unbroken, unbrokenPath); }, [&] { return timePdf(ordinary, ordinaryPath); },
            unbrokenTimes, ordinaryTimes)) {
        out << "the order PDF of long texts could not be written\n";
        return false;
    }
    const auto pages = [](const make::OrderPdfRequest& request) { return make::orderPdfPages(request).size(); };
    out << "Order PDF, customer name, order notes, line title and detail of " << kilobytes << " KB each:\n"
        << "  one unbroken word each     " << unbrokenTimes.describe(3, QStringLiteral(" s")) << ", " << pages(unbroken)
        << " pages\n"
        << "  ordinary words             " << ordinaryTimes.describe(3, QStringLiteral(" s")) << ", " << pages(ordinary)
        << " pages\n"
        << "  ratio (goal: within 2x)    " << QString::number(unbrokenTimes.median() / ordinaryTimes.median(), 'f', 2)
        << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--xml-child"))
        return xmlChild(arguments[2], arguments[3].toInt(), arguments[4]);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("reps"), QStringLiteral("Repetitions."), QStringLiteral("R"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Only the PDF, the XML or the long words."),
                      QStringLiteral("pdf|xml|words")});
    parser.addOption({QStringLiteral("word-kb"), QStringLiteral("Size of each long text in KB."), QStringLiteral("K"),
                      QStringLiteral("100")});
    parser.process(app);
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());
    const QString only = parser.value(QStringLiteral("only"));
    const auto runs = [&only](const char* part) { return only.isEmpty() || only == QLatin1String(part); };

    QTemporaryDir scratch;
    if (runs("pdf") && !benchPdf(reps, scratch)) return 1;
    if (runs("xml") && !benchXml(std::max(reps, 5), scratch.path())) return 1;
    const int wordKB = std::max(1, parser.value(QStringLiteral("word-kb")).toInt());
    if (runs("words") && !benchLongWords(reps, wordKB, scratch)) return 1;
    return 0;
}
