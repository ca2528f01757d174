// Opening the cart screen on long carts. For each cart size (10, 100, 1,600 and 20,000 lines unless --sizes
// says otherwise) the order book takes a cart of mixed lines (framed products with pictures, subtitles and
// details, digital files, collections, custom lines and discounts, some with notes), then the cart screen is
// made and shown at 760 × 760 points and the main thread is timed:
//   - open: from making the screen to its first frame on screen, by the clock and in the main thread's own
//     processor time, and the processor time until it is idle again (every picture delivered, nothing queued);
//   - scroll: steps of 120 pixels from the top (at most --steps of them), then jumps to the end, the middle and
//     back to the top; each step is what one turn of the event loop does after the scroll bar moved: the scroll,
//     the paint of what it shows and the work queued for it;
//   - close: deleting the screen;
//   - memory: how far the resident peak rose above the resident size before the open (the highest of the runs:
//     the allocator keeps what one run freed for the next).
// Beside it, in the same run and alternated with it, Qt's stock list view over the lines' titles opened and
// scrolled the same way (the floor of any list), and the order book taking the cart (what every screen of the
// cart waits for anyway). Medians of the repetitions with their spread. The pictures are 400 × 300 PNGs in the
// bench cache folder, one per line up to 600 and then used again, so a long cart reads more of them than the
// image cache keeps.
//
//   bench-cart-open [--sizes 10,100,1600,20000] [--repetitions N] [--steps N]
//
// Runs on the offscreen platform unless another is chosen.

#include "BenchMemory.h"
#include "BenchPhotos.h"
#include "BenchPictures.h"
#include "BenchStats.h"
#include "BenchStore.h"

#include "cart/CartLineList.h"
#include "cart/CartView.h"
#include "platform/Prompter.h"
#include "store/photos/ImageCache.h"
#include "store/photos/Vips.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

using namespace corvane;

namespace {

QTextStream out(stdout);
constexpr int kStep = 120;
constexpr double kFrameBudget = 16.0;
constexpr int kPictures = 600;

/// `count` cart pictures 400 × 300 in the bench cache, made once.
QStringList preparePictures(int count) {
    return bench::cachedPictures(QStringLiteral("cart-pictures"), QStringLiteral("png"), count, [](int i) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromHsv((i * 23) % 360, 60, 235));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(70, 50, 30), 24));
        painter.drawRect(QRect(30, 30, 340, 240));
        painter.fillRect(QRect(70, 70, 260, 160), QColor::fromHsv((i * 41) % 360, 140, 160));
        painter.end();
        return image;
    });
}

/// A cart of `count` lines of every kind, as a studio's long order holds them.
std::vector<CartItem> makeCart(int count, const QStringList& pictures) {
    std::vector<CartItem> cart(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CartItem& line = cart[std::size_t(i)];
        switch (i % 10) {
            case 7:
                line.kind = CartLineKind::digital;
                line.title = QStringLiteral("Digital files (%1)").arg(i % 40 + 1);
                line.subtitle = QStringLiteral("High resolution, print release");
                break;
            case 8:
                line.kind = CartLineKind::collection;
                line.title = QStringLiteral("Heirloom collection");
                line.subtitle = QStringLiteral("Collection");
                break;
            case 9:
                line.kind = CartLineKind::custom;
                line.title = i % 20 == 9 ? QStringLiteral("Loyalty discount") : QStringLiteral("Retouching");
                line.subtitle = QStringLiteral("Custom");
                break;
            default:
                line.kind = CartLineKind::product;
                line.title = QStringLiteral("Framed print %1").arg(i + 1);
                line.subtitle = QStringLiteral("%1 × %2 in · Walnut moulding").arg(8 + i % 5 * 4).arg(10 + i % 4 * 4);
                line.detail = QStringLiteral("Ivory mount, 3 in · IMG_%1.jpg").arg(4000 + i);
                line.thumbnailPath = pictures[i % pictures.size()];
                break;
        }
        if (i % 7 == 3)
            line.notes = QStringLiteral("Hang in the hallway, left of the mirror; deliver before the 12th.");
        line.price = line.kind == CartLineKind::custom && i % 20 == 9 ? -25.0 : 45.0 + (i % 13) * 15;
        line.quantity = 1 + i % 3;
    }
    return cart;
}

