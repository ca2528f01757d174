// The shared thumbnail loader: pictures made for a cell (size, ratio, rounded corners, grey) kept apart by how
// they were asked for, and a thumbnail that cannot be had leaves the cell empty without loading for ever;
// pictures that arrive together are announced once, files are touched only off the main thread, and the
// newest asks are served first while asks long scrolled past are dropped.

#include "platform/DataFolders.h"
#include "store/photos/ImageCache.h"
#include "support/CountedImageFiles.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace corvane::test {

class ThumbnailLoaderTest : public IsolatedTest {
protected:
    /// Asks until the loader hands a picture or gives up.
    QImage settled(const QString& path, QSize pixels, qreal ratio, ui::ThumbnailLook look) {
        QImage picture;
        // A picture that never comes is the caller's to judge: it gets the null picture.
        (void)waitUntil([&] {
            images.waitForLoads();
            QCoreApplication::processEvents();
            picture = loader.picture(path, path, pixels, ratio, look);
            return !picture.isNull() || !loader.isLoading();
        });
        return picture;
    }

    /// A picture file of `size` at `path`.
    static QString writePicture(const QString& path, QSize size = {300, 200}) {
        QDir().mkpath(QFileInfo(path).path());
        QImage source(size, QImage::Format_RGB32);
        source.fill(QColor(40, 120, 220));
        EXPECT_TRUE(source.save(path));
        return path;
    }
    /// Waits for the loader's jobs, then lets their pictures be taken in.
    static void settle(ui::ThumbnailLoader& thumbnails) {
        thumbnails.waitForLoads();
        (void)waitUntil([&] { return !thumbnails.isLoading(); });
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

TEST_F(ThumbnailLoaderTest, picturesArrivingTogetherAreAnnouncedOnce) {
    QStringList paths;
    for (int i = 0; i < 12; ++i) paths << writePicture(root() + QStringLiteral("/thumbs/p%1.png").arg(i));
    for (const QString& path : paths) EXPECT_TRUE(loader.picture(path, path, QSize(60, 60), 1).isNull());
    QSignalSpy loaded(&loader, &ui::ThumbnailLoader::loaded);
    // Every picture is made while the main thread does nothing else, as within one frame of a scroll.
    loader.waitForLoads();
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
    // Nothing more arrives: a second announcement would come within a frame.
    runTimersDueWithin(std::chrono::milliseconds(50));
    EXPECT_EQ(loaded.count(), 1) << "one repaint for all of them";
    for (const QString& path : paths) EXPECT_FALSE(loader.picture(path, path, QSize(60, 60), 1).isNull());
    EXPECT_FALSE(loader.isLoading());
}

TEST_F(ThumbnailLoaderTest, filesAreTouchedOnlyOffTheMainThreadHealingIncluded) {
    CountedImageFiles counted;
    ImageCache countedImages(50, 64 << 20, counted.files());
    ui::ThumbnailLoader thumbnails(countedImages, {160});
    const QString cache = platform::DataFolders::cacheFolder();
    const QString present = writePicture(cache + QStringLiteral("/a_thumb.jpg"));
    const QString lost = cache + QStringLiteral("/b_thumb.jpg");
    const QString display = writePicture(cache + QStringLiteral("/b_display.jpg"), {900, 600});
    const QString gone = cache + QStringLiteral("/c_thumb.jpg");

    EXPECT_TRUE(thumbnails.picture(present, present, QSize(80, 80), 1).isNull());
    EXPECT_TRUE(thumbnails.picture(lost, display, QSize(80, 80), 1).isNull());
    EXPECT_TRUE(thumbnails.picture(gone, cache + QStringLiteral("/c_display.jpg"), QSize(80, 80), 1).isNull());
    settle(thumbnails);

    EXPECT_FALSE(thumbnails.picture(present, present, QSize(80, 80), 1).isNull());
    EXPECT_FALSE(thumbnails.picture(lost, display, QSize(80, 80), 1).isNull()) << "healed from the display copy";
    EXPECT_TRUE(QFileInfo::exists(lost)) << "the thumbnail is written again";
    EXPECT_TRUE(thumbnails.picture(gone, gone, QSize(80, 80), 1).isNull());
    EXPECT_FALSE(thumbnails.isLoading());
    EXPECT_EQ(counted.onMainThread(), 0);
    EXPECT_GT(counted.elsewhere(), 0);
}

TEST_F(ThumbnailLoaderTest, newestAsksComeFirstAndAsksLongScrolledPastAreDropped) {
    // Reads wait at a gate, so every ask is made before the loader's threads can take more than one each.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    QStringList read;
    ImageFiles gated = ImageFiles::disk();
    gated.read = [&](const QString& path, int) {
        std::unique_lock lock(mutex);
        read << path;
        opened.wait(lock, [&] { return open; });
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    };
    ImageCache gatedImages(500, 64 << 20, gated);
    ui::ThumbnailLoader thumbnails(gatedImages, {160});
    const auto path = [](int i) { return QStringLiteral("/photos/%1.jpg").arg(i); };
    constexpr int kAsks = 400;
    for (int i = 0; i < kAsks; ++i) thumbnails.picture(path(i), path(i), QSize(40, 40), 1);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    settle(thumbnails);

    EXPECT_LT(read.size(), kAsks) << "the oldest asks were dropped";
    // A thread can be held up between taking its ask and reaching the gate, so one read may be counted late
    // (and the threads' reads interleave): the order is judged by the middle of each group of twenty.
    const auto middleIndex = [&](int first) {
        std::vector<qsizetype> at;
        for (int i = first; i < first + 20; ++i) at.push_back(read.indexOf(path(i)));
        std::ranges::nth_element(at, at.begin() + 10);
        return at[10];
    };
    EXPECT_LT(middleIndex(kAsks - 20), middleIndex(kAsks - 220)) << "newest first";
    int dropped = 0;
    while (read.contains(path(dropped))) ++dropped;
    EXPECT_TRUE(thumbnails.picture(path(dropped), path(dropped), QSize(40, 40), 1).isNull());
    settle(thumbnails);
    EXPECT_FALSE(thumbnails.picture(path(dropped), path(dropped), QSize(40, 40), 1).isNull())
        << "a dropped ask is made when its cell asks again";
}

}  // namespace corvane::test
