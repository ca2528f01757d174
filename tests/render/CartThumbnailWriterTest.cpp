/*
 * Checks how a drawing callback becomes a PNG in the cart folder, and what the caller gets back
 * when that file cannot be written. The callback receives the box to draw in, already moved in by
 * the margin, and the result is either written, with a path to read back, or unwritten, with the
 * path, the encoded bytes and the reason. The scale that turns a design's inches into the points
 * of such a picture is checked on its own.
 */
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
    // Copied out of the callback so that the box can be compared after the call.
    QRectF given;
    const auto picture = writeCartThumbnail(size, [&](QPainter& painter, const QRectF& box) {
        given = box;
        painter.fillRect(box, Qt::red);
    });
    ASSERT_TRUE(picture.isWritten());
    EXPECT_EQ(given, QRectF(2, 2, 760, 570));
    EXPECT_EQ(QFileInfo(picture.path).absolutePath(), QFileInfo(DataFolders::cartFolder()).absoluteFilePath());
    // The name is an upper-case UUID without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"))
                    .match(QFileInfo(picture.path).fileName())
                    .hasMatch());
    const QImage written(picture.path);
    // Both margins count before doubling: (760 + 2 + 2) × 2 = 1528 and (570 + 2 + 2) × 2 = 1148.
    EXPECT_EQ(written.size(), QSize(1528, 1148));
    // Two points are four pixels here, so pixels 0 to 3 are margin and pixel 4 is the first of the
    // box.
    EXPECT_EQ(written.pixelColor(1, 1).alpha(), 0) << "the margin is clear";
    EXPECT_EQ(written.pixelColor(4, 4), QColor(Qt::red));

    const auto second = writeCartThumbnail(size, [](QPainter&, const QRectF&) {});
    ASSERT_TRUE(second.isWritten());
    EXPECT_NE(second.path, picture.path) << "every line gets its own file";
}

TEST_F(CartThumbnailWriterTest, aPictureThatCannotBeWrittenKeepsItsBytesForItsPathAndIsLogged) {
    // A file where the cart folder should be: nothing can be written into it.
    QDir(dataRoot()).removeRecursively();
    // removeRecursively takes the root itself away as well, so it is made again before the file
    // goes in.
    QDir().mkpath(dataRoot());
    writeFile(QDir(dataRoot()).filePath(QStringLiteral("cart")), "not a folder");
    DataFolders::resetForTesting();
    // The capture has to exist before the write, since the failure is logged during that call.
    platform::LogCapture log;
    const auto picture = writeCartThumbnail(
        QSizeF(100, 80), [](QPainter& painter, const QRectF& box) { painter.fillRect(box, Qt::red); });
    ASSERT_TRUE(picture.isUnwritten());
    EXPECT_FALSE(QFileInfo::exists(picture.path));
    EXPECT_EQ(QFileInfo(picture.path).absolutePath(), QFileInfo(DataFolders::cartFolder()).absoluteFilePath());
    // The kept bytes are a complete PNG with the same margin and doubling: (100 + 4) × 2 = 208 by
    // (80 + 4) × 2 = 168.
    const QImage kept = QImage::fromData(picture.unwritten, "PNG");
    EXPECT_EQ(kept.size(), QSize(208, 168));
    EXPECT_EQ(kept.pixelColor(4, 4), QColor(Qt::red));
    EXPECT_TRUE(picture.failure.startsWith(QStringLiteral("Could not write “"))) << picture.failure.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: writeCartThumbnail failed: ") + picture.failure));
    // No size, no picture: nothing to keep.
    const auto empty = writeCartThumbnail(QSizeF(), [](QPainter&, const QRectF&) {});
    // Unlike a failed write, this leaves neither a path nor bytes.
    EXPECT_TRUE(empty.path.isEmpty());
    EXPECT_TRUE(empty.unwritten.isEmpty());
}

// 760 / 40 = 19 and 760 / 20 = 38. The half-inch square expects 760, not 760 / 0.5 = 1520, as if
// its side were a whole inch.
TEST(CartThumbnailScale, theLongestSideIsDrawn760PointsLong) {
    EXPECT_DOUBLE_EQ(cartThumbnailPointsPerInch(QSizeF(40, 30)), 19);
    EXPECT_DOUBLE_EQ(cartThumbnailPointsPerInch(QSizeF(16, 20)), 38);
    EXPECT_DOUBLE_EQ(cartThumbnailPointsPerInch(QSizeF(0.5, 0.5)), 760);
}
