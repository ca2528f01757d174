// The shared thumbnail loader: pictures made for a cell (size, ratio, rounded corners, grey) kept apart by how
// they were asked for, and a thumbnail that cannot be had leaves the cell empty without loading for ever.

#include "store/photos/ImageCache.h"
#include "support/TestEnvironment.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {

class ThumbnailLoaderTest : public IsolatedTest {
protected:
    /// Asks until the loader hands a picture or gives up.
    QImage settled(const QString& path, QSize pixels, qreal ratio, ui::ThumbnailLook look) {
        QImage picture;
        // A picture that never comes is the caller's to judge: it gets the null picture.
        (void)QTest::qWaitFor(
            [&] {
                images.waitForLoads();
                QCoreApplication::processEvents();
                picture = loader.picture(path, path, pixels, ratio, look);
                return !picture.isNull() || !loader.isLoading();
            },
            5000);
        return picture;
    }

    ImageCache images;
    ui::ThumbnailLoader loader{images, {160, 480}};
};

TEST_F(ThumbnailLoaderTest, colourAndGreyOfOnePhotoAreMadeApart) {
    const QString path = root() + QStringLiteral("/thumbs/a.png");
    QDir().mkpath(root() + QStringLiteral("/thumbs"));
    QImage source(300, 200, QImage::Format_RGB32);
    source.fill(QColor(220, 40, 40));
    ASSERT_TRUE(source.save(path));

    const QImage colour = settled(path, QSize(100, 100), 2, {.cornerRadius = 10});
    const QImage grey = settled(path, QSize(100, 100), 2, {.cornerRadius = 10, .grey = true});
    ASSERT_FALSE(colour.isNull());
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(colour.size(), QSize(100, 100));
    EXPECT_EQ(colour.devicePixelRatio(), 2);
    EXPECT_EQ(colour.pixelColor(0, 0).alpha(), 0) << "the corners are cut round";
    const QColor red = colour.pixelColor(50, 50);
    const QColor flat = grey.pixelColor(50, 50);
    EXPECT_GT(red.red(), red.green() + 100);
    EXPECT_EQ(flat.red(), flat.green());
    EXPECT_EQ(flat.green(), flat.blue());
    EXPECT_EQ(loader.picture(path, path, QSize(100, 100), 2, {.cornerRadius = 10}).pixelColor(50, 50), red)
        << "kept, not remade";

    const QImage large = settled(path, QSize(400, 300), 1, {});
    EXPECT_EQ(large.size(), QSize(400, 300)) << "a large cell asks for the large thumbnail";
}

TEST_F(ThumbnailLoaderTest, aPictureThatCannotBeHadLeavesThePlaceholder) {
    const QString path = root() + QStringLiteral("/thumbs/missing.jpg");
    EXPECT_TRUE(settled(path, QSize(80, 80), 1, {}).isNull());
    EXPECT_FALSE(loader.isLoading());
    EXPECT_TRUE(loader.picture(path, path, QSize(80, 80), 1, {}).isNull());
    EXPECT_FALSE(loader.isLoading()) << "a failed thumbnail is not asked for again";
}

}  // namespace corvane::test
