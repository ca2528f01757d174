// The Choose screen's main-thread time on a 3,000-photo Folio with real thumbnail files: the time to show
// the screen (built, laid out and painted once, with the thumbnails of the visible cells asked for), a
// scroll of the filmstrip from end to end one frame at a time (frames over 16 ms counted), and a decision
// key ("2" on the one compared photo) to the repainted strip. Each is printed beside a plain QListView over
// the store's photo list model with Qt's own delegate, on the same photos in the same run, and the decision
// also beside the store's decision with nothing attached. Medians of repetitions; offscreen platform unless
// another is chosen.
//
// `--only scroll` runs one cold pass of the Choose strip and `--only key` the decision keys alone, each
// printing its own figures: a run to count the main thread's system calls with (strace -f -ff) or to
// profile.
#include "BenchPhotos.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "ChooseSurroundings.h"
#include "choose/ChooseController.h"
#include "choose/ChooseView.h"
#include "choose/PhotoCellView.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/lists/PhotoListModel.h"
#include "store/photos/ImageCache.h"
#include "store/photos/Vips.h"
#include "ui/photos/FilteredPhotoModel.h"
#include "ui/section/SectionContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace corvane;

namespace {

constexpr int kPhotos = 3000;
constexpr int kRepetitions = 7;
constexpr int kScrollPasses = 5;
constexpr int kKeyRuns = 21;
constexpr int kScrollStep = 120;  // pixels a frame, a brisk flick

double millisecondsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

/// 160-pixel thumbnails like the import writes, made once into the benchmark cache.
QStringList prepareThumbnails() {
    const QString folder = bench::cacheFolder(QStringLiteral("choose-thumbs"));
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < kPhotos; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (!QFile::exists(path)) {
            QImage picture(160, i % 3 ? 107 : 200, QImage::Format_RGB32);
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor::fromHsv((i * 37) % 360, 90, 200));
            painter.setBrush(QColor::fromHsv((i * 37 + 180) % 360, 120, 160));
            painter.drawEllipse(picture.rect().adjusted(30, 20, -30, -15));
            painter.end();
            picture.save(path, "JPEG", 80);
        }
        paths << path;
    }
    return paths;
}

std::vector<ImageItem> makePhotos(const QStringList& thumbnails) {
    std::vector<ImageItem> items = bench::photosShowing(thumbnails);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].isFavorite = i % 11 == 0;
    return items;
}

/// A window holding `content`, shown and painted once.
std::unique_ptr<QWidget> showWindow(QWidget* content) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(1400, 900);
    window->show();
    QApplication::processEvents();  // the views lay their items out on a zero timer
    window->repaint();
    return window;
}

/// The reference: Qt's own list view and delegate over the store's photo list model, cells of `cell`.
QListView* plainList(store::PhotoLibrary& photos, QSize cell) {
    auto* list = new QListView;
    auto* model = new store::PhotoListModel(photos, store::PhotoListModel::Order::fileName, list);
    list->setViewMode(QListView::IconMode);
    list->setUniformItemSizes(true);
    list->setGridSize(cell);
    list->setModel(model);
    return list;
}

/// Scrolls `view` from the top to the end one step a frame, each frame taking in what arrived and painting
/// at once; gives each frame's milliseconds.
struct Frames {
    std::vector<double> wall;
    std::vector<double> cpu;
};

Frames scrollEndToEnd(QAbstractScrollArea& view) {
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    Frames frames;
    while (true) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = bench::threadCpuMs();
        QApplication::processEvents();  // thumbnails that arrived meanwhile
        view.viewport()->repaint();
        frames.cpu.push_back(bench::threadCpuMs() - cpu);
        frames.wall.push_back(millisecondsSince(timer));
        if (bar->value() >= bar->maximum()) break;
        bar->setValue(bar->value() + kScrollStep);
    }
    return frames;
}

/// One contender's passes: per pass the median frame and the frames over 16 ms, by the wall clock and by
/// the main thread's CPU time.
struct ScrollFigures {
    bench::Samples wallFrame, wallSlow, cpuFrame, cpuSlow;

