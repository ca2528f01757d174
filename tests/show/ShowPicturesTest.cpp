// Pictures of the Show screen: the thumbnail cell in its states (golden), and the screen empty, with a grid and
// during an import, written for a person to look at when CORVANE_SCREENSHOTS names a folder.
#include "../render/GoldenImage.h"
#include "../render/RenderFixtures.h"
#include "ShowFixture.h"

#include "show/grid/RunningOrderGrid.h"
#include "ui/photos/ThumbnailCell.h"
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
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TagDef tag(const char* name, std::optional<QString> colour) {
    TagDef t;
    t.name = QString::fromUtf8(name);
    t.colorHex = std::move(colour);
    return t;
}

TEST(ThumbnailCellPicture, statesOfTheCell) {
    const QImage landscape = landscapePhoto(300);
    const QImage portrait = portraitPhoto(300);
    const auto cells = [&](QPainter& painter) {
        struct Cell {
            ImageItem item;
            QImage picture;
            ui::ThumbnailCellLook look;
        };
        std::vector<Cell> cells(6);
        cells[0].picture = landscape;  // cropped to fill, nothing else
        cells[1].item.isFavorite = true;
        cells[1].item.blackAndWhite = true;
        cells[1].picture = portrait;
        cells[1].look.bwContrast = 1.3;
        cells[2].item.decision = Decision::yes;
        cells[2].picture = landscape;
        cells[2].look.showDecisionBadge = true;
        cells[2].look.tags = {tag("Wall", QStringLiteral("#D9534F")), tag("Album", std::nullopt),
                              tag("Odd", QStringLiteral("#12"))};
        cells[3].item.decision = Decision::no;
        cells[3].picture = portrait;
        cells[3].look.showDecisionBadge = true;
        cells[3].look.compactTags = true;
        cells[3].look.tags = {tag("family portrait", QStringLiteral("#2E86C1")),
                              tag("kids", QStringLiteral("#27AE60"))};
        cells[4].item.decision = Decision::maybe;  // badge off: no badge
        cells[4].picture = landscape;
        cells[5].item.isFavorite = true;  // still loading: placeholder and spinner, never grey
        cells[5].item.blackAndWhite = true;
        cells[5].look.showDecisionBadge = true;
        cells[5].item.decision = Decision::maybe;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRectF rect(10 + double(i % 3) * 130, 10 + double(i / 3) * 130, 120, 120);
            ui::paintThumbnailCell(painter, rect, cells[i].item, cells[i].picture, cells[i].look, 0.25);
        }
    };
    EXPECT_TRUE(matchesGolden(QStringLiteral("show-thumbnail-cells"), QSize(400, 270), cells, withText));
}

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
    ASSERT_TRUE(view().onboardingSheet());
    view().onboardingSheet()->notNowButton()->click();
    QCoreApplication::processEvents();
    show::RunningOrderGrid& grid = view().grid();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            grid.viewport()->repaint();
            return !grid.thumbnails().isLoading();
        },
        5000));
    EXPECT_GE(grid.cellSide(), show::RunningOrderGrid::kMinimumColumn);
    const std::vector<ImageItem> order = store().photoLibrary().shuffledItems();
    screen().select(order[1].id);
    store().photoLibrary().toggleFavorite(order[2].id);
    store().photoLibrary().toggleBlackAndWhite(order[3].id);
    shoot(QStringLiteral("show-grid"));

    store().photoLibrary().importPhotos({jpegFolder(QStringLiteral("more"), 40)});
    ASSERT_TRUE(store().photoLibrary().isImportRunning());
    shoot(QStringLiteral("show-importing"));
    waitForImport();
}

}  // namespace
}  // namespace corvane::test
