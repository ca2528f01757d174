#pragma once
// The sync base set aside. The base ("syncBase.json") is the copy of the synced settings this computer and
// the shared row last held in common; the merge reads every difference between it and this computer's copy
// as a change made here. When a file that feeds this computer's copy ("globals.json", "syncHeld.json") is
// lost, the copy falls back to built-in values and loses the studio's items, and measured against the base
// that would read as the person's own edits and deletions, which the next sync would push everywhere. So
// the base is set aside with the lost file (renamed beside it, never deleted), and a mark
// ("syncBaseSetAside.json") says that this computer takes the shared settings at its next sync: the row
// gives every field, nothing is deleted on either side, and of this computer's own items only those made
// after it fell back are added. When the settings were made anew from built-in values, what a person changed
// since the fall-back (a field, a built-in item) keeps its side as well, as on a new computer. The mark is
// written before the base is renamed, and while it is there no base is read; the sync client removes it once
// the base that taking the shared settings gives is on disk.
// Plain functions on the data folder; the main thread at start-up, the save queue afterwards.

#include "platform/AtomicWrite.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncDiskFiles.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace corvane::platform {
class Preferences;
}

namespace corvane::store {

/// What the mark holds.
struct SyncBaseAside {
    /// Which file was lost, for a person reading the data folder.
    QString why;
    /// The synced view this computer started from when it fell back (built-in values with ids of their own):
    /// items it holds are not the person's additions. None until the start that fell back has recorded it.
    std::optional<SyncPayload> startedFrom;
    /// The settings were made anew from built-in values (the settings file lost or unreadable): the view is then
    /// none of a person's, and what a person changed since is merged as a new computer's changes are.
    bool settingsMadeAnew = false;
    /// The base set aside could not be written after this computer's settings file and the row held one copy,
    /// the row's of this date: while the row still carries it, that copy is the base again. None when anything
    /// else put the base aside.
    std::optional<std::int64_t> rowDate;
};

void readJson(const json::Reader& r, SyncBaseAside& out);
void writeJson(json::Writer& w, const SyncBaseAside& value);

/// Writes the mark (keeping the view of an earlier mark), then renames the base aside when there is one
/// ("syncBase.set-aside-20261213-134501.json"). Logs one line.
/// `rowDate`: the date of the row the base that could not be written described (`SyncBaseAside::rowDate`); kept
/// only where no other reason set the base aside before.
void setSyncBaseAside(const QString& why, std::optional<std::int64_t> rowDate = std::nullopt);
/// The same for a base that could not be written after the settings file it describes was (that file holds
/// everything the old base described and more): the old base stays where it is when the mark cannot be written.
void setUnwrittenBaseAside(const QString& why, std::optional<std::int64_t> rowDate = std::nullopt);
/// Writes `bytes` as the base ("syncBase.json"), which describes the settings file written before it. One that
/// cannot be written sets the old base aside (its mark written first; on a disk with no room for the mark, the old
/// base itself becomes the mark, or with no old base, the journal of the settings file the new one describes, or the
/// one kept for the base set aside), and the old base gives its room to the new one, which is written again in it:
/// landed, the mark goes; else it stays, whole where it fits. The reason when the new base is not on the disk.
std::expected<void, platform::WriteError> writeSyncBaseOrSetItAside(const QByteArray& bytes,
                                                                    std::optional<std::int64_t> rowDate = std::nullopt);
/// Records `view` as the view this computer started from when the mark says the settings were made anew, unless
/// it already holds one; nothing without such a mark.
void recordSyncBaseAsideView(const SyncPayload& view);
/// The mark; none when there is none. A mark that cannot be read counts as one without a view.
std::optional<SyncBaseAside> readSyncBaseAside();
/// Removes the mark, lastingly.
void clearSyncBaseAside();

/// Start-up found no settings to read and made them anew from built-in values (a new computer, a data folder lost
/// or restored without its files while the preferences stayed, a settings file that did not read). What this
/// computer remembers of an earlier sync described the settings files that are gone: the change date and the dates of
/// single fields in the preferences, and the stand-in, are forgotten, and the preferences written, before anything
/// writes the new settings file, so that the next sync starts as a new computer's and takes the studio's settings. A
/// mark says the settings were made anew, and loses the view an earlier fall-back recorded: the view this start records
/// replaces it.
void forgetSyncOfLostSettings(platform::Preferences& prefs);

}  // namespace corvane::store
