/*
 * Defines link, fdatasync, syncfs and fsync for the whole test program, so that a test can make
 * them fail or watch them without touching a real disk's state. Objects of the classes at the end
 * set file-wide globals in their constructors and reset them in their destructors, and the four
 * functions read these on each call. A call that is not refused goes on to the kernel as a raw
 * system call.
 */
#include "DiskStandIns.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

// Atomic because link() reads it without taking the mutex that guards the globals below.
std::atomic<bool> g_noHardLinks{false};
std::mutex g_standInsMutex;
QByteArray g_refusesFlushIn;  ///< a folder whose files are never flushed; empty: every file is
QByteArray g_refusesFolderSyncIn;  ///< a folder whose folders are never synced; empty: every folder is
bool g_recordsFolderSyncs = false;
QStringList g_foldersSynced;

/// The path of what `fd` has open.
QByteArray pathOf(int fd) {
    // readlink writes no terminating zero, so the returned length alone ends the path; a failure,
    // -1, becomes 0 and gives an empty path.
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    return QByteArray(target, std::max<ssize_t>(length, 0));
}

/// Whether `fd` has `folder` or something below it open; never for an empty `folder`. Called under the mutex.
bool isAtOrBelow(int fd, const QByteArray& folder) {
    if (folder.isEmpty()) return false;
    const QByteArray path = pathOf(fd);
    return path == folder || path.startsWith(folder + '/');
}

// Takes the mutex itself, which is not recursive, so a caller must not hold it already.
bool inRefusingFolder(int fd) {
    const std::lock_guard lock(g_standInsMutex);
    return isAtOrBelow(fd, g_refusesFlushIn);
}

}  // namespace

extern "C" int link(const char* from, const char* to) noexcept {
    if (g_noHardLinks) {
        errno = EPERM;
        return -1;
    }
    // Calling link by name here would come back to this function without end; the system call goes
    // past it.
    return int(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int fdatasync(int fd) {
    if (inRefusingFolder(fd)) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int syncfs(int fd) noexcept {
    if (inRefusingFolder(fd)) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_syncfs, fd));
}

extern "C" int fsync(int fd) {
    struct stat status {};
    // Only folders are refused or recorded: fsync on a plain file goes straight to the kernel. A
    // refused sync returns before it is recorded.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        const std::lock_guard lock(g_standInsMutex);
        if (isAtOrBelow(fd, g_refusesFolderSyncIn)) {
            errno = EIO;
            return -1;
        }
        if (g_recordsFolderSyncs) g_foldersSynced << QFile::decodeName(pathOf(fd));
    }
    return int(::syscall(SYS_fsync, fd));
}

namespace corvane::test {

NoHardLinks::NoHardLinks() { g_noHardLinks = true; }
NoHardLinks::~NoHardLinks() { g_noHardLinks = false; }

FlushesRefusedIn::FlushesRefusedIn(const QString& folder) {
    const std::lock_guard lock(g_standInsMutex);
    // The kernel reports an open file's path with symbolic links resolved, so the folder must be
    // canonical to match. It has to exist by now: canonicalFilePath gives an empty string
    // otherwise, and nothing would be refused.
    g_refusesFlushIn = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
}

FlushesRefusedIn::~FlushesRefusedIn() {
    const std::lock_guard lock(g_standInsMutex);
    g_refusesFlushIn.clear();
}

FolderSyncsRefusedIn::FolderSyncsRefusedIn(const QString& folder) {
    const std::lock_guard lock(g_standInsMutex);
    g_refusesFolderSyncIn = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
}

FolderSyncsRefusedIn::~FolderSyncsRefusedIn() {
    const std::lock_guard lock(g_standInsMutex);
    g_refusesFolderSyncIn.clear();
}

FolderSyncs::FolderSyncs() {
    const std::lock_guard lock(g_standInsMutex);
    g_foldersSynced.clear();
    g_recordsFolderSyncs = true;
}

FolderSyncs::~FolderSyncs() {
    const std::lock_guard lock(g_standInsMutex);
    g_recordsFolderSyncs = false;
    g_foldersSynced.clear();
}

QStringList FolderSyncs::folders() const {
    const std::lock_guard lock(g_standInsMutex);
    return g_foldersSynced;
}

}  // namespace corvane::test
