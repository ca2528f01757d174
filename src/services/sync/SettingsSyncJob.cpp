// The settings-sync job's own work between the steps of an operation: the copies it holds handed to the
// store, the base and the date renewed, its own row writes taken back after a stop, its credentials, archive
// and downloads. The operations themselves (sync, push, forced directions) are in SettingsSync.cpp.
#include "services/sync/SettingsSyncJob.h"

#include "model/Json.h"
#include "platform/Log.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncFailure.h"
#include "services/sync/SyncFiles.h"
#include "store/StudioCatalogue.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncDiskFiles.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QSemaphore>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// How often a wait for the store's writes looks whether the client is closing.
constexpr int kWriteWaitStepMs = 50;

}  // namespace

SettingsSync::Job::Job(SettingsSync& owner, jobs::Job& job, QByteArray token, RenewToken renew,
                       std::shared_ptr<OperationFiles> files)
    : Job(owner, job, std::move(token), std::move(renew), std::move(files), owner.startingCopy()) {}

SettingsSync::Job::Job(SettingsSync& owner, jobs::Job& job, QByteArray token, RenewToken renew,
                       std::shared_ptr<OperationFiles> files, const Copy& start)
    : m_owner(owner),
      m_job(job),
      m_files(std::move(files)),
      m_rowID(owner.rowID()),
      m_stop(owner.currentStop()),
      m_backend(owner.m_options.config, credentials(std::move(token), std::move(renew))),
      m_assets(owner.m_assetRecordPath, owner.m_options.config.baseUrl + QLatin1Char(' ') + m_rowID),
      m_local(start.payload),
      m_madeFrom(start.adopting ? nullptr : m_local),
      m_copyDate(start.modifiedAt),
      m_ownerDate(m_copyDate),
      m_startDate(m_copyDate) {
    {
        QMutexLocker lock(&m_owner.m_mutex);
        m_owner.m_running = m_files;
    }
    // The base is read before anything is decided on it: one that cannot be read is set aside first.
    (void)m_owner.m_ground->ground();
    // An operation cancelled while it waited behind another sends nothing.
    if (m_job.isCanceled()) m_stop->stop(kCanceledText);
    m_backend.setStop(m_stop.get());
    m_backend.setServerClock(&m_owner.m_clock);
    m_backend.setProgress([this](int done, int total) {
        m_job.setRange(0, total);
        m_job.setValue(done);
        // A cancel asked for where the progress is shown ends the transfers under way as well.
        if (m_job.isCanceled()) m_stop->stop(kCanceledText);
    });
}

SettingsSync::Job::~Job() {
    m_assets.save();
    m_owner.keepServerClock();
    QMutexLocker lock(&m_owner.m_mutex);
    m_owner.m_running.reset();
    m_owner.m_ended = m_files;
}

std::optional<QByteArray> SettingsSync::Job::applyToStore(const SyncPayload& payload, Commit commit) {
    if (canceled()) return std::nullopt;
    m_job.setStatus(QStringLiteral("Taking over the settings"));
    store::SyncAdoption adoption = store::StudioCatalogue::prepareSyncAdoption(payload);
    const std::shared_ptr<const SyncPayload> from = m_local;
    m_local = adoption.view;
    const QByteArray bytes = syncBytes(*m_local).value_or(QByteArray());
    {
        QMutexLocker lock(&m_owner.m_mutex);
        // Once a write of this operation failed, nothing more of it reaches the store.
        if (m_files->failed) return std::nullopt;
        m_owner.m_lastKnownData = bytes;
        m_owner.m_knownPayload = m_local;
    }
    m_owner.noteAdopting(m_local, m_copyDate);
    commit.files = m_files;
    post([owner = &m_owner, from, adoption = std::move(adoption), commit = std::move(commit)]() mutable {
        owner->adopt(from, std::move(adoption), std::move(commit));
    });
    return bytes;
}

void SettingsSync::Job::post(std::function<void()> fn) { m_owner.m_main->post(std::move(fn)); }

