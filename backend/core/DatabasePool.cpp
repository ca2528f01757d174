/*
 * Hands out database connections in two ways: leases, which go back to an idle list, and counted
 * readers, which are closed after use. open() prepares the tables on the first connection, so
 * later ones skip that step.
 */
#include "core/DatabasePool.h"

namespace corvane::backend {

std::expected<std::unique_ptr<DatabasePool>, QString> DatabasePool::open(const QString& path) {
    auto first = Database::open(path, true);
    if (!first) return std::unexpected(first.error());
    std::unique_ptr<DatabasePool> pool(new DatabasePool(path));
    pool->m_idle.push_back(std::move(*first));
    return pool;
}

// Refers to the pool, so the pool must outlive its leases.
DatabasePool::Lease::~Lease() {
    const std::lock_guard lock(m_pool.m_mutex);
    m_pool.m_idle.push_back(std::move(m_db));
}

DatabasePool::Lease DatabasePool::lease() {
    {
        const std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<Database> db = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    auto opened = Database::open(m_path, false);
    if (!opened) throw DatabaseError("open: " + opened.error().toStdString());
    return Lease(*this, std::move(*opened));
}

std::shared_ptr<Database> DatabasePool::openReader() {
    // Counting before checking keeps simultaneous callers within the limit: with 16 open, the next
    // sees 16, undoes its step and gets null.
    if (m_readers->fetch_add(1) >= kMaxReaders) {
        m_readers->fetch_sub(1);
        return nullptr;
    }
    auto opened = Database::open(m_path);
    if (!opened) {
        m_readers->fetch_sub(1);
        throw DatabaseError("open: " + opened.error().toStdString());
    }
    // The deleter shares the counter, so a reader may outlive the pool.
    return std::shared_ptr<Database>(opened->release(), [readers = m_readers](Database* db) {
        delete db;
        readers->fetch_sub(1);
    });
}

}  // namespace corvane::backend
