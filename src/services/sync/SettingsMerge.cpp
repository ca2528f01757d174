#include "services/sync/SettingsMerge.h"

#include "model/Json.h"
#include "model/RecycleBin.h"
#include "platform/BareName.h"
#include "services/sync/JsonMerge.h"
#include "services/sync/MergeById.h"
#include "store/core/SyncedLists.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// A deletion record keeps its copy of the item (what the recycle bin restores) this long after its last event.
constexpr double kTombstoneLifetimeSeconds = 15552000.0;  // 180 days

/// A deletion record whose last event lies at or before `cutoff`: it keeps the id and the dates, which is what
/// keeps its item deleted on a computer that has been away for longer; its copy of the item goes, and one still in
/// the recycle bin leaves it as an emptied bin's would, purged as of its own last event so that no computer reads
/// the ageing as a newer event than a restore made elsewhere.
void age(SyncTombstone& t, Date cutoff) {
    if (t.lastEventDate() > cutoff) return;
    t.payload.reset();
    if (!t.restoredAt && !t.purgedAt) t.purgedAt = t.lastEventDate();
}

using UuidHash = IdHash<QUuid>;
using IdSet = std::unordered_set<QUuid, UuidHash>;

using store::forEachSyncedList;
using store::sortedJson;
using store::sortedJsonText;

