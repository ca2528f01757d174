#include "services/sync/SettingsMerge.h"

#include "model/Json.h"
#include "model/RecycleBin.h"
#include "services/sync/JsonMerge.h"
#include "services/sync/MergeById.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// Tombstones are forgotten this long after their last event.
constexpr double kTombstoneLifetimeSeconds = 15552000.0;  // 180 days

using UuidHash = IdHash<QUuid>;
using IdSet = std::unordered_set<QUuid, UuidHash>;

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

/// `here` with what only `there` changed since `before`, field by field through the records' JSON (see
/// mergeJson); a field both changed keeps `here`'s value. `here` when a version cannot be written or the merge
/// cannot be read back: a version that cannot be written is never taken.
template <class Record>
Record mergedRecord(const Record& here, const Record& there, const Record& before) {
    auto mine = json::encode(here);
    const auto theirs = json::encode(there), base = json::encode(before);
    if (!mine || !theirs || !base || !mergeJson(*mine, &*base, &*theirs)) return here;
    auto merged = json::decode<Record>(*mine);
    return merged ? std::move(*merged) : here;
}

/// An item both sides hold: the preferred version when the other side did not change it since the base (or
/// there is no base), else the two versions merged field by field.
template <class Item>
Item mergedItem(const Item& here, const Item& there, const Item* before) {
    if (before == nullptr || there == *before || here == there) return here;
    return mergedRecord(here, there, *before);
}

/// `settings` without the lists merged item by item and the tombstones: the fields merged as one record.
AppSettings wholeValueFields(const AppSettings& settings) {
    SyncPayload payload{settings, {}, {}};
    forEachSyncedList([&](size_t, auto list, auto) { list(payload).clear(); });
    payload.settings.syncTombstones.clear();
    return std::move(payload.settings);
}

/// The fields of the settings record other than the thirteen synced lists and the tombstones (which stay
/// empty here), merged field by field as mergeJson does (a rate card key by key, its bands by id; the lists of
/// records by id), and the payment methods as a set of texts. None when the other side changed nothing since
/// the base, or when a record cannot be written or the result read back: the preferred record then stands.
std::optional<AppSettings> mergedSettingsFields(const AppSettings& other, const AppSettings& preferred,
                                                const AppSettings& base) {
    if (other == base) return std::nullopt;
    auto there = json::encode(wholeValueFields(other)), here = json::encode(wholeValueFields(preferred)),
         before = json::encode(wholeValueFields(base));
    if (!there || !here || !before) return std::nullopt;
    // Each side's additions and removals of a payment method are kept, not only one side's list.
    const auto takeTexts = [](json::Value& record) {
        json::Value texts = std::move(record["paymentMethods"]);
        record.erase("paymentMethods");
        return texts;
    };
    json::Value methods = takeTexts(*here);
    const json::Value methodsBefore = takeTexts(*before), methodsThere = takeTexts(*there);
    bool changed = mergeJson(*here, &*before, &*there);
    changed = mergeTexts(methods, &methodsBefore, &methodsThere) || changed;
    if (!changed) return std::nullopt;
    (*here)["paymentMethods"] = std::move(methods);
    auto settings = json::decode<AppSettings>(*here);
    if (!settings) return std::nullopt;
    // Never written: it stays as this computer has it.
    settings->showTagsOnCustomerDisplay = preferred.showTagsOnCustomerDisplay;
    return std::move(*settings);
}

template <class List>
const typename List::value_type* findItemWithID(const List& list, const QUuid& id) {
    const auto item = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.id == id; });
    return item == list.end() ? nullptr : &*item;
}

/// The deletion record of `item` of the list at `index`, dated `now`; none when the item cannot be written.
template <class Item, class Name>
std::optional<SyncTombstone> deletionRecordOf(size_t index, const Item& item, Name name, const QUuid& id, Date now) {
    auto bytes = sortedJson(item);
    if (!bytes) return std::nullopt;
    SyncTombstone t;
    t.id = id;
    t.deletedAt = now;
    t.collection = collectionKey(index);
    t.name = name(item);
    t.payload = std::move(*bytes);
    return t;
}

/// The deletion record of the first item with `id` in `from`, searching the lists in order; an item that
/// cannot be written is passed over.
std::optional<SyncTombstone> describeDeletedItem(const QUuid& id, const SyncPayload& from, Date now) {
    std::optional<SyncTombstone> found;
    forEachSyncedList([&](size_t index, auto list, auto name) {
        if (found) return;
        if (const auto* item = findItemWithID(list(from), id)) found = deletionRecordOf(index, *item, name, id, now);
    });
    return found;
}

