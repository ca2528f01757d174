#pragma once
// The in-memory store of ImageCache: images under text keys, each with a cost, bounded by a count and a total
// cost. When a limit is passed the least recently used entries go first. Thread-safe; owned by its cache.

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>

namespace corvane {

class ImageMemoryCache {
public:
    ImageMemoryCache(int countLimit, std::int64_t costLimit);

    /// The image under `key`, now the most recently used; none when absent.
    std::optional<QImage> find(const QString& key);
    /// Stores `image` under `key` (replacing what was there) and drops the least recently used entries until
    /// both limits hold again. An image costing more than the whole limit is not kept.
    void insert(const QString& key, const QImage& image, std::int64_t cost);

    int count() const;
    std::int64_t totalCost() const;

private:
    struct Entry {
        QString key;
        QImage image;
        std::int64_t cost = 0;
    };
    void eraseLocked(std::list<Entry>::iterator entry);

    const int m_countLimit;
    const std::int64_t m_costLimit;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
    std::int64_t m_totalCost = 0;
};

}  // namespace corvane
