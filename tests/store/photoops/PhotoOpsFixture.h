#pragma once
// A store with a few made-up photos whose derived files lie in the cache folder, for the photo operation tests.

#include "store/core/StoreFixture.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace corvane::test {

class PhotoOpsTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Photos named "p1.jpg" … with empty display and thumbnail files in the cache folder, decision yes.
    void addPhotos(int count);
    /// The ids of the store's photos, in `items` order.
    std::vector<QUuid> ids() const;
    /// Writes a small file (creating its folder) and returns its path.
    static QString touch(const QString& path);
    /// Settles the pending debounced save, so that the next check sees only what follows.
    void settleSave();

    std::unique_ptr<store::FolioDocument> store;
};

}  // namespace corvane::test
