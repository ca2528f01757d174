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

BenchStore::BenchStore(const QString& root) : prefs(preparedRoot(root)), hooks(hooksWith(prefs)), store(hooks) {}

}  // namespace corvane::bench
