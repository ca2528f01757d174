#pragma once
// A store in a private data folder for the Show screen's panels: no starter content, audio files lasting
// 42 seconds, and helpers to fill in photos, songs and intro slides.

#include "StoreFixture.h"

#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "show/panels/IntroSlideChoice.h"

#include <memory>

namespace corvane::test {

class PanelsTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Replaces the Folio's photos with `count` made-up ones.
    void usePhotos(int count);
    /// Replaces the songs with one per (file name, seconds).
    void useSongs(std::initializer_list<std::pair<const char*, double>> songs);
    /// A song file of that name outside the data folder, to be added.
    QString songFile(const QString& name);

    std::unique_ptr<store::ContentStore> store;
    show::IntroSlideChoice intro;
};

}  // namespace corvane::test