void SettingsSync::Job::setStatus(SyncStatus status) {
    // As the operation ends, its files count once, however many of its passes asked for them.
    if (std::exchange(m_askedForFiles, false)) m_owner.tallyUndelivered(m_undelivered);
    if (std::exchange(m_uploaded, false)) m_owner.noteUnsendable(m_unsendable, m_refused);
    // A write of what the operation gave the store that the disk refused has told the client already: the
    // operation did not finish, and it never says "Synced" first.
    if (status.kind == SyncStatus::Kind::synced && !writesLanded()) return;
    // The job ends before this runs: only the owner, kept alive by the guard, may be named.
    post([owner = &m_owner, status] { owner->setStatus(status); });
}

bool SettingsSync::Job::writesLanded() {
    // The store writes what the operation gave it (the settings file, the base, the date) on its save queue, in
    // the order the main thread queued them: a mark queued there after them is reached once they all ran.
    (void)m_owner.waitForAdoptions();
    auto reached = std::make_shared<QSemaphore>();
    post([owner = &m_owner, reached] { owner->m_catalogue.queueAfterWrites([reached] { reached->release(); }); });
    // The client closing stops the wait: no status is shown then.
    while (!reached->tryAcquire(1, kWriteWaitStepMs))
        if (m_stop->stopped()) break;
    return !m_files->failed;
}

void SettingsSync::Job::fail(const BackendError& error) {
    // A cancelled operation's failure is the cancel, which puts the status back itself.
    if (!canceled()) setStatus(SyncStatus::failed(error));
}

void SettingsSync::Job::setLocalModifiedAt(qint64 ms) {
    m_owner.setLocalModifiedAtIf(m_ownerDate, ms);
    m_ownerDate = ms;
}

void SettingsSync::Job::takeOwnRow(const Remote& row) {
    if (takeBaseBack(row)) return;
    const std::optional<RowWrite> written = m_owner.m_ground->recordedRowWrite();
    if (!written) return;
    GroundWrite write;
    if (auto madeFrom = json::parse<SyncPayload>(written->payload)) {
        if (auto confirmed = confirmedBase(base(), *madeFrom, row.payload)) {
            const std::optional<QByteArray> bytes = syncBytes(*confirmed);
            ground::Base common{std::make_shared<const SyncPayload>(std::move(*confirmed)),
                                m_owner.m_ground->forcedMark()};
            write = baseWrite(common, bytes);
            holdInCommon(std::move(common));
        }
    }
    write.rowWriteSpent = written->updatedAtMs;
    m_owner.postCommit(Commit{std::move(write)});
}

bool SettingsSync::Job::takeBaseBack(const Remote& row) {
    const std::optional<ground::BaseSetAside> aside = m_owner.m_ground->setAside();
    const std::optional<qint64> date = aside ? aside->rowDate : std::nullopt;
    if (!date || row.updatedAtMs < *date) return false;
    // The settings file held the copy this computer wrote to the row when its base could not be written, and holds
    // it still but for what the person changed since: that copy is the base, and those changes stay this
    // computer's edits instead of giving way to the row as it stands.
    if (row.updatedAtMs == *date) {
        ground::Base common = rowAsBase(row);
        GroundWrite write = baseWrite(common, syncBytes(row.payload), row.updatedAtMs);
        write.rowWriteSpent = row.updatedAtMs;
        holdInCommon(std::move(common));
        m_owner.postCommit(Commit{std::move(write)});
        return true;
    }
    // Another computer wrote since, over that copy (every write goes over the row it read): the record of this
    // computer's write still holds the copy, as long as no base describing it was written; for a copy this computer
    // took from the row, the journal of the settings file that took it keeps the base that could not be written.
    const std::optional<RowWrite> written = m_owner.m_ground->recordedRowWrite();
    std::optional<QByteArray> kept;
    if (written && written->updatedAtMs == *date)
        kept = written->payload;
    else
        kept = store::baseKeptForRow(*date);
    if (!kept) return false;
    const auto tree = json::parseText(*kept);
    if (!tree) return false;
    auto copy = json::decode<SyncPayload>(*tree);
    if (!copy) return false;
    // With the mark of the forced upload that write carried: a base without it would take every row the studio
    // writes after an "Upload this computer" as it stands.
    ground::Base common{std::make_shared<const SyncPayload>(std::move(*copy)), forcedMarkOf(*tree)};
    GroundWrite write = baseWrite(common, syncBytes(*common.copy), *date);
    write.rowWriteSpent = *date;
    holdInCommon(std::move(common));
    m_owner.postCommit(Commit{std::move(write)});
    return true;
}

