#pragma once
// The backend's one SQLite database: opening it, creating its tables, and running prepared statements
// whose values are always bound, never spliced into SQL text. Owned by BackendServer; used on the
// server's thread only.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <memory>
#include <stdexcept>

class QIODevice;
struct sqlite3;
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
    /// Opens (or creates) the database file at `path` and creates the tables that are missing.
    static std::expected<std::unique_ptr<Database>, QString> open(const QString& path);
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

    /// BEGIN IMMEDIATE … COMMIT; rolled back when destroyed without commit().
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();

    private:
        Database& m_db;
        bool m_done = false;
    };

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    void createSchema();

    sqlite3* m_db;
};

}  // namespace corvane::backend
