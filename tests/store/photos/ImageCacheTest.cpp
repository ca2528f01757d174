/*
 * Checks the image cache against real files in the cache folder: what it reads, keeps in memory,
 * drops and writes back. A recurring method is to delete the file after the first read, so that a
 * later image can only have come from memory. Requests with a context deliver through a handler,
 * either before the call returns when the answer is at hand or later through the event loop. The
 * last tests cover limits, threads and repeated prefetching.
 */
#include "store/photos/ImageCache.h"

#include "PhotoFixtures.h"
#include "platform/DataFolders.h"
#include "store/photos/PhotoDerivatives.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace corvane {
namespace {

using platform::DataFolders;

// Each test gets a fixture object of its own, and so starts with an empty cache.
class ImageCacheTest : public test::IsolatedTest {
protected:
    QString photo(const QString& name, QSize size = {300, 200}, int orientation = 1) const {
        const QString path = DataFolders::cacheFolder() + u'/' + name;
        test::writeGradientJpeg(path, {size.width(), size.height(), orientation});
        return path;
    }

    /// Runs one asynchronous request with a context of its own and waits for its delivery.
    static std::optional<QImage> await(const std::function<void(QObject*, ImageCache::ImageHandler)>& request) {
        QObject context;
        // Separates two outcomes: nullopt means that no delivery came in time, while a null image
        // means that the handler was called with nothing to show.
        std::optional<QImage> delivered;
        int calls = 0;
        request(&context, [&](const QImage& image) {
            delivered = image;
            ++calls;
        });
        // A request answered from memory has already raised the count here, so the wait also suits
        // immediate deliveries.
        if (!test::waitUntil([&] { return calls > 0; })) return std::nullopt;
        EXPECT_EQ(calls, 1);
        return delivered;
    }
    std::optional<QImage> thumbnail(const QString& path, int maxPixel) {
        return await([&](QObject* context, ImageCache::ImageHandler done) {
            m_cache.thumbnail(path, maxPixel, context, std::move(done));
        });
    }
    std::optional<QImage> heal(const QString& thumb, const QString& source, int maxPixel) {
        return await([&](QObject* context, ImageCache::ImageHandler done) {
            m_cache.healThumbnail(thumb, source, maxPixel, context, std::move(done));
        });
    }

    ImageCache m_cache;
};

// Orientation 6 is a quarter turn, so the stored 300 × 200 pixels come out as 200 × 300. With the
// file removed, both image and displayImage must find the same entry in memory.
TEST_F(ImageCacheTest, WholeImageIsReadOnceAndServedFromMemory) {
    const QString path = photo(QStringLiteral("a_display.jpg"), {300, 200}, 6);
    const QImage first = m_cache.image(path);
    ASSERT_EQ(first.size(), QSize(200, 300)) << "upright";
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(m_cache.image(path), first);
    EXPECT_EQ(m_cache.count(), 1);

    const auto display = await(
        [&](QObject* context, ImageCache::ImageHandler done) { m_cache.displayImage(path, context, std::move(done)); });
    ASSERT_TRUE(display);
    EXPECT_EQ(*display, first);
}

TEST_F(ImageCacheTest, ThumbnailsAreKeptPerSizeApartFromTheWholeImage) {
    const QString path = photo(QStringLiteral("b_thumb.jpg"), {480, 320});
    ASSERT_FALSE(m_cache.image(path).isNull());

    const auto large = thumbnail(path, 420);
    const auto small = thumbnail(path, 200);
    ASSERT_TRUE(large && small);
    // The longer side is brought to the requested size: 320 × 420 / 480 gives 280, and 320 × 200 /
    // 480 gives 133.
    EXPECT_EQ(large->size(), QSize(420, 280));
    EXPECT_EQ(small->size(), QSize(200, 133));
    // The whole image and the two thumbnail sizes are separate entries.
    EXPECT_EQ(m_cache.count(), 3);

    // Served from memory now, before the call returns, even with the file gone.
    ASSERT_TRUE(QFile::remove(path));
    QObject context;
    QImage served;
    m_cache.thumbnail(path, 420, &context, [&](const QImage& image) { served = image; });
    // Checked without waiting, because a size held in memory is handed over during the call
    // itself.
    EXPECT_EQ(served, *large);
    // A size not asked for before reads the file, and finds none.
    const auto other = thumbnail(path, 100);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isNull());
}

