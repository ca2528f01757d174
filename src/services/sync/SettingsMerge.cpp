#include "services/sync/SettingsMerge.h"

#include "model/Json.h"
#include "model/RecycleBin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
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

/// `value` as compact JSON text with every object's keys sorted. Throws nlohmann::json::exception when the
/// text cannot be written.
std::string sortedText(const json::Value& value) {
    // The plain json type keeps its object keys in a sorted map, so converting sorts every level.
    return nlohmann::json(value).dump();
}

template <class T>
std::optional<QByteArray> sortedJson(const T& value) {
    auto encoded = json::encode(value);
    if (!encoded) return std::nullopt;
    try {
        return QByteArray::fromStdString(sortedText(*encoded));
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

/// The first item of `list` with each id.
template <class List>
auto indexByID(const List& list) {
    std::unordered_map<QUuid, const typename List::value_type*, UuidHash> index;
    index.reserve(list.size());
    for (const auto& item : list) index.emplace(item.id, &item);
    return index;
}

/// Whether an item both sides hold changed on the other side only since the base, judged by the JSON the
/// sync compares payloads by. A version that cannot be written is never taken.
template <class Item>
bool changedOnlyThere(const Item& here, const Item& there, const Item& before) {
    // Equal values write equal JSON: only values that differ are written out to be compared.
    if (there == before) return false;
    const auto beforeBytes = sortedJson(before);
    const auto thereBytes = sortedJson(there);
    if (!beforeBytes || !thereBytes || *thereBytes == *beforeBytes) return false;
    if (here == before) return true;
    const auto hereBytes = sortedJson(here);
    return hereBytes && *hereBytes == *beforeBytes;
}

/// For each item of `merged` (the preferred side's list) that `other` holds as well and `base` held: the
/// other side's version when only the other side changed it since the base. The preferred version stays
/// when only it changed, when both did, and for items the base did not hold.
template <class List>
void takeChangesMadeOnlyThere(List& merged, const List& other, const List& base) {
    if (merged.empty() || other.empty() || base.empty()) return;
    const auto inBase = indexByID(base);
    const auto inOther = indexByID(other);
    for (auto& item : merged) {
        const auto there = inOther.find(item.id);
        if (there == inOther.end()) continue;
        const auto before = inBase.find(item.id);
        if (before == inBase.end()) continue;
        if (changedOnlyThere(item, *there->second, *before->second)) item = *there->second;
    }
}

/// `settings` without the lists merged item by item and the tombstones: the fields merged as one value each.
AppSettings wholeValueFields(const AppSettings& settings) {
    SyncPayload payload{settings, {}, {}};
    forEachSyncedList([&](size_t, auto list, auto) { list(payload).clear(); });
    payload.settings.syncTombstones.clear();
    return std::move(payload.settings);
}

/// The fields of the settings record merged as one value each (scalars, rate cards, the lists not merged item
/// by item), each taken from the other side where only the other side changed it since the base, in a record
/// whose item-merged lists and tombstones are empty. None when the other side changed none of them that the
/// preferred side left alone, or when a record cannot be written or the result read back: the preferred
/// record then stands whole. A key left out of a record (an absent optional) is a value of its own, so
/// clearing a field is a change.
std::optional<AppSettings> takeFieldsChangedOnlyThere(const AppSettings& other, const AppSettings& preferred,
                                                      const AppSettings& base) {
    if (other == base) return std::nullopt;
    const auto there = json::encode(wholeValueFields(other)), here = json::encode(wholeValueFields(preferred)),
               before = json::encode(wholeValueFields(base));
    if (!there || !here || !before) return std::nullopt;
    // Absent and null are one value; values that compare equal write equal text, so only those that differ
    // are written out to be compared.
    const auto sameValue = [](const json::Value& a, const json::Value& b, const std::string& key) {
        const auto x = a.find(key), y = b.find(key);
        const bool inA = x != a.end() && !x->is_null(), inB = y != b.end() && !y->is_null();
        if (!inA || !inB) return inA == inB;
        return *x == *y || sortedText(*x) == sortedText(*y);
    };
    try {
        std::set<std::string> keys;
        for (const json::Value* record : {&*there, &*here, &*before})
            for (const auto& entry : record->items()) keys.insert(entry.key());
        json::Value merged = *here;
        bool taken = false;
        for (const std::string& key : keys) {
            if (sameValue(*there, *before, key) || !sameValue(*here, *before, key)) continue;
            if (const auto value = there->find(key); value != there->end())
                merged[key] = *value;
            else
                merged.erase(key);
            taken = true;
        }
        if (!taken) return std::nullopt;
        auto settings = json::decode<AppSettings>(merged);
        if (!settings) return std::nullopt;
        // Never written: it stays as this computer has it.
        settings->showTagsOnCustomerDisplay = preferred.showTagsOnCustomerDisplay;
        return std::move(*settings);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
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

std::optional<SyncPayload> confirmedBase(const std::optional<SyncPayload>& base, const SyncPayload& madeFrom,
                                         const SyncPayload& row) {
    if (!base) return base;
    SyncPayload result = *base;
    // Items: the row's copy of an item, byte for byte, is the one the write sent.
    forEachSyncedList([&](size_t, auto list, auto) {
        auto& confirmed = list(result);
        const auto inRow = indexByID(list(row));
        for (const auto& item : list(madeFrom)) {
            const auto there = inRow.find(item.id);
            if (there == inRow.end()) continue;
            const auto sent = sortedJson(item);
            if (!sent || sortedJson(*there->second) != sent) continue;
            const auto held =
                std::find_if(confirmed.begin(), confirmed.end(), [&](const auto& x) { return x.id == item.id; });
            if (held != confirmed.end())
                *held = item;
            else
                confirmed.push_back(item);
        }
    });
    // Settings fields taken as one value each: likewise, key by key.
    const auto sent = json::encode(wholeValueFields(madeFrom.settings)),
               there = json::encode(wholeValueFields(row.settings)),
               before = json::encode(wholeValueFields(result.settings));
    if (!sent || !there || !before) return result;
    try {
        json::Value fields = *before;
        bool changed = false;
        for (const auto& entry : sent->items()) {
            const auto rowValue = there->find(entry.key());
            if (rowValue == there->end() || sortedText(*rowValue) != sortedText(entry.value())) continue;
            const auto held = fields.find(entry.key());
            if (held != fields.end() && sortedText(*held) == sortedText(entry.value())) continue;
            fields[entry.key()] = entry.value();
            changed = true;
        }
        if (!changed) return result;
        auto settings = json::decode<AppSettings>(fields);
        if (!settings) return result;
        // The lists merged item by item and the tombstones stay as confirmed above.
        SyncPayload withFields{std::move(*settings), {}, {}};
        forEachSyncedList([&](size_t, auto list, auto) { list(withFields) = list(result); });
        withFields.settings.syncTombstones = result.settings.syncTombstones;
        withFields.settings.showTagsOnCustomerDisplay = result.settings.showTagsOnCustomerDisplay;
        result.settings = std::move(withFields.settings);
    } catch (const nlohmann::json::exception&) {
    }
    return result;
}

SyncPayload mergeSyncPayload(const SyncPayload& other, const SyncPayload& preferred,
                             const std::optional<SyncPayload>& base, Date now) {
    SyncPayload result = preferred;
    if (base) {
        if (auto settings = takeFieldsChangedOnlyThere(other.settings, preferred.settings, base->settings)) {
            // The merged fields, with the preferred side's lists (merged item by item below) and tombstones.
            SyncPayload merged{std::move(*settings), {}, {}};
            forEachSyncedList([&](size_t, auto list, auto) { std::swap(list(merged), list(result)); });
            std::swap(merged.settings.syncTombstones, result.settings.syncTombstones);
            result = std::move(merged);
        }
    }

    // Items both sides hold keep the version of the side that changed them since the base (the preferred
    // one when both did), in the preferred side's order; the other side adds what is new since the base.
    forEachSyncedList([&](size_t, auto list, auto) {
        const IdSet baseIds = base ? idsOf(list(*base)) : IdSet{};
        const IdSet preferredIds = idsOf(list(preferred));
        auto& merged = list(result);
        if (base) takeChangesMadeOnlyThere(merged, list(other), list(*base));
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

SyncPayload rowWithLocalAdditions(const SyncPayload& row, const SyncPayload& local,
                                  const std::optional<SyncPayload>& notAdded) {
    SyncPayload result = row;
    IdSet known = allItemIDs(row);
    if (notAdded) known.merge(allItemIDs(*notAdded));
    for (const SyncTombstone& t : row.settings.syncTombstones)
        if (!t.restoredAt) known.insert(t.id);
    forEachSyncedList([&](size_t, auto list, auto) {
        for (const auto& item : list(local))
            if (!known.contains(item.id)) list(result).push_back(item);
    });
    return result;
}

}  // namespace corvane::services::sync