/// Whether two JSON values write the same sorted text; a value that cannot be written is like no other.
bool sameSortedText(const json::Value& a, const json::Value& b) {
    const std::optional<QByteArray> text = sortedJsonText(a);
    return text && text == sortedJsonText(b);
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
            found = store::deletionRecordOf(index, *item, name, now);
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

// ---- starter items across computers ------------------------------------------------------------------

/// Uuid texts of this computer's starter items, each to the text of the studio's item it is.
using IdTexts = std::unordered_map<std::string, std::string>;

/// Puts every id text `ids` maps, as a value or a key, in its place throughout `value`. Whether it put any.
bool mapIds(json::Value& value, const IdTexts& ids) {
    if (value.is_string()) {
        const auto to = ids.find(value.get_ref<const std::string&>());
        if (to == ids.end()) return false;
        value = to->second;
        return true;
    }
    bool mapped = false;
    if (value.is_array()) {
        for (json::Value& element : value) mapped = mapIds(element, ids) || mapped;
    } else if (value.is_object()) {
        json::Value object = json::Value::object();
        for (auto& [key, element] : value.items()) {
            mapped = mapIds(element, ids) || mapped;
            const auto to = ids.find(key);
            mapped = mapped || to != ids.end();
            object[to == ids.end() ? key : to->second] = std::move(element);
        }
        value = std::move(object);
    }
    return mapped;
}

/// An item's record without its own id, with the ids of other items `ids` maps, as sorted text: what the item
/// holds whoever's it is.
std::optional<QByteArray> contentText(json::Value record, const IdTexts& ids) {
    if (!record.is_object()) return std::nullopt;
    record.erase("id");
    mapIds(record, ids);
    return sortedJsonText(record);
}

/// What a starter item is across the edits a person makes to it: what it was made from, not what it is
/// called. None for items no starter catalogue holds, which match only by their whole content.
template <class Item>
std::optional<QString> starterIdentity(const Item&) {
    return std::nullopt;
}
std::optional<QString> starterIdentity(const FrameStyle& x) { return platform::bareName(x.swatchPath); }
std::optional<QString> starterIdentity(const RoomScene& x) { return platform::bareName(x.filename); }
std::optional<QString> starterIdentity(const MusicTrack& x) { return platform::bareName(x.filename); }
std::optional<QString> starterIdentity(const WelcomeSlide& x) {
    return QString::number(int(x.kind)) + QLatin1Char('|') + x.imageFilename.value_or(QString());
}
std::optional<QString> starterIdentity(const TagDef& x) {
    return x.key.isEmpty() ? std::nullopt : std::optional<QString>(x.key);
}
std::optional<QString> starterIdentity(const SizePreset& x) {
    return QString::number(x.widthInches, 'g', 17) + QLatin1Char('x') + QString::number(x.heightInches, 'g', 17);
}
std::optional<QString> starterIdentity(const AlbumColour& x) {
    return x.material + QLatin1Char('|') + (x.code.isEmpty() ? x.name : x.code);
}
std::optional<QString> starterIdentity(const AlbumType& x) { return x.name; }
std::optional<QString> starterIdentity(const PrintBoxType& x) { return x.name; }

/// One of the studio's items a starter item may be: an item of the row's list, or one of its deletion records.
struct StudioItem {
    QUuid id;
    std::optional<QByteArray> content;
    std::optional<QString> identity;
    /// A deletion record that no longer keeps its item: the name it keeps.
    std::optional<QString> recordedName;
    bool taken = false;
};

/// Adds to `ids` the starter items of one list (`started`, the list as this computer started from it) that are
/// the studio's items of `studio` or of its deletion records `records` (see firstCopyMerge). `shared`: the ids
/// the row holds or records, which need no match; `startedIDs`: those of every list of the view.
template <class Item, class Name>
void matchStarterItems(std::size_t index, const std::vector<Item>& started, const std::vector<Item>& studio,
                       const std::vector<SyncTombstone>& records, const IdSet& shared, const IdSet& startedIDs,
                       Name name, IdTexts& ids) {
    std::vector<StudioItem> candidates;
    for (const Item& item : studio) {
        if (startedIDs.contains(item.id)) continue;
        const auto record = json::encode(item);
        candidates.push_back({item.id, record ? contentText(*record, {}) : std::nullopt, starterIdentity(item), {}});
    }
    const std::string_view collection = recycleBin::kCollections[index].key;
    IdSet listed;
    for (const Item& item : studio) listed.insert(item.id);
    for (const SyncTombstone& t : records) {
        if (t.restoredAt || t.collection.toStdString() != collection || listed.contains(t.id) ||
            startedIDs.contains(t.id))
            continue;
        StudioItem candidate{t.id, {}, {}, {}};
        if (!t.payload) {
            candidate.recordedName = t.name;
        } else if (auto record = json::parseText(*t.payload)) {
            candidate.content = contentText(*record, {});
            if (auto item = json::decode<Item>(*record)) candidate.identity = starterIdentity(*item);
        }
        candidates.push_back(std::move(candidate));
    }
    if (candidates.empty()) return;

    const auto take = [&](const Item& item, StudioItem& candidate) {
        candidate.taken = true;
        ids.emplace(json::uuidText(item.id).toStdString(), json::uuidText(candidate.id).toStdString());
    };
    std::vector<const Item*> unmatched;
    for (const Item& item : started) {
        if (shared.contains(item.id)) continue;
        const auto record = json::encode(item);
        const std::optional<QByteArray> content = record ? contentText(*record, ids) : std::nullopt;
        const auto same = std::find_if(candidates.begin(), candidates.end(), [&](const StudioItem& c) {
            return !c.taken && content && c.content == content;
        });
        if (same != candidates.end())
            take(item, *same);
        else
            unmatched.push_back(&item);
    }
    // The studio changed its item since, or deleted it: the one of the same identity, when neither side has
    // another that could be it.
    const auto fits = [&](const Item& item, const StudioItem& c) {
        if (c.taken) return false;
        if (c.recordedName) return *c.recordedName == name(item);
        const std::optional<QString> identity = starterIdentity(item);
        return identity && c.identity == identity;
    };
    for (const Item* item : unmatched) {
        StudioItem* only = nullptr;
        int fitting = 0;
        for (StudioItem& c : candidates)
            if (fits(*item, c)) {
                only = &c;
                ++fitting;
            }
        if (fitting != 1) continue;
        const auto rivals =
            std::count_if(unmatched.begin(), unmatched.end(), [&](const Item* other) { return fits(*other, *only); });
        if (rivals == 1) take(*item, *only);
    }
}

/// `payload` with the ids `ids` maps put in their places: those of its items, of every field naming one, and of
/// the deletion records and the items they keep. None when it cannot be written or read back.
std::optional<SyncPayload> withIdsMapped(const SyncPayload& payload, const IdTexts& ids) {
    SyncPayload withoutRecords = payload;
    withoutRecords.settings.syncTombstones.clear();
    auto record = json::encode(withoutRecords);
    if (!record) return std::nullopt;
    mapIds(*record, ids);
    auto mapped = json::decode<SyncPayload>(*record);
    if (!mapped) return std::nullopt;
    mapped->settings.showTagsOnCustomerDisplay = payload.settings.showTagsOnCustomerDisplay;
    for (SyncTombstone t : payload.settings.syncTombstones) {
        if (const auto to = ids.find(json::uuidText(t.id).toStdString()); to != ids.end())
            t.id = QUuid::fromString(QString::fromStdString(to->second));
        if (t.payload)
            if (auto kept = json::parseText(*t.payload); kept && mapIds(*kept, ids))
                if (auto text = sortedJsonText(*kept)) t.payload = std::move(*text);
        mapped->settings.syncTombstones.push_back(std::move(t));
    }
    return std::move(*mapped);
}
}  // namespace

