#pragma once
// A file opened for reading only after the open descriptor was found to be a regular file: a pipe, device or
// socket named like a Folio or an asset is refused at once instead of waiting for a writer that never comes,
// and the check cannot be raced by swapping the file after it. Owned by one thread at a time.

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <expected>

namespace corvane::store::folio {

class ReadOnlyFile {
public:
    /// Opens `path` (links followed). The error names why: missing or unreadable, or not a regular file.
    static std::expected<ReadOnlyFile, QString> open(const QString& path);
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;
    ~ReadOnlyFile();

    std::uint64_t size() const { return m_size; }
    QDateTime modified() const { return m_modified; }
    /// Reads up to `capacity` bytes, fewer only at the end of the file. The error is the system's.
    std::expected<std::size_t, QString> read(char* into, std::size_t capacity);
    /// Hands the descriptor over to the caller, who closes it.
    int release();

private:
    explicit ReadOnlyFile(int fd) : m_fd(fd) {}

    int m_fd = -1;
    std::uint64_t m_size = 0;
    QDateTime m_modified;
};

/// The system's words for why the last system call failed (errno).
QString systemError();

}  // namespace corvane::store::folio
