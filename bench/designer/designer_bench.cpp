// The layout designer's frame time while one photo box is dragged across a layout of 60 photo boxes (snapping
// on, so every move measures the snap lines of the other 59): 600 mouse moves sent to the canvas, each one
// handled (the move, the snap, the undoable state) and the canvas painted into an image, as a screen
// refresh would. Beside it, in the same run, QPainter alone draws the same 60 boxes with their numbers at the
// same places: what a frame costs without the designer. Prints the median and the worst frame of each, over
// several passes (the median of the per-pass figures, with their spread). Offscreen platform unless another
// is chosen. Goal: a median under 8 ms and no frame over 16 ms. Then the opening of hostile layouts
// (OpeningBench.h).
#include "BenchLayouts.h"
#include "BenchStats.h"
#include "OpeningBench.h"

#include "designer/CanvasPainter.h"
#include "designer/LayoutCanvas.h"
#include "designer/model/LayoutEditor.h"
#include "model/AppSettings.h"
#include "platform/Preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace corvane;

namespace {

constexpr int kBoxes = 60;
constexpr int kMoves = 600;
constexpr int kPasses = 5;
const QSize kCanvas(820, 700);

using bench::millisecondsSince;

/// A 3:2 canvas with 60 boxes in a 10 × 6 grid, each a little apart.
CustomLayout sixtyBoxes() {
    return bench::boxGrid(QStringLiteral("Sixty"), kBoxes, 10, {0.01, 0.01}, {0.099, 0.165}, {0.08, 0.14});
}

/// The pointer's path: a loop across the paper and back, kMoves points.
std::vector<QPointF> path(QPointF start) {
    std::vector<QPointF> points;
    for (int i = 1; i <= kMoves; ++i) {
        const double t = double(i) / kMoves;
        points.emplace_back(start.x() + 500 * std::sin(t * 3.14159), start.y() + 350 * std::sin(t * 6.28318) / 2);
    }
    return points;
}

struct Frames {
    double median = 0;
    double worst = 0;
};

Frames summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

/// One pass through the designer: press on the first box, 600 moves each handled and painted, release.
Frames designerPass(platform::Preferences& preferences, const AppSettings& settings) {
    designer::LayoutEditor editor(sixtyBoxes(), preferences);
    designer::LayoutCanvas canvas(editor, [&settings]() -> const AppSettings& { return settings; });
    canvas.resize(kCanvas);
    QImage frame(kCanvas, QImage::Format_ARGB32_Premultiplied);
    const QPointF start = canvas.paper().map(editor.layout().cells[0].rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, start, start, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&canvas, &press);
    std::vector<double> times;
    for (const QPointF& point : path(start)) {
        QElapsedTimer timer;
        timer.start();
        QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas, &move);
        canvas.render(&frame);
        times.push_back(millisecondsSince(timer));
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, start, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&canvas, &release);
    return summarise(times);
}

/// The reference: the same 60 boxes and their numbers drawn with QPainter, one box moving along the path.
Frames referencePass() {
    const CustomLayout layout = sixtyBoxes();
    const designer::PaperPlacement paper = designer::placePaper(QSizeF(kCanvas), layout);
    QImage frame(kCanvas, QImage::Format_ARGB32_Premultiplied);
    const QPointF start = paper.map(layout.cells[0].rect()).center();
    std::vector<double> times;
    for (const QPointF& point : path(start)) {
        QElapsedTimer timer;
        timer.start();
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(frame.rect(), QColor(41, 41, 41));
        p.fillRect(paper.rect(), QColor(235, 235, 235));
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            QRectF r = paper.map(layout.cells[i].rect());
            if (i == 0) r.moveCenter(point);
            p.setBrush(QColor(0, 122, 255, 51));
            p.setPen(QPen(QColor(255, 255, 255, 178), 1));
            p.drawRect(r);
            p.setPen(Qt::white);
            p.drawText(r.topLeft() + QPointF(4, 14), QString::number(i + 1));
        }
        p.end();
        times.push_back(millisecondsSince(timer));
    }
    return summarise(times);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::Preferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    AppSettings settings;
    bench::Samples designerMedian, designerWorst, referenceMedian, referenceWorst;
    for (int pass = 0; pass < kPasses; ++pass) {
        const Frames d = designerPass(preferences, settings);
        const Frames r = referencePass();
        designerMedian.add(d.median);
        designerWorst.add(d.worst);
        referenceMedian.add(r.median);
        referenceWorst.add(r.worst);
    }
    std::printf("Dragging one box over %d boxes, %d moves, %d passes, %d x %d canvas\n", kBoxes, kMoves, kPasses,
                kCanvas.width(), kCanvas.height());
    std::printf("  designer  (move + snap + paint): median frame %s, worst frame %s\n",
                qPrintable(designerMedian.describe(3, QStringLiteral(" ms"))),
                qPrintable(designerWorst.describe(3, QStringLiteral(" ms"))));
    std::printf("  reference (QPainter, same boxes): median frame %s, worst frame %s\n",
                qPrintable(referenceMedian.describe(3, QStringLiteral(" ms"))),
                qPrintable(referenceWorst.describe(3, QStringLiteral(" ms"))));
    std::printf("  goal: median under 8 ms, no frame over 16 ms: %s\n",
                designerMedian.median() < 8 && designerWorst.max() <= 16 ? "met" : "NOT met");
    // "--opening-passes N" sets how many times each hostile layout is opened (5 unless given).
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--opening-passes"));
    const int openingPasses = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 5;
    return bench::benchOpening(std::max(openingPasses, 1)) ? 0 : 1;
}