/// Runs the main thread's events until none is left: every picture asked for delivered, every slice of work
/// queued on the event loop done.
void runUntilIdle() {
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    QElapsedTimer cap;
    cap.start();
    do {
        ImageCache::shared().waitForLoads();
    } while (events->processEvents(QEventLoop::AllEvents) && cap.elapsed() < 600'000);
}

struct Run {
    double firstFrameMs = 0, firstFrameCpuMs = 0, idleCpuMs = 0, closeMs = 0, peakRiseMB = 0;
    std::vector<double> steps;     ///< each scroll step by the clock, ms
    std::vector<double> cpuSteps;  ///< the main thread's processor time of each, ms
    double slowestJumpMs = 0, slowestJumpCpuMs = 0;
};

/// Scrolls `view` in steps of kStep from the top (at most `maxSteps`), then jumps to the end, the middle and
/// the top; each step is the scroll and one turn of the event loop, which paints what it shows.
void scroll(QAbstractScrollArea& view, int maxSteps, Run& run) {
    QScrollBar& bar = *view.verticalScrollBar();
    const auto frame = [&](int value) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = bench::threadCpuMs();
        bar.setValue(value);
        QApplication::processEvents();
        return std::pair(double(clock.nsecsElapsed()) / 1e6, bench::threadCpuMs() - cpu);
    };
    for (int i = 1; i <= maxSteps && bar.value() < bar.maximum(); ++i) {
        const auto [wall, cpu] = frame(i * kStep);
        run.steps.push_back(wall);
        run.cpuSteps.push_back(cpu);
    }
    for (const int value : {bar.maximum(), bar.maximum() / 2, 0}) {
        const auto [wall, cpu] = frame(value);
        run.slowestJumpMs = std::max(run.slowestJumpMs, wall);
        run.slowestJumpCpuMs = std::max(run.slowestJumpCpuMs, cpu);
    }
}

/// Opens the list that `open` makes (returning the widget to show and its scrolling list), times its first
/// frame and the work until the main thread is idle, scrolls it, then closes it.
Run openAndScroll(const std::function<std::pair<std::unique_ptr<QWidget>, QAbstractScrollArea*>()>& open,
                  int maxSteps) {
    Run run;
    runUntilIdle();
    const double residentBefore = bench::ownStatusMB("VmRSS");
    bench::resetOwnPeak();
    QElapsedTimer clock;
    clock.start();
    const double cpu = bench::threadCpuMs();
    auto [view, list] = open();
    view->resize(760, 760);
    view->show();
    QApplication::processEvents();
    run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    run.firstFrameCpuMs = bench::threadCpuMs() - cpu;
    runUntilIdle();
    run.idleCpuMs = bench::threadCpuMs() - cpu;
    scroll(*list, maxSteps, run);
    runUntilIdle();
    run.peakRiseMB = bench::ownStatusMB("VmHWM") - residentBefore;
    clock.restart();
    view.reset();
    QApplication::processEvents();
    run.closeMs = double(clock.nsecsElapsed()) / 1e6;
    runUntilIdle();
    return run;
}

/// The cart screen over the store's cart.
Run cartScreen(bench::BenchStore& own, int maxSteps) {
    return openAndScroll(
        [&own]() -> std::pair<std::unique_ptr<QWidget>, QAbstractScrollArea*> {
            auto view = std::make_unique<cart::CartView>(own.store.orderBook(), own.store.catalogue(), own.store,
                                                         own.prefs, platform::Prompter::instance(), [] {});
            QAbstractScrollArea* list = view->lineList();
            return {std::move(view), list};
        },
        maxSteps);
}

/// Qt's stock list view over the titles of the same cart: the floor of any list of that length.
Run stockList(const std::vector<CartItem>& cart, int maxSteps) {
    return openAndScroll(
        [&cart]() -> std::pair<std::unique_ptr<QWidget>, QAbstractScrollArea*> {
            QStringList titles;
            titles.reserve(qsizetype(cart.size()));
            for (const CartItem& line : cart) titles.append(line.title);
            auto view = std::make_unique<QListView>();
            view->setModel(new QStringListModel(titles, view.get()));
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            QAbstractScrollArea* list = view.get();
            return {std::move(view), list};
        },
        maxSteps);
}

/// The median of `values`, the slowest of them and how many passed a frame's 16 ms.
struct StepFigures {
    bench::Samples median, slowest, over;
    void add(const std::vector<double>& values) {
        bench::Samples each;
        for (const double value : values) each.add(value);
        median.add(each.median());
        slowest.add(each.max());
        over.add(double(std::count_if(values.begin(), values.end(), [](double v) { return v > kFrameBudget; })));
    }
};

struct Figures {
    bench::Samples firstFrame, firstFrameCpu, idleCpu, jump, jumpCpu, close, peak;
    StepFigures steps, cpuSteps;
    std::size_t stepCount = 0;

