/*
 * Writes a zip archive front to back through one file descriptor: create() opens it, the add calls
 * append a local header and the member's bytes, and finish() appends the central directory and
 * closes. m_offset follows the end of what was written, and m_entries keeps what each completed
 * member's header said and where it lies, because the directory is built from that list alone.
 * finish() has to come last, as it gives up the descriptor. A failure to write the archive comes
 * back as an error text, while a source file that cannot be read only leaves its own member out.
 */
#include "store/folio/StoredZipWriter.h"

#include "platform/AtomicWrite.h"
#include "store/folio/ReadOnlyFile.h"

#include <QDateTime>
#include <QFile>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace corvane::store::folio {
namespace {

constexpr std::size_t kBlockBytes = std::size_t(8) << 20;
// Largest value of a 32-bit field. Zip also reads it as "see the Zip64 data", so a real value has
// to stay below it; kMax16 plays the same part for the member count.
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMax16 = 0xFFFFu;
constexpr std::uint16_t kUtf8Names = 0x0800;
// The high byte 3 marks the attributes as Unix ones, so a reader can take the mode that finish()
// stores; the low byte 45 is zip version 4.5, which Zip64 needs.
constexpr std::uint16_t kMadeByUnix = (3 << 8) | 45;
constexpr qsizetype kLocalHeaderBytes = 30;
constexpr qsizetype kCrcAt = 14;  ///< of the CRC, then the two sizes, in a local header

// Zip fields are little-endian, so the low byte goes first whatever the machine's own order:
// 0x0800 is written as 00 08. Bits above the low 16 are dropped.
void put16(QByteArray& out, std::uint32_t value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}
void put32(QByteArray& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void put64(QByteArray& out, std::uint64_t value) {
    put32(out, std::uint32_t(value & kMax32));
    put32(out, std::uint32_t(value >> 32));
}

/// MS-DOS date and time fields of `when` in local time (zip's own clock; 1980 at the earliest).
std::pair<std::uint16_t, std::uint16_t> dosTime(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    // The year field counts up from 1980 and cannot be negative, so an earlier or invalid date
    // becomes 1 January 1980, 00:00.
    if (date.year() < 1980) return {0, (1 << 5) | 1};
    // Seconds are halved to fit five bits. 14:30:10 on 5 March 2024 gives the time 14*2048 + 30*32
    // + 5 = 29637 and the date 44*512 + 3*32 + 5 = 22629.
    return {std::uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2)),
            std::uint16_t(((date.year() - 1980) << 9) | (date.month() << 5) | date.day())};
}

std::uint32_t crcOf(std::uint32_t crc, const char* data, std::size_t size) {
    // zlib's crc32 takes an unsigned int length; blocks here are far below that.
    return std::uint32_t(::crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(size)));
}

}  // namespace

std::expected<StoredZipWriter, QString> StoredZipWriter::create(const QString& path) {
    // O_EXCL makes the open fail when something already stands at the path, so an existing file is
    // never overwritten.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected(systemError());
    return StoredZipWriter(fd);
}

