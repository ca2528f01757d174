// The album designer's 3D model as the Buy screen's product area shows it: the model fills the preview area
// the bottom row leaves and shows the album with its cover photo, its silhouette as in the reference. Runs
// on a display of its own: Qt Quick 3D does not draw on the offscreen platform.
#include "buy/album/AlbumPaneFixture.h"
#include "GoldenImage.h"

#include "buy/controls/DesignerLayout.h"
#include "render/display/scene3d/Album3DView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using AlbumModelAreaTest = AlbumPaneTest;

TEST_F(AlbumModelAreaTest, TheModelFillsThePreviewAboveTheCards) {
    designAlbumWithCover();
    state->setAlbum3D(true);
    buy::DesignerPreviewArea* preview = showAlbumPane(QSize(900, 820));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* model = preview->findChild<display::Album3DView*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->hasStage());
    QApplication::processEvents();
    EXPECT_GT(preview->height(), 820 / 3) << "the preview is " << preview->height() << " points high";
    EXPECT_EQ(model->size(), preview->size());

    const QImage image = model->grabFramebuffer().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 yellow = 0;  // the cover photo's yellow quarter, as lit
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 150 && c.green() > 110 && c.blue() < 90 && c.red() > c.blue() + 90)
                ++yellow;
        }
    EXPECT_GT(yellow, 500) << "the cover photo shows";
    EXPECT_TRUE(matchesGoldenSilhouette(QStringLiteral("buy-album-designer-3d"), image, 0.95));
}

}  // namespace
}  // namespace corvane::test
