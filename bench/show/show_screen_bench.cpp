// The Show screen on a 3,000-photo Folio (480-pixel thumbnails, as the import writes them): the time from
// making the page to its first frame on screen, the frames of a scroll of its grid from the top to the end
// (each step a fast flick of 120 pixels: a frame is the main thread's work for that step, thumbnails arriving
// included), how many of them took over 16 ms, and the resident memory after the scroll. Beside it, Qt's
// stock list view over the same photo list with the same cell size, drawing file names only: the floor of any
// grid. Medians of repetitions, each with a cold image cache, the contender going first alternating. Frames are
// wall time (what the person sees, other processes included); the main thread's own processor time per frame is
// printed beside them.
//
//   bench-show-screen [--photos N] [--repetitions N]
//
// Runs on the offscreen platform unless another is chosen; the thumbnails are generated once into the bench
// cache folder.

#include "BenchMemory.h"
#include "BenchPhotos.h"
#include "BenchPictures.h"
#include "BenchStats.h"

#include "platform/Preferences.h"
#include "platform/ScreenDirectory.h"
#include "show/grid/RunningOrderGrid.h"
#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"
#include "slideshow/QtAudioBackend.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/lists/PhotoListModel.h"
#include "store/photos/ImageCache.h"
#include "store/photos/Vips.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/NoShellRequests.h"
#include "ui/section/SectionContext.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>

#include <functional>
#include <memory>

using namespace corvane;

