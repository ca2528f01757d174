#pragma once
// The connections to the backend's database, lent to whichever thread needs one: the server's workers
// and, for a quick check of a token, the server's own thread. SQLite in write-ahead-log mode lets the
// readers go on while one writer writes. Owned by BackendServer; thread-safe.

#include "core/Database.h"

#include <QString>

#include <atomic>
#include <expected>
#include <memory>
#include <mutex>
#include <vector>

namespace corvane::backend {

class DatabasePool {
public:
    /// Opens the database at `path`, creating or migrating it (see Database::open).
    static std::expected<std::unique_ptr<DatabasePool>, QString> open(const QString& path);

    /// A connection for as long as the lease is held; returned to the pool afterwards.
    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> db) : m_pool(pool), m_db(std::move(db)) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Database& operator*() const { return *m_db; }
        Database* operator->() const { return m_db.get(); }

    private:
        DatabasePool& m_pool;
        std::unique_ptr<Database> m_db;
    };

    /// An idle connection, or a new one. Throws DatabaseError when a new one cannot be opened.
    Lease lease();

    /// A connection of its own for a long read (a streamed object), closed when the last holder lets go;
    /// null when `kMaxReaders` are open already. Throws DatabaseError when it cannot be opened.
    static constexpr int kMaxReaders = 16;
    std::shared_ptr<Database> openReader();

private:
    explicit DatabasePool(QString path) : m_path(std::move(path)) {}

    const QString m_path;
    std::shared_ptr<std::atomic<int>> m_readers = std::make_shared<std::atomic<int>>(0);
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Database>> m_idle;
};

}  // namespace corvane::backend
