#pragma once
// What this computer knows of its common ground with the studio: the copy of the synced settings it and the
// studio's row last held in common (the base, against which every difference is a change made on one side), or
// why it holds none and what stands in for it. One value, `CommonGround`, kept by one `CommonGroundKeeper`,
// the only code of the sync client that reads or writes its files.
//
// The life of the base, state by state:
//
//   FirstCopy ──┐   a computer that finds no base and never met the row (a new computer, settings made anew)
//   StandIn ────┤   one that finds no base but has met the row (its base lost while its settings stayed)
//               │      merges against its own settings as they stood then ("syncBaseStandIn.json")
//               ▼
//   Base ◄──────────── every operation that leaves this computer and the row holding one copy: a pull (the row),
//    │   ▲              a push (what it wrote), a record of a row write confirmed by the row after a stop
//    │   │              ("syncBase.json", with the mark of the forced upload it has taken); BaseOverStandIn
//    │   │              when the stand-in it replaces has not reached the disk yet (written before the date of
//    │   │              any later change, until a base lands)
//    │   └──────────── the next base that reaches the disk
//    ▼
//   BaseUnsaved     the base could not be written after the settings file it describes was (a full disk): it still
//    │              describes that file and serves while this run lasts, through later operations that fail as
//    │              well, and stays so until a base reaches the disk (one taken meanwhile serves, but a failed
//    │              operation falls back to the one kept); the disk holds the mark
//    │              ("syncBaseSetAside.json", with the date of the row it was) for a start after a stop
//    ▼ (a start)
//   BaseSetAside    no base this computer can trust: its settings were lost or made anew, a file describing them
//                   did not read, or the base could not be written. The next operation takes the studio's
//                   settings as they stand (with this computer's own additions, and, for settings made anew, what
//                   a person changed since), unless the base set aside was a row this computer wrote or took that
//                   the row, the record of that write ("syncRowWrite.json") or the journal of the settings file that
//                   took it (kept for it as "globals.after.kept.json") still holds: that copy is the base again.
//
// Its files, who writes and who removes each, and their one order are told in the store's one home for them
// (store/core/SyncDiskFiles.h): the settings file a base describes first (the store's), then the base, then what it
// replaces goes (the mark first), then the records that name it (the date of the last local change, the record of a
// row write spent); without a base, the stand-in before the date. The keeper's file writes run on the store's save
// queue, behind the writes of the files they describe. Its state changes under one lock: taken by the sync operations
// on their worker thread, landed or failed on the save queue, and dropped back to what landed on the main thread; an
// operation's failure is marked under that lock, so that no base of a failed operation is taken after it. One failure
// rule: a base that cannot be written leaves the mark, written before the old base is moved aside and never without
// it, and the operation does not finish; on a disk with no room for the mark, the old base itself becomes the mark (a
// first base: the journal of the settings file it describes), and in the room it gave the new base is written again
// (landed, it spends the mark). A stand-in that cannot be written keeps the date of a later change from being written,
// and a record of a row write that cannot be written keeps the row from being written: either operation does not
// finish.

#include "model/Date.h"
#include "services/sync/SyncFiles.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
struct AfterGlobalsWrites;
struct SyncWriteFailure;
}  // namespace corvane::store

