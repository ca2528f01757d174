#include "store/photos/PhotoImportJob.h"

#include "PhotoFixtures.h"
#include "jobs/Job.h"
#include "platform/DataFolders.h"
#include "store/photos/ImportJobList.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {
namespace {

using platform::DataFolders;

/// Records what the job reports; its cancel flag may be raised from the test.
class RecordingSink : public jobs::ProgressSink {
public:
    void setRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void setValue(int value) override { values.push_back(value); }
    void setStatus(const QString& text) override { status = text; }
    bool isCanceled() const override { return canceled.load(); }

    std::pair<int, int> range{-1, -1};
    std::vector<int> values;
    QString status;
    std::atomic<bool> canceled{false};
};

class PhotoImportJobTest : public test::IsolatedTest {
protected:
    /// Writes JPEGs "p01.jpg" … into the shoot folder; `sizeOf` gives each one's size.
    QStringList photos(
        int count, const std::function<QSize(int)>& sizeOf = [](int) { return QSize(64, 48); }) {
        QStringList paths;
        for (int i = 1; i <= count; ++i) {
            const QString path = shoot() + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            const QSize size = sizeOf(i);
            test::writeGradientJpeg(path, {size.width(), size.height()});
            paths.append(path);
        }
        return paths;
    }
    QString shoot() const {
        const QString folder = root() + QStringLiteral("/shoot");
        QDir().mkpath(folder);
        return folder;
    }

    /// Starts `job` with a context and sink of the fixture and records what it delivers.
    void start(const std::shared_ptr<PhotoImportJob>& job) {
        job->start(
            &m_context,
            [this](std::vector<ImageItem> batch) {
                m_batchSizes.push_back(int(batch.size()));
                for (ImageItem& item : batch) m_items.push_back(std::move(item));
            },
            [this](const ImportReport& summary) { m_summary = summary; }, m_sink);
    }
    QStringList importedNames() const {
        QStringList names;
        for (const ImageItem& item : m_items) names.append(item.filename);
        return names;
    }

