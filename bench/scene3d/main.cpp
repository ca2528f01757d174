// Times the 3D product views against a reference on the same view in the same run, as medians of
// repetitions (the two alternating), and prints both. Each timed step ends with a frame drawn and read back,
// so it counts what the screen would wait for.
//
//   bench_scene3d [--reps N]        (under xvfb-run -a without a display)
//
// Figures, at 960 × 720:
//  - first frame of a new framed view showing a nine-unit cluster, against a new view with an empty stage;
//  - a rebuild of the nine-unit cluster (another photo in it), against a turn of the camera on the same view;
//  - a rebuild of an album in its box (a new cover photo), against a turn;
//  - a turn of a cluster view with the customer display's mirror up (the mirror's frame included), against
//    the same turn without a mirror.

#include "BenchPictures.h"
#include "BenchStats.h"
#include "render/display/scene3d/Album3DView.h"
#include "render/display/scene3d/Frame3DView.h"
#include "render/display/scene3d/Mirror3DView.h"
#include "render/display/scene3d/Scene3DHub.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include <memory>

using namespace corvane;
using namespace corvane::display;

namespace {

QTextStream out(stdout);
constexpr QSize viewSize{960, 720};

/// Nine framed prints in three rows of three on a 60 × 40 inch wall; `seed` picks the photos.
Frame3DDesign nineUnitCluster(int seed) {
    Frame3DDesign d;
    d.mode = Frame3DMode::cluster;
    d.contentKey = seed;
    d.innerWInches = 60;
    d.innerHInches = 40;
    d.frameWidthInches = 1.25;
    d.frameDepthInches = 1.5;
    d.frameSwatch = bench::mouldingSwatch();
    std::vector<Frame3DUnit> units;
    for (int i = 0; i < 9; ++i)
        units.push_back({QRectF((i % 3) * 0.35, (i / 3) * 0.35, 0.3, 0.3), bench::sceneryPhoto(600, 450, seed + i),
                         CellShape::rectangle});
    d.clusterUnits = [units] { return units; };
    return d;
}

Album3DDesign boxedAlbum(int seed) {
    Album3DDesign d;
    d.coverPhoto = bench::sceneryPhoto(1200, 800, seed);
    d.usePhotoCover = true;
    d.showSpine = true;
    d.spineColour = QColor(0x2B, 0x2B, 0x2B);
    d.showRibbon = true;
    d.ribbonColour = QColor(0xB8, 0x93, 0x3A);
    d.boxMode = AlbumBoxMode::clear;
    d.boxColour = QColor(0xD8, 0xD2, 0xC8);
    d.aspect = 1.5;
    return d;
}

/// `content` alone in a window of viewSize, shown and exposed.
std::unique_ptr<QWidget> inWindow(QWidget* content) {
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(viewSize);
    content->setParent(window.get());
    content->setGeometry(QRect(QPoint(), viewSize));
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    return window;
}

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void row(const char* what, const bench::Samples& ours, const char* reference, const bench::Samples& theirs) {
    out << QString::asprintf("%-44s %s\n%-44s %s\n", what, qPrintable(ours.describe(1, QStringLiteral("ms"))),
                             reference, qPrintable(theirs.describe(1, QStringLiteral("ms"))));
    out << QString::asprintf("%-44s %.2f\n\n", "ratio", ours.median() / theirs.median());
    out.flush();
}

/// Milliseconds of each run, for the samples.
std::function<double()> inMs(const std::function<void()>& work) {
    return [work] { return 1000 * secondsOf(work); };
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption repsOption(QStringLiteral("reps"), QStringLiteral("Repetitions (default 9)."),
                                        QStringLiteral("N"), QStringLiteral("9"));
    parser.addOption(repsOption);
    parser.process(app);
    const int reps = std::max(1, parser.value(repsOption).toInt());
    out << "3D product views at " << viewSize.width() << " x " << viewSize.height() << ", median of " << reps
        << " runs (min to max)\n\n";

    // The pictures are made before the clock starts: the Buy screen hands them in drawn.
    const Frame3DDesign cluster = nineUnitCluster(0);
    {
        bench::Samples ours, theirs;
        bench::alternate(reps, inMs([&] {
                             auto* view = new Frame3DView;
                             const auto window = inWindow(view);
                             view->setDesign(cluster);
                             view->grabFramebuffer();
                         }),
                         inMs([&] {
                             auto* view = new Frame3DView;
                             const auto window = inWindow(view);
                             view->grabFramebuffer();
                         }),
                         ours, theirs);
        row("first frame, nine-unit cluster", ours, "first frame, empty stage", theirs);
    }

    auto* clusterView = new Frame3DView;
    const auto clusterWindow = inWindow(clusterView);
    clusterView->setDesign(cluster);
    clusterView->grabFramebuffer();
    const auto turn = [](ProductSceneView* view) {
        return inMs([view] {
            view->turntable().orbit(0.05, 0);
            view->applyCamera();
            view->grabFramebuffer();
        });
    };
    {
        const Frame3DDesign designs[] = {nineUnitCluster(1), nineUnitCluster(2)};
        int next = 0;
        bench::Samples ours, theirs;
        bench::alternate(reps, inMs([&] {
                             clusterView->setDesign(designs[next++ % 2]);
                             clusterView->grabFramebuffer();
                         }),
                         turn(clusterView), ours, theirs);
        row("rebuild, nine-unit cluster", ours, "turn, same view", theirs);
    }
    {
        auto* albumView = new Album3DView;
        const auto albumWindow = inWindow(albumView);
        const Album3DDesign designs[] = {boxedAlbum(1), boxedAlbum(2)};
        albumView->setDesign(designs[0]);
        albumView->grabFramebuffer();
        int next = 1;
        bench::Samples ours, theirs;
        bench::alternate(reps, inMs([&] {
                             albumView->setDesign(designs[next++ % 2]);
                             albumView->grabFramebuffer();
                         }),
                         turn(albumView), ours, theirs);
        row("rebuild, album in a clear-lid box", ours, "turn, same view", theirs);
    }
    {
        Scene3DHub hub;
        auto* source = new Frame3DView(nullptr, &hub);
        const auto sourceWindow = inWindow(source);
        source->setDesign(cluster);
        auto* mirror = new Mirror3DView(&hub);
        const auto mirrorWindow = inWindow(mirror);
        mirror->grabFrame();
        bench::Samples ours, theirs;
        bench::alternate(reps, inMs([&] {
                             source->turntable().orbit(0.05, 0);
                             source->applyCamera();
                             source->grabFramebuffer();
                             mirror->grabFrame();
                         }),
                         turn(clusterView), ours, theirs);
        row("turn with the mirror, nine-unit cluster", ours, "turn without a mirror", theirs);
    }
    return 0;
}
