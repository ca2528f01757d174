#pragma once
// One ProSelect album file opened through SQLite for the three lookups the import makes (a text of "Config",
// a text of "BigStrings", an image of "BigImages"). The album is outside input: it is opened immutable (no
// lock, no journal or WAL file beside it, nothing written), only real tables are read, and every statement
// has a bounded amount of work and stops when its import is cancelled. Owned by the album parse and used on
// its thread only; the connection closes when the object goes.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace corvane::store::ProSelectImporter {

class AlbumDatabase {
public:
    static constexpr const char* kConfigStatement = "SELECT cnfValue FROM Config WHERE cnfKey = ?";
    static constexpr const char* kBigStringsStatement = "SELECT buffer FROM BigStrings WHERE buffCode = ?";
    static constexpr const char* kBigImagesStatement = "SELECT imageData FROM BigImages WHERE id = ?";

    struct Limits {
        /// The largest single value (text or image) read from an album; a larger one reads as missing.
        int maxValueBytes = 256 * 1024 * 1024;
        /// Virtual-machine steps one lookup may take, its preparation included; a lookup that needs more
        /// ends as if it found nothing. A keyed lookup in a real album takes a few thousand.
        std::int64_t maxStepsPerStatement = std::int64_t{32} * 1000 * 1000;
        /// Asked while a lookup runs; true ends it at once, as if it found nothing. May be empty.
        std::function<bool()> canceled;
    };

    /// Opens `path` read-only and immutable. None when it is no regular file (a pipe or device is never
    /// opened), no connection could be made, or one of the three tables is something other than a real
    /// table (a view, a virtual table). SQLite reads lazily, so a file that is no database may open here
    /// and then fails at its first lookup.
    static std::optional<AlbumDatabase> open(const QString& path, Limits limits);
    static std::optional<AlbumDatabase> open(const QString& path) { return open(path, Limits{}); }

    AlbumDatabase(AlbumDatabase&&) noexcept;
    AlbumDatabase& operator=(AlbumDatabase&&) noexcept;
    ~AlbumDatabase();

    /// Runs `statement` with `key` bound as text to its one parameter and gives the first column of the first
    /// row as text; none when the statement cannot be prepared, runs past its limits, no row comes back or
    /// the value is null.
    std::optional<QString> queryText(const char* statement, const QString& key) const;

    /// Writes the stored image with identifier `id` to `target` (a temporary file renamed into place, so a
    /// failed write leaves nothing at `target`). False when `target` is a link, the statement cannot be
    /// prepared or runs past its limits, there is no such row, its value is null or empty, or the file
    /// cannot be written.
    bool extractImage(std::int32_t id, const QString& target) const;

private:
    struct Closer {
        void operator()(sqlite3* connection) const;
    };
    struct Guard;

    AlbumDatabase(sqlite3* connection, std::unique_ptr<Guard> guard);
    /// Gives the next statement its full budget of steps.
    void startStatement() const;
    /// Whether each table the lookups read is a real table or absent; absent ones fail at their lookup.
    bool readsOnlyRealTables() const;

    // Declared first, so it is destroyed last: SQLite's progress handler points at it until the close.
    std::unique_ptr<Guard> m_guard;
    std::unique_ptr<sqlite3, Closer> m_connection;
};

}  // namespace corvane::store::ProSelectImporter
