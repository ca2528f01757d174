#pragma once
// SettingsSync::Job: one operation of the settings-sync client (a sync, a push, a forced direction), made and
// run on the client's worker thread and gone when the operation ends. Private to the client.
//
// The copies of the synced settings it deals with, the dates that describe them, and where each goes:
//
//   the client's latest copy ──(taken once, as the job starts)──┬──► m_madeFrom: that copy, when the store's
//     (what the store holds, or will)                           │    files hold it (a row write sending it is
//                                                               │    recorded as such); else none
//                                                               ▼
//   the row (fetched: payload, updatedAt) ──merge──► m_local, dated m_copyDate: the copy the job holds now
//                                                     │  applyToStore: the store takes it on the main thread and
//                                                     │  its files follow on the save queue; the client's known
//                                                     │  copy (what local-change detection compares) becomes it
//                                                     ▼
//                                  push: the row written with m_local, dated m_copyDate but always later than
//                                  the row as fetched (writeRow), only over that row (its version); refused,
//                                  the row is fetched, merged and written again. Each write is recorded first
//                                  as what it sends: m_local, once the store has taken it
//
//   the base (the client's common ground, CommonGround.h): the copy this computer and the row hold in common:
//     the row after a pull (what the merge added here is not in the row yet), m_local after a push. In memory
//     once the store has been handed what it describes; "syncBase.json" only behind the store's files that it
//     describes (a Commit, or the journal of an adoption). Without one (set aside, a stand-in, a first copy),
//     the job takes the row as it stands or merges against what stands in, as that file tells.
//   the local change date (the client's `localModifiedAt`): the newest change here that the row does not hold.
//     In memory at once, in the preferences behind the store's files likewise. The job moves it only while it
//     still holds the value the job itself last gave it (m_ownerDate), so a change noted meanwhile stays; a
//     change the person made while the store took a copy over is dated as it is kept (SettingsSync::adopt).
//
// Its writes on the save queue (the adoptions of what it hands the store, its commits of base and date) belong
// to its OperationFiles: once one fails, the rest are not made (each would describe files the disk does not
// hold), the job stops and touches nothing of the client's more, and the client takes back what the store got
// and the disk did not.
//
// The job ends synced, failed (the status tells the error), not finished (a write of its files failed: the
// status says so) or cancelled (the client puts the status back).

#include "platform/AtomicWrite.h"
#include "services/sync/AssetRecord.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SettingsSync.h"
#include "services/sync/SyncBackend.h"

#include <QByteArray>
#include <QString>
#include <QSet>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace corvane::services::sync {

/// The status an operation cancelled while it ran or waited shows while the client puts the status back.
inline const QString kCanceledText = QStringLiteral("Sync cancelled");

struct SettingsSync::OperationFiles {
    /// Set on the save queue by the operation's first write that failed, after `why` and `replaced`.
    std::atomic<bool> failed{false};
    /// Set before `failed`: what failed is the base, written after everything it describes, which keeps serving.
    bool onlyTheBase = false;
    BackendError why;
    /// The view the adoption that was not made replaced; null when the failure took no adoption back.
    std::shared_ptr<const store::SyncPayload> replaced;
    /// Main thread: the view the operation's last adoption left in the store, and whether the client was told.
    std::shared_ptr<const store::SyncPayload> lastAdopted;
    bool told = false;
    /// With the client's mutex held: after a failure, what the operation gave the store is taken back.
    bool takenBack = false;
};

class SettingsSync::Job {
public:
    using RenewToken = decltype(AccountLink::renew);

    /// Made on the worker with what the main thread gave when the operation was asked for: the account's token
    /// and its renewal, and the record of its writes.
    Job(SettingsSync& owner, jobs::Job& job, QByteArray token, RenewToken renew, std::shared_ptr<OperationFiles> files);
    ~Job();

    SyncBackend& backend() { return m_backend; }
    SettingsSync& owner() { return m_owner; }
    /// Cancelled, or stopped because a write of its files failed.
    bool canceled() const { return m_job.isCanceled() || m_stop->stopped() || m_files->failed; }

    /// The store's payload as this operation knows it: the snapshot taken when it began, or what it handed
    /// the store since.
    const store::SyncPayload& currentPayload() const { return *m_local; }
    /// Hands `payload` to the store: made ready here, swapped in on the main thread, which waits for nothing
    /// and keeps what the person changed meanwhile; `commit` follows once the store's files hold it. The
    /// bytes of the payload as the store takes it; none once cancelled (nothing handed).
    std::optional<QByteArray> applyToStore(const store::SyncPayload& payload, Commit commit = {});
    /// Runs `fn` on the main thread, unless the client is gone by then.
    void post(std::function<void()> fn);
    /// Tells the client how the operation ended; "Synced" only once every write of what it gave the store has
    /// run (`writesLanded`).
    void setStatus(SyncStatus status);
    /// Waits until the store's writes of what this operation gave it have run (or the client closes): whether
    /// none of them failed.
    bool writesLanded();
    /// Ends the operation with `error` shown, unless it was cancelled (the cancel puts the status back).
    void fail(const BackendError& error);

