#pragma once
// What the soak expects of the synced settings: every write a computer acknowledged (additions, edits and
// deletions of mouldings, rooms and print sizes, and settings fields), which computer has seen which
// value, and, at the end, whether both computers and the row hold exactly that.
//
// What is judged is each field: the settings fields, and each field of an item (a moulding's name and uplift,
// a room's name and pixels per inch, a print size's dimensions and price) as well as the item's presence.
// "The last value written" is unambiguous because a computer writes a field only when it holds its latest
// value: it wrote that value itself, or the value had reached the row (an operation of its writer that
// started after the write ended synced) before this computer's last successful sync was asked for. Two
// computers may change different fields, also different fields of one item, between syncs at will. A deletion
// may be made by any computer holding the item, also while the other edits it: the deletion wins. The driver
// asks the oracle what a computer may touch before it writes, and tells it each answer and each operation's
// start and end. A plain value owned by the driver, on its thread.
//
// An edit a computer made but could not save (its disk full) is in its memory only: the computer writes it with its
// next save that works, and a kill before that takes it away. Until then it is unsettled: nobody writes its field
// or deletes its item, and it becomes the computer's write only when that save is known. A kill takes it away, the
// old value standing, unless the computer's client wrote the row or its settings file meanwhile: then it may have
// outlived the kill, and either value is taken at the end (the holders still agreeing), its field or item written
// by nobody for the rest of the run.

#include "store/core/StoreRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace corvane::test::soak {

/// What a key names: a settings field, or an item of the frames, the rooms or the print sizes (its presence,
/// or with `fieldOf` one of its fields).
enum class Kind { field, frame, room, size };

/// The soak's keys and values of a payload: "vat", "slide", "currency", "auto" for the settings fields,
/// "frame:<id>", "room:<id>", "size:<id>" for the items' presence (an empty value), and "<item>/<field>" for
/// their fields ("frame:<id>/name", "frame:<id>/uplift", "room:<id>/name", "room:<id>/ppi" ("-" when
/// none), "size:<id>/dims" ("width×height"), "size:<id>/price"); each value as text.
std::map<QString, QString> soakValues(const store::SyncPayload& payload);
/// A number as the soak's values write it: exact (17 significant digits at most, no trailing zeros).
QString valueText(double value);
/// The kind of the item a key names or belongs to; `field` for a settings field.
Kind kindOf(const QString& key);
/// "frame:<id>/name": "frame:<id>"; empty for a key that is no item's field.
QString itemOf(const QString& key);
/// "frame:<id>" and "name": "frame:<id>/name".
QString fieldOf(const QString& item, const QString& field);

class SoakOracle {
public:
    static constexpr int kComputers = 2;

    /// Both computers and the row hold `start`; nothing written yet.
    void begin(const store::SyncPayload& start);

    // ---- what a computer may touch --------------------------------------------------------------------
    /// The settings fields whose latest value computer `c` holds: it may write them.
    std::vector<QString> writableSettings(int c) const;
    /// The fields `field` of the live items of `kind` whose latest value computer `c` holds: it may write them.
    std::vector<QString> writableFields(int c, Kind kind, const QString& field) const;
    /// The live items of `kind` that computer `c` holds in some version: it may delete them.
    std::vector<QString> deletable(int c, Kind kind) const;
    int liveCount(Kind kind) const;
    /// Why computer `c` holds `key`: it wrote it itself, or it synced after the key's value reached the row.
    QString whyHeld(int c, const QString& key) const;
    /// The expected value of a live key.
    QString value(const QString& key) const { return m_entries.at(key).value; }
    /// Whether no computer has written the key since the start.
    bool neverWritten(const QString& key) const { return m_entries.at(key).lastWrite == 0; }
    bool isDeleted(const QString& key) const { return m_entries.at(key).deleted; }
    /// Kept out of deletions (the 8×8 print size, whose price stands for a settings field).
    void keep(const QString& key) { m_entries.at(key).kept = true; }

