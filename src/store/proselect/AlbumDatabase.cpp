#include "store/proselect/AlbumDatabase.h"

#include "store/core/AtomicFile.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace corvane::store::ProSelectImporter {
namespace {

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

}  // namespace

void AlbumDatabase::Closer::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

std::optional<AlbumDatabase> AlbumDatabase::open(const QString& path, int maxValueBytes) {
    sqlite3* connection = nullptr;
    const QByteArray name = path.toUtf8();
    const int opened = sqlite3_open_v2(name.constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    AlbumDatabase album(connection);  // closes the connection on every way out, a failed open's included
    if (opened != SQLITE_OK || !connection) return std::nullopt;
    // The album is outside input: its schema (views, triggers) must not run functions with side effects,
    // and no single value may make us hold more than the limit in memory.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, maxValueBytes);
    return album;
}

AlbumDatabase::~AlbumDatabase() = default;

std::optional<QString> AlbumDatabase::queryText(const char* statementText, const QString& key) const {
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
    // QSaveFile writes through a link at its target, even a dangling one: refuse it.
    if (QFileInfo(target).isSymLink()) return false;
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
