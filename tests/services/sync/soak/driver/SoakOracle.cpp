/*
 * Keeps a model of what every tracked item and field should hold while several computers edit and
 * sync, and compares real payloads with it. Payloads are flattened to string keys, begin() seeds
 * the entries, and edits, saves, jobs and restarts then have to be reported in the order they
 * happen. A saved edit waits as pending and gets a publication stamp when a job that carried it
 * succeeds. Comparing those stamps with what a computer has seen decides which keys it may be
 * offered for writing or deleting. check() reports differences as text.
 */
#include "SoakOracle.h"

#include "model/JsonFwd.h"
#include "services/sync/SettingsMerge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::test::soak {

namespace {

/// The top-level parts ("frames", "settings.vatRatePercent", …) in which two payloads differ.
QStringList differingParts(const store::SyncPayload& a, const store::SyncPayload& b) {
    // The parsed objects are compared, not the bytes, so the order of keys makes no difference. A
    // payload that cannot be written out counts as an empty object.
    const QJsonObject ja = QJsonDocument::fromJson(services::sync::syncBytes(a).value_or(QByteArray())).object();
    const QJsonObject jb = QJsonDocument::fromJson(services::sync::syncBytes(b).value_or(QByteArray())).object();
    QStringList parts;
    for (const QString& key : {QStringLiteral("frames"), QStringLiteral("customLayouts")})
        if (ja.value(key) != jb.value(key)) parts << key;
    const QJsonObject sa = ja.value(QStringLiteral("settings")).toObject();
    const QJsonObject sb = jb.value(QStringLiteral("settings")).toObject();
    // The keys of both sides are joined, so a setting that only one payload has is reported too: a
    // missing value is undefined and equals no present one.
    QStringList keys = sa.keys() + sb.keys();
    keys.removeDuplicates();
    for (const QString& key : keys)
        if (sa.value(key) != sb.value(key)) parts << QStringLiteral("settings.") + key;
    return parts;
}

/// The file an item names in a payload: a moulding's swatch, a room's photo; empty for others and for fields.
QString fileOf(const store::SyncPayload& payload, const QString& key) {
    // The whole key has to match, so a field's key such as "room:<id>/name" finds nothing and a
    // file is looked up once, under its item.
    for (const FrameStyle& f : payload.frames)
        if (key == QStringLiteral("frame:") + json::uuidText(f.id)) return f.swatchPath;
    for (const RoomScene& r : payload.settings.roomScenes)
        if (key == QStringLiteral("room:") + json::uuidText(r.id)) return r.filename;
    return {};
}

}  // namespace

std::map<QString, QString> soakValues(const store::SyncPayload& payload) {
    const AppSettings& s = payload.settings;
    std::map<QString, QString> values{
        {QStringLiteral("vat"), valueText(s.vatRatePercent)},
        {QStringLiteral("slide"), valueText(s.slideDuration)},
        {QStringLiteral("currency"), s.currencyCode},
        {QStringLiteral("auto"), s.autoSlideshow ? QStringLiteral("true") : QStringLiteral("false")}};
    const auto item = [&](const QString& key, std::initializer_list<std::pair<const char*, QString>> fields) {
        // The item's own key maps to an empty string and stands for its existence; the fields
        // follow under keys of their own. An item that is gone leaves no key at all.
        values[key] = QString();
        for (const auto& [field, value] : fields) values[fieldOf(key, QString::fromLatin1(field))] = value;
    };
    for (const FrameStyle& f : payload.frames)
        item(QStringLiteral("frame:") + json::uuidText(f.id), {{"name", f.name}, {"uplift", valueText(f.priceUplift)}});
    // An unset scale becomes "-", which no number is written as, so unset and any set value stay
    // different.
    for (const RoomScene& r : s.roomScenes)
        item(QStringLiteral("room:") + json::uuidText(r.id),
             {{"name", r.name}, {"ppi", r.pixelsPerInch ? valueText(*r.pixelsPerInch) : QStringLiteral("-")}});
    for (const SizePreset& p : s.printSizes)
        item(QStringLiteral("size:") + json::uuidText(p.id),
             {{"dims", valueText(p.widthInches) + QChar(0x00D7) + valueText(p.heightInches)},
              {"price", valueText(p.price)}});
    return values;
}

// Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
// values: 20 gives "20" and 0.1 gives "0.10000000000000001".
QString valueText(double value) { return QString::number(value, 'g', 17); }

// A field of an item gets its item's kind: "room:7/name" is a room. Kind::field is left for the
// settings that belong to no item, so callers look at the entry's item to tell the two apart.
Kind kindOf(const QString& key) {
    if (key.startsWith(QLatin1String("frame:"))) return Kind::frame;
    if (key.startsWith(QLatin1String("room:"))) return Kind::room;
    if (key.startsWith(QLatin1String("size:"))) return Kind::size;
    return Kind::field;
}

// "room:7/name" gives "room:7"; "room:7" and "vat" have no slash and give an empty string.
QString itemOf(const QString& key) {
    const qsizetype slash = key.indexOf(u'/');
    return slash < 0 ? QString() : key.left(slash);
}

QString fieldOf(const QString& item, const QString& field) { return item + u'/' + field; }

void SoakOracle::begin(const store::SyncPayload& start) {
    m_entries.clear();
    for (auto& [key, value] : soakValues(start)) {
        Entry& e = m_entries[key];
        e.kind = kindOf(key);
        e.item = itemOf(key);
        e.value = value;
        // Stamp 0 marks what was in the row from the start; a computer whose seen is 0 or more
        // holds it.
        e.publishedAt = 0;
        e.createdAt = 0;
    }
}

// A computer holds the latest value if it wrote it, or if the value was published no later than
// what it has seen. With a publication at stamp 5, a computer that has seen 4 does not hold it,
// one that has seen 5 does.
bool SoakOracle::holdsLatest(int c, const Entry& e) const {
    return !e.deleted && (e.lastWriter == c || (e.publishedAt && *e.publishedAt <= m_computers[size_t(c)].seen));
}

// Looks at the unsaved edits of all computers, not just those of the one asking, so two of them
// are not sent after the same key. A frozen item also blocks its fields.
bool SoakOracle::unsettled(const QString& key) const {
    const QString item = itemOf(key);
    if (const auto e = m_entries.find(key); e != m_entries.end() && e->second.frozen) return true;
    if (const auto e = m_entries.find(item); !item.isEmpty() && e != m_entries.end() && e->second.frozen) return true;
    for (const Computer& computer : m_computers)
        for (const Unsaved& u : computer.unsaved) {
            // A field written: that field, and the deletion of its item. An item added or deleted: all of it.
            if (key == u.key) return true;
            // An unsaved write to "room:7/name" blocks that field and the deletion of "room:7",
            // but not "room:7/ppi". An unsaved addition or deletion of "room:7" blocks its fields
            // as well.
            if (u.what == Unsaved::What::write ? key == itemOf(u.key) : item == u.key) return true;
        }
    return false;
}

std::vector<QString> SoakOracle::writableSettings(int c) const {
    std::vector<QString> keys;
    for (const auto& [key, e] : m_entries)
        if (e.kind == Kind::field && holdsLatest(c, e) && !unsettled(key)) keys.push_back(key);
    return keys;
}

std::vector<QString> SoakOracle::writableFields(int c, Kind kind, const QString& field) const {
    std::vector<QString> keys;
    const QString suffix = u'/' + field;
    // Only a key with a slash can end in the suffix, so e.item names an entry here and at() finds
    // it.
    for (const auto& [key, e] : m_entries)
        if (e.kind == kind && key.endsWith(suffix) && !m_entries.at(e.item).deleted && holdsLatest(c, e) &&
            !unsettled(key))
            keys.push_back(key);
    return keys;
}

std::vector<QString> SoakOracle::deletable(int c, Kind kind) const {
    std::vector<QString> keys;
    for (const auto& [key, e] : m_entries) {
        if (e.kind != kind || kind == Kind::field || !e.item.isEmpty() || e.deleted || e.kept || unsettled(key))
            continue;
        // Deleting needs less than writing: it is enough that the computer made the item or has
        // seen it created.
        if (holdsLatest(c, e) || e.creator == c || (e.createdAt && *e.createdAt <= m_computers[size_t(c)].seen))
            keys.push_back(key);
    }
    return keys;
}

