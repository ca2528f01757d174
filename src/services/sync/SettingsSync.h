#pragma once
// SettingsSync: keeps the studio's settings, frames and custom layouts the same on every computer of one
// account. A local change is pushed two seconds after the save that carries it; `syncNow` pulls the shared
// row, merges it three ways against the last common copy and pushes back what the merge added; the forced
// directions overwrite one side with the other. Owned by the store (created on the first read of its
// `sync()`), it lives on the main thread and publishes `status` there. Each operation runs as a job of the
// jobs area, one at a time, with its progress and cancel: it starts from the catalogue's immutable snapshot,
// merges and encodes on its worker, and hands the store the result in one short call on the main thread,
// which it never waits for (SettingsSyncJob.h: the copies an operation holds, their dates, where each goes).

#include "jobs/Job.h"
#include "services/BackendConfig.h"
#include "services/sync/ChangeDates.h"
#include "services/sync/CommonGround.h"
#include "services/sync/RetrySchedule.h"
#include "services/sync/ServerClock.h"
#include "services/sync/SyncBackend.h"
#include "store/core/StoreHooks.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QWaitCondition>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>

#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

class QTimer;

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
struct SyncAdoption;
}  // namespace corvane::store

namespace corvane::services::sync {

/// What the user is shown: never synced in this run, a sync running, the time of the last success, or
/// the last failure's sentence.
struct SyncStatus {
    enum class Kind { synced, error, idle, syncing };
    Kind kind = Kind::idle;
    QDateTime at;     ///< `synced`: when the operation ended
    QString message;  ///< `error`: at most 80 characters and "…"
    /// `synced`: the files this computer cannot send because the storage refuses their names ("the picture of Oak
    /// is not sent: the server does not take its file name") or refuses them ("the picture of Oak is not sent: the
    /// server refused it (403)"), those the server refuses to give ("the picture of Oak is not received: the server
    /// refused it (403)"), and those it has not given on several syncs in a row ("the picture of Oak failed 3 syncs
    /// in a row"), named; empty when none.
    QString failing;
    /// `synced`: changes of this computer's that a sync set aside rather than send, and where they are kept ("1 change
    /// made here before another computer's “Upload this computer” was replaced by it, and kept in the sync history
    /// (syncHistory/2025-03-03 14-05-09 local-before-pull.json)"), or where this computer's settings are kept that a
    /// sync without its base replaced by the studio's wherever they differed; empty when none.
    QString setAside;
    /// `synced`: the fields of the studio's row whose text is longer than a text may hold, kept shortened here ("a
    /// text of the shared settings longer than 100,000 characters is kept shortened here: settings.orderFooterText");
    /// empty when the row read last held none.
    QString shortened;
    /// `error`: the failure may pass by itself (`failureCanPass`), and the wait the server asked for with it.
    bool canPass = false;
    std::optional<std::chrono::seconds> serverWait;
    /// When the client tries again by itself: after an `error` (the message says so), or after a sync that ended
    /// `synced` with files the server did not give for a reason that may pass; invalid when it does not.
    QDateTime retryAt;

    static SyncStatus synced(QDateTime at) { return {Kind::synced, std::move(at), {}}; }
    static SyncStatus error(QString message) { return {Kind::error, {}, std::move(message)}; }
    /// The error an operation ended with: its sentence (`failureSentence`), shortened for the status line.
    static SyncStatus failed(const BackendError& failure);
    static SyncStatus syncing() { return {Kind::syncing, {}, {}}; }
    bool operator==(const SyncStatus&) const = default;
};

/// The error text shown: the description, cut to 80 characters (graphemes) and "…" when longer.
QString statusText(const QString& description);

/// The signed-in account as the client uses it.
struct AccountLink {
    /// The access token of the signed-in user, asked for on the main thread as each operation starts.
    std::function<QByteArray()> accessToken;
    /// Renews the sign-in after the backend refused the access token `refused`; the future finishes with the
    /// new access token, empty when the renewal failed. Called on the operation's thread, so it must finish
    /// without the main thread (`AuthRenewal::renewedToken` does).
    std::function<QFuture<QByteArray>(const QByteArray& refused)> renew;

