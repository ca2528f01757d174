/*
 * Finds which fields differ between two copies of the synced settings by encoding the records as
 * JSON and comparing key by key, and keeps a date for each field under a path-like name.
 * `changesAround` uses those dates to split a copy's changes at a moment and rebuilds the copy as
 * it stood then. `withEditsAfterUpload` hands that rebuilt copy to the merge as its base, so that
 * just the later edits count as edits, then counts the earlier ones that did not survive. The
 * names built by `settingsField` and `itemField` are the shared key: dates noted under one
 * spelling are found again only under the same one.
 */
#include "services/sync/ChangeDates.h"

#include "model/Json.h"
#include "model/RecycleBin.h"
#include "services/sync/JsonMerge.h"
#include "services/sync/MergeById.h"
#include "services/sync/SettingsMerge.h"
#include "store/core/SyncedLists.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// The keys of a settings record that are no field of their own: the synced lists, whose items have fields of
/// their own, and the deletion records.
bool isListKey(const std::string& key) {
    if (key == "syncTombstones") return true;
    for (const auto& collection : recycleBin::kCollections)
        if (collection.key == key) return true;
    return false;
}

/// The keys whose values differ between two JSON objects, either one lacking a key included.
std::vector<std::string> differingKeys(const json::Value& a, const json::Value& b) {
    // The set takes each key once and in sorted order, so the result does not depend on which side
    // holds a key.
    std::set<std::string> keys;
    for (const auto& entry : a.items()) keys.insert(entry.key());
    for (const auto& entry : b.items()) keys.insert(entry.key());
    std::vector<std::string> differing;
    const auto at = [](const json::Value& object, const std::string& key) -> const json::Value* {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    };
    // A key one side lacks reaches `sameJson` as a null pointer, not as a JSON null.
    for (const std::string& key : keys)
        if (!sameJson(at(a, key), at(b, key))) differing.push_back(key);
    return differing;
}

QString settingsField(const std::string& key) { return QStringLiteral("settings/") + QString::fromStdString(key); }

QString itemField(std::size_t list, const QUuid& id, const std::string& key) {
    // `list` is the index `forEachSyncedList` hands out, so its order and that of `kCollections`
    // must agree; otherwise dates would be filed under another list's name.
    const std::string_view collection = recycleBin::kCollections[list].key;
    return QString::fromLatin1(collection.data(), qsizetype(collection.size())) + u'/' + json::uuidText(id) + u'/' +
           QString::fromStdString(key);
}

/// The first item of `list` with each id.
template <class List>
auto byId(const List& list) {
    std::unordered_map<QUuid, const typename List::value_type*, IdHash<QUuid>> index;
    // `emplace` leaves an id already present alone, which is how the first of two duplicates wins.
    // The index points into `list`, so it must not outlive it or see it resized.
    for (const auto& item : list) index.emplace(item.id, &item);
    return index;
}

/// `here` with the keys `keys` as `there` holds them (left out where `there` lacks one).
void takeKeys(json::Value& here, const json::Value& there, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        if (const auto found = there.find(key); found != there.end())
            here[key] = *found;
        else
            here.erase(key);
}

}  // namespace

std::vector<QString> ChangeDates::changedFields(const SyncPayload& before, const SyncPayload& after) {
    std::vector<QString> fields;
    // Equal records skip the encoding. When either side cannot be encoded, no settings field is
    // reported.
    if (!(before.settings == after.settings)) {
        const auto was = json::encode(before.settings), now = json::encode(after.settings);
        if (was && now)
            for (const std::string& key : differingKeys(*was, *now))
                if (!isListKey(key)) fields.push_back(settingsField(key));
    }
    store::forEachSyncedList([&](std::size_t index, auto list, auto) {
        const auto earlier = byId(list(before));
        for (const auto& item : list(after)) {
            const auto found = earlier.find(item.id);
            // An item only in `after` has no earlier version to compare; one only in `before` is
            // never visited by this loop.
            if (found == earlier.end() || item == *found->second) continue;
            const auto was = json::encode(*found->second), now = json::encode(item);
            if (!was || !now) continue;
            for (const std::string& key : differingKeys(*was, *now)) fields.push_back(itemField(index, item.id, key));
        }
    });
    return fields;
}

void ChangeDates::note(const std::vector<QString>& fields, qint64 ms) {
    // A field changed again takes the newer call's date, so one date per field remains.
    for (const QString& field : fields) m_dates.insert(field, ms);
}

void ChangeDates::spend(qint64 ms) {
    // With dates 100, 200 and 300, `spend(200)` leaves just 300; a change made while the write was
    // under way keeps its date if it is later than `ms`.
    m_dates.removeIf([ms](const auto& entry) { return entry.value() <= ms; });
}

std::optional<qint64> ChangeDates::dateOf(const QString& field) const {
    const auto found = m_dates.constFind(field);
    return found == m_dates.cend() ? std::nullopt : std::optional<qint64>(*found);
}

QString ChangeDates::text() const {
    QJsonObject dates;
    // JSON numbers are doubles here; millisecond dates of about 1.7e12 lie far below 2^53 and come
    // back exact.
    for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it) dates.insert(it.key(), double(it.value()));
    return QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact));
}

