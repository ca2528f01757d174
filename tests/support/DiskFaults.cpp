// The disk's faults through the C library (DiskFaults.h): this program's own calls that change names and flush
// files, each doing what the system does unless a fault asks otherwise. A file of its own, in no batch: a program has
// these calls in place of the C library's only when it uses one of the faults here.
#include "support/DiskFaults.h"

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
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace {

/// A change of names that no sync of the watched folder has made lasting yet.
struct UnsyncedChange {
    /// A removal of `from`, or a rename of `from` to `to`.
    bool renamed = false;
    QByteArray from;
    QByteArray to;
    /// What the removed file held, or the file the rename replaced; none when the rename replaced nothing.
    std::optional<QByteArray> bytes;
    std::uint64_t order = 0;
};

std::mutex g_mutex;
std::atomic<bool> g_noHardLinks{false};
QByteArray g_refusesFlushIn;       ///< a folder whose files are never flushed; empty: every file is
QByteArray g_refusesFolderSyncIn;  ///< a folder whose folders are never synced; empty: every folder is
bool g_recordsFolderSyncs = false;
QStringList g_foldersSynced;
/// The folder a power cut watches, as named and as the system names it; empty: none.
QByteArray g_cutFolder;
QByteArray g_cutFolderCanonical;
std::vector<UnsyncedChange> g_unsynced;
std::uint64_t g_changes = 0;

/// The path of what `fd` has open.
QByteArray pathOf(int fd) {
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    return QByteArray(target, std::max<ssize_t>(length, 0));
}

/// `path` as an absolute path, a relative one taken from the folder `dirfd` (or the working folder).
QByteArray absolutePath(int dirfd, const char* path) {
    if (path[0] == '/') return QByteArray(path);
    QByteArray base;
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) base = cwd;
    } else {
        base = pathOf(dirfd);
    }
    return base + '/' + path;
}

QByteArray folderOfPath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

/// Whether the power cut watches the folder of `path` (an absolute path). Under g_mutex.
bool watched(const QByteArray& path) {
    if (g_cutFolder.isEmpty()) return false;
    const QByteArray folder = folderOfPath(path);
    return folder == g_cutFolder || folder == g_cutFolderCanonical;
}

/// The bytes of the regular file at `path`, read with the system's own calls; none when there is none to read.
std::optional<QByteArray> bytesOf(const QByteArray& path) {
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, path.constData(), O_RDONLY | O_CLOEXEC));
    if (fd < 0) return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

/// A sync made lasting every change noted before it began: those go. Under g_mutex.
void madeLasting(std::uint64_t before) {
    std::erase_if(g_unsynced, [before](const UnsyncedChange& change) { return change.order < before; });
}

/// Whether `fd` is the folder the power cut watches. Under g_mutex.
bool isWatchedFolder(int fd) { return !g_cutFolderCanonical.isEmpty() && pathOf(fd) == g_cutFolderCanonical; }

/// Whether `fd` has `folder` or something below it open; never for an empty `folder`. Under g_mutex.
bool isAtOrBelow(int fd, const QByteArray& folder) {
    if (folder.isEmpty()) return false;
    const QByteArray path = pathOf(fd);
    return path == folder || path.startsWith(folder + '/');
}

bool inRefusingFolder(int fd) {
    const std::lock_guard lock(g_mutex);
    return isAtOrBelow(fd, g_refusesFlushIn);
}