    void add(const Frames& frames) {
        const auto one = [](const std::vector<double>& ms, bench::Samples& frame, bench::Samples& slow) {
            bench::Samples pass;
            for (double m : ms) pass.add(m);
            frame.add(pass.median());
            slow.add(double(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 16; })));
        };
        one(frames.wall, wallFrame, wallSlow);
        one(frames.cpu, cpuFrame, cpuSlow);
    }
};

/// One pass of the Choose strip from end to end with an empty image cache: every thumbnail loads while it
/// scrolls.
Frames scrollChooseCold(bench::ChooseSurroundings& around) {
    ImageCache cold;
    const ui::SectionContext context = around.context(cold);
    auto* view = new choose::ChooseView(context);
    auto window = showWindow(view);
    const Frames frames = scrollEndToEnd(*view->strip());
    cold.waitForLoads();
    return frames;
}

Frames scrollPlain(store::PhotoLibrary& photos) {
    QListView* list = plainList(photos, QSize(102, 92));
    list->setFixedWidth(220);  // the strip's width
    auto window = showWindow(list);
    return scrollEndToEnd(*list);
}

/// Key "2" on the one compared photo of a shown Choose page, `runs` times, each on a fresh copy of `photos`:
/// the key, the decision, the next photo shown and the strip repainted. As when culling photo after photo,
/// the photos around the compared one were prefetched when it was shown (the key before did that), so the
/// next photo's display image is in memory.
bench::Timed decisionKeys(const ui::SectionContext& context, const std::vector<ImageItem>& photos, int runs) {
    bench::Timed timed;
    auto* view = new choose::ChooseView(context);
    auto window = showWindow(view);
    window->activateWindow();
    QApplication::processEvents();
    choose::ChooseController& choose = view->controller();
    for (int run = 0; run < runs; ++run) {
        context.photos.setItems(photos);
        QApplication::processEvents();
        const std::size_t row = std::size_t(100 + run);
        choose.showOnly(photos[row].id);
        choose.prefetchAround(int(row));
        context.images.waitForLoads();
        view->strip()->scrollTo(view->photoModel().index(int(row), 0));
        view->strip()->viewport()->repaint();
        QApplication::processEvents();
        timed.measure([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
            QApplication::sendEvent(focus, &press);
            QApplication::processEvents();  // the decision runs after the key event
            view->strip()->viewport()->repaint();
        });
    }
    return timed;
}

/// The same decision on a plain list of the same cells: the store's decision, the list repainted.
bench::Timed plainDecisions(store::PhotoLibrary& photos, const std::vector<ImageItem>& items, int runs) {
    bench::Timed timed;
    QListView* list = plainList(photos, QSize(102, 92));
    list->setFixedWidth(220);
    auto window = showWindow(list);
    for (int run = 0; run < runs; ++run) {
        photos.setItems(items);
        QApplication::processEvents();
        const std::size_t row = std::size_t(100 + run);
        list->scrollTo(list->model()->index(int(row), 0));
        list->viewport()->repaint();
        timed.measure([&] {
            photos.setDecision(Decision::maybe, {items[row].id});
            QApplication::processEvents();
            list->viewport()->repaint();
        });
    }
    return timed;
}

void line(const char* what, const bench::Samples& s, int decimals = 2, const char* unit = "ms") {
    std::printf("  %-56s %s\n", what, qPrintable(s.describe(decimals, QString::fromLatin1(unit))));
}