std::optional<QByteArray> syncBytes(const SyncPayload& payload) { return sortedJson(payload); }

bool sameSyncedSettings(const SyncPayload& a, const SyncPayload& b) { return syncBytes(a) == syncBytes(b); }

bool lacksItemsOf(const SyncPayload& copy, const SyncPayload& base) {
    IdSet held = allItemIDs(copy);
    for (const SyncTombstone& t : copy.settings.syncTombstones)
        if (!t.restoredAt) held.insert(t.id);
    const IdSet inBase = allItemIDs(base);
    return std::any_of(inBase.begin(), inBase.end(), [&](const QUuid& id) { return !held.contains(id); });
}

std::vector<std::string> keysLacked(const QJsonObject& settings) {
    // The keys a record with nothing set holds: every optional is absent there.
    static const std::vector<std::string> alwaysWritten = [] {
        std::vector<std::string> keys;
        if (auto record = json::encode(AppSettings{}))
            for (const auto& entry : record->items()) keys.push_back(entry.key());
        return keys;
    }();
    std::vector<std::string> lacked;
    for (const std::string& key : alwaysWritten) {
        const QJsonValue value = settings.value(QString::fromStdString(key));
        if (value.isUndefined() || value.isNull()) lacked.push_back(key);
    }
    return lacked;
}

std::vector<std::string> listsLacked(const QJsonObject& data) {
    std::vector<std::string> lacked;
    for (const char* key : {"frames", "customLayouts"}) {
        const QJsonValue value = data.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) lacked.emplace_back(key);
    }
    return lacked;
}

