#pragma once
// The one order in which this computer's copy of the synced settings reaches the disk. The copy lives in
// "globals.json" (the working settings, frames and layouts: what the screens show) and "syncHeld.json" (the
// mouldings and rooms held back until their picture is here, HeldSyncItems.h); what describes it (the sync
// base and the local change date, which the sync client names) lives beside them. Two rules hold at every
// moment, a stop at any point included:
//   1. An item of the synced view is in "globals.json" or in "syncHeld.json", never in neither: before
//      "globals.json" changes, the held file holds the held items old and new; after it, the new ones alone.
//   2. What describes the settings file describes the file on disk: it is written after "globals.json",
//      behind a journal ("globals.after.json", naming the settings file by its SHA-256) written before
//      anything else, which the next start completes when "globals.json" is the file it names and drops
//      otherwise. (What describes the files without changing them, the base after a push or the date of a
//      local change, is queued behind the writes of the files it describes.)
// So taking over synced settings (a sync's result, held items whose pictures arrived, those found missing at
// start) is one job of the save queue, in this order, each step told by its name:
//   "journal" -> "held" (old and new) -> "globals" -> "held" (new) -> "after-globals" -> "journal-removed"
// A write that fails stops it where both rules still hold, and says where: up to "globals", the adoption is
// not made (the settings file and the held file are as they were, and no journal is left); after it, what
// describes the settings file is set aside (SyncBaseAside.h), and the journal stays, holding the base that
// could not be written (below), under a name of its own ("globals.after.kept.json"), which the journals of later
// adoptions leave alone until one lands with a base of its own. A journal that cannot be read at start is kept
// aside, and the base with it.
// Plain values and functions, for the save queue's thread and start-up.

#include "platform/AtomicWrite.h"
#include "store/core/HeldSyncItems.h"
#include "store/core/SyncDiskFiles.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::platform {
class Preferences;
}

namespace corvane::store {

struct SyncPayload;

/// What describes one new "globals.json": whole files of the data folder and preferences.
struct AfterGlobalsWrites {
    /// Whole files of the data folder, each by its bare name.
    std::vector<std::pair<QString, QByteArray>> files;
    /// Preferences ("vmv." keys) and their values.
    std::vector<std::pair<QString, QString>> preferences;
    /// Where `preferences` go; null: the document's own. A start completes them in the document's own.
    platform::Preferences* preferenceStore = nullptr;
    /// The files are the base of the row of this date: one that cannot be written is set aside with it, so that
    /// while the row still carries that date it is the base again.
    std::optional<std::int64_t> rowDate;

    bool empty() const { return files.empty() && preferences.empty(); }
};

/// One taking over of synced settings, as the store's files are to hold it.
struct SyncAdoptionWrites {
    /// What "globals.json" is to hold.
    std::shared_ptr<const SyncPayload> working;
    /// The held items "syncHeld.json" holds until then, and those it holds from then on.
    HeldSyncItems heldBefore;
    HeldSyncItems held;
    /// What describes the new settings file; empty: nothing (no journal is written).
    AfterGlobalsWrites after;
};

/// Where an adoption's writes stopped: the file that could not be written (its name) and the system's reason.
struct SyncWriteFailure {
    QString file;
    platform::WriteError reason;
    /// "globals.json" holds the adoption all the same: only what describes it failed, and was set aside.
    bool applied = false;
};
using SyncWriteOutcome = std::expected<void, SyncWriteFailure>;

/// A write that failed: the operation ("saveGlobals", "saveHeldSyncItems") and the error.
using WriteFailure = std::function<void(const QString& operation, const QString& error)>;
/// Told the name of each step once it is on disk.
using WriteStep = std::function<void(const char* step)>;

/// Writes `writes` in the order above; `preferences` takes the preferences of `after` unless it names a store
/// of its own. Each failed write is told to `failed` (which logs it). Save queue (or start-up, before the
/// queue writes anything).
SyncWriteOutcome writeSyncAdoption(const SyncAdoptionWrites& writes, platform::Preferences& preferences,
                                   const WriteFailure& failed, const WriteStep& step = {});

/// Performs `writes`: each file replaced whole (a name that is not a bare name is passed over), each preference
/// set in `preferences`, which are then written to their file. A file that cannot be written is logged and the
/// sync base set aside in its place (`writeSyncBaseOrSetItAside`: the settings file is written): the failure says
/// which.
SyncWriteOutcome performAfterGlobalsWrites(const AfterGlobalsWrites& writes, platform::Preferences& preferences);
/// Start-up, before anything writes "globals.json": completes a journal left behind (the last adoption's, then the
/// kept one) when "globals.json" holds the bytes it names, and removes it, unless it keeps a base set aside (below);
/// when "globals.json" is not the file the last adoption's names, the held file goes back to what it held before
/// that adoption began. One that cannot be read is moved aside, and the sync base set aside with it. True when it
/// completed one.
bool completeAfterGlobalsJournal(platform::Preferences& preferences);
/// A journal whose base could not be written after "globals.json" was stays on the disk while the mark sets that
/// base aside as the row of the journal's date: the only copy of it there. The base it keeps for the row of
/// `rowDate` ("syncBase.json"'s bytes); none when it keeps none of that row. (An earlier version kept it under the
/// journal's own name, where it is read as well.)
std::optional<QByteArray> baseKeptForRow(std::int64_t rowDate);
}  // namespace corvane::store