    void add(const Run& run) {
        firstFrame.add(run.firstFrameMs);
        firstFrameCpu.add(run.firstFrameCpuMs);
        idleCpu.add(run.idleCpuMs);
        steps.add(run.steps);
        cpuSteps.add(run.cpuSteps);
        stepCount = run.steps.size();
        jump.add(run.slowestJumpMs);
        jumpCpu.add(run.slowestJumpCpuMs);
        close.add(run.closeMs);
        peak.add(run.peakRiseMB);
    }

    void print(const QString& title) const {
        const QString ms = QStringLiteral("ms");
        out << "  " << title << "\n";
        out << "    first frame, by the clock:        " << firstFrame.describe(1, ms) << "\n";
        out << "    first frame, main-thread CPU:     " << firstFrameCpu.describe(1, ms) << "\n";
        out << "    until idle, main-thread CPU:      " << idleCpu.describe(1, ms) << "\n";
        const QString of = QStringLiteral("of");
        out << "    " << stepCount << " scroll steps of " << kStep << " px, main-thread CPU:\n";
        out << "      median:                         " << cpuSteps.median.describe(2, ms) << "\n";
        out << "      slowest:                        " << cpuSteps.slowest.describe(1, ms) << "\n";
        out << "      over 16 ms:                     " << cpuSteps.over.describe(0, of) << " " << stepCount << "\n";
        out << "    the same steps by the clock:\n";
        out << "      median:                         " << steps.median.describe(2, ms) << "\n";
        out << "      slowest:                        " << steps.slowest.describe(1, ms) << "\n";
        out << "      over 16 ms:                     " << steps.over.describe(0, of) << " " << stepCount << "\n";
        out << "    jump to end/middle/top, slowest:  " << jumpCpu.describe(1, ms) << " main-thread CPU, "
            << jump.describe(1, ms) << " by the clock\n";
        out << "    close:                            " << close.describe(1, ms) << "\n";
        // The allocator keeps what a run freed for the next one: only the highest run shows the growth.
        out << "    resident peak above the start:    " << QString::number(peak.max(), 'f', 0)
            << " MB in the highest run\n";
        out.flush();
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    bench::BenchStore own(data.path());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("sizes"), QStringLiteral("Cart sizes, comma-separated."), QStringLiteral("N,N"),
                      QStringLiteral("10,100,1600,20000")});
    parser.addOption({QStringLiteral("repetitions"), QStringLiteral("Runs of each contender per size."),
                      QStringLiteral("N"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("steps"), QStringLiteral("Scroll steps from the top, at most."),
                      QStringLiteral("N"), QStringLiteral("200")});
    parser.process(app);
    const int repetitions = std::max(1, parser.value(QStringLiteral("repetitions")).toInt());
    const int steps = std::max(1, parser.value(QStringLiteral("steps")).toInt());

    const QStringList pictures = preparePictures(kPictures);
    bench::warmPageCache(pictures);
    out << "Opening the cart screen (760 × 760), " << repetitions << " repetitions per size; medians (lowest to "
        << "highest)\n";
    for (const QString& size : parser.value(QStringLiteral("sizes")).split(u',', Qt::SkipEmptyParts)) {
        const int count = std::max(1, size.toInt());
        const std::vector<CartItem> cart = makeCart(count, pictures);
        Figures screen, stock;
        bench::Samples takes;
        bench::Samples unusedA, unusedB;
        bench::alternate(
            repetitions,
            [&] {
                std::vector<CustomerOrder> orders = own.store.orderBook().orders();
                orders.at(std::size_t(own.store.orderBook().activeOrderIndex())).cart = cart;
                QElapsedTimer clock;
                clock.start();
                own.store.orderBook().setOrders(std::move(orders));
                takes.add(double(clock.nsecsElapsed()) / 1e6);
                const Run run = cartScreen(own, steps);
                screen.add(run);
                own.store.orderBook().clearCart();
                own.store.flushPendingSave();
                runUntilIdle();
                return run.firstFrameMs / 1000;
            },
            [&] {
                const Run run = stockList(cart, steps);
                stock.add(run);
                return run.firstFrameMs / 1000;
            },
            unusedA, unusedB);
        out << "Cart of " << count << " lines\n";
        screen.print(QStringLiteral("cart screen"));
        stock.print(QStringLiteral("reference: Qt's stock list view over the titles"));
        out << "  reference: the order book takes the cart: " << takes.describe(2, QStringLiteral("ms")) << "\n";
        out.flush();
    }
    return 0;
}
