// The Buy screen's cost to the main thread, on a Folio of 300 photos with thumbnail files and a catalogue of
// three mouldings with swatches, in a window the size of the page the main window gives it at 1280 × 800,
// which holds the Buy section's page beside another section's, as the main window does:
// - its first show: the section chosen, a fresh visit's screen built, laid out and painted: its first frame (every
//   visit starts a fresh screen, which makes the designer it shows and keeps the room the others needed when last
//   measured); then the frames that follow until it is settled (the other designers made and measured, one a
//   turn, and the strip's pictures arriving);
// - the same after the catalogue changed what the designers show while the section was left (the very first
//   visit makes and measures every designer before painting, measured once);
// - a product switch: the "Product" picker's choice set, the screen laid out again and what changed painted,
//   for each product in the picker's order and back to the first.
// Beside them, in the same run, the whole window painted again with nothing changed: the floor of any frame
// that paints a page that size. Figures are the main thread's CPU time (and the wall clock) in milliseconds, medians
// of repetitions with their spread; the goal is one frame (16.7 ms at 60 Hz). Offscreen platform unless another
// is chosen.
#include "BenchPictures.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "ChooseSurroundings.h"
#include "buy/screen/BuyPage.h"
#include "buy/state/BuyState.h"
#include "buy/screen/BuyView.h"
#include "platform/DataFolders.h"
#include "store/photos/ImageCache.h"
#include "store/photos/Vips.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using namespace corvane;

namespace {

constexpr int kPhotos = 300;
constexpr int kRepetitions = 9;
// The page the main window gives the Buy section at 1280 × 800.
constexpr QSize kPage(1080, 778);

/// The products in the picker's order after the first (a framed single, which the screen opens on), the framed
/// kinds among them, and back to the first.
struct Product {
    ProductCategory category;
    ProductKind kind;
};
constexpr Product kRoute[] = {
    {ProductCategory::framed, ProductKind::collage},  {ProductCategory::framed, ProductKind::cluster},
    {ProductCategory::print, ProductKind::single},    {ProductCategory::canvas, ProductKind::single},
    {ProductCategory::artPanel, ProductKind::single}, {ProductCategory::album, ProductKind::single},
    {ProductCategory::printBox, ProductKind::single}, {ProductCategory::digital, ProductKind::single},
    {ProductCategory::framed, ProductKind::single},
};

std::vector<ImageItem> makePhotos() {
    const QStringList thumbnails = bench::cachedPictures(
        QStringLiteral("buy-thumbs"), QStringLiteral("jpg"), kPhotos,
        [](int i) { return bench::sceneryPhoto(i % 3 ? 240 : 160, i % 3 ? 160 : 240, i % 11); }, 80);
    std::vector<ImageItem> items = bench::photosShowing(thumbnails);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].pixelWidth = i % 3 ? 240 : 160;
        items[i].pixelHeight = i % 3 ? 160 : 240;
    }
    return items;
}

std::vector<FrameStyle> makeFrames() {
    QDir().mkpath(platform::DataFolders::framesFolder());
    std::vector<FrameStyle> frames;
    for (const char* name : {"Oak", "Walnut", "Black ash"}) {
        FrameStyle frame;
        frame.name = QString::fromLatin1(name);
        frame.swatchPath = frame.name + QStringLiteral(".png");
        frame.widthInchesParsed = 1.25;
        bench::mouldingSwatch().save(QDir(platform::DataFolders::framesFolder()).filePath(frame.swatchPath));
        frames.push_back(frame);
    }
    return frames;
}

/// Lets every posted relayout run (a change climbs the widget tree one pass of the event loop per level) and
/// the window paint what changed, as the event loop does after a click.
void settle() {
    for (int pass = 0; pass < 20; ++pass) QApplication::processEvents();
}