namespace {

QTextStream out(stdout);
constexpr int kStep = 120;
constexpr double kFrameBudget = 16.0;

/// `count` thumbnails 480 × 320 in the bench cache, made once (each a different gradient with a disc).
QStringList prepareThumbnails(int count) {
    return bench::cachedPictures(
        QStringLiteral("show-thumbnails"), QStringLiteral("jpg"), count,
        [](int i) {
            QImage image(480, 320, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient sky(0, 0, 0, 320);
            sky.setColorAt(0, QColor::fromHsv((i * 7) % 360, 120, 230));
            sky.setColorAt(1, QColor::fromHsv((i * 11 + 120) % 360, 160, 90));
            painter.fillRect(image.rect(), sky);
            painter.setBrush(QColor::fromHsv((i * 13) % 360, 200, 220));
            painter.drawEllipse(QPointF(60 + (i * 37) % 360, 160), 50, 50);
            painter.end();
            return image;
        },
        80);
}

struct Run {
    double showMs = 0;
    std::vector<double> frames;     ///< wall time, ms
    std::vector<double> cpuFrames;  ///< the main thread's processor time, ms
    double residentMB = 0;
};

/// Scrolls `view`'s scroll bar from the top to the end in fast steps; each frame is the step and the repaint
/// with whatever arrived meanwhile.
void scrollEndToEnd(QAbstractScrollArea& view, Run& run) {
    QScrollBar& bar = *view.verticalScrollBar();
    QElapsedTimer frame;
    for (int value = 0; value <= bar.maximum() + kStep; value += kStep) {
        frame.start();
        const double cpu = bench::threadCpuMs();
        QApplication::processEvents();
        bar.setValue(std::min(value, bar.maximum()));
        view.viewport()->repaint();
        run.frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        run.cpuFrames.push_back(bench::threadCpuMs() - cpu);
        if (value >= bar.maximum()) break;
    }
}

class Bench {
public:
    Bench(store::FolioDocument& store) : m_store(store) {
        m_commands.declare({ui::commands::importImages, QStringLiteral("Import Images\u2026"), {}});
    }

    /// The Show screen: made, shown, first frame; then the scroll.
    Run showScreen() {
        Run run;
        ImageCache cache;
        const ui::SectionContext context{ui::AppSection::show,
                                         m_store,
                                         m_store.photoLibrary(),
                                         m_store.orderBook(),
                                         m_store.catalogue(),
                                         m_store.preferences(),
                                         m_store.audioDuration(),
                                         cache,
                                         platform::Prompter::instance(),
                                         platform::FileChooser::instance(),
                                         &platform::ScreenDirectory::screens,
                                         m_commands,
                                         m_shell};
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<show::ShowView>(context);
        view->resize(1280, 800);
        view->show();
        view->repaint();
        QApplication::processEvents();
        run.showMs = double(timer.nsecsElapsed()) / 1e6;
        scrollEndToEnd(view->grid(), run);
        run.residentMB = bench::ownStatusMB("VmRSS");
        view.reset();
        cache.waitForLoads();
        return run;
    }

    /// Qt's list view over the same photo list, same cell size, file names drawn by the stock delegate.
    Run stockList() {
        Run run;
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<QListView>();
        store::PhotoListModel model(m_store.photoLibrary(), store::PhotoListModel::Order::show);
        view->setModel(&model);
        view->setFlow(QListView::LeftToRight);
        view->setWrapping(true);
        view->setResizeMode(QListView::Adjust);
        view->setUniformItemSizes(true);
        view->setSpacing(7);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setGridSize(QSize(233, 233));
        view->resize(1280, 740);
        view->show();
        view->repaint();
        QApplication::processEvents();
        run.showMs = double(timer.nsecsElapsed()) / 1e6;
        scrollEndToEnd(*view, run);
        run.residentMB = bench::ownStatusMB("VmRSS");
        return run;
    }

private:
    store::FolioDocument& m_store;
    ui::CommandRegistry m_commands;
    ui::NoShellRequests m_shell;
};

struct Figures {
    bench::Samples show, slow, worst, median, cpu, resident;
    void add(const Run& run) {
        show.add(run.showMs);
        int over = 0;
        double worstFrame = 0;
        std::vector<double> frames = run.frames;
        for (double f : frames) {
            over += f > kFrameBudget;
            worstFrame = std::max(worstFrame, f);
        }
        slow.add(over);
        worst.add(worstFrame);
        bench::Samples each;
        for (double f : frames) each.add(f);
        median.add(each.median());
        bench::Samples eachCpu;
        for (double f : run.cpuFrames) eachCpu.add(f);
        cpu.add(eachCpu.median());
        resident.add(run.residentMB);
    }
    void print(const QString& title, std::size_t frameCount) const {
        out << title << "\n";
        out << "  time to show:          " << show.describe(1, QStringLiteral(" ms")) << "\n";
        out << "  frames over 16 ms:     " << slow.describe(0, QStringLiteral(" of ")) << frameCount << "\n";
        out << "  median frame:          " << median.describe(2, QStringLiteral(" ms")) << "\n";
        out << "  median main-thread CPU per frame: " << cpu.describe(2, QStringLiteral(" ms")) << "\n";
        out << "  slowest frame:         " << worst.describe(1, QStringLiteral(" ms")) << "\n";
        out << "  resident after scroll: " << resident.describe(0, QStringLiteral(" MB")) << "\n";
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    // Before any thread exists, as the application does: libvips and the sound backend change the
    // environment as they start.
    corvane::imaging::startVips();
    corvane::slideshow::chooseMediaBackend();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("CORVANE_DATA_ROOT", data.path().toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Photos in the Folio."), QStringLiteral("N"),
                      QStringLiteral("3000")});
    parser.addOption(
        {QStringLiteral("repetitions"), QStringLiteral("Runs of each."), QStringLiteral("N"), QStringLiteral("3")});
    parser.process(app);
    const int count = std::max(1, parser.value(QStringLiteral("photos")).toInt());
    const int repetitions = std::max(1, parser.value(QStringLiteral("repetitions")).toInt());

    platform::Preferences::standard().setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    const QStringList thumbnails = prepareThumbnails(count);
    bench::warmPageCache(thumbnails);
    store::FolioDocument store;
    std::vector<ImageItem> photos(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ImageItem& photo = photos[std::size_t(i)];
        photo.filename = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        photo.thumbnailPath = thumbnails[i];
        photo.displayPath = thumbnails[i];
        photo.pixelWidth = 6000;
        photo.pixelHeight = 4000;
    }
    store.photoLibrary().setItems(photos);
    store.photoLibrary().reshuffle();

    out << "Show screen, " << count << " photos, " << repetitions << " repetitions, scroll steps of " << kStep
        << " px\n";
    out.flush();
    Bench bench(store);
    Figures screen, stock;
    std::size_t screenFrames = 0, stockFrames = 0;
    bench::Samples unusedA, unusedB;
    bench::alternate(
        repetitions,
        [&] {
            const Run run = bench.showScreen();
            screen.add(run);
            screenFrames = run.frames.size();
            return run.showMs / 1000;
        },
        [&] {
            const Run run = bench.stockList();
            stock.add(run);
            stockFrames = run.frames.size();
            return run.showMs / 1000;
        },
        unusedA, unusedB);
    screen.print(QStringLiteral("Show screen (thumbnails from a cold cache)"), screenFrames);
    stock.print(QStringLiteral("Reference: Qt's stock list view, file names only"), stockFrames);
    return 0;
}
