#include "render/CartPicture.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace corvane;
using platform::DataFolders;

class CartThumbnailWriterTest : public test::IsolatedTest {};

TEST_F(CartThumbnailWriterTest, theViewIsDrawnInsideATransparentTwoPointMarginAtTwicePixels) {
    const QSizeF size(760, 570);  // a 40 × 30 in design at 19 points per inch
    QRectF given;
    const auto path = writeCartThumbnail(size, [&](QPainter& painter, const QRectF& box) {
        given = box;
        painter.fillRect(box, Qt::red);
    });
    ASSERT_TRUE(path);
    EXPECT_EQ(given, QRectF(2, 2, 760, 570));
    EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(DataFolders::cartFolder()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"))
                    .match(QFileInfo(*path).fileName())
                    .hasMatch());
    const QImage picture(*path);
    EXPECT_EQ(picture.size(), QSize(1528, 1148));
    EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0) << "the margin is clear";
    EXPECT_EQ(picture.pixelColor(4, 4), QColor(Qt::red));

    const auto second = writeCartThumbnail(size, [](QPainter&, const QRectF&) {});
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *path) << "every line gets its own file";
}

TEST_F(CartThumbnailWriterTest, aPictureThatCannotBeWrittenGivesNoPathAndIsLogged) {
    // A file where the cart folder should be: nothing can be written into it.
    QDir(dataRoot()).removeRecursively();
    QDir().mkpath(dataRoot());
    writeFile(QDir(dataRoot()).filePath(QStringLiteral("cart")), "not a folder");
    DataFolders::resetForTesting();
    platform::LogCapture log;
    EXPECT_FALSE(writeCartThumbnail(QSizeF(100, 80), [](QPainter&, const QRectF&) {}));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: writeCartThumbnail failed: ")));
    EXPECT_FALSE(writeCartThumbnail(QSizeF(0, 80), [](QPainter&, const QRectF&) {}));
}

TEST(CartThumbnailScale, theLongestSideIsDrawn760PointsLong) {
    EXPECT_DOUBLE_EQ(cartThumbnailPointsPerInch(QSizeF(40, 30)), 19);
    EXPECT_DOUBLE_EQ(cartThumbnailPointsPerInch(QSizeF(16, 20)), 38);
    EXPECT_DOUBLE_EQ(cartThumbnailPointsPerInch(QSizeF(0.5, 0.5)), 760);
}
