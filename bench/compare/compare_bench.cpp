// The compare view's frame time while a zoomed comparison of five 24-megapixel photos is panned: a window of
// 1600 × 1000 points shows the five display images at 200 % (the grid of the 16:10 screen, 3 × 2), and the
// pan sweeps from one limit to the other and back, one frame at a time, each frame painted into an image.
// Beside it, on the same photos in the same run, QPainter alone draws the same five pictures, scaled to the
// same size beforehand, clipped to the same slots at the same places: what a frame costs without the view.
// The figures are medians of the per-pass median frame, with their spread over the passes. The first showing
// (reading and scaling the five photos) is printed once. Offscreen platform unless another is chosen.
#include "BenchPhotos.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "ChooseSurroundings.h"
#include "choose/CompareSession.h"
#include "choose/compare/CompareLayout.h"
#include "choose/compare/ComparePictures.h"
#include "choose/compare/CompareView.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "store/photos/Vips.h"
#include "ui/section/SectionContext.h"
#include "store/FolioDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace corvane;

namespace {

constexpr int kPhotos = 5;
constexpr int kPasses = 7;
constexpr int kFramesEachWay = 60;
constexpr double kZoom = 2.0;
const QSize kWindow(1600, 1000);

double millisecondsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The pans of one pass: from the left limit to the right and back, along a slight diagonal.
std::vector<QPointF> sweep() {
    const double limit = choose::panLimit(kZoom);
    std::vector<QPointF> pans;
    for (int i = 0; i <= kFramesEachWay; ++i) {
        const double t = double(i) / kFramesEachWay;
        pans.emplace_back(-limit + 2 * limit * t, (-limit + 2 * limit * t) / 2);
    }
    for (int i = kFramesEachWay; i >= 0; --i) pans.push_back(pans[std::size_t(i)]);
    return pans;
}

std::vector<ImageItem> makePhotos(const QStringList& paths) {
    std::vector<ImageItem> items;
    for (const QString& path : paths) {
        ImageItem photo;
        photo.filename = QFileInfo(path).fileName();
        photo.originalPath = path;
        photo.displayPath = path;
        const QSize size = QImageReader(path).size();
        photo.pixelWidth = size.width();
        photo.pixelHeight = size.height();
        photo.decision = Decision::yes;
        items.push_back(photo);
    }
    return items;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::FolioDocument& store = own.store;
    const QStringList paths = bench::preparePhotos(bench::cacheFolder(QStringLiteral("photos-24mp")), kPhotos);
    bench::warmPageCache(paths);
    store.photoLibrary().setItems(makePhotos(paths));

    ImageCache images;
    bench::ChooseSurroundings around(store, {{1, QStringLiteral("main"), QRect(0, 0, 1920, 1200), nullptr}});
    const ui::SectionContext context = around.context(images);

    choose::CompareSession session;
    std::vector<QUuid> ids;
    for (const ImageItem& photo : store.photoLibrary().items()) ids.push_back(photo.id);
    session.setIDs(ids);
    choose::CompareViewConfig config;
    config.allowsHighlight = true;
    choose::CompareView view(session, context, config);
    view.resize(kWindow);
    auto* pictures = view.findChild<choose::ComparePictures*>();
    QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);

    // ---- the first showing: five photos read and scaled, at 100 % and then at 200 % ----
    QElapsedTimer first;
    first.start();
    view.render(&frame);
    const double firstShow = millisecondsSince(first);
    session.zoomIn();
    session.zoomIn();
    first.restart();
    view.render(&frame);
    const double zoomFrame = millisecondsSince(first);
    first.restart();
    pictures->waitForScaling();
    const double zoomPictures = millisecondsSince(first);

    // ---- the reference: the same pictures, scaled beforehand, drawn where the view draws them ----
    const std::vector<choose::CompareSlot> slots = view.slots();
    std::vector<QImage> scaled;
    for (const choose::CompareSlot& slot : slots) {
        if (slot.index < 0) continue;
        const QSize pixels = (slot.frame.size() * kZoom).toSize();
        // In the screen's format, as the view keeps its pictures: the fairest reference there is.
        scaled.push_back(images.image(paths[slot.index])
                             .convertToFormat(QImage::Format_RGB32)
                             .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    const auto drawPlain = [&](QPointF pan) {
        QPainter p(&frame);
        p.fillRect(frame.rect(), Qt::black);
        for (const choose::CompareSlot& slot : slots) {
            if (slot.index < 0) continue;
            p.save();
            p.setClipRect(slot.slot);
            const QRectF shown = choose::magnifiedFrame(slot.frame, kZoom, pan);
            p.drawImage(shown.topLeft().toPoint(), scaled[std::size_t(slot.index)]);
            p.restore();
        }
    };

    const std::vector<QPointF> pans = sweep();
    const auto pass = [&](const std::function<void(QPointF)>& draw) {
        std::vector<double> frames;
        for (const QPointF& pan : pans) {
            QElapsedTimer timer;
            timer.start();
            draw(pan);
            frames.push_back(millisecondsSince(timer));
        }
        return median(frames);
    };
    bench::Samples viewFrames, plainFrames;
    const bool ok = bench::alternate(
        kPasses,
        [&] {
            return pass([&](QPointF pan) {
                session.setPan(pan);
                view.render(&frame);
            });
        },
        [&] { return pass(drawPlain); }, viewFrames, plainFrames);
    if (!ok) {
        std::fprintf(stderr, "a pass failed\n");
        return 1;
    }

    std::printf("Compare view, five %d x %d photos at %d%% in %d x %d points, %zu frames a pass, %d passes\n",
                bench::kPhotoWidth, bench::kPhotoHeight, int(kZoom * 100), kWindow.width(), kWindow.height(),
                pans.size(), kPasses);
    std::printf("  first showing at 100 %% (read and scale five photos): %.1f ms\n", firstShow);
    std::printf("  first frame after the zoom to 200 %% (pictures stretched): %.1f ms; pictures made in %.1f ms more\n",
                zoomFrame, zoomPictures);
    std::printf("  pan frame, compare view:        %s\n", qPrintable(viewFrames.describe(2, QStringLiteral(" ms"))));
    std::printf("  pan frame, QPainter reference:  %s\n", qPrintable(plainFrames.describe(2, QStringLiteral(" ms"))));
    return 0;
}