int renameNoted(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    const std::lock_guard lock(g_mutex);
    const QByteArray fromPath = absolutePath(fromDir, from), toPath = absolutePath(toDir, to);
    const bool noted = watched(fromPath) || watched(toPath);
    std::optional<QByteArray> replaced = noted ? bytesOf(toPath) : std::nullopt;
    const int result = int(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
    if (result == 0 && noted)
        g_unsynced.push_back(UnsyncedChange{true, fromPath, toPath, std::move(replaced), g_changes++});
    return result;
}

/// Writes `bytes` to the file `path` made anew; false when it cannot.
bool putBack(const QByteArray& path, const QByteArray& bytes) {
    QFile file(QFile::decodeName(path));
    return !file.exists() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Undoes `change`; the names that came back.
QStringList undo(const UnsyncedChange& change) {
    QStringList back;
    const auto cameBack = [&back](const QByteArray& path) {
        back << QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    };
    if (!change.renamed) {
        if (change.bytes && putBack(change.from, *change.bytes)) cameBack(change.from);
        return back;
    }
    if (::syscall(SYS_renameat2, AT_FDCWD, change.to.constData(), AT_FDCWD, change.from.constData(), 0) != 0)
        return back;
    cameBack(change.from);
    if (change.bytes && putBack(change.to, *change.bytes)) cameBack(change.to);
    return back;
}

}  // namespace

extern "C" int unlink(const char* path) noexcept {
    const std::lock_guard lock(g_mutex);
    const QByteArray absolute = absolutePath(AT_FDCWD, path);
    std::optional<QByteArray> bytes = watched(absolute) ? bytesOf(absolute) : std::nullopt;
    const int result = int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
    if (result == 0 && bytes) g_unsynced.push_back(UnsyncedChange{false, absolute, {}, std::move(bytes), g_changes++});
    return result;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    return renameNoted(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    return renameNoted(fromDir, from, toDir, to, 0);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept {
    return renameNoted(fromDir, from, toDir, to, flags);
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (g_noHardLinks) {
        errno = EPERM;
        return -1;
    }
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
    std::uint64_t before = 0;
    {
        const std::lock_guard lock(g_mutex);
        before = g_changes;
    }
    const int result = int(::syscall(SYS_syncfs, fd));
    const std::lock_guard lock(g_mutex);
    if (result == 0) madeLasting(before);
    return result;
}

extern "C" int fsync(int fd) {
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    std::uint64_t before = 0;
    bool cutsFolder = false;
    if (folder) {
        const std::lock_guard lock(g_mutex);
        if (isAtOrBelow(fd, g_refusesFolderSyncIn)) {
            errno = EIO;
            return -1;
        }
        if (g_recordsFolderSyncs) g_foldersSynced << QFile::decodeName(pathOf(fd));
        before = g_changes;
        cutsFolder = isWatchedFolder(fd);
    }
    const int result = int(::syscall(SYS_fsync, fd));
    if (result == 0 && cutsFolder) {
        const std::lock_guard lock(g_mutex);
        madeLasting(before);
    }
    return result;
}

namespace corvane::test {

PowerCut::PowerCut(const QString& folder) {
    const std::lock_guard lock(g_mutex);
    g_cutFolder = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    g_cutFolderCanonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    g_unsynced.clear();
}

PowerCut::~PowerCut() {
    const std::lock_guard lock(g_mutex);
    g_cutFolder.clear();
    g_cutFolderCanonical.clear();
    g_unsynced.clear();
}

QStringList PowerCut::cut() {
    std::vector<UnsyncedChange> unsynced;
    {
        const std::lock_guard lock(g_mutex);
        unsynced.swap(g_unsynced);
        g_cutFolder.clear();
        g_cutFolderCanonical.clear();
    }
    QStringList back;
    for (auto change = unsynced.rbegin(); change != unsynced.rend(); ++change) back << undo(*change);
    return back;
}

NoHardLinks::NoHardLinks() { g_noHardLinks = true; }
NoHardLinks::~NoHardLinks() { g_noHardLinks = false; }

FlushesRefusedIn::FlushesRefusedIn(const QString& folder) {
    const std::lock_guard lock(g_mutex);
    g_refusesFlushIn = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
}

FlushesRefusedIn::~FlushesRefusedIn() {
    const std::lock_guard lock(g_mutex);
    g_refusesFlushIn.clear();
}

FolderSyncsRefusedIn::FolderSyncsRefusedIn(const QString& folder) {
    const std::lock_guard lock(g_mutex);
    g_refusesFolderSyncIn = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
}

FolderSyncsRefusedIn::~FolderSyncsRefusedIn() {
    const std::lock_guard lock(g_mutex);
    g_refusesFolderSyncIn.clear();
}

FolderSyncs::FolderSyncs() {
    const std::lock_guard lock(g_mutex);
    g_foldersSynced.clear();
    g_recordsFolderSyncs = true;
}

FolderSyncs::~FolderSyncs() {
    const std::lock_guard lock(g_mutex);
    g_recordsFolderSyncs = false;
    g_foldersSynced.clear();
}

QStringList FolderSyncs::folders() const {
    const std::lock_guard lock(g_mutex);
    return g_foldersSynced;
}

}  // namespace corvane::test
