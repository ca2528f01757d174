#include "store/photos/PhotoImportJob.h"

#include "jobs/ContextRelay.h"
#include "store/photos/Allocator.h"
#include "store/photos/PhotoDerivatives.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

namespace corvane {

std::shared_ptr<PhotoImportJob> PhotoImportJob::create(QStringList files, int displayMaxDimension,
                                                       QString cacheFolder) {
    return std::shared_ptr<PhotoImportJob>(
        new PhotoImportJob(std::move(files), displayMaxDimension, std::move(cacheFolder)));
}

PhotoImportJob::PhotoImportJob(QStringList files, int displayMaxDimension, QString cacheFolder)
    : m_files(std::move(files)), m_displayMaxDimension(displayMaxDimension), m_cacheFolder(std::move(cacheFolder)) {}

PhotoImportJob::~PhotoImportJob() = default;

int PhotoImportJob::concurrencyLimit() { return std::max(2, QThread::idealThreadCount() - 2); }

void PhotoImportJob::start(QObject* context, BatchHandler onBatch, FinishHandler onFinished,
                           std::shared_ptr<jobs::ProgressSink> progress, QThreadPool* pool) {
    m_onBatch = std::move(onBatch);
    m_onFinished = std::move(onFinished);
    m_progress = std::move(progress);
    m_relay = std::make_shared<jobs::ContextRelay>(context);
    if (m_progress) m_progress->setRange(0, fileCount());

    if (m_files.isEmpty()) {
        std::lock_guard lock(m_mutex);
        publishLocked(true);
        return;
    }
    const int workers = std::min(concurrencyLimit(), fileCount());
    {
        std::lock_guard lock(m_workersMutex);
        m_runningWorkers = workers;
    }
    if (!pool) pool = QThreadPool::globalInstance();
    // Each worker takes the next file in list order until none is left, so at most `workers` files are
    // worked on at once and they start in list order.
    for (int i = 0; i < workers; ++i) pool->start([self = shared_from_this()] { self->work(); });
}

void PhotoImportJob::cancel() { m_canceled.store(true); }

bool PhotoImportJob::isCanceled() const {
    if (m_canceled.load()) return true;
    return m_progress && m_progress->isCanceled();
}

bool PhotoImportJob::waitForDone(int msecs) {
    std::unique_lock lock(m_workersMutex);
    const auto ended = [this] { return m_runningWorkers == 0; };
    if (msecs < 0) {
        m_workersEnded.wait(lock, ended);
        return true;
    }
    return m_workersEnded.wait_for(lock, std::chrono::milliseconds(msecs), ended);
}

void PhotoImportJob::work() {
    while (!isCanceled()) {
        const int position = m_nextToStart.fetch_add(1);
        if (position >= fileCount()) break;
        // The file being decoded stops too, so a cancelled import (quitting) ends within moments.
        finishFile(position, makeDerivatives(m_files[position], m_displayMaxDimension, m_cacheFolder,
                                             [this] { return isCanceled(); }));
    }
    workerEnded();
}

void PhotoImportJob::finishFile(int position, std::expected<ImageItem, PhotoError> photo) {
    std::lock_guard lock(m_mutex);
    if (isCanceled()) return;
    ++m_finished;
    if (photo) {
        ++m_report.imported;
        m_pending.emplace(position, std::move(*photo));
    } else {
        m_report.addSkip(photo.error());
        m_pending.emplace(position, std::nullopt);
    }
    // Photos leave in list order: a finished file waits here until every earlier one has finished.
    for (auto next = m_pending.find(m_nextToPublish); next != m_pending.end();
         next = m_pending.find(++m_nextToPublish)) {
        if (next->second) m_batch.push_back(std::move(*next->second));
        m_pending.erase(next);
    }
    const bool last = m_finished == fileCount();
    if (last || int(m_batch.size()) >= kBatchSize) publishLocked(last);
}

void PhotoImportJob::publishLocked(bool last) {
    std::vector<ImageItem> batch;
    batch.swap(m_batch);
    std::optional<ImportReport> report;
    if (last) report = m_report;
    // Posted under the lock, so deliveries reach the context in the order they were made.
    m_relay->post([self = shared_from_this(), batch = std::move(batch), finished = m_finished, report]() mutable {
        if (self->isCanceled()) return;
        if (!batch.empty() && self->m_onBatch) self->m_onBatch(std::move(batch));
        if (self->m_progress) self->m_progress->setValue(finished);
        if (report && !self->isCanceled() && self->m_onFinished) self->m_onFinished(*report);
    });
}

void PhotoImportJob::workerEnded() {
    {
        std::lock_guard lock(m_workersMutex);
        if (--m_runningWorkers > 0) return;
    }
    // The decoded images, tiles and encoder buffers of every file are freed by now; without this the
    // allocator would keep their pages for good. It takes a few hundred milliseconds, which a cancelled
    // import (quitting, another Folio) does not wait for: the next import gives the memory back.
    if (!isCanceled()) memory::releaseFreeMemory();
    std::lock_guard lock(m_workersMutex);
    m_workersEnded.notify_all();
}

}  // namespace corvane
