#include "platform/SessionSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <iterator>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace corvane::platform {

namespace {

// Read and written by the handler: plain integers only. -1 while no instance is active.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;

extern "C" void requestStop(int signalNumber) {
    // write() is async-signal-safe; errno is put back so that the interrupted code never sees it change. A full
    // pipe drops the byte: stop requests already waiting say the same.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_writeEnd >= 0) (void)!::write(g_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

SessionSignals::SessionSignals(QObject* parent) : QObject(parent) {
    if (g_writeEnd >= 0) return;  // another instance answers already
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionSignals::readRequests);

    struct sigaction action = {};
    action.sa_handler = &requestStop;
    sigemptyset(&action.sa_mask);
    // Slow system calls the signal interrupts carry on rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &m_previous[i]);
}

SessionSignals::~SessionSignals() {
    if (!m_notifier) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(writeEnd);
    ::close(std::exchange(g_readEnd, -1));
}

void SessionSignals::readRequests() {
    unsigned char bytes[32];
    for (;;) {
        const ssize_t count = ::read(g_readEnd, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        for (ssize_t i = 0; i < count; ++i) {
            const int signalNumber = bytes[i];
            if (m_first == 0) m_first = signalNumber;
            Q_EMIT stopRequested(signalNumber);
        }
    }
}

}  // namespace corvane::platform