// A failed read is not remembered. The count stays at 0, and once the file appears the same
// request succeeds. The 300 × 200 photo is smaller than the 420 asked for and is not enlarged.
TEST_F(ImageCacheTest, MissingFileGivesNothingAndIsTriedAgainLater) {
    const QString path = DataFolders::cacheFolder() + QStringLiteral("/late_thumb.jpg");
    const auto before = thumbnail(path, 420);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->isNull());
    EXPECT_TRUE(m_cache.image(path).isNull());
    EXPECT_EQ(m_cache.count(), 0);

    photo(QStringLiteral("late_thumb.jpg"));
    const auto after = thumbnail(path, 420);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size(), QSize(300, 200));
}

// The 1200 × 900 display copy yields two results: a 480 × 360 file on disk and a 420 × 315 image
// for the caller.
TEST_F(ImageCacheTest, HealingRewritesALostThumbnailFromTheDisplayCopy) {
    const QString display = photo(QStringLiteral("c_display.jpg"), {1200, 900});
    const QString thumb = DataFolders::cacheFolder() + QStringLiteral("/c_thumb.jpg");

    const auto healed = heal(thumb, display, 420);
    ASSERT_TRUE(healed);
    EXPECT_EQ(healed->size(), QSize(420, 315));
    EXPECT_EQ(test::storedSize(thumb), QSize(480, 360)) << "written at 480 whatever the size asked for";

    // With both files gone, the second request shows that healing also stored its result under the
    // thumbnail's own path and size.
    ASSERT_TRUE(QFile::remove(thumb));
    ASSERT_TRUE(QFile::remove(display));
    QObject context;
    QImage served;
    m_cache.thumbnail(thumb, 420, &context, [&](const QImage& image) { served = image; });
    EXPECT_EQ(served, *healed);
}

// Calls the cache directly instead of through heal, which would wait and so hide whether the empty
// answer came before the call returned.
TEST_F(ImageCacheTest, HealingWithoutSourceGivesNothingAtOnceAndWritesNothing) {
    const QString thumb = DataFolders::cacheFolder() + QStringLiteral("/d_thumb.jpg");
    QObject context;
    std::optional<QImage> delivered;
    m_cache.healThumbnail(thumb, DataFolders::cacheFolder() + QStringLiteral("/d_display.jpg"), 420, &context,
                          [&](const QImage& image) { delivered = image; });
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(delivered->isNull());
    EXPECT_FALSE(QFileInfo::exists(thumb));
}

TEST_F(ImageCacheTest, HealingWritesNoFileOutsideTheCacheFolder) {
    const QString display = photo(QStringLiteral("e_display.jpg"), {600, 400});
    const QString elsewhere = root() + QStringLiteral("/elsewhere/e_thumb.jpg");
    // The target already exists with known content, so any write to it would show up in the
    // comparison.
    writeFile(elsewhere, "someone else's file");

    const auto healed = heal(elsewhere, display, 200);
    ASSERT_TRUE(healed);
    EXPECT_EQ(healed->size(), QSize(200, 133)) << "served from the display copy";
    EXPECT_EQ(readFile(elsewhere), QByteArray("someone else's file"));
}

TEST_F(ImageCacheTest, DeliveryToADestroyedContextIsDropped) {
    const QString path = photo(QStringLiteral("f_thumb.jpg"));
    // Lives outside the block so that it can still be read, and safely counted into, after the
    // context is destroyed.
    std::atomic<int> calls = 0;
    {
        QObject context;
        m_cache.thumbnail(path, 420, &context, [&](const QImage&) { ++calls; });
        m_cache.displayImage(path, &context, [&](const QImage&) { ++calls; });
    }
    // The loads must end before the events are processed; in the other order a late delivery could
    // go unseen and the test would pass for the wrong reason.
    m_cache.waitForLoads();
    QCoreApplication::processEvents();  // what the loads posted before they ended
    EXPECT_EQ(calls, 0);
}

