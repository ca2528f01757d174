#include "platform/MountWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace corvane::platform {

MountWatcher::MountWatcher(QObject* parent) : QObject(parent) {
    // The mount table reports a change as an exceptional condition on its descriptor; polling it clears the
    // mark, so nothing has to be read.
    m_fd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return;  // no mount table to watch: nothing is ever told
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MountWatcher::mountsChanged);
}

MountWatcher::~MountWatcher() {
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace corvane::platform