SyncPayload withKeysLackedFrom(const SyncPayload& row, const RowLacks& lacked, const SyncPayload& local) {
    if (lacked.empty()) return row;
    const auto lacks = [&lacked](std::string_view list) {
        return std::find(lacked.lists.begin(), lacked.lists.end(), list) != lacked.lists.end();
    };
    SyncPayload result{row.settings, lacks("frames") ? local.frames : row.frames,
                       lacks("customLayouts") ? local.customLayouts : row.customLayouts};
    if (lacked.settings.empty()) return result;
    auto filled = json::encode(row.settings);
    const auto from = json::encode(local.settings);
    if (!filled || !from) return result;
    for (const std::string& key : lacked.settings)
        if (const auto value = from->find(key); value != from->end()) (*filled)[key] = *value;
    // A whole record leaves an optional key out only when it is unset; one that lacks keys every version writes
    // says nothing by leaving one out either, so the logo or the default frame stays as it is here.
    for (const auto& entry : from->items())
        if (!filled->contains(entry.key())) (*filled)[entry.key()] = entry.value();
    auto settings = json::decode<AppSettings>(*filled);
    if (!settings) return result;
    result.settings = std::move(*settings);
    result.settings.showTagsOnCustomerDisplay = row.settings.showTagsOnCustomerDisplay;
    return result;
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
            if (rowValue == there->end() || !sameSortedText(*rowValue, entry.value())) continue;
            const auto held = fields.find(entry.key());
            if (held != fields.end() && sameSortedText(*held, entry.value())) continue;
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
                             const std::optional<SyncPayload>& base, Date now, Missing missing) {
    SyncPayload result{preferred.settings, {}, {}};
    if (base)
        if (auto settings = mergedSettingsFields(other.settings, preferred.settings, base->settings))
            result.settings = std::move(*settings);

    // Items both sides hold keep what each side changed since the base, field by field (the preferred side's
    // value where both changed one); either side adds what is new since the base. An item one side no longer
    // holds stays, between two computers' copies, until a deletion record removes it below.
    forEachSyncedList([&](size_t, auto list, auto) {
        list(result) = mergeById(
            base ? &list(*base) : nullptr, list(preferred), list(other),
            [](const auto& item) -> const QUuid& { return item.id; },
            [](const auto& here, const auto& there, const auto* before) { return mergedItem(here, there, before); },
            missing == Missing::kept);
    });

    TombstoneTable table(base ? &base->settings.syncTombstones : nullptr);
    for (const SyncTombstone& t : other.settings.syncTombstones) table.offer(t);
    for (const SyncTombstone& t : preferred.settings.syncTombstones) table.offer(t);

    if (base) {
        const IdSet inPreferred = allItemIDs(preferred);
        const IdSet inOther = allItemIDs(other);
        for (const QUuid& id : allItemIDs(*base)) {
            const bool keptByPreferred = inPreferred.contains(id), keptByOther = inOther.contains(id);
            if (keptByPreferred == keptByOther) continue;
            // A deletion record in force keeps its date and takes the copy of the side that still holds the item
            // when that side changed it since the base (the newest either side had), unless the bin was emptied.
            const SyncTombstone* held = table.find(id);
            if (!held || held->restoredAt || held->purgedAt) continue;
            if (auto newer = describeChangedItem(id, keptByPreferred ? preferred : other, *base, now);
                newer && (newer->payload != held->payload || newer->name != held->name)) {
                SyncTombstone refreshed = *held;
                refreshed.payload = std::move(newer->payload);
                refreshed.name = std::move(newer->name);
                table.put(std::move(refreshed));
            }
        }
    }

    const Date cutoff = now.addingSeconds(-kTombstoneLifetimeSeconds);
    std::vector<SyncTombstone> kept = table.take();
    for (SyncTombstone& t : kept) age(t, cutoff);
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
    // A deletion or a restore made here is this computer's edit as much as an addition is: its record meets the
    // row's as in any merge, the later event winning. A record the view held already is none of them: where the
    // row lacks it (a forced upload from a computer without it), the row stands.
    const std::vector<SyncTombstone> noRecords;
    const std::vector<SyncTombstone>& viewRecords = notAdded ? notAdded->settings.syncTombstones : noRecords;
    TombstoneTable table(&viewRecords);
    for (const SyncTombstone& t : row.settings.syncTombstones) table.offer(t);
    IdSet restoredHere;
    for (const SyncTombstone& t : local.settings.syncTombstones) {
        if (std::find(viewRecords.begin(), viewRecords.end(), t) != viewRecords.end()) continue;
        table.offer(t);
        if (const SyncTombstone* taken = table.find(t.id); t.restoredAt && taken && *taken == t)
            restoredHere.insert(t.id);
    }
    std::vector<SyncTombstone> records = table.take();
    IdSet inForce;
    for (const SyncTombstone& t : records)
        if (!t.restoredAt) inForce.insert(t.id);
    const IdSet inRow = allItemIDs(row);
    const IdSet inView = notAdded ? allItemIDs(*notAdded) : IdSet{};
    forEachSyncedList([&](size_t, auto list, auto) {
        auto& items = list(result);
        for (const auto& item : list(local))
            if (!inRow.contains(item.id) && !inForce.contains(item.id) &&
                (!inView.contains(item.id) || restoredHere.contains(item.id)))
                items.push_back(item);
        std::erase_if(items, [&](const auto& x) { return inForce.contains(x.id); });
    });
    result.settings.syncTombstones = std::move(records);
    return result;
}