// The source's descriptor becomes -1, so its destructor does not close the file the new writer
// goes on using.
StoredZipWriter::StoredZipWriter(StoredZipWriter&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_offset(other.m_offset),
      m_entries(std::move(other.m_entries)),
      m_buffer(std::move(other.m_buffer)) {}

StoredZipWriter::~StoredZipWriter() {
    if (m_fd >= 0) ::close(m_fd);
}

std::expected<void, QString> StoredZipWriter::writeAll(const char* data, std::size_t size) {
    if (const int error = platform::writeAll(m_fd, QByteArrayView(data, qsizetype(size))))
        return std::unexpected(platform::systemErrorText(error));
    // Counted only after the whole block was written; every member offset is taken from this sum.
    m_offset += std::uint64_t(size);
    return {};
}

// The length depends on the name alone, so addFile() can reserve room with a provisional header
// and later put the final one in the same place.
QByteArray StoredZipWriter::localHeader(const Entry& entry) const {
    QByteArray header;
    header.reserve(kLocalHeaderBytes + entry.name.size());
    put32(header, 0x04034b50);
    put16(header, entry.folder ? 20 : 10);
    put16(header, kUtf8Names);
    put16(header, 0);  // stored
    put16(header, entry.time);
    put16(header, entry.date);
    put32(header, entry.crc);
    // Stored members are not compressed, so the compressed and the uncompressed size are the same
    // number.
    put32(header, std::uint32_t(entry.size));
    put32(header, std::uint32_t(entry.size));
    put16(header, std::uint32_t(entry.name.size()));
    put16(header, 0);
    header.append(entry.name);
    return header;
}

std::expected<void, QString> StoredZipWriter::writeMember(Entry entry, const QByteArray& bytes) {
    entry.offset = m_offset;
    entry.size = std::uint64_t(bytes.size());
    entry.crc = crcOf(::crc32(0, nullptr, 0), bytes.constData(), std::size_t(bytes.size()));
    const QByteArray header = localHeader(entry);
    if (auto wrote = writeAll(header.constData(), std::size_t(header.size())); !wrote) return wrote;
    if (auto wrote = writeAll(bytes.constData(), std::size_t(bytes.size())); !wrote) return wrote;
    // Recorded only after header and bytes are both written, so the directory never lists a member
    // that broke off.
    m_entries.push_back(std::move(entry));
    return {};
}

std::expected<void, QString> StoredZipWriter::addFolder(const QByteArray& name) {
    Entry entry;
    // The trailing slash is what marks a zip member as a folder; it has no bytes of its own.
    entry.name = name + '/';
    entry.folder = true;
    std::tie(entry.time, entry.date) = dosTime(QDateTime::currentDateTime());
    return writeMember(std::move(entry), {});
}

std::expected<void, QString> StoredZipWriter::addBytes(const QByteArray& name, const QByteArray& bytes) {
    Entry entry;
    entry.name = name;
    std::tie(entry.time, entry.date) = dosTime(QDateTime::currentDateTime());
    return writeMember(std::move(entry), bytes);
}

void StoredZipWriter::rewind(std::uint64_t offset) {
    // A member whose source failed half-way is cut off again, as if it had never been started.
    if (::ftruncate(m_fd, off_t(offset)) == 0 && ::lseek(m_fd, off_t(offset), SEEK_SET) == off_t(offset))
        m_offset = offset;
}

std::expected<StoredZipWriter::AddedFile, QString> StoredZipWriter::addFile(const QByteArray& name,
                                                                            const QString& sourcePath,
                                                                            std::uint64_t maxBytes) {
    auto source = ReadOnlyFile::open(sourcePath);
    if (!source) return AddedFile{};
    const std::uint64_t size = source->size();
    // The local header has 32-bit sizes only. This check comes before the caller's limit, so a 5
    // GiB file is `skipped` even when `maxBytes` is smaller.
    if (size >= kMax32) return AddedFile{};
    if (size > maxBytes) return AddedFile{Added::tooLarge};

    Entry entry;
    entry.name = name;
    entry.offset = m_offset;
    entry.size = size;
    std::tie(entry.time, entry.date) = dosTime(source->modified());
    if (m_buffer.empty()) m_buffer.resize(kBlockBytes);

    // The header goes out with the first block; a file that fits one block is read whole first, so its
    // header is right from the start, and a larger one has its CRC written back at the end.
    const QByteArray provisional = localHeader(entry);
    const std::size_t headerBytes = std::size_t(provisional.size());
    // With a 10-byte name the header takes 40 bytes, so a file of up to 8,388,568 bytes fits the 8
    // MiB block together with it.
    const bool wholeInOneBlock = headerBytes + size <= m_buffer.size();
    std::uint32_t crc = ::crc32(0, nullptr, 0);
    std::uint64_t copied = 0;
    bool headerWritten = false;
    // An empty file still needs one pass, as its header goes out inside the loop.
    while (copied < size || !headerWritten) {
        // The first pass leaves room for the header at the front of the buffer, so header and data
        // go out in one write. Reads are capped at the size found on opening, so a file that grows
        // meanwhile is not followed.
        std::size_t filled = headerWritten ? 0 : headerBytes;
        const std::size_t room = m_buffer.size() - filled;
        const auto got =
            source->read(m_buffer.data() + filled, std::size_t(std::min<std::uint64_t>(room, size - copied)));
        if (!got) {
            rewind(entry.offset);
            return AddedFile{};
        }
        crc = crcOf(crc, m_buffer.data() + filled, *got);
        copied += *got;
        const bool ended = *got == 0 || copied == size;
        if (!headerWritten) {
            if (ended) {
                entry.size = copied;  // a file that shrank while it was read is carried as read
                entry.crc = crc;
            }
            const QByteArray header = localHeader(entry);
            std::memcpy(m_buffer.data(), header.constData(), headerBytes);
            headerWritten = true;
        }
        filled += *got;
        if (auto wrote = writeAll(m_buffer.data(), filled); !wrote) return std::unexpected(wrote.error());
        if (ended) break;
    }
    // The second test catches a small file that shrank: if 200 bytes were announced, 100 came and
    // the next read gave none, the header already written still says 200.
    if (!wholeInOneBlock || entry.size != copied) {
        entry.size = copied;
        entry.crc = crc;
        QByteArray patch;
        put32(patch, entry.crc);
        put32(patch, std::uint32_t(entry.size));
        put32(patch, std::uint32_t(entry.size));
        // pwrite leaves the file position alone, so the next member is still appended at m_offset.
        // For a member at offset 100 the patch covers bytes 114 to 125.
        if (::pwrite(m_fd, patch.constData(), std::size_t(patch.size()), off_t(entry.offset + kCrcAt)) != patch.size())
            return std::unexpected(systemError());
    }
    const std::uint64_t added = entry.size;
    m_entries.push_back(std::move(entry));
    return AddedFile{Added::added, added};
}

std::expected<void, QString> StoredZipWriter::finish() {
    const std::uint64_t directoryStart = m_offset;
    QByteArray directory;
    for (const Entry& entry : m_entries) {
        // An offset equal to kMax32 counts as far too, because that value is the marker. The real
        // offset then follows the name in an extra field of 12 bytes: 2 for its id, 2 for its
        // length, 8 for the offset.
        const bool farOffset = entry.offset >= kMax32;
        put32(directory, 0x02014b50);
        put16(directory, kMadeByUnix);
        put16(directory, farOffset ? 45 : (entry.folder ? 20 : 10));
        put16(directory, kUtf8Names);
        put16(directory, 0);
        put16(directory, entry.time);
        put16(directory, entry.date);
        put32(directory, entry.crc);
        put32(directory, std::uint32_t(entry.size));
        put32(directory, std::uint32_t(entry.size));
        put16(directory, std::uint32_t(entry.name.size()));
        put16(directory, farOffset ? 12 : 0);
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        const std::uint32_t mode = entry.folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        // The Unix mode sits in the upper 16 bits; 0x10 is the MS-DOS folder flag for readers that
        // look only at the low byte.
        put32(directory, (mode << 16) | (entry.folder ? 0x10 : 0));
        put32(directory, farOffset ? kMax32 : std::uint32_t(entry.offset));
        directory.append(entry.name);
        if (farOffset) {
            put16(directory, 0x0001);
            put16(directory, 8);
            put64(directory, entry.offset);
        }
    }
    // Measured before the end records are appended to the same buffer, as they do not count as
    // part of the directory.
    const std::uint64_t directorySize = std::uint64_t(directory.size());
    const std::uint64_t count = m_entries.size();
    const bool zip64 = count >= kMax16 || directoryStart >= kMax32 || directorySize >= kMax32;
    if (zip64) {
        const std::uint64_t recordAt = directoryStart + directorySize;
        put32(directory, 0x06064b50);
        // The bytes of this record after its signature and this field: 2 + 2 + 4 + 4 + 4 * 8 = 44.
        put64(directory, 44);
        put16(directory, kMadeByUnix);
        put16(directory, 45);
        put32(directory, 0);
        put32(directory, 0);
        put64(directory, count);
        put64(directory, count);
        put64(directory, directorySize);
        put64(directory, directoryStart);
        // The locator, which tells a reader coming from the end of the file where the Zip64 record
        // starts.
        put32(directory, 0x07064b50);
        put32(directory, 0);
        put64(directory, recordAt);
        put32(directory, 1);
    }
    put32(directory, 0x06054b50);
    put16(directory, 0);
    put16(directory, 0);
    // A value too large for its field is written as the marker: 70,000 members give 65,535 here
    // and 70,000 in the Zip64 record.
    put16(directory, std::uint32_t(std::min<std::uint64_t>(count, kMax16)));
    put16(directory, std::uint32_t(std::min<std::uint64_t>(count, kMax16)));
    put32(directory, std::uint32_t(std::min<std::uint64_t>(directorySize, kMax32)));
    put32(directory, std::uint32_t(std::min<std::uint64_t>(directoryStart, kMax32)));
    put16(directory, 0);
    if (auto wrote = writeAll(directory.constData(), std::size_t(directory.size())); !wrote) return wrote;
    // Given up before closing, so the destructor does not close the same number again even when
    // close reports an error.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) return std::unexpected(systemError());
    return {};
}

}  // namespace corvane::store::folio
