#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {

bool makeFifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

PipeWatchdog::PipeWatchdog(QStringList pipes, std::chrono::milliseconds patience)
    : m_pipes(std::move(pipes)), m_thread([this, patience] { watch(patience); }) {}

PipeWatchdog::~PipeWatchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

void PipeWatchdog::watch(std::chrono::milliseconds patience) {
    std::unique_lock lock(m_mutex);
    if (m_stopped.wait_for(lock, patience, [this] { return m_stop; })) return;
    m_fired.store(true);
    do {
        // A writer that comes and goes at once: a reader waiting to open the pipe gets it and reads its end.
        for (const QString& pipe : m_pipes) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    } while (!m_stopped.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; }));
}

}  // namespace corvane::test
