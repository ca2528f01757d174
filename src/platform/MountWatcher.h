#pragma once
// Tells when a file system is mounted or unmounted (a drive plugged in or ejected), so that a screen showing
// what lies on the disks can look again. Watches the process's mount table, which the kernel marks when it
// changes. A QObject on the thread that made it (the main thread); owned by its parent.

#include <QObject>

class QSocketNotifier;

namespace corvane::platform {

class MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit MountWatcher(QObject* parent = nullptr);
    ~MountWatcher() override;

Q_SIGNALS:
    /// Something was mounted or unmounted; several changes may come as one.
    void mountsChanged();

private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace corvane::platform