namespace corvane::services::sync {

namespace ground {

/// This computer and the studio hold `copy` in common: the base of every merge. `forcedMark`: the forced upload
/// ("Upload this computer") it has taken; a row carrying another is taken as it stands, and this computer's writes
/// carry it.
struct Base {
    std::shared_ptr<const store::SyncPayload> copy;
    std::optional<Date> forcedMark;
};

/// A base taken while the stand-in it replaces had not reached the disk (its write queued, or failed): `standIn`,
/// its bytes, is written before the date of any later change until a base lands, so that a start after a stop
/// before then finds it instead of taking the settings as they stand then for common ground.
struct BaseOverStandIn {
    Base base;
    QByteArray standIn;
};

/// The base could not be written after the settings file it describes was: it serves while this run lasts, and the
/// mark on the disk sets it aside for a start after a stop, until a base reaches the disk again.
struct BaseUnsaved {
    /// The base kept after its write failed: it describes the settings file, where the disk holds an older base, or
    /// the mark, or neither. What a failed operation falls back to.
    Base base;
    /// A base taken since, whose write follows behind the store's: it serves until that write lands (the state is
    /// `Base` again) or fails (it is the one kept). None: `base` serves.
    std::optional<Base> taken;
    /// The bytes of a stand-in still not on the disk when the base was taken (`BaseOverStandIn`).
    std::optional<QByteArray> standIn;
};

/// No base this computer can trust: the next operation takes the studio's settings as they stand.
struct BaseSetAside {
    /// The view the settings fell back to (built-in values with ids of their own): its items are not a person's
    /// additions. Null until the start that fell back recorded it, and where the settings file stayed.
    std::shared_ptr<const store::SyncPayload> fellBackTo;
    /// The settings were made anew from built-in values: what a person changed since is merged as a new
    /// computer's changes are.
    bool settingsMadeAnew = false;
    /// The base set aside was the row of this date, which this computer wrote or took: while the row, or the record
    /// of this computer's write, still holds that copy, it is the base again.
    std::optional<qint64> rowDate;
};

/// No base yet, though this computer has met the row: its own settings as they stood when it found none stand in.
struct StandIn {
    /// Null only when the base file went while the client ran: the merges then go without a base.
    std::shared_ptr<const store::SyncPayload> ownSettings;
    /// Its bytes while they are not on the disk ("syncBaseStandIn.json": the write is queued, or failed).
    std::optional<QByteArray> toWrite;
};

/// No base, and this copy never met the studio's row (a new computer's, settings made anew): every item of the view
/// it started from is a built-in or starter item no person made.
struct FirstCopy {
    std::shared_ptr<const store::SyncPayload> startedFrom;
    /// Its bytes while they are not on the disk, as a stand-in's.
    std::optional<QByteArray> toWrite;
};

}  // namespace ground

using CommonGround = std::variant<ground::Base, ground::BaseOverStandIn, ground::BaseUnsaved, ground::BaseSetAside,
                                  ground::StandIn, ground::FirstCopy>;

/// The base that serves in `ground` (kept after a failed write, or taken since, included); null without one.
const ground::Base* baseOf(const CommonGround& ground);

/// What describes the settings file once the store's files hold an operation's copy: written in this order.
struct GroundWrite {
    /// The new base and its bytes as "syncBase.json" keeps them (with its mark).
    std::optional<ground::Base> base;
    std::optional<QByteArray> baseBytes;
    /// `base` is the row of this date (none: a base confirmed from a record, which no row holds whole).
    std::optional<qint64> baseRowDate;
    /// The local change date to write (the newest noted, as the write is queued).
    std::optional<qint64> localModifiedAt;
    /// The record of this computer's row write of this date has done its part.
    std::optional<qint64> rowWriteSpent;
};

class CommonGroundKeeper : public std::enable_shared_from_this<CommonGroundKeeper> {
public:
    CommonGroundKeeper(store::StudioCatalogue& catalogue, platform::Preferences& prefs);

    /// What this computer knows now. The base is read from its file on first use; one that cannot be read is set
    /// aside (behind the store's writes queued so far). Any thread.
    CommonGround ground();
    /// The base, kept after a failed write included; null without one.
    std::shared_ptr<const store::SyncPayload> base();
    /// The mark of the forced upload the base has taken; none without a base.
    std::optional<Date> forcedMark();
    /// What a merge takes as its base: the base, or without one the stand-in; none while set aside.
    std::optional<store::SyncPayload> mergeBase();
    /// The view a first copy started from; null in every other state.
    std::shared_ptr<const store::SyncPayload> firstCopyView();
    /// Set aside: what that state holds.
    std::optional<ground::BaseSetAside> setAside();

