#include "platform/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <system_error>

namespace corvane::platform {
namespace {

QByteArray fsName(const QString& path) { return QFile::encodeName(path); }

/// The file a write to `path` replaces: `path`, or where the links at it lead (as far as they lead).
QString resolvedTarget(const QString& path) {
    QFileInfo target(path);
    for (int depth = 0; depth < 128 && target.isSymLink(); ++depth) target.setFile(target.symLinkTarget());
    return target.isSymLink() ? path : target.filePath();
}

/// Flushes `fd`'s data to the disk: 0 or the errno. A file that cannot be synced at all (EINVAL) counts as
/// flushed; a failed flush (the disk full after all, an I/O error) does not.
int flushToDisk(int fd) { return ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : errno; }

/// Closes `fd`: 0 or the errno (a network file system may report a failed write only here).
int closeChecked(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

/// Flushes and closes `fd`, the file `temporary`, and renames it to `target`; removes `temporary` on failure.
int flushCloseAndRename(int fd, const QString& temporary, const QString& target) {
    int error = flushToDisk(fd);
    if (const int closed = closeChecked(fd); error == 0) error = closed;
    if (error == 0 && ::rename(fsName(temporary).constData(), fsName(target).constData()) != 0) error = errno;
    if (error != 0) ::unlink(fsName(temporary).constData());
    return error;
}

/// Syncs the folder of `path`, so that a rename in it lasts through a power cut: the errno on failure.
std::expected<void, int> syncFolderErrno(const QString& path) {
    const int fd = ::open(fsName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder this process may write in but not open (no read permission) cannot be synced by it: the rename
    // stands as it would without the sync.
    if (fd < 0) {
        if (errno == EACCES) return {};
        return std::unexpected(errno);
    }
    const int error = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
    ::close(fd);
    if (error != 0) return std::unexpected(error);
    return {};
}

/// The rename done, the folder synced; the failure text of `path` when the sync failed.
std::expected<void, QString> synced(const QString& target, const QString& path) {
    if (auto folder = syncFolderOf(target); !folder) return std::unexpected(writeFailureText(path, folder.error()));
    return {};
}

}  // namespace

int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0 && errno == EINTR) continue;
        // A regular file takes at least one byte of a write or says why not: a short write is followed by the
        // one that fails and gives the reason.
        if (wrote <= 0) return wrote < 0 ? errno : EIO;
        data += wrote;
        left -= std::size_t(wrote);
    }
    return 0;
}

QString systemErrorText(int error) { return QString::fromStdString(std::generic_category().message(error)); }

QString writeFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Could not write “%1”: %2").arg(QFileInfo(path).fileName(), reason);
}

QString temporaryPathBeside(const QString& target) {
    return QFileInfo(target).path() + QStringLiteral("/.cv-") + QUuid::createUuid().toString(QUuid::Id128).left(16) +
           QStringLiteral(".tmp");
}

std::expected<TemporaryFile, int> createTemporaryBeside(const QString& target, unsigned mode) {
    // The name is random: a clash means something else is there, never ours, so another name is tried.
    for (int attempt = 0;; ++attempt) {
        const QString path = temporaryPathBeside(target);
        const int fd = ::open(fsName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return TemporaryFile{path, fd};
        if (errno != EEXIST || attempt == 8) return std::unexpected(errno);
    }
}

std::expected<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    const auto failed = [&path](int error) { return std::unexpected(writeFailureText(path, systemErrorText(error))); };
    const QString target = resolvedTarget(path);
    struct stat replaced {};
    const bool replacing = ::stat(fsName(target).constData(), &replaced) == 0;
    // As an edit in place would be: a file this process may not write is not replaced either.
    if (replacing && ::access(fsName(target).constData(), W_OK) != 0) return failed(errno);

    // Private from its first byte whenever it will end up so; widened below to the replaced file's mode.
    const auto created = createTemporaryBeside(target, access == FileAccess::ownerOnly || replacing ? 0600 : 0666);
    if (!created) return failed(created.error());
    const auto [temporary, fd] = *created;
    const mode_t mode = access == FileAccess::ownerOnly ? 0600 : (replaced.st_mode & 07777);
    int error = access == FileAccess::ownerOnly || replacing ? (::fchmod(fd, mode) == 0 ? 0 : errno) : 0;
    if (error == 0) error = writeAll(fd, bytes);
    if (error != 0) {
        ::close(fd);
        ::unlink(fsName(temporary).constData());
        return failed(error);
    }
    if (const int placed = flushCloseAndRename(fd, temporary, target); placed != 0) return failed(placed);
    return synced(target, path);
}

std::expected<void, QString> replaceWithWritten(const QString& temporary, const QString& path) {
    if (auto placed = placeWritten(temporary, path); !placed)
        return std::unexpected(writeFailureText(path, systemErrorText(placed.error())));
    return {};
}

std::expected<void, int> placeWritten(const QString& temporary, const QString& path) {
    const int fd = ::open(fsName(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        ::unlink(fsName(temporary).constData());
        return std::unexpected(error);
    }
    if (const int placed = flushCloseAndRename(fd, temporary, path); placed != 0) return std::unexpected(placed);
    return syncFolderErrno(path);
}

namespace {

/// Names the flushed and closed `temporary` `to` unless something has that name: the kernel's no-replace rename,
/// or where a file system refuses it, a hard link and the removal of the temporary name. 0 or the errno.
int nameWithoutReplacing(const QString& temporary, const QString& to) {
    const QByteArray from = fsName(temporary);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, fsName(to).constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::link(from.constData(), fsName(to).constData()) != 0) return errno;
    ::unlink(from.constData());
    return 0;
}

/// Copies what `fd` reads into `out`, in blocks: 0 or the errno of the read or write that failed.
int copyContent(int fd, int out) {
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), std::size_t(block.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        if (const int error = writeAll(out, QByteArray::fromRawData(block.constData(), got)); error != 0) return error;
    }
}

}  // namespace

std::expected<void, QString> copyWithoutReplacing(const QString& from, const QString& to) {
    const auto failed = [&to](int error) { return std::unexpected(writeFailureText(to, systemErrorText(error))); };
    const int source = ::open(fsName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return failed(errno);
    struct stat info {};
    const auto created = ::fstat(source, &info) == 0 ? createTemporaryBeside(to, info.st_mode & 0777)
                                                     : std::expected<TemporaryFile, int>(std::unexpected(errno));
    if (!created) {
        ::close(source);
        return failed(created.error());
    }
    const auto [temporary, fd] = *created;
    int error = copyContent(source, fd);
    ::close(source);
    if (error == 0) error = flushToDisk(fd);
    if (const int closed = closeChecked(fd); error == 0) error = closed;
    if (error == 0) error = nameWithoutReplacing(temporary, to);
    if (error != 0) {
        ::unlink(fsName(temporary).constData());
        return failed(error);
    }
    return synced(to, to);
}

std::expected<void, QString> syncFolderOf(const QString& path) {
    if (auto synced = syncFolderErrno(path); !synced) return std::unexpected(systemErrorText(synced.error()));
    return {};
}

}  // namespace corvane::platform