    qint64 localModifiedAt() const { return m_owner.localModifiedAt(); }
    /// Sets the local change date, unless a change noted since this operation last set it made it newer: that
    /// change is not in what this operation holds.
    void setLocalModifiedAt(qint64 ms);
    /// A row write of this computer's whose base may not have reached the disk (the process was stopped
    /// between the two): whatever the write's fate, what the row holds exactly as the copy the write was made
    /// from is held in common, and joins the base. Either way the record has done its part.
    void takeOwnRow(const Remote& row);
    /// The base was set aside for want of the disk, describing this computer's own row write: that copy (`row`,
    /// while it still stands so, else the record of the write) becomes the base again and the mark goes with its
    /// write. Whether it did.
    bool takeBaseBack(const Remote& row);
    std::optional<store::SyncPayload> base() {
        const std::shared_ptr<const store::SyncPayload> common = m_owner.m_ground->base();
        return common ? std::optional<store::SyncPayload>(*common) : std::nullopt;
    }
    /// What a merge takes as its base: the base, or without one the stand-in the client keeps for it.
    std::optional<store::SyncPayload> mergeBase() { return m_owner.m_ground->mergeBase(); }
    /// `row` as the base it becomes once this computer holds it: with the mark of the forced upload it carries (a
    /// row without one, written by a version that does not know it, leaves the mark as it was).
    ground::Base rowAsBase(const Remote& row);
    /// What writes `base` to the disk: its bytes (`payloadBytes`, the payload's as `syncBytes` gives them, with
    /// its mark), the row's date when it is the row of that date.
    static GroundWrite baseWrite(const ground::Base& base, const std::optional<QByteArray>& payloadBytes,
                                 std::optional<qint64> rowDate = std::nullopt);
    /// `base` is what this computer and the backend hold in common now, in memory (its file follows behind the
    /// store's writes); not once a write of this operation failed.
    void holdInCommon(ground::Base base);
    /// The account as the job began: one operation never mixes two accounts' rows and files.
    const QString& rowID() const { return m_rowID; }
    /// `currentPayload()` is what the backend holds now as well (or `sent`, when given: what the row was written with
    /// instead, holding back the changes whose files the bucket lacks): it becomes the base (with the mark `forcedAt`
    /// of a forced upload when given), and `modifiedAt` (when given) the local change date, in memory now and on
    /// disk behind the store's writes.
    void renewKnown(std::optional<qint64> modifiedAt, qint64 rowDate, std::optional<Date> forcedAt = std::nullopt,
                    std::shared_ptr<const store::SyncPayload> sent = nullptr);
    /// The files of this computer's the bucket lacks after this operation's upload pass: those the server refused,
    /// and those whose names it does not take ("rooms/Loft.jpg"). The row never names one.
    QSet<QString> filesTheBucketLacks() const;
    /// The account's token as the operation was asked for, and after a refusal the one its renewal gives. The
    /// renewal runs off the main thread and is waited for here in a loop that a closing client or a cancel ends.
    SyncCredentials credentials(QByteArray token, RenewToken renew);
    /// Keeps `payload` in the sync history under `tag` as an ordinary copy; `row`, the row as read, lets the kept
    /// copies whose every value it holds go. The name of the file written; the reason it is not.
    std::expected<QString, platform::WriteError> archive(const store::SyncPayload& payload, const QString& tag,
                                                         const Remote& row);
    /// A status is about to name the copy `archived` as where this computer's replaced values are kept: it is marked
    /// kept, which no count prunes. The failure to stop at, before anything is replaced, when it cannot be.
    SyncResult<void> keepArchived(const std::expected<QString, platform::WriteError>& archived);
    /// Whether a merge with `row` takes the row's values over values this computer holds without a base that tells
    /// whose change each difference is: its base was lost and what stands in for it (its settings as they stood then)
    /// differs from the row, or it was set aside while its settings stayed and they differ from the row. Some of those
    /// values may be edits of this computer's that the row never had.
    bool replacesValuesWithoutBase(const Remote& row);
    /// The store has taken a merge that replaced this computer's values without a base (`replacesValuesWithoutBase`):
    /// the client's status names `ownCopy`, the copy of its settings kept in the sync history before it.
    void noteSetAsideWithoutBase(const QString& ownCopy);
    /// The download pass for `payload`, told as a step when it received anything. Notes the files the server did
    /// not give; once it has not given one, the operation asks for no more files (the next sync asks again).
    SyncResult<void> download(const store::SyncPayload& payload);
    /// The upload pass for `payload`; the files it could not send for their names are told as the operation ends.
    SyncResult<void> upload(const store::SyncPayload& payload, SyncBackend::Upload which);
    /// Asks again for the files the settings name that are not here, the pictures of the mouldings and rooms held
    /// back among them, and puts those whose pictures arrived back into their lists. A failure leaves them held;
    /// the download's outcome.
    SyncResult<void> fetchHeldPictures();

