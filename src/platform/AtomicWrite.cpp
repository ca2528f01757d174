#include "platform/AtomicWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <set>
#include <system_error>
#include <utility>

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

/// The rename done, the folder synced; the failure of `path` when the sync failed.
std::expected<void, WriteError> synced(const QString& target, const QString& path) {
    if (auto folder = syncFolderErrno(target); !folder) return std::unexpected(writeFailure(path, folder.error()));
    return {};
}

}  // namespace

int writeAll(int fd, QByteArrayView bytes) {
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

bool WriteError::diskFull() const { return code == ENOSPC || code == EDQUOT; }

WriteError writeFailure(const QString& path, int error) {
    return WriteError{error, writeFailureText(path, systemErrorText(error))};
}

namespace {

/// What temporaryPathBeside's names share for every write of the file `fileName`: 8 hexadecimal digits of its hash.
QString leftoverTag(const QString& fileName) {
    return QString::fromLatin1(QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

/// The pattern `pattern` with "UUID" standing for a UUID as earlier versions wrote one into temporary names, in
/// either case.
QRegularExpression withUuids(QString pattern) {
    pattern.replace(QStringLiteral("UUID"),
                    QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

QString writeToken() { return QUuid::createUuid().toString(QUuid::Id128).left(8); }

QString temporaryPathBeside(const QString& target, const QString& token) {
    const QFileInfo info(target);
    const QString fresh = QUuid::createUuid().toString(QUuid::Id128);
    return info.path() + QStringLiteral("/.cv-") + leftoverTag(info.fileName()) +
           (token.isEmpty() ? fresh.left(16) : token + fresh.left(8)) + QStringLiteral(".tmp");
}

bool isTemporaryNameOf(const QString& fileName, const QString& token) {
    static const QRegularExpression tokenForm(QStringLiteral("^[0-9A-Za-z]{8}$"));
    static const QRegularExpression written(QStringLiteral("^\\.cv-[0-9a-f]{8}([0-9A-Za-z]{8})[0-9A-Za-z]{8}\\.tmp$"));
    if (!tokenForm.match(token).hasMatch()) return false;
    const QRegularExpressionMatch match = written.match(fileName);
    return match.hasMatch() && match.capturedView(1) == token;
}

bool isTemporaryName(const QString& fileName, EarlierTemporaries earlier) {
    static const QRegularExpression anywhere =
        withUuids(QStringLiteral("^(?:\\.cv-[0-9A-Za-z]+\\.tmp|\\..+\\.(?:saving|part)-UUID)$"));
    // The sync's received library files carry an extension of their own before its suffix ("Oak.jpg.cut"): a name
    // without one ("Final.cut") is a file a person imported or put there, and stays.
    static const QRegularExpression library =
        withUuids(QStringLiteral("^(?:.+\\.[^.]+\\.(?:receiving|cut)|\\.UUID\\.part|qt_temp\\.[0-9A-Za-z]{6})$"));
    return anywhere.match(fileName).hasMatch() ||
           (earlier == EarlierTemporaries::library && library.match(fileName).hasMatch());
}

int removeTemporaryFiles(const QString& folder, EarlierTemporaries earlier) {
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (isTemporaryName(name, earlier) && QFile::remove(dir.filePath(name))) ++removed;
    return removed;
}

int removeLeftoversOf(const QString& target) {
    const QFileInfo info(target);
    return removeLeftoversOf(info.path(), {info.fileName()});
}

int removeLeftoversOf(const QString& folder, const QSet<QString>& fileNames) {
    if (fileNames.isEmpty()) return 0;
    QSet<QString> tags;
    for (const QString& name : fileNames) tags.insert(leftoverTag(name));
    static const QRegularExpression current(QStringLiteral("^\\.cv-([0-9a-f]{8})[0-9A-Za-z]{16}\\.tmp$"));
    static const QRegularExpression earlier = withUuids(QStringLiteral("^\\.(.+)(?:\\.saving-UUID|-UUID\\.part)$"));
    const QDir dir(folder);
    int removed = 0;
    // Listed whole and matched here: a name filter would read "[" in a file name as a pattern.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const QRegularExpressionMatch ours = current.match(name);
        const QRegularExpressionMatch older = ours.hasMatch() ? QRegularExpressionMatch() : earlier.match(name);
        const bool leftover = ours.hasMatch() ? tags.contains(ours.captured(1))
                                              : older.hasMatch() && fileNames.contains(older.captured(1));
        if (leftover && QFile::remove(dir.filePath(name))) ++removed;
    }
    return removed;
}

std::expected<TemporaryFile, int> createTemporaryBeside(const QString& target, unsigned mode, const QString& token) {
    // The name is random: a clash means something else is there, never ours, so another name is tried.
    for (int attempt = 0;; ++attempt) {
        const QString path = temporaryPathBeside(target, token);
        const int fd = ::open(fsName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return TemporaryFile{path, fd};
        if (errno != EEXIST || attempt == 8) return std::unexpected(errno);
    }
}

std::expected<void, WriteError> writeWholeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    const auto failed = [&path](int error) { return std::unexpected(writeFailure(path, error)); };
    const QString target = resolvedTarget(path);
    struct stat replaced {};
    const bool replacing = ::stat(fsName(target).constData(), &replaced) == 0;
    // As an edit in place would be: a file this process may not write is not replaced either.
    if (replacing && ::access(fsName(target).constData(), W_OK) != 0) return failed(errno);

    // Private from its first byte whenever it will end up so; widened below to the replaced file's mode.
    auto file = WholeFile::start(target, access == FileAccess::ownerOnly || replacing ? 0600 : 0666);
    if (!file) return failed(file.error());
    const mode_t mode = access == FileAccess::ownerOnly ? 0600 : (replaced.st_mode & 07777);
    int error =
        access == FileAccess::ownerOnly || replacing ? (::fchmod(file->descriptor(), mode) == 0 ? 0 : errno) : 0;
    if (error == 0) error = file->write(bytes);
    if (error == 0) error = file->finish();
    if (error == 0) error = file->placeOver();
    if (error != 0) return failed(error);
    return synced(target, path);
}

std::expected<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    if (auto written = writeWholeFile(path, bytes, access); !written) return std::unexpected(written.error().text);
    return {};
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

namespace {

/// Copies `from` to `to` as copyWithoutReplacing and copyReplacing say, `replace` telling which.
std::expected<void, QString> copyWhole(const QString& from, const QString& to, bool replace) {
    const auto failed = [&to](int error) { return std::unexpected(writeFailureText(to, systemErrorText(error))); };
    const int source = ::open(fsName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return failed(errno);
    struct stat info {};
    auto file = ::fstat(source, &info) == 0 ? WholeFile::start(to, info.st_mode & 0777)
                                            : std::expected<WholeFile, int>(std::unexpected(errno));
    if (!file) {
        ::close(source);
        return failed(file.error());
    }
    int error = copyContent(source, file->descriptor());
    ::close(source);
    if (error == 0) error = file->finish();
    if (error == 0 && replace) error = file->placeOver();
    if (error == 0 && !replace) {
        const auto placed = file->placeWithoutReplacing();
        error = !placed ? placed.error() : *placed == Placed::nameTaken ? EEXIST : 0;
    }
    if (error != 0) return failed(error);
    if (auto folder = synced(to, to); !folder) return std::unexpected(folder.error().text);
    return {};
}

}  // namespace

std::expected<void, QString> copyWithoutReplacing(const QString& from, const QString& to) {
    return copyWhole(from, to, false);
}

std::expected<void, QString> copyReplacing(const QString& from, const QString& to) { return copyWhole(from, to, true); }

std::expected<Placed, int> placeByLinking(const QString& from, const QString& to) {
    const QByteArray source = fsName(from);
    // Making a link never replaces what is there: an existing name fails it.
    if (::link(source.constData(), fsName(to).constData()) != 0) {
        if (errno != EEXIST) return std::unexpected(errno);
        if (::unlink(source.constData()) != 0 && errno != ENOENT) return std::unexpected(errno);
        return Placed::nameTaken;
    }
    if (::unlink(source.constData()) != 0) return std::unexpected(errno);
    return Placed::moved;
}

std::expected<Placed, int> placeWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = fsName(from);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, fsName(to).constData(), RENAME_NOREPLACE) == 0)
        return Placed::moved;
    if (errno == EEXIST) {
        if (::unlink(source.constData()) != 0 && errno != ENOENT) return std::unexpected(errno);
        return Placed::nameTaken;
    }
    // A file system (or kernel) without the no-replace rename says so with one of these.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return placeByLinking(from, to);
    return std::unexpected(errno);
}

WholeFile::WholeFile(QString target, QString temporary, int fd)
    : m_target(std::move(target)), m_temporary(std::move(temporary)), m_fd(fd) {}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : m_target(std::move(other.m_target)),
      m_temporary(std::exchange(other.m_temporary, QString())),
      m_fd(std::exchange(other.m_fd, -1)) {}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, QString());
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

WholeFile::~WholeFile() { discard(); }

void WholeFile::discard() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty()) ::unlink(fsName(std::exchange(m_temporary, QString())).constData());
}

