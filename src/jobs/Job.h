#pragma once
// Job: one long piece of work (an import, a Folio save or open, a backup, a copy, an export) run on a thread
// pool. The work function gets the job and reports through it (range, value, status) and checks
// `isCanceled()` at every file or frame; the job forwards the progress to a `ProgressSink` and delivers the
// work's result to a completion, both on the thread of a context object and only while that object lives
// (a closed screen is never called). Shared (shared_ptr) by the caller, the worker and queued deliveries;
// it never holds a widget.
//
//   auto job = jobs::start(store, [files](jobs::Job& job) { ...; return outcome; },
//                          [](Outcome outcome) { ... on the store's thread ... });
//   job->cancel();           // any thread; the work sees isCanceled() at its next check
//   job->finish();           // context thread: wait for the work, then run the completion here and now

#include "jobs/ProgressSink.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QObject;
class QThreadPool;

namespace corvane::jobs {

class ContextRelay;

/// Which of the jobs area's thread pools runs a job.
enum class JobPriority {
    interactive,  ///< someone waits for it (an explicit save, an open, an import)
    background,   ///< nobody waits (autosave, timed backups): fewer threads, at low priority
};

struct JobOptions {
    std::shared_ptr<ProgressSink> progress;  ///< shown the job's progress; more may be added with addProgressSink
    JobPriority priority = JobPriority::interactive;
    QThreadPool* pool = nullptr;  ///< a pool of the caller's instead of the jobs area's own
};

/// Where a job stands: the figures its work reported last (zero until it reports them).
struct JobProgress {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    QString status;

    /// The share of the range done, 0 to 1; 0 while there is no range.
    double fraction() const;
};

class Job : public std::enable_shared_from_this<Job> {
    struct Private {};

public:
    Job(Private, QObject* context, JobOptions options);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // ---- the work function's side: any thread ---------------------------------------------------------
    /// The work's steps run from `minimum` to `maximum`.
    void setRange(int minimum, int maximum);
    /// Steps done so far. Progress reaches the sink coalesced: the newest values, not every call.
    void setValue(int value);
    /// A line of text for the person waiting.
    void setStatus(const QString& text);
    /// True once `cancel()` was called or the sink reports a cancel.
    bool isCanceled() const;

    // ---- the owner's side -------------------------------------------------------------------------------
    /// Asks the work to stop at its next check. Its completion still runs, once the work returns: what a
    /// cancelled run gives is the work function's to say. Any thread.
    void cancel();
    /// True once the work function has returned. Any thread.
    bool isFinished() const;
    /// Blocks until the work function has returned; false when `msecs` (negative: no limit) passed first.
    /// Any thread but the job's own worker.
    bool waitForDone(int msecs = -1);
    /// Context thread: waits for the work, then runs the completion now unless it ran already (the queued
    /// delivery then does nothing). For callers that must have the result before they go on.
    void finish();
    /// True once the completion has run. Context thread.
    bool isDelivered() const { return m_delivered; }
    /// True until the job is cancelled or its completion has run: the job is still under way for the person
    /// waiting. Context thread.
    bool isRunning() const { return !m_delivered && !isCanceled(); }
    /// The newest figures the work reported, whether or not a sink has been shown them yet. Any thread.
    JobProgress progress() const;
    /// Context thread: `listener` runs right after the completion (at once when it has run already).
    void whenDelivered(std::function<void()> listener);
    /// Context thread: shows the job's progress on `sink` from now on, instead of on the sinks it had,
    /// starting with where it stands.
    void setProgressSink(std::shared_ptr<ProgressSink> sink);
    /// Context thread: shows the job's progress on `sink` too from now on, starting with what the other sinks
    /// were shown last. Sinks are called in the order they were added.
    void addProgressSink(std::shared_ptr<ProgressSink> sink);

    /// Jobs started and not yet finished, in the whole process. Any thread.
    static int runningCount();
    /// Blocks until no job runs; false when `msecs` (negative: no limit) passed first. Not from a worker.
    static bool waitForAll(int msecs = -1);

    /// Starts `body` on a pool; `deliver` runs on the context's thread once it returned. Use `start()`.
    static std::shared_ptr<Job> launch(QObject* context, JobOptions options, std::function<void(Job&)> body,
                                       std::function<void()> deliver);

private:
    struct Progress {
        int minimum = 0;
        int maximum = 0;
        int value = 0;
        QString status;
        bool hasRange = false;
        bool hasValue = false;
        bool hasStatus = false;
    };

    void run(const std::function<void(Job&)>& body);
    void postProgress();
    void deliverProgress();
    void deliver();

    std::shared_ptr<ContextRelay> m_relay;
    JobOptions m_options;
    std::function<void()> m_deliver;
    std::atomic<bool> m_canceled{false};

    mutable std::mutex m_mutex;  // guards everything below it up to m_delivered
    std::condition_variable m_done;
    bool m_finished = false;
    Progress m_progress;
    bool m_progressPosted = false;
    std::vector<std::shared_ptr<ProgressSink>> m_sinks;

    // Context thread only.
    bool m_delivered = false;
    Progress m_shown;
    std::vector<std::function<void()>> m_listeners;
};

/// Threads that keep every processor busy with work that mostly computes: one per processor of a machine with
/// `processors` of them, and at least two, so that on one processor a wait of one piece still overlaps another
/// piece's work.
int oneThreadPerProcessor(int processors);
/// The same for this machine's processors (QThread::idealThreadCount).
int oneThreadPerProcessor();

/// The jobs area's pool for the pieces a job splits its work into (an import's files, an export's frames decoded
/// ahead, a photo's thumbnail beside its display copy) and for work a caller starts without a job of its own (a
/// crop, remaking thumbnails); one thread per processor. Long work never runs on Qt's global pool: Qt splits its
/// own drawing on the main thread (smooth scaling, image conversions) across that pool and waits for the pieces,
/// so a global pool full of long work stalls the window. Tasks here never wait for a task that has not started,
/// so a job may wait for its helpers. Any thread.
QThreadPool& helperPool();

/// Context thread of the jobs: `then` runs right after the last completion of `jobs` still to run, or at once
/// when every one has run (a null job counts as run). Never waits.
void whenAllDelivered(const std::vector<std::shared_ptr<Job>>& jobs, std::function<void()> then);

/// Starts `work(Job&)` on the jobs area's pool and returns the job at once. When the work returns, `done`
/// runs on the thread of `context` with its result (none for a void work function), unless `context` is
/// destroyed first. Call it on any thread while `context` is alive.
template <class Work, class Done>
std::shared_ptr<Job> start(QObject* context, Work work, Done done, JobOptions options = {}) {
    using Result = std::invoke_result_t<Work&, Job&>;
    if constexpr (std::is_void_v<Result>) {
        return Job::launch(
            context, std::move(options), [work = std::move(work)](Job& job) mutable { work(job); },
            [done = std::move(done)]() mutable { done(); });
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        return Job::launch(
            context, std::move(options),
            [work = std::move(work), result](Job& job) mutable { result->emplace(work(job)); },
            [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }
}

}  // namespace corvane::jobs
