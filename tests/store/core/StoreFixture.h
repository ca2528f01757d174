#pragma once
// A FolioDocument in a private data folder, with hooks that tests can inspect: error reports
// are recorded, starter assets are small made-up files (or none), audio files last 42 seconds.

#include "model/FrameStyle.h"
#include "platform/Preferences.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/TestEnvironment.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace corvane::test {

/// A moulding named `name` whose swatch is "<name>.png" in the frames folder.
inline FrameStyle frameWithSwatch(const QString& name) {
    FrameStyle f;
    f.name = name;
    f.swatchPath = name + QStringLiteral(".png");
    return f;
}

class StoreTest : public IsolatedTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new document over the current data folder and preferences.
    std::unique_ptr<store::FolioDocument> makeDocument();
    /// Pretends the starter content was seeded already, so a store starts without it.
    void skipStarterContent();

    platform::Preferences& prefs() { return *m_prefs; }

    bool starterAssetsAvailable = true;
    /// Digests of the starter songs that stores made from now on treat as retired (none: the product's).
    std::vector<QByteArray> retiredStarterSongs;
    const platform::Clock* storeClock = nullptr;  ///< the clock stores made from now on wait on (none: steady)
    QStringList reports;                          ///< "kind|message" of every error report
    QStringList reportContexts;                   ///< the context of each of them

private:
    store::StoreHooks hooks();

    std::unique_ptr<platform::Preferences> m_prefs;
};

}  // namespace corvane::test