void printScroll(const char* who, const ScrollFigures& f) {
    std::printf("  %s\n", who);
    line("  median frame, wall clock", f.wallFrame);
    line("  frames over 16 ms, wall clock", f.wallSlow, 0, "");
    line("  median frame, main thread's CPU time", f.cpuFrame);
    line("  frames over 16 ms, main thread's CPU time", f.cpuSlow, 0, "");
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype onlyAt = arguments.indexOf(QStringLiteral("--only"));
    const QString only = onlyAt >= 0 ? arguments.value(onlyAt + 1) : QString();
    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::FolioDocument& store = own.store;
    const std::vector<ImageItem> photos = makePhotos(prepareThumbnails());
    store.photoLibrary().setItems(photos);
    ImageCache images;
    bench::ChooseSurroundings around(store);
    const ui::SectionContext context = around.context(images);

    if (only == QLatin1String("scroll")) {
        ScrollFigures once;
        const Frames frames = scrollChooseCold(around);
        once.add(frames);
        std::printf("One cold pass of the Choose strip, %zu frames\n", frames.wall.size());
        printScroll("Choose strip", once);
        return 0;
    }
    if (only == QLatin1String("key")) {
        const bench::Timed keys = decisionKeys(context, photos, kKeyRuns);
        std::printf("Decision key \"2\", %d runs\n", kKeyRuns);
        line("key to the repainted strip, main thread's CPU time", keys.cpu);
        store.flushPendingSave();
        return 0;
    }

    // ---- showing the screen ----
    bench::Samples showChoose, showPlain;
    bench::alternate(
        kRepetitions,
        [&] {
            QElapsedTimer timer;
            timer.start();
            auto window = showWindow(new choose::ChooseView(context));
            const double ms = millisecondsSince(timer);
            images.waitForLoads();
            return ms;
        },
        [&] {
            QElapsedTimer timer;
            timer.start();
            auto window = showWindow(plainList(store.photoLibrary(), QSize(78, 92)));
            return millisecondsSince(timer);
        },
        showChoose, showPlain);

    // ---- scrolling the filmstrip end to end, cold: every thumbnail loads while it scrolls ----
    // Each pass gives its median frame and its count of frames over 16 ms; the figures are medians of passes.
    ScrollFigures chooseScroll, plainScroll;
    bench::Samples chooseIgnored, plainIgnored;
    std::size_t frameCount = 0;
    bench::alternate(
        kScrollPasses,
        [&] {
            const Frames frames = scrollChooseCold(around);
            frameCount = frames.wall.size();
            chooseScroll.add(frames);
            return 0.0;
        },
        [&] {
            plainScroll.add(scrollPlain(store.photoLibrary()));
            return 0.0;
        },
        chooseIgnored, plainIgnored);

    // ---- a decision key to the repainted strip ----
    const bench::Timed keys = decisionKeys(context, photos, kKeyRuns);
    const bench::Timed plainKeys = plainDecisions(store.photoLibrary(), photos, kKeyRuns);
    bench::Samples storeOnly;
    for (int run = 0; run < kKeyRuns; ++run) {
        store.photoLibrary().setItems(photos);
        QElapsedTimer timer;
        timer.start();
        store.photoLibrary().setDecision(Decision::maybe, {photos[std::size_t(100 + run)].id});
        QApplication::processEvents();
        storeOnly.add(millisecondsSince(timer));
    }

    std::printf("Choose screen, %d photos, main thread, median (min to max)\n", kPhotos);
    std::printf("Show the screen (build, lay out, first paint), %d runs\n", kRepetitions);
    line("Choose page: filter bar, strip, grid", showChoose);
    line("plain QListView over the photo list model", showPlain);
    std::printf("Scroll the left strip end to end, %d px a frame (%zu frames), thumbnails loading, %d passes\n",
                kScrollStep, frameCount, kScrollPasses);
    printScroll("Choose strip (painted cells, thumbnails loaded as they come into view)", chooseScroll);
    printScroll("plain QListView (Qt's delegate, file names only)", plainScroll);
    std::printf("Decision key \"2\" on the one compared photo to the repainted strip, %d runs\n", kKeyRuns);
    line("Choose: key, decision, next photo shown, strip repainted", keys.wall);
    line("  the same, main thread's CPU time", keys.cpu);
    line("plain QListView: the store's decision, list repainted", plainKeys.wall);
    line("  the same, main thread's CPU time", plainKeys.cpu);
    line("the store's decision alone, nothing attached", storeOnly);
    store.flushPendingSave();
    return 0;
}
