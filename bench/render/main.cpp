// Times the product paint functions against a reference on the same input in the same run, as medians of
// repetitions, and prints both with their ratio. The references are the floor under each drawing: the same
// photos scaled into the same openings of the same canvas with nothing else (and, for black and white, Qt's
// own conversion to 8-bit grey).
//
//   bench_render [--reps N]
//
// Figures: a 20 × 16 inch framed print at 300 points per inch (a 6000 × 4800 pixel canvas); a six-opening
// collage and a nine-unit cluster 1500 points wide; black and white of a 2048-pixel photo, first conversion
// and cached.

#include "BenchPictures.h"
#include "render/CollageRender.h"
#include "render/FramedAssembly.h"
#include "render/FramedUnit.h"
#include "render/Monochrome.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace corvane;

namespace {

QTextStream out(stdout);

QImage canvas(QSizeF size) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Median milliseconds of `work` over `reps` runs; `prepare` runs untimed before each.
double timed(
    int reps, const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
    std::vector<double> runs;
    for (int i = 0; i < reps; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(runs);
}

void report(const char* what, double ours, const char* reference, double theirs) {
    out << QString::asprintf("%-46s %9.3f ms   %-34s %9.3f ms   ratio %6.2f\n", what, ours, reference, theirs,
                             theirs > 0 ? ours / theirs : 0.0);
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // Everything is drawn into images; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Repetitions of each figure (median)."),
                      QStringLiteral("N"), QStringLiteral("7")});
    parser.process(app);
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());
    const QImage big = bench::sceneryPhoto(2048, 1365, 0);
    const RenderContext context{1.1, true, 0};
    out << "median of " << reps << " runs\n";

    // A 20 x 16 inch framed print: 12 x 8 photo, 3 inch double mount with keyline, 1 inch moulding.
    {
        FramedDesign design;
        design.aspect = FrameAspect::landscape32;
        design.imageInches = 12;
        design.mountInches = 3;
        design.doubleMount = true;
        FrameStyle frame;
        frame.name = QStringLiteral("Walnut");
        frame.swatchPath = QStringLiteral("walnut.png");
        frame.widthInchesParsed = 1;
        const MountStyle mount{QColor(250, 250, 250), QColor(20, 20, 20), true};
        const FramedAssembly assembly{design, frame, big, bench::mouldingSwatch(), mount, 300};
        const QSizeF size = assembly.size();
        QImage target = canvas(size);
        const double ours = timed(reps, [&] {
            QPainter p(&target);
            paintFramedAssembly(p, QRectF(QPointF(), size), assembly, context);
        });
        const QRectF opening = QRectF(QPointF(), assembly.geometry().photo);
        const double floor = timed(reps, [&] {
            QPainter p(&target);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(
                opening.translated((size.width() - opening.width()) / 2, (size.height() - opening.height()) / 2), big);
        });
        report("framed print 20x16 in at 300 ppi (6000x4800)", ours, "photo drawn into the opening", floor);
    }

    // Six openings of a 30 x 20 inch collage, 1500 points wide over its 37 inch frame.
    {
        std::vector<QImage> photos;
        for (int i = 0; i < 6; ++i) photos.push_back(bench::sceneryPhoto(1600, 1067, i));
        CollageRender collage{{30, 20}, 2,  1.5,         bench::mouldingSwatch(),
                              {},       {}, 1500.0 / 37, MountStyle{Qt::white, {}, false}};
        const CellShape shapes[] = {CellShape::rectangle, CellShape::rounded, CellShape::oval,
                                    CellShape::rectangle, CellShape::circle,  CellShape::rectangle};
        for (int i = 0; i < 6; ++i) {
            RenderedCell cell;
            cell.id = i;
            cell.rect = QRectF(0.03 + (i % 3) * 0.325, 0.04 + (i / 3) * 0.48, 0.3, 0.44);
            cell.image = photos[i];
            cell.shape = shapes[i];
            cell.placement.blackAndWhite = i == 3;
            collage.cells.push_back(cell);
        }
        RenderedText text;
        text.rect = QRectF(0.1, 0.93, 0.8, 0.06);
        text.text = QStringLiteral("The Ashworth family");
        text.fontName = QStringLiteral("Georgia");
        collage.texts.push_back(text);
        QImage target = canvas(collage.size());
        const double ours = timed(reps, [&] {
            QPainter p(&target);
            paintCollage(p, QRectF(QPointF(), collage.size()), collage, context);
        });
        const double floor = timed(reps, [&] {
            QPainter p(&target);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            for (std::size_t i = 0; i < collage.cells.size(); ++i) p.drawImage(collage.openingRect(i), photos[i]);
        });
        report("six-opening collage at 1500 pt", ours, "six photos drawn into the openings", floor);
    }

    // Nine framed units on a 60 x 40 inch wall, 1500 points wide.
    {
        std::vector<QImage> photos;
        for (int i = 0; i < 9; ++i) photos.push_back(bench::sceneryPhoto(1200, 800, i));
        ClusterRender cluster{
            {60, 40}, 2, 1, bench::mouldingSwatch(), {}, 25, MountStyle{Qt::white, QColor(30, 30, 30), false}};
        for (int i = 0; i < 9; ++i) {
            RenderedCell cell;
            cell.id = i;
            cell.rect = QRectF(0.02 + (i % 3) * 0.33, 0.02 + (i / 3) * 0.33, 0.29, 0.29);
            cell.image = photos[i];
            cluster.cells.push_back(cell);
        }
        QImage target = canvas(cluster.size());
        const double ours = timed(reps, [&] {
            QPainter p(&target);
            paintCluster(p, QRectF(QPointF(), cluster.size()), cluster, context);
        });
        const double floor = timed(reps, [&] {
            QPainter p(&target);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            for (std::size_t i = 0; i < cluster.cells.size(); ++i) {
                const FramedUnit unit = cluster.unit(i);
                const QRectF box = cluster.unitRect(i);
                p.drawImage(QRectF(box.center() - QPointF(unit.aperture().width() / 2, unit.aperture().height() / 2),
                                   unit.aperture()),
                            photos[i]);
            }
        });
        report("nine-unit cluster at 1500 pt", ours, "nine photos drawn into the windows", floor);
    }

    // Black and white of a 2048-pixel photo: a fresh copy each run is a new picture to the cache.
    {
        QImage fresh;
        const double first = timed(
            reps, [&] { blackAndWhite(fresh, 1.1); }, [&] { fresh = big.copy(); });
        const double grey = timed(reps, [&] { const QImage g = big.convertToFormat(QImage::Format_Grayscale8); });
        report("black and white 2048x1365, first", first, "Qt conversion to 8-bit grey", grey);
        blackAndWhite(big, 1.1);
        const double cached = timed(std::max(reps, 101), [&] { blackAndWhite(big, 1.1); });
        report("black and white 2048x1365, cached", cached, "Qt conversion to 8-bit grey", grey);
    }
    return 0;
}