    /// An account whose token `token` is never renewed.
    static AccountLink fixed(QByteArray token);
};

struct SettingsSyncOptions {
    BackendConfig config = BackendConfig::current();
    /// Null: the store's preferences.
    platform::Preferences* preferences = nullptr;
    /// "Studio iMac · v2.3 (41)": who wrote the row. Empty: this computer's name and the app's version.
    QString writerLabel;
    /// None: sync is off when the environment holds "CORVANE_NO_SYNC" (any value).
    std::optional<bool> disabled;
    std::chrono::milliseconds pushDelay{2000};
    /// Starts the wait before the client syncs by itself after a failure that may pass: `due` is to be called on
    /// the main thread once `delay` has passed. None: a timer of the client's own.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> due)> retryTimer;
    /// The date and time the archived copies are named by. None: the system's.
    std::function<QDateTime()> wallClock;
    /// This computer's own clock and its steady clock, which the server's clock is kept with (ServerClock): what the
    /// dates of changes, row writes and uploads are read from. Empty ones: the system's.
    SyncClocks clocks;
    /// Told each step of an operation that leaves something on disk or on the backend, on the thread that
    /// took it: "archived", "received" (a download pass's files in place), "held" and "globals" (the store's
    /// files holding what a sync gave it), "base" ("syncBase.json"), "date" (the local change date), "sent"
    /// (an upload pass), "row" (the shared row written), "refused" and "refused-insert" (a write of the row, or
    /// of its first copy, that another computer's write came before: nothing written), "not-sent" (a write of the
    /// row not made, as the store had not taken the copy it sends in time). For tests that stop the process at a
    /// step.
    std::function<void(std::string_view step)> checkpoint;
    /// How long an operation waits for the main thread to take a copy it handed the store: it takes one in
    /// milliseconds; only a main thread held up for this long leaves the operation to go on without.
    std::chrono::milliseconds adoptionWait{10'000};
    /// Told on an operation's thread as it starts to wait for the main thread to take a copy handed to the store:
    /// until then, that operation goes no further. For tests that hold a copy back on the main thread until the
    /// operations cannot go on without it.
    std::function<void()> waitsForAdoption;
    /// Told on an operation's thread as it is about to hold a copy in common with the row (the base it takes, in
    /// memory). For tests that hold an operation there while the main thread takes back what a failed write gave the
    /// store.
    std::function<void()> holdsInCommon;
};

class SettingsSync : public QObject, public store::SettingsSyncClient {
    Q_OBJECT
public:
    /// Installs itself as the store's globals-saved callback and takes the current payload as known.
    SettingsSync(store::StudioCatalogue& catalogue, SettingsSyncOptions options = {});
    /// Ends a running operation's transfers and waits for it; calls it would make back to the store are
    /// dropped first.
    ~SettingsSync() override;

    const SyncStatus& status() const { return m_status; }
    /// The catalogue it syncs (its held-back items are part of what the status tells).
    store::StudioCatalogue& catalogue() const { return m_catalogue; }
    /// When `syncNow` last started; none before the first.
    std::optional<QDateTime> lastSyncAt() const { return m_lastSyncAt; }
    /// The signed-in account's id: the key of its settings row and the first folder of its files. Empty
    /// until the shell sets it; until then nothing is sent (local changes are still noted, and the sync at
    /// sign-in pushes them), so no row or file is ever written under a name no account owns.
    QString rowID() const;
    void setRowID(const QString& id);
    /// The signed-in account. Until linked, requests go without a user and are refused. Main thread.
    void linkAccount(AccountLink account);
    /// The store's client when it is this kind (the application's); null otherwise.
    static SettingsSync* of(store::StudioCatalogue& catalogue);

