// The album designer's flat preview as the Buy screen's product area shows it: the preview takes the height
// the bottom row leaves and draws the album, checked against a reference picture of the preview area.
#include "buy/album/AlbumPaneFixture.h"
#include "GoldenImage.h"

#include "buy/controls/DesignerLayout.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using AlbumPreviewAreaTest = AlbumPaneTest;

TEST_F(AlbumPreviewAreaTest, TheFlatAlbumFillsThePreviewAboveTheCards) {
    designAlbumWithCover();
    buy::DesignerPreviewArea* preview = showAlbumPane(QSize(900, 820));
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    // The bottom row keeps its natural height; everything above it is the preview's.
    EXPECT_GT(preview->height(), 820 / 3) << "the preview is " << preview->height() << " points high";
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("buy-album-designer-flat"), preview->grab().toImage(), withText));
}

}  // namespace
}  // namespace corvane::test