    QObject m_context;
    std::shared_ptr<RecordingSink> m_sink = std::make_shared<RecordingSink>();
    std::vector<ImageItem> m_items;
    std::vector<int> m_batchSizes;
    std::optional<ImportReport> m_summary;
};

TEST_F(PhotoImportJobTest, DeliversEveryPhotoInListOrderInBatches) {
    // The first file is much larger, so it tends to finish last; the order must not depend on it.
    const QStringList files = photos(20, [](int i) { return i == 1 ? QSize(3000, 2000) : QSize(64, 48); });
    auto job = PhotoImportJob::create(files, 2560, DataFolders::cacheFolder());
    start(job);
    EXPECT_EQ(m_sink->range, std::make_pair(0, 20));

    ASSERT_TRUE(test::waitUntil([&] { return m_summary.has_value(); }));
    EXPECT_EQ(m_summary->imported, 20);
    EXPECT_EQ(m_summary->skipped(), 0);
    QStringList expected;
    for (const QString& file : files) expected.append(QFileInfo(file).fileName());
    EXPECT_EQ(importedNames(), expected);
    for (std::size_t i = 0; i + 1 < m_batchSizes.size(); ++i) EXPECT_GE(m_batchSizes[i], PhotoImportJob::kBatchSize);
    ASSERT_FALSE(m_sink->values.empty());
    EXPECT_EQ(m_sink->values.back(), 20);
    EXPECT_TRUE(std::is_sorted(m_sink->values.begin(), m_sink->values.end()));
    EXPECT_EQ(m_items.front().pixelWidth, 2560);
    EXPECT_TRUE(job->waitForDone(test::kPatienceMs));
}

TEST_F(PhotoImportJobTest, BadFilesAreSkippedAndCountedWhileTheRestImport) {
    QStringList files = photos(6);
    const QByteArray good = readFile(files.first());
    const QString dir = shoot();
    writeFile(dir + QStringLiteral("/zero.jpg"), {});
    writeFile(dir + QStringLiteral("/text.jpg"), "hello, not a jpeg");
    writeFile(dir + QStringLiteral("/cut.jpg"), good.left(good.size() - 20));  // the headers whole, the data cut
    writeFile(dir + QStringLiteral("/huge.jpg"), test::withClaimedSize(good, 65000, 65000));
    QDir().mkpath(dir + QStringLiteral("/folder.jpg"));
    // Bad files between the good ones, so a stalled position would hold back the photos after it.
    const QStringList bad = {dir + QStringLiteral("/zero.jpg"), dir + QStringLiteral("/text.jpg"),
                             dir + QStringLiteral("/cut.jpg"), dir + QStringLiteral("/huge.jpg"),
                             dir + QStringLiteral("/folder.jpg")};
    QStringList mixed;
    for (int i = 0; i < files.size(); ++i) {
        mixed.append(files[i]);
        if (i < bad.size()) mixed.append(bad[i]);
    }

    start(PhotoImportJob::create(mixed, 1024, DataFolders::cacheFolder()));
    ASSERT_TRUE(test::waitUntil([&] { return m_summary.has_value(); }));
    EXPECT_EQ(m_summary->imported, 6);
    EXPECT_EQ(m_summary->skipped(), 5);
    EXPECT_EQ(m_summary->skipped(PhotoError::notImage), 2);
    EXPECT_EQ(m_summary->skipped(PhotoError::damaged), 1);
    EXPECT_EQ(m_summary->skipped(PhotoError::tooLarge), 1);
    EXPECT_EQ(m_summary->skipped(PhotoError::notFile), 1);
    EXPECT_EQ(importedNames(), (QStringList{"p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg", "p06.jpg"}));
    EXPECT_EQ(m_sink->values.back(), 11) << "skipped files count as finished";
}

TEST_F(PhotoImportJobTest, CancelStopsDeliveriesAndTheFinishAndLeavesNoFilesOfUndeliveredPhotos) {
    auto job = PhotoImportJob::create(photos(40), 2560, DataFolders::cacheFolder());
    job->start(
        &m_context,
        [&](std::vector<ImageItem> batch) {
            m_batchSizes.push_back(int(batch.size()));
            for (ImageItem& item : batch) m_items.push_back(std::move(item));
            job->cancel();  // as a store does when another Folio is opened
        },
        [&](const ImportReport& summary) { m_summary = summary; }, m_sink);

    ASSERT_TRUE(test::waitUntil([&] { return !m_batchSizes.empty(); }));
    ASSERT_TRUE(job->waitForDone(test::kPatienceMs));
    QCoreApplication::processEvents();  // what the job posted before it ended
    EXPECT_EQ(m_batchSizes.size(), 1u);
    EXPECT_FALSE(m_summary);
    EXPECT_TRUE(job->isCanceled());
    // Photos finished meanwhile (held back for their batch, or on their way to the context) are never
    // delivered: their display copies and thumbnails go; the delivered ones' stay.
    QStringList delivered;
    for (const ImageItem& item : m_items)
        delivered << QFileInfo(item.displayPath).fileName() << QFileInfo(item.thumbnailPath).fileName();
    QStringList inCache = QDir(DataFolders::cacheFolder()).entryList(QDir::Files);
    delivered.sort();
    inCache.sort();
    EXPECT_EQ(inCache.join(u' ').toStdString(), delivered.join(u' ').toStdString());
}

TEST_F(PhotoImportJobTest, ACancelFromTheSinkStopsTheJobBeforeItStarts) {
    m_sink->canceled = true;
    auto job = PhotoImportJob::create(photos(3), 2560, DataFolders::cacheFolder());
    start(job);
    ASSERT_TRUE(job->waitForDone(test::kPatienceMs));
    QCoreApplication::processEvents();  // what the job posted before it ended
    EXPECT_TRUE(m_items.empty());
    EXPECT_FALSE(m_summary);
    EXPECT_TRUE(QDir(DataFolders::cacheFolder()).isEmpty());
}

TEST_F(PhotoImportJobTest, NoCallbackReachesADestroyedContext) {
    auto job = PhotoImportJob::create(photos(10), 2560, DataFolders::cacheFolder());
    std::atomic<int> calls = 0;
    {
        QObject context;
        job->start(
            &context, [&](std::vector<ImageItem>) { ++calls; }, [&](const ImportReport&) { ++calls; });
    }
    ASSERT_TRUE(job->waitForDone(test::kPatienceMs));
    QCoreApplication::processEvents();  // what the job posted before it ended
    EXPECT_EQ(calls, 0);
}

TEST_F(PhotoImportJobTest, AnEmptyListFinishesAtOnce) {
    start(PhotoImportJob::create({}, 2560, DataFolders::cacheFolder()));
    ASSERT_TRUE(test::waitUntil([&] { return m_summary.has_value(); }));
    EXPECT_EQ(m_summary->imported, 0);
    EXPECT_EQ(m_summary->skipped(), 0);
    EXPECT_TRUE(m_items.empty());
}

TEST_F(PhotoImportJobTest, AListCancelsItsJobsWhenAskedAndWhenDestroyed) {
    auto running = PhotoImportJob::create(photos(2), 2560, DataFolders::cacheFolder());
    auto finished = PhotoImportJob::create({}, 2560, DataFolders::cacheFolder());
    auto later = PhotoImportJob::create({}, 2560, DataFolders::cacheFolder());
    {
        ImportJobList list;
        EXPECT_TRUE(list.empty());
        list.add(running);
        list.add(finished);
        finished.reset();  // a job nobody holds any more is simply passed over
        list.cancelAll();
        EXPECT_TRUE(running->isCanceled());
        EXPECT_TRUE(list.empty());
        list.add(later);
        EXPECT_FALSE(later->isCanceled());
    }
    EXPECT_TRUE(later->isCanceled()) << "the owner going away stops its imports";
}

/// Holds every worker thread that asks it whether to stop until released, then tells it to stop; notes which
/// held threads are threads of Qt's global pool. The main thread is answered at once.
class HoldingSink : public jobs::ProgressSink {
public:
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setStatus(const QString&) override {}
    bool isCanceled() const override {
        std::unique_lock lock(m_mutex);
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) return m_released;
        if (!m_released) {
            ++m_held;
            if (QThreadPool::globalInstance()->contains(QThread::currentThread())) ++m_heldOnGlobalPool;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        }
        return true;
    }
    /// Blocks until `count` workers are held; returns how many of them run on Qt's global pool.
    int waitUntilHeld(int count) const {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_held >= count; });
        return m_heldOnGlobalPool;
    }
    void release() {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_held = 0;
    mutable int m_heldOnGlobalPool = 0;
    bool m_released = false;
};