ground::Base SettingsSync::Job::rowAsBase(const Remote& row) {
    return ground::Base{std::make_shared<const SyncPayload>(row.payload),
                        row.forcedAt ? row.forcedAt : m_owner.m_ground->forcedMark()};
}

GroundWrite SettingsSync::Job::baseWrite(const ground::Base& base, const std::optional<QByteArray>& payloadBytes,
                                         std::optional<qint64> rowDate) {
    GroundWrite write;
    write.base = base;
    if (payloadBytes) write.baseBytes = withForcedMark(*payloadBytes, base.forcedMark);
    write.baseRowDate = rowDate;
    return write;
}

void SettingsSync::Job::holdInCommon(ground::Base base) {
    if (m_owner.m_options.holdsInCommon) m_owner.m_options.holdsInCommon();
    (void)m_owner.m_ground->take(std::move(base), m_files->failed);
}

std::optional<SettingsSync::Job::RowAsItStands> SettingsSync::Job::takesRowAsItStands(const Remote& row) {
    const CommonGround ground = m_owner.m_ground->ground();
    if (const auto* aside = std::get_if<ground::BaseSetAside>(&ground)) return *aside;
    if (const ground::Base* common = baseOf(ground); common && row.forcedAt && row.forcedAt != common->forcedMark)
        return *common;
    return std::nullopt;
}

void SettingsSync::Job::renewKnown(std::optional<qint64> modifiedAt, qint64 rowDate, std::optional<Date> forcedAt,
                                   std::shared_ptr<const SyncPayload> sent) {
    const QByteArray bytes = syncBytes(*m_local).value_or(QByteArray());
    {
        QMutexLocker lock(&m_owner.m_mutex);
        if (m_files->failed) return;
        m_owner.m_lastKnownData = bytes;
        m_owner.m_knownPayload = m_local;
    }
    ground::Base common{sent ? sent : m_local, forcedAt ? forcedAt : m_owner.m_ground->forcedMark()};
    GroundWrite write = baseWrite(common, sent ? syncBytes(*sent) : std::optional<QByteArray>(bytes), rowDate);
    holdInCommon(std::move(common));
    if (modifiedAt) setLocalModifiedAt(*modifiedAt);
    write.localModifiedAt = localModifiedAt();
    write.rowWriteSpent = rowDate;
    m_owner.postCommit(Commit{std::move(write)});
}

SyncCredentials SettingsSync::Job::credentials(QByteArray token, RenewToken renew) {
    auto current = std::make_shared<QByteArray>(std::move(token));
    SyncCredentials c;
    c.accessToken = [current] { return *current; };
    c.renew = [this, current, renew = std::move(renew)] {
        if (!renew) return false;
        const QFuture<QByteArray> renewal = renew(*current);
        QFutureWatcher<QByteArray> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(renewal);
        if (!renewal.isFinished()) m_stop->wait(loop);
        if (!renewal.isFinished() || renewal.isCanceled() || renewal.resultCount() == 0) return false;
        const QByteArray renewed = renewal.result();
        if (renewed.isEmpty()) return false;
        *current = renewed;
        return true;
    };
    return c;
}

