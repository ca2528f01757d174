#include "core/Database.h"

#include "core/Crypto.h"

#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace corvane::backend {

namespace {

// Accounts, their sessions and one-time e-mail tokens (only hashes of tokens are kept), the rows of
// the REST tables as JSON objects, the storage objects as blobs named within their bucket, and the account
// that added each object of a bucket whose names say nothing of it. `owner` is the account a row belongs
// to, empty for rows no account owns. An object's content comes last in its row, so that reading the other
// columns never reads it.
constexpr const char* kSchema[] = {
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
    "CREATE TABLE IF NOT EXISTS object_senders ("
    " bucket TEXT NOT NULL, name TEXT NOT NULL, user_id TEXT NOT NULL, PRIMARY KEY (bucket, name))",
};

constexpr const char* kObjectsTable =
    " (bucket TEXT NOT NULL, name TEXT NOT NULL, id TEXT NOT NULL, content_type TEXT NOT NULL,"
    " size INTEGER NOT NULL, etag TEXT NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY (bucket, name))";

/// The MD5 of a blob as hexadecimal text: "etag_of(data)" in SQL.
void etagOf(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* data = static_cast<const char*>(sqlite3_value_blob(values[0]));
    const QByteArray bytes = QByteArray::fromRawData(data ? data : "", sqlite3_value_bytes(values[0]));
    const QByteArray hex = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    sqlite3_result_text(context, hex.constData(), int(hex.size()), SQLITE_TRANSIENT);
}

/// A new object id: "new_object_id()" in SQL.
void newObjectId(sqlite3_context* context, int, sqlite3_value**) {
    const QByteArray id = randomUuid().toUtf8();
    sqlite3_result_text(context, id.constData(), int(id.size()), SQLITE_TRANSIENT);
}

/// The database file and its companions readable and writable by their owner only. SQLite gives its
/// log files the database file's mode, so the file is made (or set) that way before SQLite opens it.
bool makePrivateFile(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::chmod((file + suffix).constData(), 0600);
    return ok;
}

QString lastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}

/// The blob in `column` of row `rowid` of `table`, opened for reading or also `writable`; throws when it
/// cannot be opened.
sqlite3_blob* openedBlob(sqlite3* db, const char* table, const char* column, std::int64_t rowid, bool writable) {
    sqlite3_blob* opened = nullptr;
    if (sqlite3_blob_open(db, "main", table, column, rowid, writable ? 1 : 0, &opened) != SQLITE_OK) {
        sqlite3_blob_close(opened);
        fail(db, "blob open");
    }
    return opened;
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

std::expected<std::unique_ptr<Database>, QString> Database::open(const QString& path, bool prepare) {
    if (prepare && !makePrivateFile(path)) return std::unexpected(QStringLiteral("%1 cannot be created").arg(path));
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
        // Writers take turns; a large upload may hold the database for a while.
        sqlite3_busy_timeout(db, 30000);
        out->run("PRAGMA foreign_keys = ON");
        if (prepare) {
            out->run("PRAGMA journal_mode = WAL");
            out->createSchema();
            out->keyObjectsByName();
        }
    } catch (const DatabaseError& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
    return out;
}

Database::~Database() { sqlite3_close(m_db); }

void Database::createSchema() {
    for (const char* sql : kSchema) run(sql);
    run((std::string("CREATE TABLE IF NOT EXISTS objects") + kObjectsTable).c_str());
}

void Database::keyObjectsByName() {
    bool perAccount = false;
    for (auto column = query("PRAGMA table_info(objects)"); column->step();)
        perAccount = perAccount || column->text(1) == QLatin1String("owner");
    if (!perAccount) return;
    sqlite3_create_function_v2(m_db, "etag_of", 1, SQLITE_UTF8, nullptr, etagOf, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "new_object_id", 0, SQLITE_UTF8, nullptr, newObjectId, nullptr, nullptr, nullptr);
    Transaction tx(*this);
    run((std::string("CREATE TABLE objects_by_name") + kObjectsTable).c_str());
    run("INSERT INTO objects_by_name (bucket, name, id, content_type, size, etag, created_at, updated_at, data)"
        " SELECT bucket, CASE WHEN owner = '' THEN object_key ELSE owner || '/' || object_key END,"
        " new_object_id(), content_type, length(data), etag_of(data), updated_at, updated_at, data FROM objects");
    run("DROP TABLE objects");
    run("ALTER TABLE objects_by_name RENAME TO objects");
    tx.commit();
}

void Database::writeBlob(const char* table, const char* column, std::int64_t rowid, QIODevice& source) {
    constexpr qint64 kPieceBytes = 1024 * 1024;
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> blob(openedBlob(m_db, table, column, rowid, true),
                                                                     &sqlite3_blob_close);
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

QByteArray Database::readBlob(const char* table, const char* column, std::int64_t rowid, std::int64_t offset,
                              std::int64_t length) {
    return openBlob(table, column, rowid)->read(offset, length);
}

std::unique_ptr<Database::Blob> Database::openBlob(const char* table, const char* column, std::int64_t rowid) {
    return std::make_unique<Blob>(openedBlob(m_db, table, column, rowid, false));
}

Database::Blob::~Blob() { sqlite3_blob_close(m_blob); }

std::int64_t Database::Blob::size() const { return sqlite3_blob_bytes(m_blob); }

QByteArray Database::Blob::read(std::int64_t offset, std::int64_t length) {
    const std::int64_t count = std::clamp<std::int64_t>(std::min(length, size() - offset), 0, size());
    QByteArray out(qsizetype(count), Qt::Uninitialized);
    if (count > 0 && sqlite3_blob_read(m_blob, out.data(), int(count), int(offset)) != SQLITE_OK)
        throw DatabaseError("blob read failed");
    return out;
}

Database::Transaction::Transaction(Database& db, bool readOnly) : m_db(db) {
    m_db.run(readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
}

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