    /// The row, with the settings keys it lacks as this operation's copy holds them (`withKeysLackedFrom`).
    SyncResult<std::optional<Remote>> fetchRow();
    /// Whether this operation writes `row` again, whole, though it has nothing else to send: the row lacks keys
    /// every version writes (a broken client's write, a hand edit), and this computer, which has met the row
    /// (`common`, its base), holds them.
    static bool writesRowWhole(const Remote& row, const store::SyncPayload* common);
    /// For a first copy (`CommonGround::firstCopyView`), what it brings to a merge with `row` and the base it merges
    /// against: its starter items as the studio's of the same starter content, without those no person touched that
    /// the row lacks (`firstCopyMerge`). None for any other copy, which is merged whole.
    std::optional<FirstCopyMerge> firstCopyWork(const Remote& row);
    /// Whether a first copy differs from the view it started from: a person changed it, dated or not.
    bool changedSinceItStarted();
    /// The safe push: the row's own additions and deletions merged in first (this side wins), files
    /// uploaded, then the row written.
    SyncResult<void> push();
    /// Writes `payload` to the row, only over the copy `over` (none: creates it), recorded first as what it sends:
    /// the copy the operation started from, or once it handed the store a copy of its own, that copy, recorded
    /// when the store has taken it. Dated `wanted` (but never ahead of the server's time), or later when the row it
    /// goes over is not older (`rowDateOver`: every write's date is later than the row's it replaces). It carries the
    /// mark of this computer's base, or for a `forced` upload a mark of its own: `wanted`, the upload's time on the
    /// server's clock. The date written; none when the row is no longer the copy read (nothing written).
    SyncResult<std::optional<qint64>> writeRow(const store::SyncPayload& payload, qint64 wanted,
                                               const std::optional<QString>& over, bool forced = false);
    /// Takes `row` over, merged with what this computer holds (the row wins), and pushes back what the merge
    /// added here. A file the server did not give holds back only the mouldings and rooms that show it (still
    /// synced, listed as waiting); a download pass that fails here (a file that cannot be saved, a refused
    /// sign-in) applies nothing.
    SyncResult<void> pull(const Remote& row);
    /// Why this computer takes the shared settings as they stand rather than merging `row` against its base: its
    /// base is set aside (the view it fell back to holds none of its own additions; when the settings were made
    /// anew, what a person changed since is merged against that view as a first copy's), or the row was written by
    /// a forced upload its base has not taken (that base holds none of its additions: the forced copy replaces it,
    /// and what this computer deleted before the upload, or recorded as deleted, does not count).
    using RowAsItStands = std::variant<ground::BaseSetAside, ground::Base>;
    std::optional<RowAsItStands> takesRowAsItStands(const Remote& row);
    /// Takes `payload` into the store and `row` as the copy this computer and the backend now have in
    /// common (the base of the next merge), with the row's date as the local change date; base and date reach
    /// the disk only after the store's files hold `payload`.
    bool applyRemote(const store::SyncPayload& payload, const Remote& row);
    void syncNow();
    void forcePush();
    void forcePull();

private:
    /// Made from one read of the client's latest copy, so that the copy and its date belong together.
    Job(SettingsSync& owner, jobs::Job& job, QByteArray token, RenewToken renew, std::shared_ptr<OperationFiles> files,
        const Copy& start);

    SettingsSync& m_owner;
    jobs::Job& m_job;
    std::shared_ptr<OperationFiles> m_files;
    QString m_rowID;
    std::shared_ptr<TransferStop> m_stop;
    SyncBackend m_backend;
    AssetRecord m_assets;
    std::shared_ptr<const store::SyncPayload> m_local;
    std::shared_ptr<const store::SyncPayload> m_madeFrom;
    qint64 m_copyDate;
    qint64 m_ownerDate;
    /// The local change date of the copy the operation started from: the changes made at or before it are in that
    /// copy.
    const qint64 m_startDate;
    /// The files a download pass of this operation asked for and the server did not give, with why; whether it
    /// asked.
    QHash<QString, BackendError> m_undelivered;
    bool m_askedForFiles = false;
    /// The files an upload pass of this operation could not send for their names, those the server refused (with
    /// its status); whether one ran.
    QStringList m_unsendable;
    QHash<QString, int> m_refused;
    bool m_uploaded = false;
    bool m_serverFailedAFile = false;
};

}  // namespace corvane::services::sync
