#pragma once
// The settings-sync client's files in the data folder: the sync base "syncBase.json" (the last payload this
// computer and the backend had in common, the base of the merge) and the sync history "syncHistory" of payloads
// a sync step was about to replace, so that overwritten settings can be brought back by hand (its files and
// rule: store/core/SyncDiskFiles.h). Plain functions; called from the sync job's thread and the save queue. A
// base or row-write record that cannot be read or written says why (the client sets the base aside, or does not
// send the row); so does a copy the history could not keep, which the client may pass over or stop at.

#include "model/Date.h"
#include "platform/AtomicWrite.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace corvane::services::sync {

/// The sync base as its file keeps it: the payload, and the mark of the forced upload it has taken
/// (`withForcedMark`), read from the same bytes.
struct SyncBase {
    store::SyncPayload payload;
    std::optional<Date> forcedAt;
};
/// The base read from `path`: none when there is no file; the reason when the file cannot be read or holds
/// no payload.
std::expected<std::optional<SyncBase>, QString> readSyncBase(const QString& path);
/// Replaces the base with `bytes` whole; on failure the old base stays as it was, and the reason is given.
std::expected<void, platform::WriteError> writeSyncBase(const QString& path, const QByteArray& bytes);

/// What a computer without a base merges against ("syncBaseStandIn.json"): its own synced view as it stood when it
/// found none, and whether that view had never met the shared row (a new computer's, or one whose settings files
/// were made anew): then every item it holds is a built-in or starter item of this computer's, none a person's.
struct StandIn {
    store::SyncPayload payload;
    bool firstCopy = false;
};
/// The stand-in read from `path`: none when there is no file; the reason when it cannot be read. One written
/// without the first-copy mark (as earlier versions wrote it) is no first copy.
std::expected<std::optional<StandIn>, QString> readStandIn(const QString& path);
/// The bytes of the stand-in `payload` as its file keeps them; none when the payload cannot be written.
std::optional<QByteArray> standInBytes(const store::SyncPayload& payload, bool firstCopy);

/// Records `payload` in the sync history `folder` as "<yyyy-MM-dd HH-mm-ss> <tag>.json" (local time of `now`;
/// store::recordInSyncHistory), kept (named by a status) when `kept`. Kept copies whose every value `row` (the row as
/// the operation read it) holds go. The name of the file written; the reason when it is not recorded (a payload
/// that cannot be encoded, a copy or index that cannot be written).
std::expected<QString, platform::WriteError> archiveReplacedSettings(const QString& folder,
                                                                     const store::SyncPayload& payload,
                                                                     const QString& tag, const QDateTime& now,
                                                                     const store::SyncPayload* row = nullptr,
                                                                     bool kept = false);
/// Whether `row` holds every value of `copy`: each field of the settings record (the lists and the deletion records
/// aside) as `copy` holds it, and each item of the synced lists `copy` holds, whole. Items and deletions `row` holds
/// beyond them do not count.
bool holdsEveryValueOf(const store::SyncPayload& row, const store::SyncPayload& copy);

/// What placing a received file did (platform::placeWithoutReplacing).
using platform::Placed;

/// A row write about to be sent, kept on disk until the base describing it is: after a stop between the two,
/// what the row holds exactly as the write sent it joins the base (`confirmedBase`).
struct RowWrite {
    qint64 updatedAtMs = 0;
    /// The copy written, as `syncBytes` writes it; recorded only behind the store's writes of that copy, so the
    /// settings file holds it (or what the person changed since) whenever the record is there.
    QByteArray payload;
};
/// Writes `write` to `path` whole; the reason when it could not be written.
std::expected<void, platform::WriteError> writeRowWrite(const QString& path, const RowWrite& write);
/// The write kept at `path`; none when there is none or it does not read.
std::optional<RowWrite> readRowWrite(const QString& path);

/// The files one pass receives. Each is written beside its final name under the short temporary name of every
/// whole-file write (platform::WholeFile), so a name as long as the file system takes is received too;
/// `commit` makes them all durable with one sync of their file system, then moves each into place, so a crash
/// never leaves a half file under a final name and a thousand files cost one wait for the disk, not a thousand.
/// A file never replaces one that appeared under its name meanwhile (imported by the person, or received by
/// another pass): the one there wins, and the received copy is dropped. The one exception is a copy cut short
/// that the received file makes whole (`write` with `replacing`): it goes, as long as it is still exactly that
/// copy. A write that fails leaves nothing, and files never committed are removed when the object goes. One
/// thread.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    /// Writes `bytes` under the temporary name of `path` (its folder made when missing), every write checked; on
    /// failure the temporary file is removed at once and the system's error given (ENOSPC, "No space left on
    /// device"). `replacing`: the bytes of the cut copy now under `path` that this file may take the place of.
    std::expected<void, platform::WriteError> write(const QString& path, const QByteArray& bytes,
                                                    std::optional<QByteArray> replacing = std::nullopt);
    /// Syncs what was written, then moves each file to its final name (platform::placeWithoutReplacing: a file already
    /// there stays, and the received one is dropped without an error; or `placeOverCutCopy`) and syncs each
    /// folder; the error of the first failure (files not yet moved are removed).
    std::expected<void, platform::WriteError> commit();
    bool empty() const { return m_files.empty(); }

private:
    struct Staged {
        platform::WholeFile file;
        std::optional<QByteArray> replacing;
    };
    std::vector<Staged> m_files;
};

/// Puts the received file, written and finished, in place of the cut copy under its name, whose bytes were `cut`:
/// the copy is moved aside first, and removed only when it still holds exactly `cut`. A file the person put there
/// meanwhile is put back, and the received one dropped with its object (`nameTaken`); nothing there any more, the
/// received file takes the free name.
std::expected<Placed, platform::WriteError> placeOverCutCopy(platform::WholeFile& received, const QByteArray& cut);

}  // namespace corvane::services::sync
