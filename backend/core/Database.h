#pragma once
// One connection to the backend's SQLite database: opening it (creating and migrating its tables when
// asked), and running prepared statements whose values are always bound, never spliced into SQL text.
// Lent out by DatabasePool; used by one thread at a time.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <memory>
#include <stdexcept>

class QIODevice;
struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

namespace corvane::backend {

/// A failed SQLite call. Thrown inside the backend only; BackendService turns it into an HTTP 500.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value bound to a "?" of a statement: text, bytes (a blob), an integer or null.
struct Null {};

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QString& value);
    void bind(int index, const QByteArray& blob);
    void bind(int index, std::int64_t value);
    void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
    void bind(int index, Null);

    /// Advances to the next row; false when the statement has finished. Throws DatabaseError on failure.
    bool step();
    QString text(int column) const;
    QByteArray blob(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

class Database {
public:
    /// Opens the database file at `path`, readable by its owner only. With `prepare`, creates it and the
    /// tables that are missing and brings an older layout up to date first (the first connection of a run).
    static std::expected<std::unique_ptr<Database>, QString> open(const QString& path, bool prepare = false);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// A prepared statement with `args` bound to its "?" in order.
    template <typename... Args>
    std::unique_ptr<Statement> query(const char* sql, const Args&... args) {
        auto stmt = std::make_unique<Statement>(m_db, sql);
        int index = 1;
        (stmt->bind(index++, args), ...);
        return stmt;
    }
    /// Runs a statement with bound `args` to its end.
    template <typename... Args>
    void run(const char* sql, const Args&... args) {
        auto stmt = query(sql, args...);
        while (stmt->step()) {
        }
    }
    /// Fills the blob in `column` of row `rowid` of `table` (made with zeroblob of the right size) from
    /// `source`, a piece at a time. Throws DatabaseError when `source` does not fill it exactly.
    void writeBlob(const char* table, const char* column, std::int64_t rowid, QIODevice& source);
    /// Up to `length` bytes of the blob in `column` of row `rowid` of `table`, from `offset`.
    QByteArray readBlob(const char* table, const char* column, std::int64_t rowid, std::int64_t offset,
                        std::int64_t length);

    /// A blob held open for reading a piece at a time: reading on from where the last piece ended costs
    /// nothing extra, however far into the blob (reopening would walk its pages from the start each
    /// time). Valid while its connection is open; reads the version of the connection's transaction.
    class Blob {
    public:
        explicit Blob(sqlite3_blob* blob) : m_blob(blob) {}
        ~Blob();
        Blob(const Blob&) = delete;
        Blob& operator=(const Blob&) = delete;
        std::int64_t size() const;
        /// Up to `length` bytes from `offset`. Throws DatabaseError when they cannot be read.
        QByteArray read(std::int64_t offset, std::int64_t length);

    private:
        sqlite3_blob* m_blob;
    };
    std::unique_ptr<Blob> openBlob(const char* table, const char* column, std::int64_t rowid);

    /// BEGIN IMMEDIATE … COMMIT (a writer); with `readOnly`, BEGIN … COMMIT (one consistent view of the
    /// database for several reads). Rolled back when destroyed without commit().
    class Transaction {
    public:
        explicit Transaction(Database& db, bool readOnly = false);
        ~Transaction();
        void commit();

    private:
        Database& m_db;
        bool m_done = false;
    };

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    void createSchema();
    /// Storage objects kept per account ("owner", "object_key") move to one name per bucket, the account's
    /// objects under "<account id>/"; in one transaction, so an interrupted run leaves the old layout whole.
    void keyObjectsByName();

    sqlite3* m_db;
};

}  // namespace corvane::backend
