#pragma once
// What the soak expects of the synced settings: every write a computer acknowledged (additions, edits and
// deletions of mouldings, rooms and print sizes, and settings fields), which computer has seen which
// value, and, at the end, whether both computers and the row hold exactly that.
//
// "The last value written" is unambiguous because a computer writes a field or an item only when it holds
// its latest value: it wrote that value itself, or the value had reached the row (an operation of its writer
// that started after the write ended synced) before this computer's last successful sync was asked for. Two
// computers may change different fields and items between syncs at will. A deletion may be made by any
// computer holding the item, also while the other edits it: the deletion wins. The driver asks the oracle
// what a computer may touch before it writes, and tells it each answer and each operation's start and end.
// A plain value owned by the driver, on its thread.

#include "store/core/StoreRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace corvane::test::soak {

/// What a key names: a settings field, or an item of the frames, the rooms or the print sizes.
enum class Kind { field, frame, room, size };

/// The soak's keys and values of a payload: "vat", "slide", "currency", "auto" for fields, "frame:<id>",
/// "room:<id>", "size:<id>" for items; each value as text ("name|uplift", "name|pixels per inch",
/// "width|height|price").
std::map<QString, QString> soakValues(const store::SyncPayload& payload);
/// A number as the soak's values write it: exact (17 significant digits at most, no trailing zeros).
QString valueText(double value);
Kind kindOf(const QString& key);

class SoakOracle {
public:
    static constexpr int kComputers = 2;

    /// Both computers and the row hold `start`; nothing written yet.
    void begin(const store::SyncPayload& start);

    // ---- what a computer may touch --------------------------------------------------------------------
    /// The live keys of `kind` whose latest value computer `c` holds: it may write them.
    std::vector<QString> writable(int c, Kind kind) const;
    /// The live items of `kind` that computer `c` holds in some version: it may delete them.
    std::vector<QString> deletable(int c, Kind kind) const;
    int liveCount(Kind kind) const;
    /// Why computer `c` holds `key`: it wrote it itself, or it synced after the key's value reached the row.
    QString whyHeld(int c, const QString& key) const;
    /// The expected value of a live key.
    QString value(const QString& key) const { return m_entries.at(key).value; }
    /// Kept out of deletions (the 8×8 print size, whose price stands for a settings field).
    void keep(const QString& key) { m_entries.at(key).kept = true; }

    // ---- what happened ----------------------------------------------------------------------------------
    /// Computer `c` acknowledged writing `value` to `key` (a new item when `key` is not known yet).
    void wrote(int c, const QString& key, const QString& value);
    /// Computer `c` acknowledged deleting the item `key`.
    void deleted(int c, const QString& key);
    /// The stamp a sync asked for now carries: what it sees, when it ends synced.
    int stamp() const { return m_stamp; }
    /// An operation of `c` started, after `acks` of its writes were acknowledged; `askedAt` is the stamp
    /// when a sync was asked for, none for a push.
    void started(int c, int job, int acks, std::optional<int> askedAt);
    /// The operation `job` of `c` ended, synced or not.
    void ended(int c, int job, bool synced);
    /// `c` was killed and started again: its operations are forgotten, its unsent writes are still its own.
    void restarted(int c);

    // ---- the end ------------------------------------------------------------------------------------------
    /// What differs from the expectation, one sentence each; empty when nothing was lost. `names` name the
    /// holders (the computers, then the row); `files[i]` tells whether holder i has a file of the item `key`
    /// with the payload's file name (none for the row).
    /// How many expected items and fields `check` compared over all holders.
    struct Compared {
        int items = 0;
        int fields = 0;
    };
    QStringList check(const std::vector<store::SyncPayload>& holders, const QStringList& names,
                      const std::function<bool(int holder, const QString& key, const QString& file)>& hasFile,
                      Compared* compared = nullptr) const;

private:
    struct Entry {
        Kind kind = Kind::field;
        QString value;
        bool deleted = false;
        bool kept = false;
        int creator = -1;                ///< -1: there from the start
        int lastWriter = -1;             ///< -1: the starting value
        int lastWrite = 0;               ///< sequence number of the latest write
        std::optional<int> publishedAt;  ///< stamp at which the latest write was known to be in the row
        std::optional<int> createdAt;    ///< stamp at which the item's addition was known to be in the row
    };
    struct Pending {
        QString key;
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
    };
    bool holdsLatest(int c, const Entry& e) const;
    void record(int c, const QString& key);

    std::map<QString, Entry> m_entries;
    std::array<Computer, kComputers> m_computers;
    int m_stamp = 0;
    int m_writes = 0;
};

}  // namespace corvane::test::soak
