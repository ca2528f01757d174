// Pictures of the Show screen: the screen empty, with a grid and during an import, written for a person to look
// at when CORVANE_SCREENSHOTS names a folder.
#include "ShowFixture.h"

#include "show/grid/RunningOrderGrid.h"
#include "support/EventWaits.h"
#include "ui/thumbs/ThumbnailLoader.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "ui/Button.h"
#include "show/screen/ShowScreen.h"
#include "show/screen/ShowView.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Walks the page through three states in one test and grabs a picture of each: empty, filled with
// a marked-up grid, and while a second import runs. Each state builds on the one before, so the
// steps cannot be reordered. Without the environment variable nothing is written, and the grab is
// only checked for not being null.
class ShowScreenshots : public ShowTest {
protected:
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        const QImage picture = view().grab().toImage();
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
        EXPECT_FALSE(picture.isNull());
    }
};

TEST_F(ShowScreenshots, emptyWithAGridAndDuringAnImport) {
    showPage();
    shoot(QStringLiteral("show-empty"));

    importAndWait({jpegFolder(QStringLiteral("shoot"), 14)});
    // The first import for an unnamed client brings up the sheet; it is closed so that the grid
    // can be pictured without it.
    ASSERT_TRUE(view().onboardingSheet());
    view().onboardingSheet()->notNowButton()->click();
    QCoreApplication::processEvents();
    show::RunningOrderGrid& grid = view().grid();
    // Each round runs events and repaints before asking the loader, so the picture is taken only
    // once no thumbnail is loading.
    ASSERT_TRUE(test::waitUntil([&] {
        QCoreApplication::processEvents();
        grid.viewport()->repaint();
        return !grid.thumbnails().isLoading();
    }));
    EXPECT_GE(grid.cellSide(), show::RunningOrderGrid::kMinimumColumn);
    // A copy of the running order, so its indices keep naming the same photos while the marks
    // below are set, each on a cell of its own.
    const std::vector<ImageItem> order = store().photoLibrary().shuffledItems();
    screen().select(order[1].id);
    store().photoLibrary().toggleFavorite(order[2].id);
    store().photoLibrary().toggleBlackAndWhite(order[3].id);
    shoot(QStringLiteral("show-grid"));

    // Forty files keep the import busy long enough to be pictured; the check below stops the test
    // if it has already ended.
    store().photoLibrary().importPhotos({jpegFolder(QStringLiteral("more"), 40)});
    ASSERT_TRUE(store().photoLibrary().isImportRunning());
    shoot(QStringLiteral("show-importing"));
    // Lets the import finish before the fixture is torn down.
    waitForImport();
}

}  // namespace
}  // namespace corvane::test
