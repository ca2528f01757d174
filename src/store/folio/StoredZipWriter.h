#pragma once
// A writer of zip archives whose members are stored, not compressed (what a Folio file holds: pictures that
// are compressed already, and a small manifest). It copies each file in large blocks, so a save costs about
// what copying the files costs; Zip64 records are added when the archive passes 4 GiB or 65,535 members.
// One writer per archive, used on one thread.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <vector>

namespace corvane::store::folio {

class StoredZipWriter {
public:
    /// Creates the archive at `path`, which must not exist yet.
    static std::expected<StoredZipWriter, QString> create(const QString& path);
    StoredZipWriter(StoredZipWriter&& other) noexcept;
    StoredZipWriter& operator=(StoredZipWriter&&) = delete;
    /// Closes the file without finishing the archive when `finish()` was not called (the caller removes it).
    ~StoredZipWriter();

    /// A folder member; `name` ends without "/".
    std::expected<void, QString> addFolder(const QByteArray& name);
    /// A member holding `bytes`.
    std::expected<void, QString> addBytes(const QByteArray& name, const QByteArray& bytes);

    enum class Added {
        added,
        skipped,   ///< missing, not a regular file, unreadable, 4 GiB or larger, or failed while copied
        tooLarge,  ///< larger than the caller allows
    };
    struct AddedFile {
        Added outcome = Added::skipped;
        std::uint64_t size = 0;  ///< added: the bytes the member holds
    };
    /// A member holding the file at `sourcePath`, when it holds at most `maxBytes` as it is opened (it is copied
    /// as it was then). A source that is missing, not a regular file, unreadable or 4 GiB or larger is left out
    /// (`skipped`), also when it fails while being copied, and so is one larger than `maxBytes` (`tooLarge`);
    /// only a failure to write the archive is an error.
    std::expected<AddedFile, QString> addFile(const QByteArray& name, const QString& sourcePath,
                                              std::uint64_t maxBytes = UINT64_MAX);

    /// Writes the central directory and closes the file.
    std::expected<void, QString> finish();

private:
    struct Entry {
        QByteArray name;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;  ///< of the local header
        std::uint16_t time = 0, date = 0;
        bool folder = false;
    };

    explicit StoredZipWriter(int fd) : m_fd(fd) {}
    std::expected<void, QString> writeAll(const char* data, std::size_t size);
    std::expected<void, QString> writeMember(Entry entry, const QByteArray& bytes);
    QByteArray localHeader(const Entry& entry) const;
    void rewind(std::uint64_t offset);

    int m_fd = -1;
    std::uint64_t m_offset = 0;
    std::vector<Entry> m_entries;
    std::vector<char> m_buffer;
};

}  // namespace corvane::store::folio
