/*
 * Size and time come from the same descriptor that later reads use, as they stood at opening; the
 * object closes that descriptor unless a move or release() takes it away.
 */
#include "store/folio/ReadOnlyFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace corvane::store::folio {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

std::expected<ReadOnlyFile, QString> ReadOnlyFile::open(const QString& path) {
    if (path.isEmpty()) return std::unexpected(QStringLiteral("no file named"));
    // Non-blocking, so that opening a pipe returns at once; the type is then read from the open descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::unexpected(systemError());
    // Owns the descriptor from here, so the failing returns below close it, after systemError()
    // has read errno.
    ReadOnlyFile file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::unexpected(systemError());
    if (!S_ISREG(status.st_mode)) return std::unexpected(QStringLiteral("not a regular file"));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.m_size = std::uint64_t(status.st_size);
    file.m_modified = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
    return file;
}

// Leaves -1 in `other`, whose destructor would otherwise close the descriptor now held here.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size), m_modified(other.m_modified) {}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_fd >= 0) ::close(m_fd);
}

std::expected<std::size_t, QString> ReadOnlyFile::read(char* into, std::size_t capacity) {
    std::size_t filled = 0;
    // One ::read may give less than asked: with 10 wanted and 4 got, the next asks for 6 at `into
    // + 4`.
    while (filled < capacity) {
        const ssize_t got = ::read(m_fd, into + filled, capacity - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::unexpected(systemError());
        if (got == 0) break;
        filled += std::size_t(got);
    }
    return filled;
}

// Afterwards the destructor closes nothing and read() fails on -1.
int ReadOnlyFile::release() { return std::exchange(m_fd, -1); }

}  // namespace corvane::store::folio
