#pragma once
// One ProSelect album file opened read-only through SQLite, for the three lookups the import makes (a text
// of "Config", a text of "BigStrings", an image of "BigImages"). Owned by the album parse and used on its
// thread only; the connection closes when the object goes.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;

namespace corvane::store::ProSelectImporter {

class AlbumDatabase {
public:
    static constexpr const char* kConfigStatement = "SELECT cnfValue FROM Config WHERE cnfKey = ?";
    static constexpr const char* kBigStringsStatement = "SELECT buffer FROM BigStrings WHERE buffCode = ?";
    static constexpr const char* kBigImagesStatement = "SELECT imageData FROM BigImages WHERE id = ?";

    /// The largest single value (text or image) read from an album; a larger one reads as missing.
    static constexpr int kMaxValueBytes = 256 * 1024 * 1024;

    /// Opens `path` read-only. SQLite defers reading the file, so a file that is no database opens here and
    /// fails at its first lookup. None when no connection could be made at all.
    static std::optional<AlbumDatabase> open(const QString& path, int maxValueBytes = kMaxValueBytes);

    AlbumDatabase(AlbumDatabase&&) noexcept = default;
    AlbumDatabase& operator=(AlbumDatabase&&) noexcept = default;
    ~AlbumDatabase();

    /// Runs `statement` with `key` bound as text to its one parameter and gives the first column of the first
    /// row as text; none when the statement cannot be prepared, no row comes back or the value is null.
    std::optional<QString> queryText(const char* statement, const QString& key) const;

    /// Writes the stored image with identifier `id` to `target` (a temporary file renamed into place, so a
    /// failed write leaves nothing at `target`). False when `target` is a link, the statement cannot be
    /// prepared, there is no such row, its value is null or empty, or the file cannot be written.
    bool extractImage(std::int32_t id, const QString& target) const;

private:
    struct Closer {
        void operator()(sqlite3* connection) const;
    };
    explicit AlbumDatabase(sqlite3* connection) : m_connection(connection) {}

    std::unique_ptr<sqlite3, Closer> m_connection;
};

}  // namespace corvane::store::ProSelectImporter
