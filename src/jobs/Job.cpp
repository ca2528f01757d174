#include "jobs/Job.h"

#include "jobs/ContextRelay.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

namespace corvane::jobs {
namespace {

/// Jobs started and not finished in the whole process, for quitting.
struct RunningJobs {
    std::mutex mutex;
    std::condition_variable none;
    int count = 0;
};

RunningJobs& running() {
    static RunningJobs jobs;
    return jobs;
}

QThreadPool& poolFor(JobPriority priority) {
    // Long jobs mostly wait on files, so the interactive pool may run a few more than there are cores; the
    // pieces they split their work into run on helperPool(). Background writes are two at most, and yield to
    // everything else.
    static QThreadPool* interactive = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return pool;
    }();
    static QThreadPool* background = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(2);
        pool->setThreadPriority(QThread::LowPriority);
        return pool;
    }();
    return priority == JobPriority::background ? *background : *interactive;
}

bool waitOn(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, int msecs,
            const std::function<bool()>& ready) {
    if (msecs < 0) {
        condition.wait(lock, ready);
        return true;
    }
    return condition.wait_for(lock, std::chrono::milliseconds(msecs), ready);
}

}  // namespace

int oneThreadPerProcessor(int processors) { return std::max(2, processors); }

int oneThreadPerProcessor() { return oneThreadPerProcessor(QThread::idealThreadCount()); }

QThreadPool& helperPool() {
    // Apart from the jobs' own threads, which wait for their helpers here: were both one pool, jobs waiting
    // for helpers could fill it and leave the helpers no thread.
    static QThreadPool* pool = [] {
        auto* helpers = new QThreadPool;
        helpers->setObjectName(QStringLiteral("jobhelpers"));
        helpers->setMaxThreadCount(oneThreadPerProcessor());
        return helpers;
    }();
    return *pool;
}

Job::Job(Private, QObject* context, JobOptions options)
    : m_relay(std::make_shared<ContextRelay>(context)), m_options(std::move(options)) {
    if (m_options.progress) m_sinks.push_back(m_options.progress);
}

Job::~Job() = default;

std::shared_ptr<Job> Job::launch(QObject* context, JobOptions options, std::function<void(Job&)> body,
                                 std::function<void()> deliver) {
    auto job = std::make_shared<Job>(Private{}, context, std::move(options));
    job->m_deliver = std::move(deliver);
    {
        const std::lock_guard lock(running().mutex);
        ++running().count;
    }
    QThreadPool& pool = job->m_options.pool ? *job->m_options.pool : poolFor(job->m_options.priority);
    pool.start([job, body = std::move(body)] { job->run(body); });
    return job;
}

void Job::run(const std::function<void(Job&)>& body) {
    body(*this);
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        // Posted after any progress already queued, so the sink sees the last values before the completion.
        m_relay->post([self = shared_from_this()] { self->deliver(); });
    }
    m_done.notify_all();
    const std::lock_guard lock(running().mutex);
    if (--running().count == 0) running().none.notify_all();
}

void Job::setRange(int minimum, int maximum) {
    const std::lock_guard lock(m_mutex);
    m_progress.minimum = minimum;
    m_progress.maximum = maximum;
    m_progress.hasRange = true;
    postProgress();
}

void Job::setValue(int value) {
    const std::lock_guard lock(m_mutex);
    m_progress.value = value;
    m_progress.hasValue = true;
    postProgress();
}

void Job::setStatus(const QString& text) {
    const std::lock_guard lock(m_mutex);
    m_progress.status = text;
    m_progress.hasStatus = true;
    postProgress();
}

bool Job::isCanceled() const {
    if (m_canceled.load()) return true;
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_sinks.begin(), m_sinks.end(), [](const auto& sink) { return sink->isCanceled(); });
}

double JobProgress::fraction() const {
    if (maximum <= minimum) return 0;
    return double(std::clamp(value, minimum, maximum) - minimum) / double(maximum - minimum);
}