int SoakOracle::liveCount(Kind kind) const {
    // Fields carry the kind of their item, so only entries without a parent are counted, each item
    // once.
    return int(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return entry.second.kind == kind && entry.second.item.isEmpty() && !entry.second.deleted;
    }));
}

QString SoakOracle::whyHeld(int c, const QString& key) const {
    const Entry& e = m_entries.at(key);
    if (e.lastWriter == c || e.creator == c) return QStringLiteral("which it had written itself");
    return QStringLiteral("which had reached the row before its last successful sync was asked for");
}

// The keys of one call share a write number and one pending record. ended() compares that number
// with the entry's to see whether a key has been written again since.
void SoakOracle::record(int c, const std::vector<QString>& keys) {
    Computer& computer = m_computers[size_t(c)];
    const int write = ++m_writes;
    for (const QString& key : keys) {
        Entry& e = m_entries[key];
        e.lastWriter = c;
        e.lastWrite = write;
        // The new value is not in the row yet, so until a sync carries it only the writer passes
        // holdsLatest().
        e.publishedAt.reset();
    }
    // Carried by the operations that start after the acknowledgement counted last.
    computer.pending.push_back({keys, write, computer.acks});
}

void SoakOracle::apply(int c, const Unsaved& edit) {
    switch (edit.what) {
        case Unsaved::What::write:
            m_entries.at(edit.key).value = edit.value;
            return record(c, {edit.key});
        case Unsaved::What::add: {
            std::vector<QString> keys{edit.key};
            for (const auto& [field, value] : edit.fields) keys.push_back(fieldOf(edit.key, field));
            for (const QString& key : keys) {
                Entry& e = m_entries[key];
                e.kind = kindOf(key);
                e.item = itemOf(key);
                e.creator = c;
                // Skips the item's key and the slash: with the item "room:7", "room:7/name" loses
                // 7 characters and leaves "name".
                e.value = key == edit.key ? QString() : edit.fields.at(key.mid(edit.key.size() + 1));
            }
            return record(c, keys);
        }
        case Unsaved::What::erase:
            // The entry stays in the map marked as deleted, so check() can tell an item that came
            // back from one nobody added.
            m_entries.at(edit.key).deleted = true;
            return record(c, {edit.key});
    }
}

// An edit not saved yet is only queued and the entry keeps its old value; savedAll() applies it
// later, or dropUnsaved() settles what became of it.
void SoakOracle::wrote(int c, const QString& key, const QString& value, bool saved) {
    const Unsaved edit{Unsaved::What::write, key, value, {}};
    if (saved) return apply(c, edit);
    m_computers[size_t(c)].unsaved.push_back(edit);
}

void SoakOracle::added(int c, const QString& item, const std::map<QString, QString>& fields, bool saved) {
    const Unsaved edit{Unsaved::What::add, item, {}, fields};
    if (saved) return apply(c, edit);
    m_computers[size_t(c)].unsaved.push_back(edit);
}

void SoakOracle::deleted(int c, const QString& key, bool saved) {
    const Unsaved edit{Unsaved::What::erase, key, {}, {}};
    if (saved) return apply(c, edit);
    m_computers[size_t(c)].unsaved.push_back(edit);
}

int SoakOracle::savedAll(int c) {
    // Written by this save, they go out with the operations that start after it, as its own edits do.
    const std::vector<Unsaved> edits = std::exchange(m_computers[size_t(c)].unsaved, {});
    // The edits are applied in the order they were made, so of two writes to one key the later one
    // stands.
    for (const Unsaved& edit : edits) apply(c, edit);
    return int(edits.size());
}

void SoakOracle::wroteOut(int c) {
    // The mark makes dropUnsaved() treat these edits as possibly on disk instead of lost with the
    // memory.
    for (Unsaved& edit : m_computers[size_t(c)].unsaved) edit.wentOut = true;
}

