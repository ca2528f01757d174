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
// the next step, so that a power cut never brings back a file the order had removed.
// Plain functions; the main thread at start, the save queue afterwards.

#include <QString>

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

/// platform::removeLastingly with the sync files' failure rule: whether a file was there and went; a removal or a
/// folder's sync that fails is logged.
bool removeLastingly(const QString& path);
/// platform::renameLastingly with the same rule: whether the rename was made (else `errno` says why); a folder's
/// sync that fails is logged.
bool renameLastingly(const QString& from, const QString& to);
/// A base reached the disk after the settings file it describes: what it replaces goes, in the order above (the mark,
/// the journals, which hold an older base or this one, and the stand-in).
void removeWhatALandedBaseReplaces();

}  // namespace corvane::store