/// Settles as settle() does, one turn of the event loop a pass, and gives the main thread's CPU time of the
/// longest turn: how long the window was held at once.
double settleGivingLongestTurn() {
    double longest = 0;
    for (int pass = 0; pass < 20; ++pass) {
        const double start = bench::threadCpuMs();
        QApplication::processEvents();
        longest = std::max(longest, bench::threadCpuMs() - start);
    }
    return longest;
}

void line(const char* what, const bench::Samples& samples) {
    std::printf("  %-58s %s\n", what, qPrintable(samples.describe(2, QStringLiteral("ms"))));
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    imaging::startVips();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::FolioDocument& store = own.store;
    store.photoLibrary().setItems(makePhotos());
    store.catalogue().setFrames(makeFrames());
    ImageCache images;
    bench::ChooseSurroundings around(store);
    const ui::SectionContext context = around.context(images, ui::AppSection::buy);

    // The window as the main window holds the section: a page for another section and the Buy section's page,
    // kept for the window's life; each show of the Buy page starts a fresh visit, each hide ends it.
    QWidget window;
    auto* pages = new QStackedWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    auto* elsewhere = new QWidget;
    auto* page = static_cast<buy::BuyPage*>(buy::makeBuySection(context));
    pages->addWidget(elsewhere);
    pages->addWidget(page);
    window.resize(kPage);
    window.show();
    settle();

    // The section shown and the painting it asked for done: the first frame. The page lays the screen out as it is
    // shown, so the painting finds it in place.
    const auto showPage = [&] {
        pages->setCurrentWidget(page);
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    };
    bench::Timed veryFirst, firstShow, followingShow, afterChange, followingChange, switches, repaint;
    bench::Samples followingShowTurn, followingChangeTurn;
    veryFirst.measure(showPage);
    settle();
    images.waitForLoads();
    pages->setCurrentWidget(elsewhere);
    settle();
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        firstShow.measure(showPage);
        followingShow.measure([&] { followingShowTurn.add(settleGivingLongestTurn()); });
        images.waitForLoads();
        QApplication::processEvents();
        for (const Product& product : kRoute) {
            switches.measure([&] {
                page->view()->state().editDesign([&](BuyDesignSnapshot& design) {
                    design.category = product.category;
                    design.framedKind = product.kind;
                });
                settle();
            });
            images.waitForLoads();
            QApplication::processEvents();
            repaint.measure([&] { window.repaint(); });
        }
        pages->setCurrentWidget(elsewhere);
        settle();
    }
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        store.catalogue().editSettings([&](AppSettings& settings) {
            settings.albumTypes.front().name = QStringLiteral("Lay-flat album %1").arg(repetition);
        });
        settle();
        afterChange.measure(showPage);
        followingChange.measure([&] { followingChangeTurn.add(settleGivingLongestTurn()); });
        images.waitForLoads();
        QApplication::processEvents();
        pages->setCurrentWidget(elsewhere);
        settle();
    }
    std::printf("The Buy screen, %d photos, a page of %d x %d, %d repetitions (one frame: 16.7 ms)\n", kPhotos,
                kPage.width(), kPage.height(), kRepetitions);
    std::printf(" main thread's CPU time\n");
    line("first show (built, laid out, painted: its first frame)", firstShow.cpu);
    line("  the frames that follow until settled, in all", followingShow.cpu);
    line("    the longest of them", followingShowTurn);
    line("first show after a change of what the designers show", afterChange.cpu);
    line("  the frames that follow until settled, in all", followingChange.cpu);
    line("    the longest of them", followingChangeTurn);
    line("the very first visit's first show (one run)", veryFirst.cpu);
    line("a product switch (laid out, what changed painted)", switches.cpu);
    line("reference: the whole page painted, nothing changed", repaint.cpu);
    std::printf(" wall clock\n");
    line("first show", firstShow.wall);
    line("first show after a change of what the designers show", afterChange.wall);
    line("the very first visit's first show (one run)", veryFirst.wall);
    line("a product switch", switches.wall);
    line("reference: the whole page painted", repaint.wall);
    store.flushPendingSave();
    return 0;
}
