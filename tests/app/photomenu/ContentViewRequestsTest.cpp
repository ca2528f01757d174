// The main window answers what the photo menu asks of it: the crop request with the crop sheet ("Apply
// Crop" stores the crop and cuts the photo's display copy and thumbnail again; "Cancel", Escape and
// clearing the request close it), and the cart notice with a transient notice whose "View Cart" opens the cart.
#include "../ShellFixture.h"

#include "app/shell/ContentView.h"
#include "app/shell/FolioCommands.h"
#include "platform/DataFolders.h"
#include "support/EventWaits.h"
#include "ui/Button.h"
#include "ui/Sheet.h"
#include "ui/Toast.h"
#include "ui/crop/CropArea.h"
#include "ui/crop/CropSheet.h"
#include "ui/photomenu/PhotoMenuView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Builds a ContentView directly on the test store, without a main window. The photo has real files
// behind it, so a crop can be followed down to the thumbnail on disk.
class ContentViewRequestsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The view is given references to the folio commands, so these are made first and
        // TearDown() releases them after the view.
        folio = std::make_unique<app::FolioCommands>(recordingOps(), gate);
        view = std::make_unique<app::ContentView>(store(), *folio, commands);
        view->resize(1000, 700);
        view->show();

        // A 400 × 200 original whose derived files lie in the cache folder.
        ImageItem p;
        p.filename = QStringLiteral("wide.jpg");
        p.originalPath = root() + QStringLiteral("/shoot/wide.jpg");
        p.displayPath = platform::DataFolders::cacheFolder() + QStringLiteral("/old_display.jpg");
        p.thumbnailPath = platform::DataFolders::cacheFolder() + QStringLiteral("/old_thumb.jpg");
        p.pixelWidth = 400;
        p.pixelHeight = 200;
        QDir().mkpath(root() + QStringLiteral("/shoot"));
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 60));
        // The display copy and thumbnail are real files as well, or the later check that the old
        // thumbnail was deleted would pass without any work done.
        for (const QString& path : {p.originalPath, p.displayPath, p.thumbnailPath})
            ASSERT_TRUE(image.save(path, "JPEG"));
        store().photoLibrary().setItems({p});
    }
    // The view goes first, then the commands it refers to, and the base class tears down its own
    // part last.
    void TearDown() override {
        view.reset();
        folio.reset();
        ShellTest::TearDown();
    }
    // Goes the way the photo menu goes: the request is set on the view, which answers with a
    // sheet. Null means that no sheet came, that it holds no crop content, or that the image
    // didn't load in time. The wait is needed because the crop box can't be dragged before the
    // area has its image.
    ui::CropSheet* openSheet() {
        ui::openCropSheet(*view, store().photoLibrary(), store().photoLibrary().items()[0].id);
        ui::Sheet* sheet = view->cropSheet();
        if (!sheet) return nullptr;
        auto* content = sheet->findChild<ui::CropSheet*>();
        if (content && !test::waitUntil([&] { return content->area()->hasImage(); })) return nullptr;
        return content;
    }

    ui::CommandRegistry commands;
    std::unique_ptr<app::FolioCommands> folio;
    std::unique_ptr<app::ContentView> view;
};

TEST_F(ContentViewRequestsTest, ApplyStoresTheCropAndCutsTheThumbnailAgain) {
    const ImageItem before = store().photoLibrary().items()[0];
    ui::CropSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // Drag the right-hand corners in to half the width.
    ui::CropArea* area = sheet->area();
    // The grip lies two pixels inside the bottom right corner so that the press catches the
    // corner. The target is half the box's width to the left at the same height, which should
    // leave a crop of width 0.5 and height 1.0.
    const QRectF box = area->cropBoxRect();
    const QPointF from = box.bottomRight() - QPointF(2, 2);
    const QPointF to = from - QPointF(box.width() / 2, 0);
    // The last arguments follow a real drag: the left button is down after the press, still held
    // during the move though no button changed, and up after the release.
    QMouseEvent press(QEvent::MouseButtonPress, from, area->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, area->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QApplication::sendEvent(area, &move);
    QApplication::sendEvent(area, &release);

    sheet->applyButton()->click();
    // The request is cleared within the click, but the sheet leaves a little later, so only the
    // sheet is waited for.
    EXPECT_FALSE(view->cropRequest());
    EXPECT_TRUE(test::waitUntil([&] { return !view->cropSheet(); })) << "clearing the request closes the sheet";
    // Cutting the files goes on after the click. Reading the item or its thumbnail before this
    // could still find the old paths.
    store().photoLibrary().waitForCrops();
    const ImageItem after = store().photoLibrary().items()[0];
    ASSERT_TRUE(after.crop);
    EXPECT_NEAR(after.crop->w, 0.5, 0.01);
    EXPECT_NEAR(after.crop->h, 1.0, 1e-9);
    // The new cut gets a new path and the old file is removed, so a picture remembered under the
    // old path can't be taken for the new one.
    EXPECT_NE(after.thumbnailPath, before.thumbnailPath);
    const QImage thumb(after.thumbnailPath);
    // Half of 400 × 200 is 200 × 200, so the ratio should be 1. The tolerance leaves room for the
    // drag and for rounding to whole pixels.
    EXPECT_NEAR(double(thumb.width()) / thumb.height(), 1.0, 0.02) << "half of a 2:1 photo is square";
    EXPECT_FALSE(QFileInfo::exists(before.thumbnailPath));
}

TEST_F(ContentViewRequestsTest, CancelEscapeAndClearingCloseWithoutAChange) {
    const ImageItem before = store().photoLibrary().items()[0];
    ui::CropSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    sheet->cancelButton()->click();
    EXPECT_FALSE(view->cropRequest());
    EXPECT_TRUE(test::waitUntil([&] { return !view->cropSheet(); }));

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(view->cropRequest());

    // The third way out is the request being cleared from outside, with no button or key involved.
    ASSERT_TRUE(openSheet());
    view->setCropRequest(std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return !view->cropSheet(); }));
    store().photoLibrary().waitForCrops();
    // Compares the whole item, paths included, so neither a stored crop nor a newly cut file would
    // go unnoticed.
    EXPECT_EQ(store().photoLibrary().items()[0], before);
}

TEST_F(ContentViewRequestsTest, CartNoticesShowForAWhileAndViewCartOpensTheCart) {
    ui::Toast* toast = view->toast();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->isVisible());
    view->showNotice(QStringLiteral("8×10\" print added to cart"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), QStringLiteral("8×10\" print added to cart"));
    EXPECT_EQ(toast->symbol(), QStringLiteral("cart.fill.badge.plus"));
    // The toast is visible before it has arrived, so its place inside the view is waited for. The
    // next line waits until it leaves again by itself.
    EXPECT_TRUE(test::waitUntil([&] { return toast->geometry().bottom() <= view->height(); }));
    EXPECT_TRUE(test::waitUntil([&] { return !toast->isVisible(); }));

    view->showNotice(QStringLiteral("Digital file added to cart"));
    ASSERT_EQ(toast->actionButton()->text(), QStringLiteral("View Cart"));
    EXPECT_FALSE(view->isSheetShown(app::ShellSheet::cart));
    toast->actionButton()->click();
    // isShowing() turns false as soon as the action is taken, so there is no need to wait for the
    // toast to disappear from the screen.
    EXPECT_FALSE(toast->isShowing());
    EXPECT_TRUE(view->isSheetShown(app::ShellSheet::cart));
}

}  // namespace
}  // namespace corvane::test
