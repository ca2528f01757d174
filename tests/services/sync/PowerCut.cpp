/*
 * Defines the program's own unlink(), fsync() and syncfs(), which keep a copy of what is deleted
 * from one watched folder and then make the real system call. A removal puts the file's bytes in a
 * shared map, a sync empties that map, and cut() writes back what is left in it. One mutex guards
 * the map and the folder's two names, as any thread may delete or sync.
 */
#include "PowerCut.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>

namespace {

std::mutex g_powerCutMutex;
/// The folder watched, as named and as the system names it; empty: none.
QByteArray g_cutFolder;
QByteArray g_cutFolderCanonical;
/// The files removed from it since it was last synced, by name, with the bytes each had.
std::map<QByteArray, QByteArray> g_cutRemoved;

QByteArray folderOfPath(const char* path) {
    const QByteArray whole(path);
    const qsizetype slash = whole.lastIndexOf('/');
    return slash < 0 ? QByteArray() : whole.left(slash);
}

/// The bytes of the file at `path`, read with the system's own calls; none when it cannot be read.
std::optional<QByteArray> bytesOf(const char* path) {
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC));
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

/// Whether `fd` is the watched folder.
bool isWatchedFolder(int fd) {
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    // The link under /proc names the folder with symbolic links resolved, so only the canonical
    // name can match. readlink() adds no terminating zero, hence the explicit length.
    return length > 0 && QByteArray(target, length) == g_cutFolderCanonical;
}

}  // namespace

extern "C" int unlink(const char* path) noexcept {
    {
        const std::lock_guard lock(g_powerCutMutex);
        if (!g_cutFolder.isEmpty()) {
            const QByteArray folder = folderOfPath(path);
            // Paths are compared as text: with "/tmp/x" watched, "/tmp/x/a.json" is noted as
            // "a.json", while "/tmp/x/sub/a.json" is not.
            if (folder == g_cutFolder || folder == g_cutFolderCanonical) {
                const QByteArray name = QByteArray(path).mid(folder.size() + 1);
                // The first removal since a sync wins: a file deleted, written anew and deleted
                // again keeps its first bytes.
                if (!g_cutRemoved.contains(name))
                    if (std::optional<QByteArray> bytes = bytesOf(path)) g_cutRemoved.emplace(name, std::move(*bytes));
            }
        }
    }
    return int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

extern "C" int fsync(int fd) {
    {
        const std::lock_guard lock(g_powerCutMutex);
        if (!g_cutFolder.isEmpty() && isWatchedFolder(fd)) g_cutRemoved.clear();
    }
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int syncfs(int fd) noexcept {
    {
        const std::lock_guard lock(g_powerCutMutex);
        g_cutRemoved.clear();
    }
    return int(::syscall(SYS_syncfs, fd));
}

namespace corvane::test {

PowerCut::PowerCut(const QString& folder) {
    const std::lock_guard lock(g_powerCutMutex);
    g_cutFolder = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    // The folder must exist by now: the canonical path of a missing one is empty, and no fsync()
    // would match it.
    g_cutFolderCanonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    g_cutRemoved.clear();
}

PowerCut::~PowerCut() {
    const std::lock_guard lock(g_powerCutMutex);
    g_cutFolder.clear();
    g_cutFolderCanonical.clear();
    g_cutRemoved.clear();
}

QStringList PowerCut::cut() {
    std::map<QByteArray, QByteArray> removed;
    QByteArray folder;
    {
        const std::lock_guard lock(g_powerCutMutex);
        removed.swap(g_cutRemoved);
        // Taking the folder's name out also ends the noting.
        folder.swap(g_cutFolder);
        g_cutFolderCanonical.clear();
    }
    QStringList back;
    for (const auto& [name, bytes] : removed) {
        QFile file(QFile::decodeName(folder + '/' + name));
        // A file written anew since its removal, or whose removal failed, stays as it is and is
        // not reported.
        if (file.exists() || !file.open(QIODevice::WriteOnly)) continue;
        file.write(bytes);
        back << QFile::decodeName(name);
    }
    return back;
}

}  // namespace corvane::test