ChangeDates ChangeDates::fromText(const QString& text) {
    ChangeDates read;
    // Text that does not parse gives an empty object, hence no dates; entries that are not numbers
    // are skipped one by one.
    const QJsonObject dates = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = dates.begin(); it != dates.end(); ++it)
        if (it.value().isDouble()) read.m_dates.insert(it.key(), qint64(it.value().toDouble()));
    return read;
}

ChangesAround changesAround(const SyncPayload& local, const SyncPayload& base, const ChangeDates& dates, qint64 at,
                            qint64 undatedAt) {
    // `before` starts as all of `local`, so a record that fails to encode or decode below simply
    // stays as it is.
    ChangesAround result{local, {}, {}};
    // Sorts the fields `keys` names (`field(key)`) by when they changed; those changed after `at` are put back in
    // `here` as `there` holds them. Whether any was.
    const auto sort = [&](json::Value& here, const json::Value& there, const std::vector<std::string>& keys,
                          const auto& field) {
        std::vector<std::string> later;
        for (const std::string& key : keys) {
            const QString name = field(key);
            // The moment itself belongs to the earlier side: with `at` 1000, a field dated 1000 is
            // earlier and one dated 1001 later. An undated field follows `undatedAt`, so all
            // undated ones fall on the same side.
            const bool afterwards = dates.dateOf(name).value_or(undatedAt) > at;
            (afterwards ? result.later : result.earlier).push_back(name);
            if (afterwards) later.push_back(key);
        }
        takeKeys(here, there, later);
        return !later.empty();
    };
    if (!(local.settings == base.settings)) {
        auto here = json::encode(local.settings);
        const auto there = json::encode(base.settings);
        if (here && there) {
            std::vector<std::string> keys = differingKeys(*here, *there);
            std::erase_if(keys, isListKey);
            // The names are sorted into `earlier` and `later` whatever happens next; the record is
            // decoded again only if a key was put back.
            if (sort(*here, *there, keys, settingsField))
                if (auto settings = json::decode<AppSettings>(*here)) {
                    // The record was rebuilt from JSON, so this field is copied over directly and
                    // keeps `local`'s value whatever the decoding gave.
                    settings->showTagsOnCustomerDisplay = local.settings.showTagsOnCustomerDisplay;
                    result.before.settings = std::move(*settings);
                }
        }
    }
    store::forEachSyncedList([&](std::size_t index, auto list, auto) {
        const auto inBase = byId(list(base));
        for (auto& item : list(result.before)) {
            const auto found = inBase.find(item.id);
            // Items `base` lacks stay in `before` untouched and add no names: an addition is not a
            // field change.
            if (found == inBase.end() || item == *found->second) continue;
            auto here = json::encode(item);
            const auto there = json::encode(*found->second);
            if (!here || !there) continue;
            const QUuid id = item.id;
            const auto field = [&](const std::string& key) { return itemField(index, id, key); };
            if (sort(*here, *there, differingKeys(*here, *there), field))
                if (auto reverted = json::decode<std::decay_t<decltype(item)>>(*here)) item = std::move(*reverted);
        }
    });
    return result;
}

AfterUpload withEditsAfterUpload(SyncPayload taken, const SyncPayload& local, const SyncPayload& replaced,
                                 const ChangeDates& dates, const UploadDates& when,
                                 const std::optional<QString>& archived) {
    const ChangesAround changes = changesAround(local, replaced, dates, when.uploadedAt, when.localDate);
    // Without later changes the row is taken as it is. Otherwise `changes.before` is the base: a
    // field changed before the upload is equal in it and in `local`, so it does not read as an
    // edit and the upload's value stands.
    AfterUpload result{changes.later.empty()
                           ? std::move(taken)
                           : withEditsSince(taken, local, changes.before, when.localDate > when.rowDate, Date::now()),
                       std::nullopt};
    const std::vector<QString> differing = ChangeDates::changedFields(local, result.merged);
    // An earlier change counts as lost only if the merged copy differs from `local` there. If both
    // computers had set the VAT rate from 20 to 21, the field is in `earlier` but not in
    // `differing`, and nothing is told.
    const auto lost = std::count_if(changes.earlier.begin(), changes.earlier.end(), [&](const QString& field) {
        return std::find(differing.begin(), differing.end(), field) != differing.end();
    });
    if (lost == 0) return result;
    const QString told = lost == 1
                             ? QStringLiteral(
                                   "1 change made here before another computer's \u201CUpload this computer\u201D was "
                                   "replaced by it")
                             : QStringLiteral(
                                   "%1 changes made here before another computer's \u201CUpload this computer\u201D "
                                   "were replaced by it")
                                   .arg(lost);
    // The count is told either way; only the ending depends on whether an archive name was given.
    result.setAside =
        archived ? told + QStringLiteral(", and kept in the sync history (syncHistory/") + *archived + QLatin1Char(')')
                 : told + QStringLiteral("; they could not be kept in the sync history");
    return result;
}

}  // namespace corvane::services::sync
