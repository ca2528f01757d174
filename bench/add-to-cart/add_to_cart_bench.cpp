// Add to Cart's cost to the main thread. A Buy screen's state over a store of its own holds a framed single
// (a 16 × 12 in photo in a moulding) and then a 10 × 8 in print of a 2400 × 1600 photo; each run adds the
// design on screen to the cart, then waits (blocked, not spinning) for the jobs it started and lets their
// results reach the main thread. The figure is the main thread's CPU time across the click and those
// deliveries: whatever Add to Cart still does there. Beside it, in the same run and alternated with it, the
// order book appends a copy of the same line without drawing anything: the cart line's own insert. Medians
// of the runs with their spread; below each, how long the click itself held the main thread by the clock
// (the window's freeze, drawing spread over Qt's threads included). The pending save of the working files
// runs untimed between runs. Offscreen platform unless another is chosen.
#include "BenchPictures.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "buy/framed/AddToCart.h"
#include "buy/state/BuyCompareSession.h"
#include "buy/state/BuyState.h"
#include "jobs/Job.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "store/photos/ImageCache.h"
#include "store/photos/Vips.h"
#include "ui/section/NoShellRequests.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

using namespace corvane;

namespace {

constexpr int kRuns = 7;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// Main-thread CPU milliseconds of `action` and of every delivery of the jobs it started; `heldMs` gets how
/// long `action` itself held the main thread, by the clock.
double mainThreadMs(const std::function<void()>& action, double* heldMs = nullptr) {
    QElapsedTimer clock;
    clock.start();
    const double start = threadCpuSeconds();
    action();
    const double acted = threadCpuSeconds();
    if (heldMs) *heldMs = double(clock.nsecsElapsed()) / 1e6;
    jobs::Job::waitForAll();
    const double waited = threadCpuSeconds();
    QCoreApplication::processEvents();
    return ((acted - start) + (threadCpuSeconds() - waited)) * 1000;
}

struct Bench {
    explicit Bench(const QString& root)
        : data(root),
          session(data.store.orderBook()),
          state(buy::BuyStateServices{data.store.photoLibrary(), data.store.orderBook(), data.store.catalogue(),
                                      session, data.prefs, ImageCache::shared(), platform::Clock::steady()}) {}

    bench::BenchStore data;
    buy::BuyCompareSession session;
    buy::BuyState state;
    ui::NoShellRequests shell;
};

QUuid addPhoto(Bench& b, const QString& folder) {
    const QString path = folder + QStringLiteral("/photo.jpg");
    bench::sceneryPhoto(2400, 1600, 3).save(path, "JPEG", 90);
    ImageItem photo;
    photo.filename = QStringLiteral("photo.jpg");
    photo.originalPath = path;
    photo.displayPath = path;
    photo.pixelWidth = 2400;
    photo.pixelHeight = 1600;
    photo.decision = Decision::yes;
    b.data.store.photoLibrary().setItems({photo});
    return photo.id;
}

void designFramedSingle(Bench& b, const QUuid& photo) {
    QDir().mkpath(platform::DataFolders::framesFolder());
    bench::mouldingSwatch().save(QDir(platform::DataFolders::framesFolder()).filePath(QStringLiteral("oak.png")));
    FrameStyle frame;
    frame.name = QStringLiteral("Oak");
    frame.swatchPath = QStringLiteral("oak.png");
    frame.widthInchesParsed = 1.25;
    b.data.store.catalogue().setFrames({frame});
    b.state.editDesign([&](BuyDesignSnapshot& design) {
        design.category = ProductCategory::framed;
        design.framedKind = ProductKind::single;
        design.single.frameID = frame.id;
        design.single.placement.imageID = photo;
        design.single.aspect = FrameAspect::landscape54;
        design.single.imageInches = 16;
    });
}

void designPrint(Bench& b, const QUuid& photo) {
    b.state.editDesign([&](BuyDesignSnapshot& design) {
        design.category = ProductCategory::print;
        design.printDesign.placement.imageID = photo;
        design.printDesign.widthInches = 10;
        design.printDesign.heightInches = 8;
    });
}

bool measure(Bench& b, const char* name) {
    // The line the click adds, appended again as it stands: the insert alone.
    buy::addDesignToCart(b.state, b.shell);
    mainThreadMs([] {});
    const auto& cart = b.data.store.orderBook().activeOrder().cart;
    if (cart.empty()) {
        std::printf("%s: the design was not added to the cart\n", name);
        return false;
    }
    CartItem line = cart.back();
    line.thumbnailPath.clear();

    bench::Samples add;
    bench::Samples insert;
    bench::Samples held;
    const bool ok = bench::alternate(
        kRuns,
        [&] {
            double heldMs = 0;
            const double cpu = mainThreadMs([&] { buy::addDesignToCart(b.state, b.shell); }, &heldMs);
            held.add(heldMs);
            return cpu;
        },
        [&] {
            CartItem copy = line;
            copy.id = QUuid::createUuid();
            return mainThreadMs([&] { b.data.store.orderBook().addCartLines({std::move(copy)}); });
        },
        add, insert, [&] { b.data.store.flushPendingSave(); });
    if (!ok) return false;
    std::printf("%-14s Add to Cart %s   cart line insert %s   (%.0f×)\n", name,
                qPrintable(add.describe(1, QStringLiteral("ms"))), qPrintable(insert.describe(2, QStringLiteral("ms"))),
                add.median() / std::max(insert.median(), 1e-9));
    std::printf("%-14s the click held the window %s by the clock\n", "",
                qPrintable(held.describe(1, QStringLiteral("ms"))));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid()) return 1;
    Bench b(root.path());
    const QUuid photo = addPhoto(b, root.path());
    std::printf("Main-thread CPU time, medians of %d runs (lowest to highest)\n", kRuns);
    designFramedSingle(b, photo);
    if (!measure(b, "framed single")) return 1;
    designPrint(b, photo);
    if (!measure(b, "10 × 8 print")) return 1;
    return 0;
}