std::expected<WholeFile, int> WholeFile::start(const QString& target, unsigned mode, const QString& token) {
    auto created = createTemporaryBeside(target, mode, token);
    if (!created) return std::unexpected(created.error());
    return WholeFile(target, created->path, created->fd);
}

int WholeFile::write(QByteArrayView bytes) const { return m_fd < 0 ? EBADF : writeAll(m_fd, bytes); }

int WholeFile::finish(Flush flush) {
    if (m_fd < 0) return EBADF;
    int error = flush == Flush::eachFile ? flushToDisk(m_fd) : 0;
    if (const int closed = closeChecked(std::exchange(m_fd, -1)); error == 0) error = closed;
    return error;
}

int WholeFile::placeOver() {
    if (m_fd >= 0 || m_temporary.isEmpty()) return EBADF;
    if (::rename(fsName(m_temporary).constData(), fsName(m_target).constData()) != 0) return errno;
    m_temporary.clear();
    return 0;
}

std::expected<Placed, int> WholeFile::placeWithoutReplacing() {
    if (m_fd >= 0 || m_temporary.isEmpty()) return std::unexpected(EBADF);
    auto placed = platform::placeWithoutReplacing(m_temporary, m_target);
    // Named, or removed because the name was taken: nothing of it is left to remove.
    if (placed) m_temporary.clear();
    return placed;
}

