#include "core/Database.h"

#include <QIODevice>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace corvane::backend {

namespace {

// Accounts, their sessions and one-time e-mail tokens (only hashes of tokens are kept), the rows of
// the REST tables as JSON objects, and the storage objects as blobs. `owner` is the account a row or
// object belongs to, empty for rows no account owns.
constexpr const char* kSchema[] = {
    "PRAGMA foreign_keys = ON",
    "CREATE TABLE IF NOT EXISTS users ("
    " id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,"
    " confirmed_at INTEGER, metadata TEXT NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS access_tokens ("
    " token_hash BLOB PRIMARY KEY, session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    " expires_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS refresh_tokens ("
    " token_hash BLOB PRIMARY KEY, session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    " expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS one_time_tokens ("
    " token_hash BLOB PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " kind TEXT NOT NULL, expires_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS rest_rows ("
    " table_name TEXT NOT NULL, owner TEXT NOT NULL, row_key TEXT NOT NULL, body TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, PRIMARY KEY (table_name, owner, row_key))",
    "CREATE TABLE IF NOT EXISTS objects ("
    " bucket TEXT NOT NULL, owner TEXT NOT NULL, object_key TEXT NOT NULL, content_type TEXT NOT NULL,"
    " data BLOB NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (bucket, owner, object_key))",
};

QString lastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
}

void Statement::bind(int index, const QByteArray& blob) {
    // A zero-length blob must still be a blob, not null: sqlite3_bind_blob with a null pointer binds NULL.
    static const char empty = 0;
    const void* data = blob.isEmpty() ? static_cast<const void*>(&empty) : blob.constData();
    if (sqlite3_bind_blob64(m_stmt, index, data, sqlite3_uint64(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
}

void Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) fail(m_db, "bind");
}

void Statement::bind(int index, Null) {
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK) fail(m_db, "bind");
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(m_db, "step");
}

QString Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArray Statement::blob(int column) const {
    const void* p = sqlite3_column_blob(m_stmt, column);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, column)) : QByteArray();
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool Statement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::expected<std::unique_ptr<Database>, QString> Database::open(const QString& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? lastError(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return std::unexpected(message);
    }
    std::unique_ptr<Database> out(new Database(db));
    try {
        sqlite3_busy_timeout(db, 5000);
        out->run("PRAGMA journal_mode = WAL");
        out->createSchema();
    } catch (const DatabaseError& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
    return out;
}

Database::~Database() { sqlite3_close(m_db); }

void Database::createSchema() {
    for (const char* sql : kSchema) run(sql);
}

void Database::writeBlob(const char* table, const char* column, std::int64_t rowid, QIODevice& source) {
    constexpr qint64 kPieceBytes = 1024 * 1024;
    sqlite3_blob* opened = nullptr;
    if (sqlite3_blob_open(m_db, "main", table, column, rowid, 1, &opened) != SQLITE_OK) {
        sqlite3_blob_close(opened);
        fail(m_db, "blob open");
    }
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> blob(opened, &sqlite3_blob_close);
    const int size = sqlite3_blob_bytes(blob.get());
    int offset = 0;
    while (offset < size) {
        const QByteArray piece = source.read(std::min<qint64>(kPieceBytes, size - offset));
        if (piece.isEmpty()) throw DatabaseError("blob write: the source ended early");
        if (sqlite3_blob_write(blob.get(), piece.constData(), int(piece.size()), offset) != SQLITE_OK)
            fail(m_db, "blob write");
        offset += int(piece.size());
    }
    if (!source.atEnd()) throw DatabaseError("blob write: the source is longer than the blob");
}

Database::Transaction::Transaction(Database& db) : m_db(db) { m_db.run("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_db.run("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing more can be done in a destructor; SQLite rolls back on its own when it must.
        }
    }
}

void Database::Transaction::commit() {
    m_db.run("COMMIT");
    m_done = true;
}

}  // namespace corvane::backend
