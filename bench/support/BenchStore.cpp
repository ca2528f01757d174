/*
 * Builds a benchmark's store on a given folder, and photo items from picture paths without opening
 * the pictures.
 */
#include "BenchStore.h"

namespace corvane::bench {
namespace {

/// The preferences file in `root`, once the data root points there.
QString preparedRoot(const QString& root) {
    qputenv("CORVANE_DATA_ROOT", root.toUtf8());
    return root + QStringLiteral("/prefs.ini");
}

store::StoreHooks hooksWith(platform::Preferences& prefs) {
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::StoreHooks hooks;
    hooks.preferences = &prefs;
    return hooks;
}

}  // namespace

// Members are initialised in the header's order, which this relies on: preparedRoot sets the
// variable before the store is built, and hooksWith needs a finished prefs, marks the seeding in
// it and keeps its address, so prefs must come first and be destroyed last.
BenchStore::BenchStore(const QString& root) : prefs(preparedRoot(root)), hooks(hooksWith(prefs)), store(hooks) {}

std::vector<ImageItem> photosShowing(const QStringList& pictures) {
    std::vector<ImageItem> items(std::size_t(pictures.size()));
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        ImageItem& photo = items[std::size_t(i)];
        photo.filename = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        photo.thumbnailPath = pictures[i];
        photo.displayPath = pictures[i];
        photo.decision = Decision::yes;
    }
    return items;
}

}  // namespace corvane::bench