std::expected<void, int> syncFileSystemsOf(const QStringList& folders) {
    std::set<dev_t> synced;
    for (const QString& folder : folders) {
        const int fd = ::open(fsName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            const int error = errno;
            if (fd >= 0) ::close(fd);
            return std::unexpected(error);
        }
        const int error = synced.contains(info.st_dev) || ::syncfs(fd) == 0 ? 0 : errno;
        synced.insert(info.st_dev);
        ::close(fd);
        if (error != 0) return std::unexpected(error);
    }
    return {};
}

std::expected<void, QString> syncFolderOf(const QString& path) {
    if (auto synced = syncFolderErrno(path); !synced) return std::unexpected(systemErrorText(synced.error()));
    return {};
}

namespace {

/// Syncs the folder of `path` after a change of its names, the reason of a failure into `unsynced` when given.
void syncFolderAfterChange(const QString& path, QString* unsynced) {
    if (auto synced = syncFolderOf(path); !synced && unsynced) *unsynced = synced.error();
}

}  // namespace

std::expected<void, int> removeLastingly(const QString& path, QString* unsynced) {
    if (::unlink(fsName(path).constData()) != 0) return std::unexpected(errno);
    syncFolderAfterChange(path, unsynced);
    return {};
}

std::expected<void, int> renameLastingly(const QString& from, const QString& to, QString* unsynced) {
    if (::rename(fsName(from).constData(), fsName(to).constData()) != 0) return std::unexpected(errno);
    syncFolderAfterChange(to, unsynced);
    return {};
}

}  // namespace corvane::platform