std::expected<QString, platform::WriteError> SettingsSync::Job::archive(const SyncPayload& payload, const QString& tag,
                                                                        const Remote& row) {
    const auto& clock = m_owner.m_options.wallClock;
    auto name = archiveReplacedSettings(m_owner.m_historyFolder, payload, tag,
                                        clock ? clock() : QDateTime::currentDateTime(), &row.payload);
    if (!name)
        platform::logLine(QStringLiteral("Corvane: the sync history did not record ") + tag + QStringLiteral(": ") +
                          name.error().text);
    m_owner.checkpoint("archived");
    return name;
}

SyncResult<void> SettingsSync::Job::keepArchived(const std::expected<QString, platform::WriteError>& archived) {
    const std::expected<void, platform::WriteError> kept =
        archived ? store::keepInSyncHistory(m_owner.m_historyFolder, *archived) : std::unexpected(archived.error());
    if (kept) return {};
    platform::logLine(QStringLiteral("Corvane: settings here could not be kept in the sync history, so nothing was "
                                     "replaced: ") +
                      kept.error().text);
    return std::unexpected(settingsNotKept(kept.error()));
}

bool SettingsSync::Job::replacesValuesWithoutBase(const Remote& row) {
    const CommonGround ground = m_owner.m_ground->ground();
    // What stands in was this computer's copy as it found no base: values it held then that the row lacks, edits not
    // sent yet among them, read as the row's changes. Without a stand-in (the base file went while the client ran)
    // the row's values stand wherever the two differ.
    if (const auto* standIn = std::get_if<ground::StandIn>(&ground))
        return !sameSyncedSettings(standIn->ownSettings ? *standIn->ownSettings : currentPayload(), row.payload);
    // Settings made anew hold nothing of a person's from before; those that stayed give every value to the row.
    if (const auto* aside = std::get_if<ground::BaseSetAside>(&ground))
        return !aside->settingsMadeAnew && !sameSyncedSettings(currentPayload(), row.payload);
    return false;
}

void SettingsSync::Job::noteSetAsideWithoutBase(const QString& ownCopy) {
    m_owner.noteSetAside(
        QStringLiteral("settings here that differed from the studio's were replaced by them, as this computer's sync "
                       "base was lost, and kept in the sync history (syncHistory/") +
        ownCopy + QLatin1Char(')'));
}

SyncResult<void> SettingsSync::Job::fetchHeldPictures() {
    auto received = download(currentPayload());
    if (!canceled()) post([owner = &m_owner] { owner->m_catalogue.reviveHeldSyncItems(); });
    return received;
}

SyncResult<void> SettingsSync::Job::upload(const SyncPayload& payload, SyncBackend::Upload which) {
    QStringList unsendable;
    QHash<QString, int> refused;
    auto sent = m_backend.uploadAssets(rowID(), payload, &m_assets, which, &unsendable, &refused);
    // Only a pass that went through all its files knows which it could not send.
    if (sent) {
        m_uploaded = true;
        m_unsendable = unsendable;
        m_refused = refused;
    }
    return sent;
}

QSet<QString> SettingsSync::Job::filesTheBucketLacks() const {
    QSet<QString> lacking(m_unsendable.begin(), m_unsendable.end());
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it) lacking.insert(it.key());
    return lacking;
}

SyncResult<void> SettingsSync::Job::download(const SyncPayload& payload) {
    // A server that did not give a file is not asked again within one operation: whatever still misses waits
    // for the next sync, held back where it must be.
    if (m_serverFailedAFile) return {};
    QHash<QString, BackendError> undelivered;
    auto downloaded = m_backend.downloadAssets(rowID(), payload, &m_assets, &undelivered);
    m_owner.checkpoint("received");
    m_askedForFiles = true;
    for (auto it = undelivered.cbegin(); it != undelivered.cend(); ++it)
        if (!m_undelivered.contains(it.key())) m_undelivered.insert(it.key(), it.value());
    if (!downloaded && !canceled()) {
        m_serverFailedAFile = fileNotDelivered(downloaded.error());
        platform::logLine(QStringLiteral("Corvane: sync download failed: ") + downloaded.error().description);
    }
    return downloaded;
}

}  // namespace corvane::services::sync