TEST_F(PhotoImportJobTest, ItsWorkersLeaveQtsGlobalPoolFreeForTheWindow) {
    // Qt splits its own drawing on the main thread (smooth scaling, image conversions) across its global pool
    // and waits for the pieces: an import holding threads of that pool stalls the window on a small machine.
    const int workers = PhotoImportJob::concurrencyLimit();
    QStringList files;
    for (int i = 0; i < workers + 2; ++i) files.append(shoot() + QStringLiteral("/p%1.jpg").arg(i));
    auto sink = std::make_shared<HoldingSink>();
    auto job = PhotoImportJob::create(files, 2560, DataFolders::cacheFolder());
    job->start(&m_context, {}, {}, sink);

    // Every worker is busy (held before its first file): none of them is a thread of the global pool, and
    // the global pool runs nothing of the import's.
    EXPECT_EQ(sink->waitUntilHeld(workers), 0);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    sink->release();
    EXPECT_TRUE(job->waitForDone());
}

TEST(PhotoImportLimitTest, WorksOnOneFilePerProcessorAndAtLeastTwo) {
    const struct {
        int processors;
        int files;
    } rows[] = {{1, 2}, {2, 2}, {3, 3}, {8, 8}, {64, 64}};
    for (const auto& row : rows) EXPECT_EQ(jobs::oneThreadPerProcessor(row.processors), row.files) << row.processors;
    EXPECT_EQ(PhotoImportJob::concurrencyLimit(), jobs::oneThreadPerProcessor()) << "this machine's count";
}

}  // namespace
}  // namespace corvane