SyncPayload withEditsSince(const SyncPayload& row, const SyncPayload& local, const SyncPayload& before, bool localWins,
                           Date now) {
    // Both copies of this computer's hold only the items the row holds, and the row's deletion records: what is left
    // to merge is the fields.
    const IdSet inRow = allItemIDs(row);
    const auto onlyTheRows = [&](SyncPayload copy) {
        forEachSyncedList([&](size_t, auto list, auto) {
            std::erase_if(list(copy), [&](const auto& item) { return !inRow.contains(item.id); });
        });
        copy.settings.syncTombstones = row.settings.syncTombstones;
        return copy;
    };
    const SyncPayload edited = onlyTheRows(local);
    const std::optional<SyncPayload> base = onlyTheRows(before);
    return localWins ? mergeSyncPayload(row, edited, base, now) : mergeSyncPayload(edited, row, base, now);
}

SyncPayload withoutUntouchedStarterItems(const SyncPayload& copy, const SyncPayload& startedFrom,
                                         const SyncPayload& row) {
    SyncPayload result = copy;
    const IdSet inRow = allItemIDs(row);
    const IdSet started = allItemIDs(startedFrom);
    IdSet recordedInRow;
    for (const SyncTombstone& t : row.settings.syncTombstones) recordedInRow.insert(t.id);
    forEachSyncedList([&](size_t, auto list, auto) {
        const auto asStarted = indexByID(list(startedFrom));
        std::erase_if(list(result), [&](const auto& item) {
            const auto at = asStarted.find(item.id);
            return at != asStarted.end() && !inRow.contains(item.id) && *at->second == item;
        });
    });
    std::erase_if(result.settings.syncTombstones, [&](const SyncTombstone& t) {
        return started.contains(t.id) && !inRow.contains(t.id) && !recordedInRow.contains(t.id);
    });
    return result;
}

FirstCopyMerge firstCopyMerge(const SyncPayload& copy, const SyncPayload& startedFrom, const SyncPayload& row) {
    IdSet shared = allItemIDs(row);
    for (const SyncTombstone& t : row.settings.syncTombstones) shared.insert(t.id);
    const IdSet startedIDs = allItemIDs(startedFrom);
    IdTexts ids;
    // The colours first: the built-in album types hold copies of them, which match only once their ids do.
    for (const bool colours : {true, false})
        forEachSyncedList([&](size_t index, auto list, auto name) {
            const std::string_view key = recycleBin::kCollections[index].key;
            if ((key == "albumColours" || key == "ribbonColours") != colours) return;
            matchStarterItems(index, list(startedFrom), list(row), row.settings.syncTombstones, shared, startedIDs,
                              name, ids);
        });
    std::optional<SyncPayload> base = ids.empty() ? std::nullopt : withIdsMapped(startedFrom, ids);
    std::optional<SyncPayload> own = base ? withIdsMapped(copy, ids) : std::nullopt;
    // A copy that cannot be written or read back is merged as it stands, its ids its own.
    if (!own) return {withoutUntouchedStarterItems(copy, startedFrom, row), startedFrom};
    return {withoutUntouchedStarterItems(*own, *base, row), std::move(*base)};
}

}  // namespace corvane::services::sync
