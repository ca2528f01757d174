// The picture of every product the Buy screen offers, as its preview (or customer display) draws it and as
// its cart line keeps it, against golden images: a design that words or prices the same may still draw
// differently, and these pictures keep it as it is.
#include "ProductTableFixture.h"

#include "GoldenImage.h"
#include "buy/core/KindTraits.h"
#include "buy/core/ProductDesign.h"
#include "buy/drawing/DesignPictures.h"
#include "platform/DataFolders.h"
#include "render/CartPicture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

/// Lettering may move its glyph edges a little between font rasterisers; the other pictures are shapes and
/// photos only.
GoldenTolerance toleranceFor(const ProductRow& row) { return row.lettered ? withText : shapesOnly; }

TEST_F(ProductTableTest, EveryProductsPreviewIsDrawnAsRecorded) {
    for (const ProductRow& row : rows()) {
        SCOPED_TRACE(row.name);
        apply(row);
        EXPECT_TRUE(matchesGolden(
            QStringLiteral("buy-product-preview-") + QString::fromUtf8(row.name), {360, 280},
            [&](QPainter& painter) { paintPreview(painter, QRectF(0, 0, 360, 280)); }, toleranceFor(row),
            QColor::fromRgbF(0.9f, 0.9f, 0.9f)));
    }
}

TEST_F(ProductTableTest, EveryCartLinesPictureIsDrawnAsRecorded) {
    const QString cartFolder = QFileInfo(platform::DataFolders::cartFolder()).absoluteFilePath();
    for (const ProductRow& row : rows()) {
        SCOPED_TRACE(row.name);
        apply(row);
        const std::vector<CartItem> lines = addToCart(row);
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == CartLineKind::digital || lines[i].kind == CartLineKind::custom)
                continue;  // digital lines show the photo's own thumbnail (the cart-line table checks it)
            ASSERT_EQ(QFileInfo(lines[i].thumbnailPath).absolutePath(), cartFolder) << lines[i].title.toStdString();
            const QImage picture(lines[i].thumbnailPath);
            ASSERT_FALSE(picture.isNull()) << lines[i].thumbnailPath.toStdString();
            const QString name = QStringLiteral("buy-product-cart-%1-%2").arg(QString::fromUtf8(row.name)).arg(i + 1);
            EXPECT_TRUE(matchesGoldenImage(name, picture, toleranceFor(row)));
        }
    }
}

TEST_F(ProductTableTest, ACartPictureDrawnBehindTheClickIsPixelForPixelTheMainThreadsDrawing) {
    for (const ProductRow& row : rows()) {
        if (!traitsOf(row.category).keptInDesignsPane) continue;  // the framed and flat designs
        SCOPED_TRACE(row.name);
        apply(row);
        DesignDrawing drawing =
            previewDrawing(designPictureSource(*state), cartThumbnailPointsPerInch(state->product().outer));
        drawing.shadow = {};
        const auto here = writeCartThumbnail(drawing.size(), [&](QPainter& painter, const QRectF& box) {
            paintDesignDrawing(painter, box, drawing, designRenderContext(designPictureSource(*state)));
        });
        ASSERT_TRUE(here.isWritten());
        const std::vector<CartItem> lines = addToCart(row);
        ASSERT_EQ(lines.size(), 1u);
        const QImage behind(lines[0].thumbnailPath);
        ASSERT_FALSE(behind.isNull());
        EXPECT_TRUE(behind == QImage(here.path)) << "lettering and photos alike";
    }
}

}  // namespace
}  // namespace corvane::test
