#pragma once
// One photo import, run as a job of the jobs area: makes the display copy and thumbnail of each source photo,
// a few files at a time, and hands the new photos to the thread of a context object in the order of the file
// list, in batches. A plain object shared (through shared_ptr) by the caller, who starts and cancels it on the
// context's thread, and by its workers; it never holds a widget.

#include "model/ImageItem.h"
#include "jobs/ProgressSink.h"
#include "store/photos/ImportReport.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QObject;
class QThreadPool;

namespace corvane {

namespace jobs {
class ContextRelay;
class Job;
}  // namespace jobs

class PhotoImportJob : public std::enable_shared_from_this<PhotoImportJob> {
public:
    /// New photos reach the context in batches of at least this many, and the remainder at the end.
    static constexpr int kBatchSize = 8;

    using BatchHandler = std::function<void(std::vector<ImageItem> photos)>;
    using FinishHandler = std::function<void(const ImportReport& report)>;

    /// A job for `files` (in import order) with display copies of at most `displayMaxDimension` pixels,
    /// written into `cacheFolder`.
    static std::shared_ptr<PhotoImportJob> create(QStringList files, int displayMaxDimension, QString cacheFolder);
    ~PhotoImportJob();

    /// Files worked on at once: one per processor, at least 2 (jobs::oneThreadPerProcessor). A photo is decoded
    /// on one thread at a time, so with fewer files than processors some of them stood idle for most of an import.
    static int concurrencyLimit();

    /// Starts the work as a job of the jobs area, its own thread working on files beside helpers on `pool`
    /// (the jobs area's helper pool when null), and returns at once; call it once, on the thread of `context`. On that
    /// thread, queued, and only while the job is not cancelled and `context` lives: `onBatch` receives each
    /// non-empty batch of new photos in file order, `progress->setValue` the number of files finished after
    /// each batch (`setRange(0, files)` is called before this returns), and `onFinished` the photos made and
    /// the files skipped by reason once every worker has ended, after the last batch; then the allocator's
    /// free memory goes back to the system.
    void start(QObject* context, BatchHandler onBatch, FinishHandler onFinished,
               std::shared_ptr<jobs::ProgressSink> progress = {}, QThreadPool* pool = nullptr);

    /// Stops the job (the jobs area's job too): no file is started and no photo or progress is delivered
    /// after this; files being decoded stop at once, so the workers end within moments. The display copies
    /// and thumbnails of photos that are not delivered are removed (nothing would ever refer to them). Any
    /// thread.
    void cancel();
    /// True after `cancel()` or once the progress sink reports a cancel. Any thread.
    bool isCanceled() const;

    /// Waits until every worker has ended (not for deliveries still queued to the context). False when `msecs`
    /// (negative: no limit) passed first. Not from a worker of this job.
    bool waitForDone(int msecs = -1);

    int fileCount() const { return int(m_files.size()); }
    /// The job of the jobs area that runs the import, once started: its range is the file count and its value
    /// the files finished, as the photos reach the context. Context thread.
    std::shared_ptr<jobs::Job> job() const { return m_job.lock(); }

private:
    PhotoImportJob(QStringList files, int displayMaxDimension, QString cacheFolder);

    /// The job's work: every file, on this thread and the helpers; what became of them.
    ImportReport run(QThreadPool& pool);
    void work();
    void finishFile(int position, std::expected<ImageItem, PhotoError> photo);
    void publishLocked();
    void helperEnded();

    const QStringList m_files;
    const int m_displayMaxDimension;
    const QString m_cacheFolder;

    BatchHandler m_onBatch;
    std::shared_ptr<jobs::ProgressSink> m_progress;
    std::shared_ptr<jobs::ContextRelay> m_relay;
    std::weak_ptr<jobs::Job> m_job;  // held by its worker and its delivery, which hold this import

    std::atomic<bool> m_canceled{false};
    std::atomic<int> m_nextToStart{0};

    std::mutex m_mutex;  // guards the results below and the order of deliveries
    std::map<int, std::expected<ImageItem, PhotoError>> m_pending;
    int m_nextToPublish = 0;
    int m_finished = 0;
    ImportReport m_report;
    std::vector<ImageItem> m_batch;

    std::mutex m_workersMutex;
    std::condition_variable m_helpersEnded;
    int m_runningHelpers = 0;
};

}  // namespace corvane
