/*
 * Makes the inputs of the order-document tests and reads finished PDFs back for them: cart lines
 * and drawn PNG pictures go in; text, word boxes, page counts and rendered pages come out. Text,
 * word boxes and the structure check go through runTool, so pdftotext and qpdf have to be
 * installed, while page counts and pictures come from QtPdf inside the test process. Nothing is
 * kept between calls: a reader opens the file at its path afresh.
 */
#include "DocumentFixtures.h"

#include <QDir>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QXmlStreamReader>

namespace corvane::test {

CartItem cartLine(const QString& title, double price, std::int64_t quantity, CartLineKind kind, const QString& notes,
                  const QString& thumbnailPath) {
    CartItem line;
    line.title = title;
    line.price = price;
    line.quantity = quantity;
    line.kind = kind;
    line.notes = notes;
    line.thumbnailPath = thumbnailPath;
    return line;
}

void writeThumbnail(const QString& path, const QColor& colour, QSize size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    // Six pixels stay clear on each side, so a 120 × 90 picture holds a card of 108 × 78 with
    // transparent ground around it.
    painter.drawRoundedRect(QRectF(QPointF(6, 6), QSizeF(size) - QSizeF(12, 12)), 10, 10);
    painter.setBrush(colour.darker(160));
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.25, size.width() * 0.4, size.height() * 0.5));
    painter.end();
    image.save(path, "PNG");
}

ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, runs over a minute or crashes gives the default ToolRun; its
    // -1 makes qpdfAccepts false, and its empty output makes pdfText and pdfWords empty.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

QString pdfText(const QString& path) {
    return runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).output;
}

std::vector<PdfWord> pdfWords(const QString& path) {
    const ToolRun run = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    std::vector<PdfWord> words;
    // Starts at -1 so that the first page element makes it 0.
    int page = -1;
    QXmlStreamReader reader(run.output);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.name() == QLatin1String("page")) ++page;
        if (reader.name() != QLatin1String("word")) continue;
        const QXmlStreamAttributes a = reader.attributes();
        const auto at = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
        const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
        // The box is built first, because readElementText moves the reader on to the word's end
        // tag.
        words.push_back({page, box, reader.readElementText()});
    }
    return words;
}

bool qpdfAccepts(const QString& path, QString* why) {
    const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (why) *why = run.output;
    return run.exitCode == 0;
}

int pdfPageCount(const QString& path) {
    QPdfDocument document;
    // A PDF that cannot be loaded counts as having no pages.
    if (document.load(path) != QPdfDocument::Error::None) return 0;
    return document.pageCount();
}

QImage pdfPage(const QString& path, int index) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None) return {};
    QImage page = document.render(index, QSize(595, 842));
    return page.convertToFormat(QImage::Format_ARGB32);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace corvane::test
