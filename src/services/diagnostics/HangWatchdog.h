#pragma once
// Notices a main thread that has stopped answering for more than six seconds and reports it, with a stack
// of the process taken by elfutils' "eu-stack", as an error report. A thread of its own pings the main
// thread every second; the two share one atomic time value and nothing else. At most two reports a run,
// 30 seconds apart. Started once at launch (`startHangWatchdog`, main thread) and never stopped; until the
// main thread first answers (its event loop runs only once the start's work is done) a hang is counted from
// the watchdog's own start, with a longer limit. The watch loop itself takes its clock, sleep, ping, sampler
// and reporter as hooks so tests drive it by hand.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace corvane::services {

class HangWatchdog {
public:
    static constexpr std::chrono::milliseconds kPingInterval{1000};
    static constexpr std::chrono::milliseconds kHangThreshold{6000};
    /// The limit before the main thread's first answer: the start's work before its event loop runs (opening
    /// a 200,000-photo working copy takes about 19 s) is no hang, but a start that never gets there is.
    static constexpr std::chrono::milliseconds kStartHangThreshold{30000};
    static constexpr int kReportsPerProcess = 2;
    static constexpr std::chrono::milliseconds kPauseAfterReport{30000};

    struct Hooks {
        /// Milliseconds of a clock that only goes forward.
        std::function<std::int64_t()> now;
        std::function<void(std::chrono::milliseconds)> sleep;
        /// Queues `block` to run on the main thread; never waits for it.
        std::function<void(std::function<void()> block)> onMainThread;
        /// A stack of the process; none when it cannot be taken.
        std::function<std::optional<QString>()> sample;
        std::function<void(const QString& kind, const QString& message, const QString& context)> report;
    };

    /// Hooks with the real steady clock and sleep filled in; the rest are left to the caller.
    static Hooks realTime();

    /// No answer yet: the watch counts from now (the hooks' clock) until the main thread's first answer.
    explicit HangWatchdog(Hooks hooks);

    /// One turn of the watch loop: sleep a second, queue a ping, and when more than six seconds have passed
    /// since the main thread's last answer (more than 30 since the watchdog started, while it has never
    /// answered) and fewer than two reports went out, report the hang and pause 30 seconds.
    void watchOnce();
    [[noreturn]] void watchForever();
    int reportCount() const { return m_reports; }

private:
    Hooks m_hooks;
    const std::int64_t m_started;
    static constexpr std::int64_t kNoAnswerYet = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> m_lastPing{kNoAnswerYet};
    int m_reports = 0;  ///< the watch thread's own
};

/// "Main thread hung for 6s": the whole seconds of `elapsed`, the fraction dropped.
QString hangMessage(std::chrono::milliseconds elapsed);

/// The part of eu-stack's `output` that is sent: from the main thread's heading ("TID <pid>:", else the
/// first "TID " line) up to the next thread's heading, at most 80 lines and 4000 characters; without any
/// heading, the first 4000 characters.
QString cutSample(const QString& output, std::int64_t pid);

/// Names the one process (and what it starts) that may trace this one under Yama's "restricted" ptrace,
/// where a process may otherwise trace only its own descendants; 0 takes the permission back. Without Yama
/// it changes nothing.
void allowTracer(long pid);

/// Runs `program` with `arguments` as a child process whose standard output and error are read to their
/// end and given back; none when it cannot be started. Before the child starts the program it waits until
/// `allowTracer` has been called with its process id; once it has ended (or been killed, after `timeout`),
/// `allowTracer(0)` takes the permission back, so the child may trace this process only while it runs.
/// Blocks the calling thread meanwhile; at most `maxOutputBytes` of the output are kept.
std::optional<QByteArray> runTracer(const QString& program, const QStringList& arguments,
                                    const std::function<void(long pid)>& allowTracer, std::chrono::milliseconds timeout,
                                    qint64 maxOutputBytes = 4 * 1024 * 1024);

/// Runs "/usr/bin/eu-stack -p <this process>" through `runTracer` and cuts its output; none when it cannot
/// be started or prints no UTF-8 text. Blocks the calling thread while it runs.
std::optional<QString> takeStackSample();

/// Main thread: the first call starts the "HangWatchdog" thread (reports through `reportError`); later
/// calls do nothing.
void startHangWatchdog();

}  // namespace corvane::services