// Settles the unsaved edits of a computer whose memory is gone. Those that never went out are
// lost; for the others either outcome is accepted, and the key is frozen so that no further edit
// builds on it.
SoakOracle::Unsettled SoakOracle::dropUnsaved(int c) {
    Unsettled dropped;
    for (const Unsaved& edit : std::exchange(m_computers[size_t(c)].unsaved, {})) {
        if (!edit.wentOut) {
            // Only in the memory that went: the old value stands.
            ++dropped.gone;
            continue;
        }
        ++dropped.uncertain;
        switch (edit.what) {
            case Unsaved::What::write: {
                Entry& e = m_entries.at(edit.key);
                // The old value stays the expected one and the new one is accepted beside it:
                // after an uncertain write from 20 to 25, check() takes both.
                e.alsoTaken << edit.value;
                e.frozen = true;
                break;
            }
            case Unsaved::What::add:
                apply(c, edit);
                // Takes back the pending record that apply() has just pushed, so no later sync
                // stamps an addition that may never have reached the disk.
                m_computers[size_t(c)].pending.pop_back();
                m_entries.at(edit.key).mayBeAbsent = true;
                m_entries.at(edit.key).frozen = true;
                break;
            case Unsaved::What::erase:
                // The item is not marked as deleted, so check() accepts it both present and
                // absent.
                m_entries.at(edit.key).mayBeAbsent = true;
                m_entries.at(edit.key).frozen = true;
                break;
        }
    }
    return dropped;
}

void SoakOracle::started(int c, int job, int acks, std::optional<int> askedAt) {
    m_computers[size_t(c)].jobs[job] = {acks, askedAt};
}

void SoakOracle::ended(int c, int job, bool synced) {
    Computer& computer = m_computers[size_t(c)];
    const auto found = computer.jobs.find(job);
    // An unknown job is ignored, such as one whose computer was restarted or renewed after it
    // began.
    if (found == computer.jobs.end()) return;
    const Job ended = found->second;
    computer.jobs.erase(found);
    // After a failed job the pending writes stay, and a later job that succeeds publishes them.
    if (!synced) return;
    // Every write acknowledged before the operation began is in the row now.
    std::erase_if(computer.pending, [&](const Pending& p) {
        // A write recorded at 4 acknowledgements is not carried by a job that started at 3, but is
        // by one that started at 4.
        if (p.ack > ended.acks) return false;
        const int stamp = ++m_stamp;
        for (const QString& key : p.keys) {
            Entry& e = m_entries.at(key);
            // The key was written again after this record, so the row does not hold its latest
            // value yet; the newer record will stamp it.
            if (e.lastWrite != p.write) continue;
            e.publishedAt = stamp;
            // Keeps the first publication, so later writes do not make the entry look newly
            // created.
            if (!e.createdAt) e.createdAt = e.publishedAt;
        }
        return true;
    });
    // A sync sees what was in the row when it was asked for.
    if (ended.askedAt) computer.seen = std::max(computer.seen, *ended.askedAt);
}

SoakOracle::Unsettled SoakOracle::restarted(int c) {
    const Unsettled dropped = dropUnsaved(c);
    Computer& computer = m_computers[size_t(c)];
    computer.jobs.clear();
    // The new run counts acknowledgements from 0. A pending write still marked with 7 from the old
    // run would wait until the new count got that far, hence the reset below.
    computer.acks = 0;
    // The writes it acknowledged are on its disk: the new run's first operation carries them.
    for (Pending& p : computer.pending) p.ack = 0;
    return dropped;
}

void SoakOracle::setAside(int c, const QString& key, const QString& value) {
    Entry& e = m_entries.at(key);
    // The computer's own last write to the key no longer counts, so its record goes and no later
    // sync publishes it.
    std::erase_if(m_computers[size_t(c)].pending, [&](const Pending& p) { return p.write == e.lastWrite; });
    e.value = value;
    // No computer has the index -1, so from here the stamp alone decides who holds the value.
    e.lastWriter = -1;
    e.lastWrite = ++m_writes;
    // In the row since before either computer's last sync.
    e.publishedAt = 0;
}

SoakOracle::Unsettled SoakOracle::renewed(int c) {
    // Has to come before the reset, which clears the unsaved edits it reads.
    const Unsettled dropped = dropUnsaved(c);
    Computer& computer = m_computers[size_t(c)];
    computer = Computer{};
    // Below every stamp, the start's included: nothing published is held.
    computer.seen = -1;
    for (auto& [key, e] : m_entries) {
        // The renewed computer starts with nothing, so what it wrote or made before must not count
        // as held by it.
        if (e.lastWriter == c) e.lastWriter = -1;
        if (e.creator == c) e.creator = -1;
    }
    return dropped;
}