    /// A full sync; returns at once (nothing changes) while one runs, when sync is off, or before the
    /// account is known (`rowID`); so do the forced directions and the scheduled push.
    QFuture<void> syncNow();
    /// Makes this computer's copy the shared one: uploads files, replaces the row; nothing is merged.
    QFuture<void> forcePush();
    /// Replaces this computer's copy with the shared one (the local copy archived first).
    QFuture<void> forcePull();
    /// After a store save that included the global settings: notes a change of the synced part and
    /// (re)starts the push delay.
    void noteLocalChange();
    /// The operation started last (running or done); null before the first.
    std::shared_ptr<jobs::Job> job() const { return m_job; }
    /// Ends the running operation and every one waiting behind it: transfers under way stop, files half
    /// received are dropped, and neither this computer's store nor the shared row changes from where the
    /// operation stands (a row already written stays written). The status goes back to what it was.
    void cancel();

Q_SIGNALS:
    void statusChanged();
    /// An operation has started as `job`: its progress may be shown and it may be cancelled.
    void jobStarted(std::shared_ptr<corvane::jobs::Job> job);

private:
    class Job;
    friend class Job;

    /// Once per computer: the deletions an earlier version made since the base and had not synced yet get their
    /// records (which that version made only when it synced).
    void recordEarlierDeletions();
    /// Runs `work` on the worker thread with a fresh job. `retries`: a failure of it that may pass is tried again
    /// by itself (`retryLater`).
    QFuture<void> runJob(std::function<void(Job&)> work, bool retries = false);
    /// Main thread: `status`, the failure of an operation that retries (or its end with files the server did not
    /// give), is tried again by a sync once `wait` (the server's, or a pause that grows with each failure in a row)
    /// has passed; the status says when.
    void retryLater(SyncStatus& status, const RetrySchedule::Wait& wait);
    /// Main thread: a retry's wait is over and no operation is under way: the sync starts, unless the status no
    /// longer tells of the failure it was to try again (a sync the person started since, say).
    void retryNow();
    void setStatus(SyncStatus status);
    /// Whether operations may send: sync is on and the account is known.
    bool canSend() const;
    void runScheduledPush();
    /// A fresh stop for the operation starting on the worker, stopped at once when the client is closing.
    std::shared_ptr<TransferStop> currentStop();
    /// Calls to the main thread from the worker and the save queue (whose jobs may run after this client is
    /// gone): dropped once it is.
    struct MainThread {
        QMutex mutex;
        QObject* guard = nullptr;
        void post(std::function<void()> fn);
    };
    /// One operation's writes on the save queue (SettingsSyncJob.h).
    struct OperationFiles;
    /// Save queue: a write of `files`' operation failed for `why`: the operation's later writes are not made, no
    /// base it takes from here on is held (`ground`, which marks the failure), and the client is told on the main
    /// thread. `replaced`: the view an adoption that was not made would have replaced. `onlyTheBase`: what failed is
    /// the base, written after everything it describes, which keeps serving (`ground::BaseUnsaved`).
    static void failFiles(const std::shared_ptr<MainThread>& main, SettingsSync* client,
                          const std::shared_ptr<CommonGroundKeeper>& ground,
                          const std::shared_ptr<OperationFiles>& files, BackendError why,
                          std::shared_ptr<const store::SyncPayload> replaced = {}, bool onlyTheBase = false);
    /// Main thread, once for each failed operation: what it handed the store and its disk never got is taken
    /// back, what describes the store's files is read from the disk again, the operation stops, and the status
    /// says it did not finish.
    void filesFailed(const std::shared_ptr<OperationFiles>& files);
    /// A copy of the synced settings and the local change date that describes it: what an operation starts
    /// from, and the date a push of it carries.
    struct Copy {
        std::shared_ptr<const store::SyncPayload> payload;
        qint64 modifiedAt = 0;
        /// Still on its way into the store (an operation handed it over): not yet known to be on disk.
        bool adopting = false;
    };
    /// The copy an operation starts from. Any thread.
    Copy latestCopy() const;
    /// Worker: the copy an operation starts from once the store has taken every copy handed to it, so that it holds
    /// each edit made before the operation began (an edit made while a copy was on its way in is kept by the
    /// adoption); the copy on its way in only when the client closes or the main thread does not come round.
    Copy startingCopy();
    /// Worker, as an operation starts: waits until the writes of the operation before have run, and when one of them
    /// failed, until the main thread has taken back what that operation gave the store (or the client closes).
    void settleEarlierOperation();
    /// Worker: waits until the store has taken every copy the operations handed it (each adoption has queued
    /// its files); false when the client started closing first, or the main thread did not come round in time.
    bool waitForAdoptions();
    /// What an operation leaves on disk once the store's files hold what it gave the store (`GroundWrite`: the
    /// base, the local change date, the record of a row write spent), written in order on the store's save queue
    /// by the keeper of the common ground. The local change date written is the newest, as it stands when the
    /// commit is queued on the main thread.
    struct Commit {
        GroundWrite ground;
        /// The operation whose commit it is (none: a local change's): none is written once one of its writes
        /// failed.
        std::shared_ptr<OperationFiles> files;
    };
    /// Any thread: queues `commit` behind the store's writes, by way of the main thread, which queues those.
    void postCommit(Commit commit);
    /// Main thread: queues `commit`'s writes on the save queue now, in the order of its fields.
    void queueCommit(Commit commit);
    /// Worker: `view`, described by the change date `modifiedAt`, is on its way into the store.
    void noteAdopting(std::shared_ptr<const store::SyncPayload> view, qint64 modifiedAt);
    /// Main thread: takes `adoption` into the store, keeping what the store changed since `from`, the copy the
    /// operation started from; then `commit`.
    void adopt(const std::shared_ptr<const store::SyncPayload>& from, store::SyncAdoption adoption, Commit commit);
    qint64 localModifiedAt() const;
    void setLocalModifiedAt(qint64 ms);
    /// Sets the local change date to `ms` unless a change noted since made it other than `expected`.
    void setLocalModifiedAtIf(qint64 expected, qint64 ms);
    /// Worker: `sent`, which the store's files hold or will behind the writes queued so far, is about to be
    /// written to the row dated `ms`, carrying the mark `forcedAt`, which the record keeps with it. Kept on disk,
    /// behind those writes, until the base describing the write is
    /// (`GroundWrite::rowWriteSpent`). Fails, and the row must not be written, when the record could not be written
    /// or a write of the running operation failed before it.
    SyncResult<void> recordRowWrite(const store::SyncPayload& sent, qint64 ms, const std::optional<Date>& forcedAt);
    /// Whether a write of the running operation failed; with `m_mutex` held.
    bool runningFailed() const;
    /// Any thread, as an operation that asked the server for files ends: `files` ("frames/Oak.png") are those it
    /// did not give, with why. Each counts one more sync in a row; every other file's row is broken.
    void tallyUndelivered(const QHash<QString, BackendError>& files);
    /// Any thread: whether a file the last operation asked for did not come for a reason that may pass (a busy
    /// server, no answer), so that the client asks again by itself.
    bool filesMayStillCome() const;
    /// Any thread, as an operation that ran an upload pass ends: `files` ("rooms/Oak%20Wood.jpg") are those it
    /// could not send because the storage refuses their names, `refused` those the server refused (with its status).
    void noteUnsendable(const QStringList& files, const QHash<QString, int>& refused);
    /// Any thread: whether the last upload pass left files the server refused.
    bool refusedFilesWait() const;
    /// Any thread, as an operation ends: how far the server's clock is from this computer's, kept in the preferences
    /// for the dates a next run gives before it hears the server, when an answer of this run told it anew.
    void keepServerClock();
    /// Any thread: this computer's `fields` changed at `ms` (ChangeDates), kept in the preferences.
    void noteChangeDates(const std::vector<QString>& fields, qint64 ms);
    /// Any thread: the dates of this computer's changes the row may not hold yet.
    ChangeDates changeDates() const;
    /// Any thread: a row write holds this computer's changes made at or before `ms`.
    void spendChangeDates(qint64 ms);
    /// Any thread: a sync set aside changes of this computer's (`text` tells which and where they are kept): every
    /// synced status of this run says so (`SyncStatus::setAside`).
    void noteSetAside(QString text);
    /// Any thread: the row read last (`row`) held texts longer than a text may hold at `fields`, kept cut here (none:
    /// it held none): every synced status says so until a row read holds none.
    void noteShortened(const QStringList& fields, const store::SyncPayload& row);
    /// Main thread, as an operation that sends files starts: files here whose names the storage refuses are given
    /// names it takes, and the settings follow, as at start, so that the operation sends them under those.
    void giveFilesSyncableNames();
    /// Main thread: the files not sent for their names, and those not given on `kFailingSyncs` syncs in a row or
    /// more, named for the status (`SyncStatus::failing`) by the moulding or room that shows each, as the store
    /// holds it now.
    QString failingFiles() const;
    void checkpoint(std::string_view step) const {
        if (m_options.checkpoint) m_options.checkpoint(step);
    }

