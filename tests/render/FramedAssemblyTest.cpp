// The framed print: its sizes, the layers it draws, a golden at two scales, and one PDF page.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "model/ImageItem.h"
#include "platform/DataFolders.h"
#include "render/FramedAssembly.h"
#include "store/photos/ImageCache.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

using namespace corvane;
using namespace corvane::test;

namespace {

FrameStyle moulding(double inches, bool noMirror = false) {
    FrameStyle frame;
    frame.name = QStringLiteral("Walnut");
    frame.swatchPath = QStringLiteral("walnut.png");
    frame.widthInchesParsed = inches;
    frame.noTileMirror = noMirror;
    return frame;
}

FramedDesign design(FrameAspect aspect, double image, double mount) {
    FramedDesign d;
    d.aspect = aspect;
    d.imageInches = image;
    d.mountInches = mount;
    return d;
}

FramedAssembly doubleKeyline(double ppi) {
    FramedDesign d = design(FrameAspect::portrait45, 10, 2);
    d.doubleMount = true;
    return FramedAssembly{d, moulding(1.25), portraitPhoto(), mouldingSwatch(160, 40), keylineMount(true), ppi};
}

}  // namespace

TEST(FramedAssembly, sizeExamples) {
    struct Row {
        const char* what;
        FrameAspect aspect;
        double image, mount;
        std::optional<double> frame;
        double ppi;
        QSizeF photo, board, outer;
        double moulding, shadow;
    } rows[] = {
        {"landscape 3:2 at 10 ppi", FrameAspect::landscape32, 12, 2, 1, 10, {120, 80}, {160, 120}, {180, 140}, 10, 1},
        {"portrait 4:5 in inches", FrameAspect::portrait45, 10, 2, 1, 1, {8, 10}, {12, 14}, {14, 16}, 1, 1},
        {"square at 72 ppi: bevel 4.32",
         FrameAspect::square,
         12,
         0,
         std::nullopt,
         72,
         {864, 864},
         {864, 864},
         {864, 864},
         0,
         4.32},
        {"landscape 5:4 without mount", FrameAspect::landscape54, 10, 0, 0.5, 2, {20, 16}, {20, 16}, {22, 18}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FramedAssembly assembly{design(row.aspect, row.image, row.mount), {}, {}, {}, creamMount(), row.ppi};
        if (row.frame) assembly.frame = moulding(*row.frame);
        const FramedAssembly::Geometry g = assembly.geometry();
        EXPECT_NEAR(g.photo.width(), row.photo.width(), 1e-9);
        EXPECT_NEAR(g.photo.height(), row.photo.height(), 1e-9);
        EXPECT_NEAR(g.board.width(), row.board.width(), 1e-9);
        EXPECT_NEAR(g.board.height(), row.board.height(), 1e-9);
        EXPECT_NEAR(g.outer.width(), row.outer.width(), 1e-9);
        EXPECT_NEAR(g.outer.height(), row.outer.height(), 1e-9);
        EXPECT_NEAR(g.moulding, row.moulding, 1e-9);
        EXPECT_NEAR(g.shadowDepth, row.shadow, 1e-9);
    }
    // The 3D photo sheet's scale makes the board's longer side 1500 points, counting at least an inch.
    EXPECT_DOUBLE_EQ(FramedAssembly::photoSheetPointsPerInch(design(FrameAspect::portrait45, 10, 2)), 1500.0 / 14);
    EXPECT_DOUBLE_EQ(FramedAssembly::photoSheetPointsPerInch(design(FrameAspect::square, 0.5, 0)), 1500.0);
}

TEST(FramedAssembly, missingSwatchLeavesTheMouldingsMarginEmpty) {
    // Landscape 3:2, 12 in, 2 in mount, 1 in moulding at 10 ppi: outer 180 x 140, board 160 x 120 inside.
    FramedAssembly assembly{
        design(FrameAspect::landscape32, 12, 2), moulding(1), landscapePhoto(), QImage(), creamMount(), 10};
    const QColor backdrop(236, 232, 226);
    const QImage image = renderPicture(
        {180, 140}, 1, [&](QPainter& p) { paintFramedAssembly(p, QRectF(0, 0, 180, 140), assembly, {}); });
    EXPECT_EQ(image.pixelColor(5, 70), backdrop);
    EXPECT_EQ(image.pixelColor(90, 5), backdrop);
    EXPECT_EQ(image.pixelColor(12, 70), creamMount().fill);
    EXPECT_EQ(image.pixelColor(90, 13), creamMount().fill);
    // With the swatch the margin is the moulding.
    assembly.swatch = mouldingSwatch(160, 40);
    const QImage framed = renderPicture(
        {180, 140}, 1, [&](QPainter& p) { paintFramedAssembly(p, QRectF(0, 0, 180, 140), assembly, {}); });
    EXPECT_NE(framed.pixelColor(5, 70), backdrop);
}

TEST(FramedAssembly, loadsThePhotoAndTheSwatchFromTheLocalFramesFolder) {
    // The stored swatch path was written on another computer: only its file name counts.
    QTemporaryDir photos;
    const QString display = photos.filePath(QStringLiteral("display.jpg"));
    ASSERT_TRUE(landscapePhoto().save(display));
    QDir().mkpath(platform::DataFolders::framesFolder());
    ASSERT_TRUE(mouldingSwatch(160, 40).save(QDir(platform::DataFolders::framesFolder()).filePath("walnut.png")));
    FrameStyle frame = moulding(1);
    frame.swatchPath = QStringLiteral("/Users/someone/Library/frames/walnut.png");
    ImageItem item;
    item.displayPath = display;

    ImageCache cache;
    const FramedAssembly loaded =
        FramedAssembly::load(design(FrameAspect::square, 10, 1), frame, &item, creamMount(), 10, cache);
    EXPECT_EQ(loaded.photo.size(), QSize(240, 160));
    EXPECT_EQ(loaded.swatch.size(), QSize(160, 40));

    frame.swatchPath = QStringLiteral("missing.png");
    const FramedAssembly missing =
        FramedAssembly::load(design(FrameAspect::square, 10, 1), frame, nullptr, creamMount(), 10, cache);
    EXPECT_TRUE(missing.photo.isNull());
    EXPECT_TRUE(missing.swatch.isNull());
    EXPECT_DOUBLE_EQ(missing.geometry().moulding, 10);  // the moulding's width still counts
}

TEST(FramedAssembly, frameDecidesTileMirroring) {
    FramedAssembly assembly = doubleKeyline(8);
    auto draw = [&](bool contextMirrors) {
        return renderPicture({120, 136}, 1, [&](QPainter& p) {
            paintFramedAssembly(p, QRectF(0, 0, 120, 136), assembly, RenderContext{1, contextMirrors, 0});
        });
    };
    EXPECT_EQ(draw(true), draw(false));  // the frame's own flag counts, not the context's
    const QImage mirrored = draw(true);
    assembly.frame->noTileMirror = true;
    EXPECT_NE(draw(true), mirrored);
}

TEST(FramedAssembly, golden) {
    // Double mount with keyline under a 4:1 moulding, at 8 and 12 points per inch.
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("framed-assembly-8ppi"), {126, 142},
        [](QPainter& p) {
            paintFramedAssembly(p, QRectF(0, 0, 126, 142), doubleKeyline(8), RenderContext{1.1, true, 0});
        },
        shapesOnly));
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("framed-assembly-12ppi"), {184, 208},
        [](QPainter& p) {
            paintFramedAssembly(p, QRectF(0, 0, 184, 208), doubleKeyline(12), RenderContext{1.1, true, 0});
        },
        shapesOnly));
}

