#pragma once
// The serial save queue ("velmora.save"): one worker thread that runs file writes first in, first out, so
// an older write can never overtake a newer one. Owned by FolioDocument; jobs run on the worker thread and
// must not touch the store (they work on snapshots).

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace corvane::store {

class SaveQueue {
public:
    explicit SaveQueue(QString label);
    /// Runs every job still queued, then stops the worker.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    /// Queues `job` and returns at once.
    void enqueue(std::function<void()> job);
    /// Queues `job` and waits until it has run. Must not be called from a job (it would wait on itself).
    void enqueueAndWait(std::function<void()> job);
    /// Waits until every job queued before this call has run.
    void drain();

    const QString& label() const { return m_label; }

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace corvane::store