/// The deletion record of the item `id` as `side` holds it, when `side` changed it since `base`; none when it
/// stands there as in the base, or cannot be written.
std::optional<SyncTombstone> describeChangedItem(const QUuid& id, const SyncPayload& side, const SyncPayload& base,
                                                 Date now) {
    std::optional<SyncTombstone> found;
    bool seen = false;
    forEachSyncedList([&](size_t index, auto list, auto name) {
        if (seen) return;
        const auto* item = findItemWithID(list(side), id);
        if (item == nullptr) return;
        seen = true;
        if (const auto* before = findItemWithID(list(base), id); before == nullptr || !(*before == *item))
            found = deletionRecordOf(index, *item, name, id, now);
    });
    return found;
}

/// Tombstones keyed by id in the order first seen. A held one is replaced by one with a later last event; on
/// an equal date, by a different one when the held one is as the base had it (the incoming one changed since).
class TombstoneTable {
public:
    explicit TombstoneTable(const std::vector<SyncTombstone>* base) : m_base(base) {}

    void offer(const SyncTombstone& incoming) {
        const auto at = m_index.find(incoming.id);
        if (at == m_index.end()) {
            m_index.emplace(incoming.id, m_list.size());
            m_list.push_back(incoming);
            return;
        }
        SyncTombstone& held = m_list[at->second];
        const Date incomingDate = incoming.lastEventDate(), heldDate = held.lastEventDate();
        if (incomingDate > heldDate || (incomingDate == heldDate && !(incoming == held) && isAsInBase(held)))
            held = incoming;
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
    bool isAsInBase(const SyncTombstone& t) const {
        return m_base != nullptr && std::find(m_base->begin(), m_base->end(), t) != m_base->end();
    }

    const std::vector<SyncTombstone>* m_base;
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
    SyncPayload result{preferred.settings, {}, {}};
    if (base)
        if (auto settings = mergedSettingsFields(other.settings, preferred.settings, base->settings))
            result.settings = std::move(*settings);

    // Items both sides hold keep what each side changed since the base, field by field (the preferred side's
    // value where both changed one); the other side adds what is new since the base. An item the other side
    // deleted stays until its deletion record removes it below.
    forEachSyncedList([&](size_t, auto list, auto) {
        list(result) = mergeById(
            base ? &list(*base) : nullptr, list(preferred), list(other),
            [](const auto& item) -> const QUuid& { return item.id; },
            [](const auto& here, const auto& there, const auto* before) { return mergedItem(here, there, before); },
            true);
    });

    TombstoneTable table(base ? &base->settings.syncTombstones : nullptr);
    for (const SyncTombstone& t : other.settings.syncTombstones) table.offer(t);
    for (const SyncTombstone& t : preferred.settings.syncTombstones) table.offer(t);

    if (base) {
        const IdSet inBase = allItemIDs(*base);
        const IdSet inPreferred = allItemIDs(preferred);
        const IdSet inOther = allItemIDs(other);
        for (const QUuid& id : inBase) {
            const bool keptByPreferred = inPreferred.contains(id), keptByOther = inOther.contains(id);
            if (keptByPreferred && keptByOther) continue;
            // The copy a deletion keeps is the newest either side had: the one the side that still holds the item
            // holds (it may have changed it since the base), else the base's.
            const SyncPayload* holder = keptByPreferred ? &preferred : keptByOther ? &other : nullptr;
            // An earlier deletion still in force keeps its date, and takes the holder's newer copy unless the bin
            // was emptied; a restored item deleted again is recorded anew.
            if (const SyncTombstone* held = table.find(id); held && !held->restoredAt) {
                if (holder && !held->purgedAt)
                    if (auto newer = describeChangedItem(id, *holder, *base, now);
                        newer && (newer->payload != held->payload || newer->name != held->name)) {
                        SyncTombstone refreshed = *held;
                        refreshed.payload = std::move(newer->payload);
                        refreshed.name = std::move(newer->name);
                        table.put(std::move(refreshed));
                    }
                continue;
            }
            auto fresh = holder ? describeDeletedItem(id, *holder, now) : std::nullopt;
            if (!fresh) fresh = describeDeletedItem(id, *base, now);
            if (fresh) table.put(std::move(*fresh));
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

SyncPayload rowWithLocalAdditions(const SyncPayload& row, const SyncPayload& local, const SyncPayload* notAdded) {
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