    store::StudioCatalogue& m_catalogue;
    SettingsSyncOptions m_options;
    platform::Preferences& m_prefs;
    bool m_disabled;
    QString m_historyFolder;
    QString m_assetRecordPath;
    SyncStatus m_status;
    /// The last status that was not `syncing`: what a cancelled operation puts back.
    SyncStatus m_settled;
    std::optional<QDateTime> m_lastSyncAt;
    bool m_inFlight = false;
    bool m_applyingRemote = false;
    QTimer* m_pushTimer = nullptr;
    /// When the client tries again by itself after a failure that may pass; the timer that waits for it, unless
    /// the options give one.
    RetrySchedule m_retry;
    QTimer* m_retryTimer = nullptr;
    std::shared_ptr<jobs::Job> m_job;
    /// The operations started and not yet delivered, the running one and those waiting behind it.
    std::vector<std::shared_ptr<jobs::Job>> m_jobs;
    AccountLink m_account;

    // Shared with the job's thread.
    mutable QMutex m_mutex;
    QString m_rowID;
    QByteArray m_lastKnownData;
    /// The payload whose bytes `m_lastKnownData` holds, when known.
    std::shared_ptr<const store::SyncPayload> m_knownPayload;
    /// The newest local change not overtaken by a pull, in ms since 1970; the preferences hold it on disk
    /// once the store's files do what it describes.
    qint64 m_localModifiedAt;
    /// What this computer knows of its common ground with the studio, and the only reader and writer of its files.
    /// Shared with the save queue's writes, which may run after the client is gone.
    std::shared_ptr<CommonGroundKeeper> m_ground;
    /// Per file the server did not give ("frames/Oak.png"), on how many syncs in a row, and why it did not the last
    /// time; for this run only.
    struct Undelivered {
        int syncs = 0;
        BackendError why;
    };
    QHash<QString, Undelivered> m_undelivered;
    /// When this computer's changes were made, field by field; kept in the preferences.
    ChangeDates m_changeDates;
    /// The server's clock as this computer last heard it: every date the client gives is read from it.
    ServerClock m_clock;
    /// What the last sync that set changes of this computer's aside told of them; empty when none did.
    QString m_setAside;
    /// What the row read last held shortened, as `SyncStatus::shortened` tells it.
    QString m_shortened;
    /// The files the last upload pass could not send for their names ("rooms/Oak%20Wood.jpg"), and those the server
    /// refused, with its status. The change that names each stays here, out of the row (withoutFilesTheBucketLacks),
    /// and the next sync offers the file again.
    QStringList m_unsendable;
    QHash<QString, int> m_refused;
    /// Calls back to the main thread go to its guard, which this client owns.
    std::shared_ptr<MainThread> m_main;
    /// The running operation's writes, and those of the operation that ran last.
    std::shared_ptr<OperationFiles> m_running;
    std::shared_ptr<OperationFiles> m_ended;
    /// The running operation's stop.
    std::shared_ptr<TransferStop> m_stop;
    bool m_closing = false;
    /// Main thread: the store's synced settings as the client last saw them (noted, adopted or put back): a noted
    /// change's fields are those that differ from it.
    std::shared_ptr<const store::SyncPayload> m_datedFrom;
    /// What the store holds, or will once the payloads handed to it are swapped in (`m_adoptsPending`).
    Copy m_latest;
    int m_adoptsPending = 0;
    /// Signalled when `m_adoptsPending` drops to zero, when a failed operation's copies are taken back, and when the
    /// client starts closing.
    QWaitCondition m_adoptionsDone;
    QThreadPool m_pool;
};

}  // namespace corvane::services::sync