namespace {

struct PdfStream {
    QByteArray dictionary;
    QByteArray data;  // inflated when the stream was compressed
};

QByteArray inflate(const QByteArray& deflated) {
    // qUncompress wants the expected size first; it grows its buffer when the guess is short.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(quint32(deflated.size() * 8 + 1024), framed.data());
    return qUncompress(framed + deflated);
}

std::vector<PdfStream> streams(const QByteArray& pdf) {
    std::vector<PdfStream> out;
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 6)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
        const qsizetype objectStart = pdf.lastIndexOf(" obj", at);
        PdfStream stream;
        stream.dictionary = pdf.mid(objectStart, at - objectStart);
        qsizetype begin = at + 6;
        if (pdf.at(begin) == '\r') ++begin;
        if (pdf.at(begin) == '\n') ++begin;
        const qsizetype end = pdf.indexOf("endstream", begin);
        stream.data = pdf.mid(begin, end - begin);
        if (stream.dictionary.contains("/FlateDecode")) stream.data = inflate(stream.data);
        out.push_back(stream);
        at = end;
    }
    return out;
}

}  // namespace

TEST(FramedAssembly, drawsOnePdfPageWithAVectorFrameAndTheEmbeddedPhoto) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QImage photo = portraitPhoto(300);  // 200 x 300 pixels
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins({});
        QPainter painter(&pdf);
        painter.scale(300.0 / 72, 300.0 / 72);  // draw in points
        FramedAssembly assembly = doubleKeyline(24);
        assembly.photo = photo;
        paintFramedAssembly(painter, QRectF(72, 72, 400, 500), assembly, RenderContext{1.1, true, 300.0 / 72});
    }
    const QByteArray pdf = buffer.data();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const std::vector<PdfStream> all = streams(pdf);

    // The photo goes in whole, as an image of its own pixels; so does the swatch of the moulding.
    auto hasImage = [&](int width, int height) {
        return std::any_of(all.begin(), all.end(), [&](const PdfStream& s) {
            return s.dictionary.contains("/Subtype /Image") &&
                   s.dictionary.contains("/Width " + QByteArray::number(width)) &&
                   s.dictionary.contains("/Height " + QByteArray::number(height));
        });
    };
    EXPECT_TRUE(hasImage(200, 300));
    EXPECT_TRUE(hasImage(160, 40));

    // The page's drawing keeps the frame as vectors: the four mitred sides are clip paths of four corners
    // each, and the board and keyline are filled paths, not a picture of the page.
    QByteArray content;
    for (const PdfStream& s : all)
        if (!s.dictionary.contains("/Subtype")) content += s.data;
    // A clip path is "x y m", its corners "x y l", then "h W n" (or "W* n"); a mitred side is a trapezoid:
    // four different positions along the side and two across it.
    static const QRegularExpression clipPath(QStringLiteral("((?:[-\\d.]+ [-\\d.]+ [ml]\\s+)+)h\\s+W\\*? n"));
    static const QRegularExpression point(QStringLiteral("([-\\d.]+) ([-\\d.]+) [ml]"));
    int trapezoids = 0;
    for (auto clip = clipPath.globalMatch(QString::fromLatin1(content)); clip.hasNext();) {
        QSet<long> xs, ys;
        for (auto p = point.globalMatch(clip.next().captured(1)); p.hasNext();) {
            const auto corner = p.next();
            xs.insert(std::lround(corner.captured(1).toDouble()));
            ys.insert(std::lround(corner.captured(2).toDouble()));
        }
        if ((xs.size() == 4 && ys.size() == 2) || (xs.size() == 2 && ys.size() == 4)) ++trapezoids;
    }
    EXPECT_EQ(trapezoids, 4);
    EXPECT_TRUE(content.contains(" re\nf\n")) << "the board is not a filled rectangle";
}
