#pragma once
// A content store of its own for a benchmark: the data root pointed at a scratch folder, preferences in a
// file there, and the starter content marked as seeded so that none is written while the bench runs.

#include "platform/Preferences.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/core/StoreHooks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::bench {

/// One photo a picture of `pictures`, named "IMG_00000.jpg" on, each picture its thumbnail and display copy, all
/// decided Yes: the Folio the screen benchmarks browse.
std::vector<ImageItem> photosShowing(const QStringList& pictures);

class BenchStore {
public:
    /// Makes the store in `root`, which must exist and outlive it. Sets CORVANE_DATA_ROOT for the process, so
    /// make it before anything reads the data folders.
    explicit BenchStore(const QString& root);

    platform::Preferences prefs;
    store::StoreHooks hooks;
    store::FolioDocument store;
};

}  // namespace corvane::bench
