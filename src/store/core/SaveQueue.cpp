/*
 * Runs queued jobs one at a time, in order, on a single worker thread. The mutex guards the job
 * list and the stop flag, and the condition variable wakes the worker. Destruction lets everything
 * already queued finish before it joins.
 */
#include "store/core/SaveQueue.h"

#include <future>

namespace corvane::store {

SaveQueue::SaveQueue(QString label) : m_label(std::move(label)), m_worker([this] { run(); }) {}

SaveQueue::~SaveQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void SaveQueue::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

// Must not be called from a job: the only worker would wait for itself.
void SaveQueue::enqueueAndWait(std::function<void()> job) {
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing locals by reference holds because this frame waits until the job is done.
    enqueue([&job, &done] {
        job();
        done.set_value();
    });
    finished.wait();
}

void SaveQueue::drain() {
    enqueueAndWait([] {});
}

void SaveQueue::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) return;  // stopping, and everything queued has run
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Run with the lock released, so other threads can queue meanwhile.
        job();
    }
}

}  // namespace corvane::store