    /// Worker: `base` is what this computer and the row hold in common now (its file follows behind the store's),
    /// unless the operation that took it has failed (`operationFailed`, checked under the same lock): whether it was
    /// taken. Until a base lands, a base kept after its write failed stays what a failed operation falls back to, and
    /// a stand-in the disk lacks stays to be written.
    bool take(ground::Base base, const std::atomic<bool>& operationFailed);
    /// Main thread, at start and after a failed operation: forgets every base this run took that did not reach the
    /// disk. What is left is the ground as the disk holds it (the mark, else the base file, read on first use), and
    /// without a base a stand-in: the one this run made already, else the one kept in its file, else `ownSettings`,
    /// written there (a first copy when `neverSynced`; where that write fails, again before the date of the next
    /// change). A base this run kept after its write failed serves on instead: it describes the settings file,
    /// where the disk's base or mark describe an older one.
    void dropWhatDidNotLand(std::shared_ptr<const store::SyncPayload> ownSettings, bool neverSynced);

    /// The bytes "syncBase.json" keeps for `base`; none when its payload cannot be written.
    static std::optional<QByteArray> baseBytes(const ground::Base& base);
    /// "syncBase.json"'s name, as the store's journal names what it writes after the settings file.
    QString baseFileName() const;
    /// The base file's entries of the store's writes after a settings file (`adoptSyncPayload`).
    void describeSettingsFile(const GroundWrite& write, store::AfterGlobalsWrites& after) const;

    /// Save queue: writes `write` in its order. A base that cannot be written goes aside with its mark (the old
    /// base moved aside only once the mark is on disk); a stand-in still to be written that cannot be: the file that
    /// failed and why, and nothing after it is written (`operationFailed` follows). A base that lands spends the mark,
    /// the kept journal and the stand-in.
    std::expected<void, store::SyncWriteFailure> writeNow(const GroundWrite& write,
                                                          const std::function<void(const char*)>& step);
    /// Save queue: a base landed on the disk (the store's adoption, or `writeNow`), which removed what it replaces:
    /// a base kept after an earlier failure serves no more, and no stand-in is left to write.
    void baseLanded();
    /// Save queue: a write of the operation whose flag is `failed` failed. The flag is set under the lock `take`
    /// decides under. `baseNotSaved`: what failed is the base describing a settings file that landed, and its mark is
    /// on the disk: the base this run holds keeps serving while it lasts (`ground::BaseUnsaved`).
    void operationFailed(std::atomic<bool>& failed, bool baseNotSaved);
    /// Worker, behind the store's writes queued so far: `write` is about to be sent to the row. The reason when it
    /// could not be recorded (the row must not be written then).
    std::expected<void, platform::WriteError> recordRowWrite(const RowWrite& write);
    /// This computer's row write kept on disk until a base describing it is; none.
    std::optional<RowWrite> recordedRowWrite() const;
    QString rowWriteFile() const { return m_rowWritePath; }

    /// The date of the newest local change the row does not hold, as the preferences keep it; none.
    std::optional<qint64> localChangeDateOnDisk() const;
    /// Writes that date now (a change recorded at start, before the settings file holding it is written).
    void writeLocalChangeDateNow(qint64 ms);

private:
    /// With `m_mutex` held: reads the base file unless the ground is known.
    void readBase();
    /// Save queue: writes the stand-in the ground still has to write, if any; kept to be written again when it fails,
    /// which is logged and told.
    std::expected<void, platform::WriteError> writeStandIn();

    store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_prefs;
    const QString m_basePath;
    const QString m_standInPath;
    const QString m_rowWritePath;
    mutable QMutex m_mutex;
    /// None: the base file is to be read on first use.
    std::optional<CommonGround> m_ground;
};

}  // namespace corvane::services::sync
