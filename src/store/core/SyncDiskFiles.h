#pragma once
// The settings sync's files in the data folder: each file, who writes and who removes it, in what order, and the one
// failure rule. The store's start and its adoptions of synced settings (SyncAdoptionWrites.h, SyncBaseAside.h) and
// the sync client's keeper of its common ground (services/sync/CommonGround.h) take their names from here (the
// settings file's from platform::DataFolders) and remove them only through here.
//
// Each file, what it holds; who writes it; who removes it:
//   "globals.json": the working settings, frames and layouts; the store's save, an adoption; moved aside by a start
//     that cannot read it.
//   "syncHeld.json": the mouldings and rooms held back until their picture is here; an adoption (the old and new held
//     items, then the new); an adoption that stops puts its second name back in its place.
//   "syncHeld.before.json": the held file as an adoption found it (a second name of the same file); the adoption,
//     before the held file changes; the adoption once its settings file landed, a start, or the put-back.
//   "globals.after.json": an adoption's journal, what describes its settings file; the adoption, before anything
//     else; the adoption once done or stopped, a base that lands, a start that completes it.
//   "globals.after.kept.json": that journal kept for a base set aside, the only copy of it on the disk; the journal's
//     rename; an adoption whose settings file carries a base of its own, a base that lands, a start.
//   "syncBase.json": the base, the copy this computer and the row last held in common; the keeper behind the files
//     it describes, an adoption, a start completing a journal; renamed aside with the mark, or given up for room to
//     the mark.
//   "syncBaseSetAside.json": the mark, no base may be trusted; a start (a file lost or unreadable), a base that
//     cannot be written; a base that lands.
//   "syncBase.set-aside-*.json": bases set aside, for a person; the mark's rename; never.
//   "syncBaseStandIn.json": what stands in for a lost base, the settings as they stood then; the keeper as it finds
//     no base; a base that lands, the keeper finding a base, a start making the settings anew.
//   "syncRowWrite.json": the record of a row write about to be sent; the keeper, behind the settings file it names;
//     the keeper once the base describing that write landed.
//   "vmv.settings.localModifiedAt" (a preference): the date of the newest change the row does not hold; the keeper
//     behind the settings file it dates, an adoption; a start making the settings anew.
//   "vmv.sync.changeDates" (a preference): when each field changed here that the row may not hold yet; the sync
//     client as a change is saved and as a row write holds it; a start making the settings anew, with the change date.
//   "vmv.sync.refusedFiles" (a preference): the files the server refused at the last upload pass; the sync client.
//   "vmv.sync.assetReupload.v2" (a preference): every file was sent once to the account's bucket; the sync client.
//   "vmv.didRecordDeletionsSinceSyncBase" (a preference): an earlier version's unrecorded deletions were recorded;
//     the sync client, once.
//   "vmv.sync.serverClockOffset" (a preference): how far the server's clock was ahead of this one when last heard;
//     the sync client, as an answer of the server states its time.
//   "syncHistory/<yyyy-MM-dd HH-mm-ss> <tag>.json": a copy of the synced settings a sync step was about to replace,
//     for a person to bring back by hand; the history's record (recordInSyncHistory); its pruning, by the rule below.
//   "syncHistory/.history": the history's index, each copy it recorded in the order recorded, when, and whether a
//     status named it kept; the record and the keeping of a copy, after the copy it names; never removed (one that
//     does not read is moved aside, and the copies it named are then pruned by age alone).
//
// The one order: the settings file first (the held file around it as SyncAdoptionWrites.h says), then the base;
// once the base is on the disk, what it replaces goes (removeWhatALandedBaseReplaces: the mark first, which beside
// a landed base would hide it from a start, then the journals, then the stand-in); the records that name the settings
// file (the change date, the record of a row write spent) follow the base. Without a base, the stand-in goes before
// the change date. A record of a row write goes before the row is written.
//
// The one failure rule: every file is written whole (a temporary file, flushed, renamed, its folder synced), and a
// write that fails leaves the last whole copy in place and stops what follows it in the order. Every removal and
// rename that changes what a start reads is as lasting as a write: the name goes, then the folder is synced, before
// the next step, so that a power cut never brings back a file the order had removed; and a removal that fails, or
// whose folder will not sync, stops what follows it as a failed write does.
//
// The history's rule: its copies are ordered by the index, in the order this computer recorded them, never by the date
// in their names (a clock that runs behind names a new copy earlier). Of the ordinary copies, the 40 recorded last
// stay and older ones go as a copy is recorded. A copy a status named as kept ("… kept in the sync history
// (syncHistory/…)") never counts among them: it goes only once the row holds every value it holds, or once it was
// recorded more than 90 days ago by this computer's clock, as the settings page says. A copy the index does not name
// (an earlier version's) goes only once its file is more than 90 days old. Files of other extensions are never touched.
// Plain functions; the main thread at start, the save queue and the sync client's worker afterwards.