    // ---- what happened ----------------------------------------------------------------------------------
    /// Computer `c` answered an edit as made, saved or not: counted here once for every such answer, whatever the
    /// edit changed (also one that changes no field followed here), as the computer counts the edits it answered
    /// for the operations that start after them. Called before the edit's own record below.
    void acknowledged(int c) { ++m_computers[size_t(c)].acks; }
    /// The edits `c` answered since it last started: what it reports at each operation's start.
    int acknowledgedEdits(int c) const { return m_computers[size_t(c)].acks; }
    /// Computer `c` acknowledged writing `value` to the field `key`; `saved`: its save wrote it to disk.
    void wrote(int c, const QString& key, const QString& value, bool saved);
    /// Computer `c` acknowledged adding the item `item` with `fields` (by field name), in one write.
    void added(int c, const QString& item, const std::map<QString, QString>& fields, bool saved);
    /// Computer `c` acknowledged deleting the item `key`.
    void deleted(int c, const QString& key, bool saved);
    /// A save of `c` worked: the edits it could not save before are its writes from now on. How many there were.
    int savedAll(int c);
    /// Whether `c` holds edits it could not save.
    bool hasUnsaved(int c) const { return !m_computers[size_t(c)].unsaved.empty(); }
    /// `c`'s client wrote the row or the settings file: an edit it could not save may have gone with it.
    void wroteOut(int c);
    /// What a kill or a lost data folder did to the edits a computer could not save: taken away (the old value
    /// stands), or perhaps outlived (either value taken).
    struct Unsettled {
        int gone = 0;
        int uncertain = 0;
    };
    /// The stamp a sync asked for now carries: what it sees, when it ends synced.
    int stamp() const { return m_stamp; }
    /// An operation of `c` started, after `acks` of its writes were acknowledged; `askedAt` is the stamp
    /// when a sync was asked for, none for a push.
    void started(int c, int job, int acks, std::optional<int> askedAt);
    /// The operation `job` of `c` ended, synced or not.
    void ended(int c, int job, bool synced);
    /// `c` was killed and started again: its operations are forgotten, its unsent writes are still its own, its
    /// unsaved edits gone or uncertain.
    Unsettled restarted(int c);
    /// Whether `c` acknowledged writes that no operation of its has brought to the row yet.
    bool hasUnsentWrites(int c) const { return !m_computers[size_t(c)].pending.empty(); }
    /// `c`'s own write of `key`, not sent, was set aside by a sync without its base, which took `value` back from the
    /// row: every holder holds `value`, and nobody the write.
    void setAside(int c, const QString& key, const QString& value);
    /// `c`, with nothing unsent, started again on a data folder of built-in settings (a new computer, or one that
    /// lost its data folder): it holds nothing of the studio's until a sync of its own works, and none of the
    /// values it wrote or items it added before is its own any more.
    Unsettled renewed(int c);

    // ---- the end ------------------------------------------------------------------------------------------
    /// What differs from the expectation, one sentence each; empty when nothing was lost. `names` name the
    /// holders (the computers, then the row); `files[i]` tells whether holder i has a file of the item `key`
    /// with the payload's file name (none for the row).
    /// How many expected items and fields `check` compared over all holders.
    struct Compared {
        int items = 0;
        int fields = 0;
    };
    /// `onlyOn` names the items that one computer alone is to hold, by key, with that computer (a room whose picture
    /// the storage refuses stays on the computer that added it): the others and the row must not hold them.
    QStringList check(const std::vector<store::SyncPayload>& holders, const QStringList& names,
                      const std::function<bool(int holder, const QString& key, const QString& file)>& hasFile,
                      Compared* compared = nullptr, const std::map<QString, int>& onlyOn = {}) const;

private:
    struct Entry {
        Kind kind = Kind::field;
        QString item;  ///< the item whose field this is; empty for an item's presence and a settings field
        QString value;
        bool deleted = false;
        bool kept = false;
        int creator = -1;                ///< -1: there from the start
        int lastWriter = -1;             ///< -1: the starting value
        int lastWrite = 0;               ///< sequence number of the latest write
        std::optional<int> publishedAt;  ///< stamp at which the latest write was known to be in the row
        std::optional<int> createdAt;    ///< stamp at which the item's addition was known to be in the row
        /// An unsaved edit may have outlived a kill: the values taken besides `value`, and whether the item may be
        /// absent (added and perhaps gone, or deleted and perhaps not). Such a key is written by nobody any more.
        QStringList alsoTaken;
        bool mayBeAbsent = false;
        bool frozen = false;
    };
    /// An edit a computer made and could not save.
    struct Unsaved {
        enum class What { write, add, erase } what = What::write;
        QString key;  ///< the field written, or the item added or deleted
        QString value;
        std::map<QString, QString> fields;
        /// The computer's client wrote the row or the settings file since.
        bool wentOut = false;
    };
    struct Pending {
        std::vector<QString> keys;
        int write = 0;
        int ack = 0;
    };
    struct Job {
        int acks = 0;
        std::optional<int> askedAt;
    };
    struct Computer {
        int acks = 0;
        int seen = 0;  ///< every value published at or before this stamp is held
        std::vector<Pending> pending;
        std::map<int, Job> jobs;
        std::vector<Unsaved> unsaved;
    };
    bool holdsLatest(int c, const Entry& e) const;
    /// Whether nobody may write or delete `key` now: an unsaved edit's field or item, or a key frozen.
    bool unsettled(const QString& key) const;
    /// Notes the write of `keys` by `c` as its latest acknowledged edit.
    void record(int c, const std::vector<QString>& keys);
    /// Makes an edit `c` acknowledged its own write.
    void apply(int c, const Unsaved& edit);
    /// Takes away the edits `c` could not save (a kill, a lost data folder).
    Unsettled dropUnsaved(int c);

    std::map<QString, Entry> m_entries;
    std::array<Computer, kComputers> m_computers;
    int m_stamp = 0;
    int m_writes = 0;
};

}  // namespace corvane::test::soak
