// Main-thread time of one culling decision on 500 of a 3,000-photo Folio while a grid shows the photos: the
// store operation, the list model's row-level update and the view's repaint of what changed. Printed beside
// the same decision with nothing attached (the floor: one assignment of the list) and beside the earlier
// shape of the operation, one assignment and one change signal per photo, with the same grid attached.
// Medians of repetitions; runs on the offscreen platform unless another is chosen.
#include "BenchStore.h"
#include "store/ContentStore.h"
#include "store/lists/PhotoListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace corvane;

namespace {

constexpr int kPhotos = 3000;
constexpr int kChosen = 500;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// From `start` (every photo yes), runs `decide` with "no" on a fresh random choice of 500 photos, `runs`
/// times, and gives the median time in milliseconds, with the events the call posted (the view's repaint)
/// processed inside the measurement.
double medianOf(int runs, store::ContentStore& store, const std::vector<ImageItem>& start, std::mt19937& random,
                const std::function<void(const std::vector<QUuid>&)>& decide) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        store.setItems(start);
        std::vector<QUuid> ids;
        for (const ImageItem& photo : start) ids.push_back(photo.id);
        std::shuffle(ids.begin(), ids.end(), random);
        ids.resize(kChosen);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        decide(ids);
        QApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

/// The earlier shape: each photo's decision written back as its own assignment of the whole list.
void decidePhotoByPhoto(store::ContentStore& store, const std::vector<QUuid>& ids) {
    const Decision decision = Decision::no;
    for (const QUuid& id : ids) {
        std::vector<ImageItem> items = store.items();
        const auto photo = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == id; });
        if (photo == items.end() || photo->decision == decision) continue;
        photo->decision = decision;
        store.setItems(std::move(items));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::ContentStore& store = own.store;

    std::vector<ImageItem> items(kPhotos);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        item.filename = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        item.originalPath = QStringLiteral("/media/shoot/2026-12-13/") + item.filename;
        item.displayPath =
            dir.path() + QStringLiteral("/cache/") + json::uuidText(item.id) + QStringLiteral("_display.jpg");
        item.thumbnailPath =
            dir.path() + QStringLiteral("/cache/") + json::uuidText(item.id) + QStringLiteral("_thumb.jpg");
        item.decision = Decision::yes;
        item.pixelWidth = 2560;
        item.pixelHeight = 1707;
        item.tagIDs = {QUuid::createUuid()};
    }
    std::mt19937 random(2026);
    const auto setDecision = [&](const std::vector<QUuid>& ids) { store.setDecision(Decision::no, ids); };

    // The floor: the store's one assignment with nothing listening.
    const double floor = medianOf(21, store, items, random, setDecision);

    store::PhotoListModel model(store.photoLibrary());
    QListView grid;
    grid.setViewMode(QListView::IconMode);
    grid.setUniformItemSizes(true);
    grid.setGridSize(QSize(150, 150));
    grid.setModel(&model);
    grid.resize(1400, 900);
    grid.show();
    QApplication::processEvents();

    const double withGrid = medianOf(21, store, items, random, setDecision);
    const double photoByPhoto =
        medianOf(5, store, items, random, [&](const std::vector<QUuid>& ids) { decidePhotoByPhoto(store, ids); });

    std::printf("Decision on %d of %d photos, main thread, median ms\n", kChosen, kPhotos);
    std::printf("  one assignment, nothing attached (floor)      %9.2f\n", floor);
    std::printf("  one assignment, list model + grid attached    %9.2f  (%.1fx the floor)\n", withGrid,
                withGrid / floor);
    std::printf("  one assignment per photo, model + grid        %9.2f  (%.1fx the floor)\n", photoByPhoto,
                photoByPhoto / floor);
    store.flushPendingSave();
    return 0;
}
