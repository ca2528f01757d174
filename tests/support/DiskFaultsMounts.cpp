// The disk's faults through mounts (DiskFaults.h). A file of its own, in no batch: only a program that uses one of
// them carries the private mount namespace.
#include "support/DiskFaults.h"

#include "support/mounts/PrivateMounts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane::test {

// m_path is set only as the last step, so after an early return ready() is false and the
// destructor unmounts nothing.
FullDisk::FullDisk(qint64 bytes) {
    if (const std::string& refusal = privateMountsRefusal(); !refusal.empty()) {
        ADD_FAILURE() << "A small file system of the test's own cannot be mounted (" << refusal
                      << "). Run the tests as root, or where unprivileged user namespaces are allowed "
                         "(sysctl kernel.unprivileged_userns_clone=1).";
        return;
    }
    // mkdtemp() writes the chosen name over the six X's in place, hence the encoded, writable
    // buffer.
    QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/corvane-full-disk-XXXXXX"));
    if (!::mkdtemp(folder.data())) {
        ADD_FAILURE() << "making the mount point: " << std::strerror(errno);
        return;
    }
    // The destructor skips a disk that is not ready, so the folder just made has to be removed
    // here.
    if (const std::string refused = mountSmallDisk(QFile::decodeName(folder), bytes); !refused.empty()) {
        ::rmdir(folder.constData());
        ADD_FAILURE() << refused;
        return;
    }
    m_path = QFile::decodeName(folder);
}

FullDisk::~FullDisk() {
    if (!ready()) return;
    // rmdir() fails on a folder that is still a mount point, so it runs only after the unmount
    // succeeded.
    if (const std::string refused = unmountFolder(m_path); refused.empty())
        ::rmdir(QFile::encodeName(m_path).constData());
    else
        ADD_FAILURE() << refused;
}

bool FullDisk::fill(qint64 room) {
    // Drops an earlier filler first, so that a second fill() starts from the disk without it.
    release();
    // Noted before the filling, so that release() also removes what a failed attempt may leave.
    m_filler = m_path + QStringLiteral("/.filler");
    if (const std::string refused = fillLeaving(m_filler, room); !refused.empty()) {
        ADD_FAILURE() << refused;
        return false;
    }
    return true;
}

void FullDisk::release() {
    if (!m_filler.isEmpty()) QFile::remove(m_filler);
    m_filler.clear();
}

ReadOnlyFolder::ReadOnlyFolder(const QString& path) {
    if (const std::string refused = bindReadOnly(path); !refused.empty()) {
        ADD_FAILURE() << "The folder cannot be made read-only (" << refused << ").";
        return;
    }
    // Kept only once the mount stands, since the destructor unmounts this path.
    m_path = path;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (!ready()) return;
    if (const std::string refused = unmountFolder(m_path); !refused.empty()) ADD_FAILURE() << refused;
}

}  // namespace corvane::test