// Reads one image more than fits, first by count and then by cost, and expects the oldest to make
// room.
TEST_F(ImageCacheTest, LimitsOfCountAndCostDropTheLeastRecentlyUsed) {
    ImageCache byCount(3, ImageCache::kCostLimit);
    std::vector<QString> paths;
    for (int i = 0; i < 4; ++i) paths.push_back(photo(QStringLiteral("g%1.jpg").arg(i), {40, 30}));
    for (const QString& path : paths) ASSERT_FALSE(byCount.image(path).isNull());
    EXPECT_EQ(byCount.count(), 3);
    // Without the files, a null image means the entry was dropped and a valid one means it was
    // still in memory.
    for (const QString& path : paths) QFile::remove(path);
    EXPECT_TRUE(byCount.image(paths[0]).isNull()) << "dropped, so read again";
    EXPECT_FALSE(byCount.image(paths[3]).isNull());

    // One image costs 40 × 30 × 4 = 4800, so the limit of 9600 holds exactly two and the third
    // pushes one out.
    const std::int64_t oneImage = 40 * 30 * 4;
    ImageCache byCost(100, 2 * oneImage);
    for (int i = 0; i < 3; ++i) paths[i] = photo(QStringLiteral("h%1.jpg").arg(i), {40, 30});
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(byCost.image(paths[i]).isNull());
    EXPECT_EQ(byCost.count(), 2);
    EXPECT_EQ(byCost.totalCost(), 2 * oneImage);
}

TEST_F(ImageCacheTest, ManyThreadsShareTheCacheSafely) {
    std::vector<QString> paths;
    for (int i = 0; i < 12; ++i) paths.push_back(photo(QStringLiteral("m%1.jpg").arg(i), {64 + i, 48}));
    ImageCache small(5, ImageCache::kCostLimit);  // small, so entries come and go while the threads read
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // The factor 7 starts each of the eight threads at a different photo of the
                // twelve, and 20 rounds take each thread past all of them.
                const QString& path = paths[(t * 7 + round) % paths.size()];
                if (small.image(path).isNull()) ++failures;
            }
        });
    }
    // Thumbnails are requested while the threads are still reading, so both kinds of access
    // compete for the five places.
    std::atomic<int> delivered = 0;
    QObject context;
    for (const QString& path : paths)
        small.thumbnail(path, 32, &context, [&](const QImage& i) { delivered += !i.isNull(); });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(test::waitUntil([&] { return delivered == int(paths.size()); }));
    EXPECT_EQ(failures, 0);
    EXPECT_LE(small.count(), 5);
}

TEST_F(ImageCacheTest, APrefetchOfAnImageBeingPrefetchedReadsItOnce) {
    // The first read waits at a gate while the same image is asked for again, as fast culling does.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> reads = 0;
    // Only reading is replaced, so the path used below needs no file behind it. The reader refers
    // to the local variables above, which are declared before the cache and therefore outlive it.
    ImageFiles gated = ImageFiles::disk();
    gated.read = [&](const QString&, int) {
        ++reads;
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
        return QImage(30, 20, QImage::Format_RGB32);
    };
    ImageCache cache(50, ImageCache::kCostLimit, gated);
    const QString path = QStringLiteral("/photos/next_display.jpg");
    cache.prefetch(path);
    cache.prefetch(path);
    cache.prefetch(path);
    {
        // The flag changes under the mutex, so a reader that has just found the gate closed cannot
        // miss the wake-up.
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    cache.waitForLoads();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(cache.cachedImage(path).size(), QSize(30, 20));
    cache.prefetch(path);
    cache.waitForLoads();
    EXPECT_EQ(reads, 1) << "in memory now";
    // cachedImage does not fall back to reading, which the unchanged count below confirms.
    EXPECT_TRUE(cache.cachedImage(QStringLiteral("/photos/other.jpg")).isNull()) << "memory only";
    EXPECT_EQ(reads, 1);
}

// The cost ignores the image's own format: the 3 × 2 greyscale image counts as 6 × 4 = 24 bytes,
// and a null image as one pixel, 4 bytes. The key joins path and size, which keeps thumbnail sizes
// apart.
TEST(ImageCostTest, FourBytesAPixelAndAtLeastOnePixel) {
    EXPECT_EQ(ImageCache::memoryCost(QImage(6000, 4000, QImage::Format_RGB888)), std::int64_t{6000} * 4000 * 4);
    EXPECT_EQ(ImageCache::memoryCost(QImage(3, 2, QImage::Format_Grayscale8)), 24);
    EXPECT_EQ(ImageCache::memoryCost(QImage()), 4);
    EXPECT_EQ(ImageCache::thumbnailKey(QStringLiteral("/c/x_thumb.jpg"), 420), QStringLiteral("/c/x_thumb.jpg#420"));
}

}  // namespace
}  // namespace corvane