JobProgress Job::progress() const {
    const std::lock_guard lock(m_mutex);
    return {m_progress.minimum, m_progress.maximum, m_progress.value, m_progress.status};
}

void Job::cancel() { m_canceled.store(true); }

bool Job::isFinished() const {
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

bool Job::waitForDone(int msecs) {
    std::unique_lock lock(m_mutex);
    return waitOn(m_done, lock, msecs, [this] { return m_finished; });
}

void Job::finish() {
    waitForDone();
    deliver();
}

void Job::whenDelivered(std::function<void()> listener) {
    if (m_delivered) {
        listener();
        return;
    }
    m_listeners.push_back(std::move(listener));
}

void Job::setProgressSink(std::shared_ptr<ProgressSink> sink) {
    {
        const std::lock_guard lock(m_mutex);
        m_sinks.clear();
        if (sink) m_sinks.push_back(std::move(sink));
    }
    m_shown = {};
    deliverProgress();
}

void Job::addProgressSink(std::shared_ptr<ProgressSink> sink) {
    if (!sink) return;
    {
        const std::lock_guard lock(m_mutex);
        m_sinks.push_back(sink);
    }
    // The newcomer first catches up with what the others were shown, then everyone gets what is newer.
    if (m_shown.hasRange) sink->setRange(m_shown.minimum, m_shown.maximum);
    if (m_shown.hasStatus) sink->setStatus(m_shown.status);
    if (m_shown.hasValue) sink->setValue(m_shown.value);
    deliverProgress();
}

void Job::postProgress() {
    // One delivery in flight at a time: it reads the newest values when it runs, so a job may report every
    // step without flooding the context's event queue.
    if (m_progressPosted) return;
    m_progressPosted = true;
    m_relay->post([self = shared_from_this()] { self->deliverProgress(); });
}

void Job::deliverProgress() {
    Progress now;
    std::vector<std::shared_ptr<ProgressSink>> sinks;
    {
        const std::lock_guard lock(m_mutex);
        m_progressPosted = false;
        now = m_progress;
        sinks = m_sinks;
    }
    if (sinks.empty()) return;
    const bool range =
        now.hasRange && (!m_shown.hasRange || now.minimum != m_shown.minimum || now.maximum != m_shown.maximum);
    const bool status = now.hasStatus && (!m_shown.hasStatus || now.status != m_shown.status);
    const bool value = now.hasValue && (!m_shown.hasValue || now.value != m_shown.value);
    m_shown = now;
    for (const auto& sink : sinks) {
        if (range) sink->setRange(now.minimum, now.maximum);
        if (status) sink->setStatus(now.status);
        if (value) sink->setValue(now.value);
    }
}

void Job::deliver() {
    if (m_delivered) return;
    m_delivered = true;
    deliverProgress();
    if (m_deliver) std::exchange(m_deliver, {})();
    for (auto& listener : std::exchange(m_listeners, {})) listener();
}

int Job::runningCount() {
    const std::lock_guard lock(running().mutex);
    return running().count;
}

bool Job::waitForAll(int msecs) {
    std::unique_lock lock(running().mutex);
    return waitOn(running().none, lock, msecs, [] { return running().count == 0; });
}

void whenAllDelivered(const std::vector<std::shared_ptr<Job>>& jobs, std::function<void()> then) {
    const auto undelivered = [](const std::shared_ptr<Job>& job) { return job && !job->isDelivered(); };
    auto left = std::make_shared<std::size_t>(std::count_if(jobs.begin(), jobs.end(), undelivered));
    if (*left == 0) return then();
    auto last = std::make_shared<std::function<void()>>(std::move(then));
    for (const auto& job : jobs)
        if (undelivered(job))
            job->whenDelivered([left, last] {
                if (--*left == 0) (*last)();
            });
}

}  // namespace corvane::jobs