QStringList SoakOracle::check(const std::vector<store::SyncPayload>& holders, const QStringList& names,
                              const std::function<bool(int, const QString&, const QString&)>& hasFile,
                              Compared* compared, const std::map<QString, int>& onlyOn) const {
    QStringList problems;
    // The last holder is the row and those before it are the computers by index; names follows the
    // same order.
    const int row = int(holders.size()) - 1;
    // Whether holder `h` is to hold the item `key` names or belongs to.
    const auto holds = [&onlyOn](int h, const QString& key) {
        // A field is looked up under its item, so one entry in onlyOn covers an item with all its
        // fields. Items not listed there belong to every holder.
        const auto only = onlyOn.find(itemOf(key).isEmpty() ? key : itemOf(key));
        return only == onlyOn.end() || only->second == h;
    };
    // This first pass compares whole payloads with the row and so finds differences in settings
    // that the model does not track.
    for (int h = 0; h < row; ++h) {
        // What one computer alone holds is no difference between it and the row.
        store::SyncPayload own = holders[size_t(h)];
        std::erase_if(own.settings.roomScenes,
                      [&](const RoomScene& r) { return !holds(row, QStringLiteral("room:") + json::uuidText(r.id)); });
        std::erase_if(own.frames, [&](const FrameStyle& f) {
            return !holds(row, QStringLiteral("frame:") + json::uuidText(f.id));
        });
        const QStringList parts = differingParts(own, holders[size_t(row)]);
        if (!parts.isEmpty())
            problems << names[h] + QStringLiteral(" and ") + names[row] + QStringLiteral(" differ in ") +
                            parts.join(QStringLiteral(", "));
    }
    // The second pass holds each payload, the row's included, against the model, and so finds a
    // wrong value even where all of them agree on it.
    for (int h = 0; h <= row; ++h) {
        const std::map<QString, QString> values = soakValues(holders[size_t(h)]);
        for (const auto& [key, e] : m_entries) {
            const auto held = values.find(key);
            // The fields of a deleted item go with it, as those of an item that may be absent do when it is.
            if (!e.item.isEmpty() &&
                (m_entries.at(e.item).deleted || (m_entries.at(e.item).mayBeAbsent && !values.contains(e.item))))
                continue;
            if (e.deleted) {
                if (held != values.end())
                    problems << names[h] + QStringLiteral(": deleted ") + key + QStringLiteral(" came back");
                continue;
            }
            if (!holds(h, key)) {
                if (held != values.end())
                    problems << names[h] + QStringLiteral(": holds ") + key +
                                    QStringLiteral(", which only the computer that made it holds");
                continue;
            }
            if (compared) ++(e.kind == Kind::field || !e.item.isEmpty() ? compared->fields : compared->items);
            if (held == values.end()) {
                // An uncertain item may be absent; if it is present, its value and file are
                // checked like any other.
                if (e.mayBeAbsent) continue;
                problems << names[h] + QStringLiteral(": ") + key + QStringLiteral(" (") + e.value +
                                QStringLiteral(") is missing");
                continue;
            }
            if (held->second != e.value && !e.alsoTaken.contains(held->second))
                problems << names[h] + QStringLiteral(": ") + key + QStringLiteral(" holds ") + held->second +
                                QStringLiteral(", last written ") + e.value;
            const QString file = fileOf(holders[size_t(h)], key);
            // Files are asked for on the computers only, since the row at the last index has no
            // folder of its own to look in.
            if (h < row && !file.isEmpty() && !hasFile(h, key, file))
                problems << names[h] + QStringLiteral(": the file ") + file + QStringLiteral(" of ") + key +
                                QStringLiteral(" is missing");
        }
        // The loop above starts from the model's entries and cannot see keys unknown to it, so the
        // held values are gone through as well.
        for (const auto& [key, value] : values)
            if (!m_entries.contains(key))
                problems << names[h] + QStringLiteral(": holds ") + key + QStringLiteral(" that nobody added");
    }
    return problems;
}

}  // namespace corvane::test::soak