#include "platform/AtomicWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <expected>
#include <functional>

namespace corvane::store {

/// "syncHeld.json": the mouldings and rooms held back until their picture is here.
QString heldSyncItemsFile();
/// "syncHeld.before.json": the held file as an adoption found it, kept until its settings file is written.
QString heldSyncItemsBeforeFile();
/// "globals.after.json": the journal of an adoption.
QString afterGlobalsJournalFile();
/// "globals.after.kept.json": a journal kept for the base set aside, under a name of its own, so that the journal of a
/// later adoption, written under the journal's name and removed where that adoption stops, never replaces or removes
/// the only copy of that base.
QString keptAfterGlobalsJournalFile();
/// "syncBase.json": the base.
QString syncBaseFile();
/// "syncBaseSetAside.json": the mark that sets the base aside.
QString syncBaseAsideFile();
/// "syncBaseStandIn.json": what the sync client merges against while it has no base.
QString syncBaseStandInFile();
/// "syncRowWrite.json": the record of this computer's row write kept until the base describing it is on the disk.
QString syncRowWriteFile();
/// The preference that dates this computer's newest change of the synced settings that the shared row does not
/// hold yet: what the sync client remembers of its last sync beside the base.
inline constexpr char kLocalChangeDateKey[] = "vmv.settings.localModifiedAt";
/// The preference of the dates of this computer's changes, field by field (services::sync::ChangeDates::text).
inline constexpr char kChangeDatesKey[] = "vmv.sync.changeDates";
/// The preference of the files the server refused at the last upload pass, with its status ({"rooms/Loft.jpg": 403}).
inline constexpr char kRefusedFilesKey[] = "vmv.sync.refusedFiles";
/// The preference that says every file was sent once to the account's bucket.
inline constexpr char kAssetReuploadKey[] = "vmv.sync.assetReupload.v2";
/// The preference that says the deletions an earlier version left unrecorded were recorded.
inline constexpr char kRecordedDeletionsKey[] = "vmv.didRecordDeletionsSinceSyncBase";
/// The preference of how far the server's clock was ahead of this computer's when last heard, in ms.
inline constexpr char kServerClockOffsetKey[] = "vmv.sync.serverClockOffset";

/// What a lasting removal found.
enum class Removal { removed, nothingThere };
/// platform::removeLastingly with the sync files' failure rule: whether a file was there and went, or nothing was
/// there; the errno when the file is still there or its folder's sync failed (then the removal may not outlast a power
/// cut), logged. A caller in the order stops at a failure.
std::expected<Removal, int> removeLastingly(const QString& path);
/// platform::renameLastingly with the same rule: whether the rename was made (else `errno` says why); a folder's
/// sync that fails is logged.
bool renameLastingly(const QString& from, const QString& to);
/// A base reached the disk after the settings file it describes: what it replaces goes, in the order above (the mark,
/// the journals, which hold an older base or this one, and the stand-in). A step that fails stops the ones after it
/// (logged): a mark still there keeps the journals and the stand-in it would be read with. The file whose removal
/// stopped the order, with why; nothing when every step was made.
struct StoppedRemoval {
    QString file;
    platform::WriteError reason;
};
std::expected<void, StoppedRemoval> removeWhatALandedBaseReplaces();

/// How many ordinary copies the sync history keeps: those recorded last.
inline constexpr int kSyncHistoryOrdinaryCopies = 40;
/// How many days a copy named as kept, or one the index does not name, stays at most.
inline constexpr int kSyncHistoryKeptDays = 90;
/// Whether the row now holds every value of a kept copy, whose bytes are given: asked of the sync client, which alone
/// knows the row.
using HeldByRow = std::function<bool(const QByteArray& copy)>;
/// Records `bytes` in the history `folder` (made when missing) as "<yyyy-MM-dd HH-mm-ss> <tag>.json" by the local
/// time of `now` (a name taken gets " 2", " 3"… before ".json"), kept when `kept`, then prunes as the rule says (asking
/// `heldByRow`, when given, of the kept copies but this one). The name written; the reason when the copy or its entry
/// in the index is not on the disk: the copy then counts as not recorded.
std::expected<QString, platform::WriteError> recordInSyncHistory(const QString& folder, const QByteArray& bytes,
                                                                 const QString& tag, const QDateTime& now, bool kept,
                                                                 const HeldByRow& heldByRow = {});
/// Marks the copy `name` of the history `folder` kept: a status names it. The reason when the index could not be read
/// or written, or names no such copy.
std::expected<void, platform::WriteError> keepInSyncHistory(const QString& folder, const QString& name);

}  // namespace corvane::store
