#pragma once
// Special files for the tests that hand them where a regular file is expected: named pipes, and a
// watchdog that frees a call stuck on one, so that a regression fails its test instead of hanging it.

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace corvane::test {

/// A named pipe at `path` (parent folders created). False when it cannot be made.
bool makeFifo(const QString& path);

/// Guards a call that is handed named pipes, for its lifetime. Should the call still be running after
/// `patience`, the watchdog keeps opening each pipe for writing and closing it again, which ends an open or
/// read that waits on it (with an empty file); `fired()` then tells the test it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(QStringList pipes, std::chrono::milliseconds patience = std::chrono::seconds(20));
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    bool fired() const { return m_fired.load(); }

private:
    void watch(std::chrono::milliseconds patience);

    const QStringList m_pipes;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

}  // namespace corvane::test
