#include "store/proselect/AlbumDatabase.h"

#include "platform/RegularFile.h"
#include "store/core/AtomicFile.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace corvane::store::ProSelectImporter {
namespace {

/// The progress handler runs once per this many virtual-machine steps.
constexpr int kStepsPerCheck = 1000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* connection, const char* text) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, text, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

/// The album as an SQLite URI that opens it immutable: SQLite then takes no lock and looks for no
/// journal or WAL file, so nothing is ever created beside the album (a WAL-mode album included). Changes
/// that still sit in the WAL file of an album open in ProSelect are not seen.
QByteArray immutableUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
}

}  // namespace

struct AlbumDatabase::Guard {
    std::function<bool()> canceled;
    std::int64_t checksPerStatement = 0;
    std::int64_t checksLeft = 0;

    /// SQLite's progress handler: a non-zero answer interrupts the running statement.
    static int onProgress(void* self) {
        auto* guard = static_cast<Guard*>(self);
        if (--guard->checksLeft < 0) return 1;
        return guard->canceled && guard->canceled() ? 1 : 0;
    }
};

void AlbumDatabase::Closer::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

AlbumDatabase::AlbumDatabase(sqlite3* connection, std::unique_ptr<Guard> guard)
    : m_guard(std::move(guard)), m_connection(connection) {}
AlbumDatabase::AlbumDatabase(AlbumDatabase&&) noexcept = default;
AlbumDatabase& AlbumDatabase::operator=(AlbumDatabase&&) noexcept = default;
AlbumDatabase::~AlbumDatabase() = default;

std::optional<AlbumDatabase> AlbumDatabase::open(const QString& path, Limits limits) {
    // A pipe would keep SQLite's open waiting for a writer, and the import's thread with it.
    if (!platform::isRegularFile(path)) return std::nullopt;
    auto guard = std::make_unique<Guard>();
    guard->canceled = std::move(limits.canceled);
    guard->checksPerStatement = std::max<std::int64_t>(1, limits.maxStepsPerStatement / kStepsPerCheck);

    sqlite3* connection = nullptr;
    const int opened =
        sqlite3_open_v2(immutableUri(path).constData(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    AlbumDatabase album(connection, std::move(guard));  // closes the connection on every way out
    if (opened != SQLITE_OK || !connection) return std::nullopt;
    // Its schema (views, triggers) must not run functions with side effects, no single value may make us
    // hold more than the limit in memory, and no statement may run without end.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
    sqlite3_progress_handler(connection, kStepsPerCheck, &Guard::onProgress, album.m_guard.get());
    if (!album.readsOnlyRealTables()) return std::nullopt;
    return album;
}

void AlbumDatabase::startStatement() const { m_guard->checksLeft = m_guard->checksPerStatement; }

bool AlbumDatabase::readsOnlyRealTables() const {
    // A view named like a table could run any query, an endless recursive one included.
    constexpr const char* kKind =
        "SELECT type = 'table' AND rootpage > 0 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? "
        "COLLATE NOCASE";
    for (const char* table : {"Config", "BigStrings", "BigImages"}) {
        startStatement();
        const Statement statement = prepare(m_connection.get(), kKind);
        if (!statement) return true;  // no schema to read: no database, which the first lookup finds
        sqlite3_bind_text(statement.get(), 1, table, -1, SQLITE_STATIC);
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_ROW && sqlite3_column_int(statement.get(), 0) == 0) return false;
        if (step != SQLITE_ROW && step != SQLITE_DONE) return true;  // unreadable: the lookups fail as well
    }
    return true;
}

std::optional<QString> AlbumDatabase::queryText(const char* statementText, const QString& key) const {
    startStatement();
    const Statement statement = prepare(m_connection.get(), statementText);
    if (!statement) return std::nullopt;
    const QByteArray keyBytes = key.toUtf8();
    if (sqlite3_bind_text(statement.get(), 1, keyBytes.constData(), int(keyBytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        return std::nullopt;
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (!text) return std::nullopt;  // out of memory while converting
    return QString::fromUtf8(text, sqlite3_column_bytes(statement.get(), 0));
}

bool AlbumDatabase::extractImage(std::int32_t id, const QString& target) const {
    // A whole-file write follows a link to its target, even a dangling one: refuse it.
    if (QFileInfo(target).isSymLink()) return false;
    startStatement();
    const Statement statement = prepare(m_connection.get(), kBigImagesStatement);
    if (!statement) return false;
    if (sqlite3_bind_int(statement.get(), 1, id) != SQLITE_OK) return false;
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return false;
    const void* bytes = sqlite3_column_blob(statement.get(), 0);
    const int length = sqlite3_column_bytes(statement.get(), 0);
    if (!bytes || length <= 0) return false;

    // The bytes stay SQLite's until the statement is finalised, which happens after the write.
    return writeFileAtomically(target, QByteArray::fromRawData(static_cast<const char*>(bytes), length)).has_value();
}

}  // namespace corvane::store::ProSelectImporter
