#include "store/photos/ImageMemoryCache.h"

namespace corvane {

ImageMemoryCache::ImageMemoryCache(int countLimit, std::int64_t costLimit)
    : m_countLimit(countLimit), m_costLimit(costLimit) {}

std::optional<QImage> ImageMemoryCache::find(const QString& key) {
    std::lock_guard lock(m_mutex);
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd()) return std::nullopt;
    m_entries.splice(m_entries.begin(), m_entries, found.value());
    return m_entries.front().image;
}

void ImageMemoryCache::insert(const QString& key, const QImage& image, std::int64_t cost) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_index.constFind(key); found != m_index.constEnd()) eraseLocked(found.value());
    if (cost > m_costLimit || m_countLimit < 1) return;
    m_entries.push_front(Entry{key, image, cost});
    m_index.insert(key, m_entries.begin());
    m_totalCost += cost;
    while (int(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit) eraseLocked(std::prev(m_entries.end()));
}

int ImageMemoryCache::count() const {
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

std::int64_t ImageMemoryCache::totalCost() const {
    std::lock_guard lock(m_mutex);
    return m_totalCost;
}

void ImageMemoryCache::eraseLocked(std::list<Entry>::iterator entry) {
    m_totalCost -= entry->cost;
    m_index.remove(entry->key);
    m_entries.erase(entry);
}

}  // namespace corvane
