#include "store/photos/PhotoImportJob.h"

#include "jobs/ContextRelay.h"
#include "jobs/Job.h"
#include "store/photos/Allocator.h"
#include "platform/BareName.h"
#include "store/photos/ImageBuffers.h"
#include "store/photos/PhotoDerivatives.h"

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

namespace corvane {
namespace {

/// Removes the display copy and thumbnail an import made in `folder` for `photo`, which it never delivers:
/// nothing would ever refer to them.
void discard(const ImageItem& photo, const QString& folder) {
    for (const QString& path : {photo.displayPath, photo.thumbnailPath})
        if (platform::isInsideFolder(path, folder)) removeFileQuietly(path);
}

/// Photos on their way to the context. Those never handed over (the import was cancelled meanwhile, or the
/// context went first) take their derived files with them.
struct PostedBatch {
    QString folder;
    std::vector<ImageItem> photos;
    ~PostedBatch() {
        for (const ImageItem& photo : photos) discard(photo, folder);
    }
};

}  // namespace

std::shared_ptr<PhotoImportJob> PhotoImportJob::create(QStringList files, int displayMaxDimension,
                                                       QString cacheFolder) {
    return std::shared_ptr<PhotoImportJob>(
        new PhotoImportJob(std::move(files), displayMaxDimension, std::move(cacheFolder)));
}

PhotoImportJob::PhotoImportJob(QStringList files, int displayMaxDimension, QString cacheFolder)
    : m_files(std::move(files)), m_displayMaxDimension(displayMaxDimension), m_cacheFolder(std::move(cacheFolder)) {}

PhotoImportJob::~PhotoImportJob() = default;

int PhotoImportJob::concurrencyLimit() { return jobs::oneThreadPerProcessor(); }

void PhotoImportJob::start(QObject* context, BatchHandler onBatch, FinishHandler onFinished,
                           std::shared_ptr<jobs::ProgressSink> progress, QThreadPool* pool) {
    m_onBatch = std::move(onBatch);
    m_progress = std::move(progress);
    m_relay = std::make_shared<jobs::ContextRelay>(context);
    if (m_progress) m_progress->setRange(0, fileCount());
    if (!pool) pool = &jobs::helperPool();
    m_job = jobs::start(
        context, [self = shared_from_this(), pool](jobs::Job&) { return self->run(*pool); },
        [self = shared_from_this(), onFinished = std::move(onFinished)](const ImportReport& report) {
            if (self->isCanceled()) return;
            if (onFinished) onFinished(report);
            // The decoded images, tiles and encoder buffers of every file are freed by now; without this the
            // allocator would keep their pages for good. It takes a few hundred milliseconds, so it runs after
            // the end is shown, and not at all for a cancelled import (quitting, another Folio): the next
            // import gives the memory back.
            jobs::helperPool().start(&memory::releaseFreeMemory);
        });
    if (const auto job = m_job.lock()) job->setRange(0, fileCount());
}

ImportReport PhotoImportJob::run(QThreadPool& pool) {
    const int workers = std::min(concurrencyLimit(), fileCount());
    {
        std::lock_guard lock(m_workersMutex);
        m_runningHelpers = std::max(0, workers - 1);
    }
    // Each worker takes the next file in list order until none is left, so at most `workers` files are
    // worked on at once and they start in list order. The job's own thread is one of them.
    for (int i = 1; i < workers; ++i)
        pool.start([self = shared_from_this()] {
            self->work();
            self->helperEnded();
        });
    work();
    std::unique_lock lock(m_workersMutex);
    m_helpersEnded.wait(lock, [this] { return m_runningHelpers == 0; });
    const std::lock_guard results(m_mutex);
    if (isCanceled()) {
        // Finished but held back (waiting for an earlier file, or for a full batch) when the cancel came.
        for (const auto& [position, photo] : m_pending)
            if (photo) discard(*photo, m_cacheFolder);
        for (const ImageItem& photo : m_batch) discard(photo, m_cacheFolder);
        m_pending.clear();
        m_batch.clear();
    }
    return m_report;
}

void PhotoImportJob::cancel() {
    m_canceled.store(true);
    // Called after start() by every owner, so the pointer is no longer being written.
    if (const auto job = m_job.lock()) job->cancel();
}

bool PhotoImportJob::isCanceled() const {
    if (m_canceled.load()) return true;
    return m_progress && m_progress->isCanceled();
}

bool PhotoImportJob::waitForDone(int msecs) {
    const auto job = m_job.lock();
    return !job || job->waitForDone(msecs);
}

void PhotoImportJob::work() {
    // One set of buffers for every photo this worker makes: a shoot's photos are mostly of one size, so
    // after the first they cost no allocation.
    imaging::ImageBuffers buffers;
    while (!isCanceled()) {
        const int position = m_nextToStart.fetch_add(1);
        if (position >= fileCount()) break;
        // The file being decoded stops too, so a cancelled import (quitting) ends within moments.
        finishFile(position, makeDerivatives(
                                 m_files[position], m_displayMaxDimension, m_cacheFolder,
                                 [this] { return isCanceled(); }, &buffers));
    }
}

void PhotoImportJob::finishFile(int position, std::expected<ImageItem, PhotoError> photo) {
    std::lock_guard lock(m_mutex);
    if (isCanceled()) {
        if (photo) discard(*photo, m_cacheFolder);
        return;
    }
    ++m_finished;
    if (photo) ++m_report.imported;
    m_pending.emplace(position, std::move(photo));
    // Photos leave in list order, and skipped files are named in it: a finished file waits here until every
    // earlier one has finished.
    for (auto next = m_pending.find(m_nextToPublish); next != m_pending.end();
         next = m_pending.find(++m_nextToPublish)) {
        if (next->second)
            m_batch.push_back(std::move(*next->second));
        else
            m_report.addSkip(next->second.error(), QFileInfo(m_files[next->first]).fileName());
        m_pending.erase(next);
    }
    if (m_finished == fileCount() || int(m_batch.size()) >= kBatchSize) publishLocked();
}

void PhotoImportJob::publishLocked() {
    auto posted = std::make_shared<PostedBatch>();
    posted->folder = m_cacheFolder;
    posted->photos.swap(m_batch);
    // Posted under the lock, so deliveries reach the context in the order they were made, and all of them
    // before the job's end, which is posted once every worker has ended.
    m_relay->post([self = shared_from_this(), posted, finished = m_finished] {
        if (self->isCanceled()) return;
        if (!posted->photos.empty() && self->m_onBatch) self->m_onBatch(std::exchange(posted->photos, {}));
        if (self->m_progress) self->m_progress->setValue(finished);
        if (const auto job = self->m_job.lock()) job->setValue(finished);
    });
}

void PhotoImportJob::helperEnded() {
    {
        std::lock_guard lock(m_workersMutex);
        --m_runningHelpers;
    }
    m_helpersEnded.notify_all();
}

}  // namespace corvane
