#include "services/sync/SettingsMerge.h"

#include "model/Json.h"
#include "model/RecycleBin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// Tombstones are forgotten this long after their last event.
constexpr double kTombstoneLifetimeSeconds = 15552000.0;  // 180 days

struct UuidHash {
    size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
};
using IdSet = std::unordered_set<QUuid, UuidHash>;

template <class T>
std::optional<QByteArray> sortedJson(const T& value) {
    auto encoded = json::encode(value);
    if (!encoded) return std::nullopt;
    // The plain json type keeps its object keys in a sorted map, so converting sorts every level.
    try {
        const nlohmann::json sorted(*encoded);
        return QByteArray::fromStdString(sorted.dump());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

QString collectionKey(size_t index) {
    const std::string_view key = recycleBin::kCollections[index].key;
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

QString nameOf(const auto& item) { return item.name; }

/// Calls `visit(index, list, name)` for each of the thirteen synced lists in their fixed order; `list`
/// reads that list from any payload, `name` gives an item's tombstone name. The index is the list's place
/// in recycleBin::kCollections.
template <class Visit>
void forEachSyncedList(Visit&& visit) {
    visit(
        0, [](auto& p) -> auto& { return p.frames; }, [](const auto& x) { return nameOf(x); });
    visit(
        1, [](auto& p) -> auto& { return p.customLayouts; }, [](const auto& x) { return nameOf(x); });
    visit(
        2, [](auto& p) -> auto& { return p.settings.roomScenes; }, [](const auto& x) { return nameOf(x); });
    visit(
        3, [](auto& p) -> auto& { return p.settings.welcomeSlides; },
        [](const auto&) { return QStringLiteral("Welcome slide"); });
    visit(
        4, [](auto& p) -> auto& { return p.settings.musicTracks; }, [](const auto& x) { return x.filename; });
    visit(
        5, [](auto& p) -> auto& { return p.settings.tags; }, [](const auto& x) { return nameOf(x); });
    visit(
        6, [](auto& p) -> auto& { return p.settings.albumTypes; }, [](const auto& x) { return nameOf(x); });
    visit(
        7, [](auto& p) -> auto& { return p.settings.printBoxTypes; }, [](const auto& x) { return nameOf(x); });
    visit(
        8, [](auto& p) -> auto& { return p.settings.digitalPriceTiers; },
        [](const auto& x) { return digitalTierLabel(x); });
    visit(
        9, [](auto& p) -> auto& { return p.settings.printSizes; }, [](const auto& x) { return sizeLabel(x); });
    visit(
        10, [](auto& p) -> auto& { return p.settings.canvasSizes; }, [](const auto& x) { return sizeLabel(x); });
    visit(
        11, [](auto& p) -> auto& { return p.settings.albumColours; }, [](const auto& x) { return nameOf(x); });
    visit(
        12, [](auto& p) -> auto& { return p.settings.ribbonColours; }, [](const auto& x) { return nameOf(x); });
}

template <class List>
IdSet idsOf(const List& list) {
    IdSet ids;
    for (const auto& item : list) ids.insert(item.id);
    return ids;
}

IdSet allItemIDs(const SyncPayload& payload) {
    IdSet ids;
    forEachSyncedList([&](size_t, auto list, auto) {
        for (const auto& item : list(payload)) ids.insert(item.id);
    });
    return ids;
}

/// The list key, tombstone name and JSON of the first item of `base` with `id`, searching the lists in
/// order; an item that cannot be written is passed over.
std::optional<SyncTombstone> describeDeletedItem(const QUuid& id, const SyncPayload& base, Date now) {
    std::optional<SyncTombstone> found;
    forEachSyncedList([&](size_t index, auto list, auto name) {
        if (found) return;
        const auto& items = list(base);
        const auto item = std::find_if(items.begin(), items.end(), [&](const auto& x) { return x.id == id; });
        if (item == items.end()) return;
        auto bytes = sortedJson(*item);
        if (!bytes) return;
        SyncTombstone t;
        t.id = id;
        t.deletedAt = now;
        t.collection = collectionKey(index);
        t.name = name(*item);
        t.payload = std::move(*bytes);
        found = std::move(t);
    });
    return found;
}

/// Tombstones keyed by id in the order first seen; a held one is replaced only by a strictly later event.
class TombstoneTable {
public:
    void offer(const SyncTombstone& incoming) {
        const auto at = m_index.find(incoming.id);
        if (at == m_index.end()) {
            m_index.emplace(incoming.id, m_list.size());
            m_list.push_back(incoming);
        } else if (incoming.lastEventDate() > m_list[at->second].lastEventDate()) {
            m_list[at->second] = incoming;
        }
    }
    const SyncTombstone* find(const QUuid& id) const {
        const auto at = m_index.find(id);
        return at == m_index.end() ? nullptr : &m_list[at->second];
    }
    void put(SyncTombstone tombstone) {
        const auto at = m_index.find(tombstone.id);
        if (at == m_index.end()) {
            m_index.emplace(tombstone.id, m_list.size());
            m_list.push_back(std::move(tombstone));
        } else {
            m_list[at->second] = std::move(tombstone);
        }
    }
    std::vector<SyncTombstone> take() { return std::move(m_list); }

private:
    std::unordered_map<QUuid, size_t, UuidHash> m_index;
    std::vector<SyncTombstone> m_list;
};

}  // namespace

std::optional<QByteArray> syncBytes(const SyncPayload& payload) { return sortedJson(payload); }

QString digitalTierLabel(const DigitalPriceTier& tier) {
    QString label = QString::number(tier.minQty);
    if (tier.maxQty) label += QChar(0x2013) + QString::number(*tier.maxQty);
    return label + QStringLiteral(" files");
}

QString sizeLabel(const SizePreset& size) {
    // QString::number's 'g' is the C-locale %g: six significant digits, no trailing zeros.
    return QString::number(size.widthInches, 'g', 6) + QChar(0x00D7) + QString::number(size.heightInches, 'g', 6) +
           QLatin1Char('"');
}

SyncPayload mergeSyncPayload(const SyncPayload& other, const SyncPayload& preferred,
                             const std::optional<SyncPayload>& base, Date now) {
    SyncPayload result = preferred;

    // Items both sides hold keep the preferred version; the other side adds only what is new since the base.
    forEachSyncedList([&](size_t, auto list, auto) {
        const IdSet baseIds = base ? idsOf(list(*base)) : IdSet{};
        const IdSet preferredIds = idsOf(list(preferred));
        auto& merged = list(result);
        for (const auto& item : list(other))
            if (!preferredIds.contains(item.id) && !baseIds.contains(item.id)) merged.push_back(item);
    });

    TombstoneTable table;
    for (const SyncTombstone& t : other.settings.syncTombstones) table.offer(t);
    for (const SyncTombstone& t : preferred.settings.syncTombstones) table.offer(t);

    if (base) {
        const IdSet inBase = allItemIDs(*base);
        const IdSet inPreferred = allItemIDs(preferred);
        const IdSet inOther = allItemIDs(other);
        for (const QUuid& id : inBase) {
            if (inPreferred.contains(id) && inOther.contains(id)) continue;
            // An earlier deletion still in force keeps its date; a restored item deleted again is recorded anew.
            const SyncTombstone* held = table.find(id);
            if (held && !held->restoredAt) continue;
            if (auto fresh = describeDeletedItem(id, *base, now)) table.put(std::move(*fresh));
        }
    }

    const Date cutoff = now.addingSeconds(-kTombstoneLifetimeSeconds);
    std::vector<SyncTombstone> kept;
    for (SyncTombstone& t : table.take())
        if (t.lastEventDate() > cutoff) kept.push_back(std::move(t));
    std::stable_sort(kept.begin(), kept.end(),
                     [](const SyncTombstone& a, const SyncTombstone& b) { return a.deletedAt > b.deletedAt; });

    IdSet inForce;
    for (const SyncTombstone& t : kept)
        if (!t.restoredAt) inForce.insert(t.id);
    result.settings.syncTombstones = std::move(kept);
    if (!inForce.empty()) {
        forEachSyncedList([&](size_t, auto list, auto) {
            auto& items = list(result);
            std::erase_if(items, [&](const auto& x) { return inForce.contains(x.id); });
        });
    }
    return result;
}

}  // namespace corvane::services::sync
