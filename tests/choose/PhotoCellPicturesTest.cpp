// The Choose screen's photo cells as drawn, compared with reference pictures: the left filmstrip with two
// photos compared (outline and position badges), a favourite, compact tags, a black-and-white photo and a
// photo whose pictures cannot be had (its placeholder stays); the photo grid with the full tags; and the
// filmstrip at the bottom, where a cell is centred in its row. Each at device pixel ratio 1 and 2.
#include "ChooseFixture.h"
#include "ChoosePage.h"
#include "GoldenImage.h"
#include "choose/ChooseView.h"
#include "choose/PhotoCellView.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class PhotoCellPicturesTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        page = std::make_unique<ChoosePage>(store(), prompter);
        ChoosePage::setPhotosWithPictures(store(), dataRoot() + QStringLiteral("/thumbs"), 12);
        ChoosePage::markPhotos(store(), 3);
        std::vector<ImageItem> items = store().photoLibrary().items();
        items[4].thumbnailPath = dataRoot() + QStringLiteral("/thumbs/lost.jpg");
        items[4].displayPath = dataRoot() + QStringLiteral("/thumbs/lost too.jpg");
        items[4].filename = QStringLiteral("A very long file name that is cut in the middle.jpg");
        store().photoLibrary().setItems(items);
    }
    void TearDown() override {
        page.reset();
        ChooseTest::TearDown();
    }

    /// Lets every asked picture arrive and be drawn: the cells ask for their pictures while they paint, until a
    /// paint asks for none.
    void settle(QWidget& widget, qreal ratio) {
        for (int round = 0; round < 8; ++round) {
            QImage scratch(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            scratch.setDevicePixelRatio(ratio);
            widget.render(&scratch);
            if (!page->view->thumbnails().isLoading()) return;
            page->settle();
        }
    }
    /// `widget` as drawn at `ratio` once its pictures have arrived.
    QImage drawn(QWidget& widget, qreal ratio) {
        settle(widget, ratio);
        QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(236, 232, 226));
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    void expectDrawn(const QString& name, QWidget& widget) {
        for (const int ratio : {1, 2})
            EXPECT_TRUE(matchesGoldenImage(name + QStringLiteral("@%1x").arg(ratio), drawn(widget, ratio), shapesOnly));
    }

    std::unique_ptr<ChoosePage> page;
};

TEST_F(PhotoCellPicturesTest, StripGridAndBottomStripCells) {
    choose::ChooseView& view = page->open({900, 620});
    expectDrawn(QStringLiteral("choose-grid-cells"), *view.grid());

    const std::vector<ImageItem>& items = store().photoLibrary().items();
    view.controller().compare().setIDs({items[3].id, items[1].id});
    expectDrawn(QStringLiteral("choose-strip-cells"), *view.strip());

    view.toggleStripPlacement();
    QApplication::processEvents();
    expectDrawn(QStringLiteral("choose-bottom-strip-cells"), *view.strip());
}

}  // namespace
}  // namespace corvane::test
