#include "services/sync/SettingsSync.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "services/AppIdentity.h"
#include "services/TextRules.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SettingsSyncJob.h"
#include "services/sync/SyncFailure.h"
#include "services/sync/SyncFiles.h"
#include "store/StudioCatalogue.h"
#include "store/core/ShortenedTexts.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncBaseAside.h"
#include "store/core/SyncDiskFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

// The preferences the client keeps, named with the sync's files (store/core/SyncDiskFiles.h).
const QString kAssetReuploadKey = QString::fromLatin1(store::kAssetReuploadKey);
/// Kept over a restart, so that the next sync offers the refused files again though nothing else is to be sent.
const QString kRefusedFilesKey = QString::fromLatin1(store::kRefusedFilesKey);
const QString kChangeDatesKey = QString::fromLatin1(store::kChangeDatesKey);
/// How far the server's clock was ahead of this computer's when last heard, in ms (ServerClock::offset).
const QString kServerClockKey = QString::fromLatin1(store::kServerClockOffsetKey);
/// A difference of the two clocks that moved by less than this is not written again: the server states its time in
/// whole seconds.
constexpr qint64 kServerClockStepMs = 1000;

QHash<QString, int> refusedFilesIn(const QString& text) {
    QHash<QString, int> refused;
    const QJsonObject files = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = files.begin(); it != files.end(); ++it) refused.insert(it.key(), it.value().toInt());
    return refused;
}

QString refusedFilesText(const QHash<QString, int>& refused) {
    QJsonObject files;
    for (auto it = refused.cbegin(); it != refused.cend(); ++it) files.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(files).toJson(QJsonDocument::Compact));
}
constexpr qint64 kDistantPast = std::numeric_limits<qint64>::min();

/// How often one operation writes the row before it leaves its change to the next sync, when each time another
/// computer wrote it first. Each refusal means another computer's write landed within one read and write of this
/// one: a studio's few computers each writing once in between, and again, is far inside this bound; a row that
/// moves more often is being written without pause, and holding this operation (and those queued behind it)
/// would not make it stop.
constexpr int kRowWriteAttempts = 5;

/// On how many syncs in a row the server has not given a file before the status names it: one or two are a busy
/// moment, which the next sync overcomes unasked; a third means the file itself may be the trouble (gone from
/// the bucket, or broken there), which a person has to look into.
constexpr int kFailingSyncs = 3;

/// A push whose copy the store had not taken when the row was to be written: nothing was written.
BackendError notTakenInTime() {
    return BackendError{QString::fromLatin1(kSyncDomain), 0,
                        QStringLiteral("The settings were not saved in time to be sent. The next sync tries again.")};
}

BackendError keptChanging() {
    return BackendError{
        QString::fromLatin1(kSyncDomain), 0,
        QStringLiteral("Another computer kept changing the shared settings. The next sync tries again.")};
}

bool syncDisabledByEnvironment() {
    static const bool disabled = QProcessEnvironment::systemEnvironment().contains(QStringLiteral("CORVANE_NO_SYNC"));
    return disabled;
}

QString defaultWriterLabel() {
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty()) host = QStringLiteral("Mac");
    return host + QStringLiteral(" \u00B7 ") + AppIdentity::current().versionLabel();
}

/// How the status names the file `key` ("frames/Oak.png"): by the moulding or room that shows it, whose name a
/// person knows (the picture files of mouldings are named by their ids), else by its own name.
QString fileTitle(const SyncPayload& payload, const QString& key) {
    const QString folder = key.section(QLatin1Char('/'), 0, -2);
    const QString name = key.section(QLatin1Char('/'), -1);
    const auto shows = [&name](const QString& stored) { return platform::bareName(stored) == name; };
    if (folder == u"frames")
        for (const FrameStyle& frame : payload.frames)
            if (shows(frame.swatchPath)) return QStringLiteral("the picture of ") + platform::isolated(frame.name);
    if (folder == u"rooms")
        for (const RoomScene& room : payload.settings.roomScenes)
            if (shows(room.filename)) return QStringLiteral("the picture of ") + platform::isolated(room.name);
    return platform::isolated(name);
}

/// The date a write of the row carries: `wanted`, the date of the copy it writes, but never ahead of the server's time
/// (`now`, as this computer knows it: a copy dated by this computer's own clock before it heard the server may be dated
/// ahead of it), and always later than the date of the row it goes over (`over`, as read; none when it creates the
/// row). The other computers take a row only when its date is newer than their own copy's, and a write names the row it
/// goes over by the text of its date: a date that went back would hide the change it carries from them, and one that
/// came again would let a write made over the earlier copy land on a row its writer never read.
qint64 rowDateOver(qint64 wanted, qint64 now, const std::optional<QString>& over) {
    const std::optional<qint64> read = over ? parseRowDate(*over) : std::nullopt;
    const qint64 dated = std::min(wanted, now);
    return read ? std::max(dated, *read + 1) : dated;
}

/// The mark of a forced upload made at `at` (the server's time, in ms since 1970): its whole milliseconds since the
/// reference date, so that the mark reads as the date it is.
Date forcedMarkAt(qint64 at) { return Date{double(at - qint64(Date::kUnixOffset) * 1000) / 1000}; }

/// `date` in ms since 1970.
qint64 msOf(const Date& date) {
    return qint64(std::llround(date.sinceReference * 1000)) + qint64(Date::kUnixOffset) * 1000;
}

}  // namespace

QString statusText(const QString& description) {
    if (characterCount(description) <= 80) return description;
    return firstCharacters(description, 80) + QChar(0x2026);
}

SyncStatus SyncStatus::failed(const BackendError& failure) {
    SyncStatus status = error(statusText(failureSentence(failure)));
    status.canPass = failureCanPass(failure);
    status.serverWait = failure.retryAfter;
    return status;
}

// ---- the job's operations, on the worker thread (SettingsSyncJob.h) ----------------------------------------

SyncResult<std::optional<Remote>> SettingsSync::Job::fetchRow() {
    auto fetched = m_backend.fetchRemote(rowID());
    if (fetched && *fetched) {
        (*fetched)->payload = withKeysLackedFrom((*fetched)->payload, (*fetched)->lacks, currentPayload());
        m_owner.noteShortened((*fetched)->shortenedTexts, (*fetched)->payload);
    }
    return fetched;
}

bool SettingsSync::Job::writesRowWhole(const Remote& row, const SyncPayload* common) {
    // The keys and lists a row lacks read as built-in values on a computer that joins later; a computer that has met
    // the row holds the studio's, and its write puts them back. One that never met it holds built-in values itself.
    return !row.lacks.empty() && common != nullptr;
}

bool SettingsSync::Job::changedSinceItStarted() {
    // The date of a change is written behind the settings file that holds it: a stop between the two leaves a change
    // without a date, which the copy itself still shows against the view it started from.
    const std::shared_ptr<const SyncPayload> startedFrom = m_owner.m_ground->firstCopyView();
    return startedFrom && !sameSyncedSettings(*startedFrom, currentPayload());
}

std::optional<FirstCopyMerge> SettingsSync::Job::firstCopyWork(const Remote& row) {
    const std::shared_ptr<const SyncPayload> startedFrom = m_owner.m_ground->firstCopyView();
    if (!startedFrom) return std::nullopt;
    return firstCopyMerge(currentPayload(), *startedFrom, row.payload);
}

SyncResult<void> SettingsSync::Job::push() {
    m_job.setStatus(QStringLiteral("Sending the settings"));
    bool uploaded = false;
    // Whether the row was created by another computer after this one found none: a row this version cannot use
    // (no data, no date) refuses an insert as well, and is then written over as it stands.
    bool insertRefused = false;
    for (int attempt = 1; attempt <= kRowWriteAttempts; ++attempt) {
        // A row that could not be read (or that this version cannot decode) may hold the other computers'
        // work since the last merge: writing over it unmerged would lose that for good, so the push stops.
        auto fetched = fetchRow();
        if (!fetched) return std::unexpected(fetched.error());
        std::optional<QString> over;
        if (*fetched) {
            const Remote& row = **fetched;
            // A record of this operation's own write is one the row refused.
            if (attempt == 1) takeOwnRow(row);
            // Nothing of this computer's goes out before it has taken the shared settings.
            if (takesRowAsItStands(row)) return pull(row);
            over = row.version;
            (void)archive(row.payload, QStringLiteral("cloud-before-push"), row);
            // Without its base, the merge takes the row's values wherever this computer's differ: its copy is kept.
            const bool withoutBase = replacesValuesWithoutBase(row);
            const auto ownCopy = withoutBase ? archive(currentPayload(), QStringLiteral("local-before-push"), row)
                                             : std::expected<QString, platform::WriteError>();
            const std::optional<FirstCopyMerge> firstCopy = firstCopyWork(row);
            const SyncPayload merged = mergeSyncPayload(row.payload, firstCopy ? firstCopy->copy : currentPayload(),
                                                        firstCopy ? firstCopy->base : mergeBase(), Date::now());
            if (!sameSyncedSettings(merged, currentPayload())) {
                // Nothing of this computer's is replaced that the history could not keep.
                if (withoutBase)
                    if (auto kept = keepArchived(ownCopy); !kept) return kept;
                // Files still missing are fetched at a later sync: what the store holds back meanwhile is pushed.
                (void)download(merged);
                // What the store now holds of the row is no change of this computer's: the row becomes the
                // base with it, so that a push that fails after this does not later count the row's values as
                // edits made here and write them over newer ones.
                if (canceled()) return {};
                ground::Base common = rowAsBase(row);
                if (!applyToStore(merged, Commit{baseWrite(common, syncBytes(row.payload), row.updatedAtMs)}))
                    return {};
                holdInCommon(std::move(common));
                if (withoutBase) noteSetAsideWithoutBase(*ownCopy);
            }
        } else if (insertRefused) {
            auto version = m_backend.fetchRowVersion(rowID());
            if (!version) return std::unexpected(version.error());
            over = *version;
        } else {
            // No row: the account's bucket may be new as well, so only what this job sent counts as held.
            m_assets.keepOnlyThisRun();
        }
        // Files the bucket already holds unchanged are not sent again. A merge anew adds only items of the row,
        // whose files are in the bucket already.
        if (!uploaded) {
            if (auto sent = upload(currentPayload(), SyncBackend::Upload::changed); !sent) return sent;
            m_owner.checkpoint("sent");
            uploaded = true;
        }
        if (canceled()) return {};
        // A change whose file the bucket lacks stays here, its earlier version in the row, until the bucket takes
        // the file; with nothing else to send, the row is left as it stands.
        const Remote* row = *fetched ? &**fetched : nullptr;
        auto sent = std::make_shared<RowCopy>(
            withoutFilesTheBucketLacks(currentPayload(), row ? &row->payload : nullptr, filesTheBucketLacks()));
        const auto held = sent->heldBack ? std::shared_ptr<const SyncPayload>(sent, &sent->payload) : nullptr;
        if (held && row && row->lacks.empty() && sameSyncedSettings(*held, row->payload)) {
            renewKnown(std::nullopt, row->updatedAtMs, std::nullopt, held);
            return {};
        }
        // The row carries the date of the copy it holds, not one a change noted meanwhile set: that change goes
        // out with a push of its own.
        auto written = writeRow(sent->payload, m_copyDate == kDistantPast ? m_owner.m_clock.now() : m_copyDate, over);
        if (!written) return std::unexpected(written.error());
        if (const std::optional<qint64> rowDate = *written) {
            // The copy holds what the row holds now, under the row's date; a change noted meanwhile keeps its own.
            m_copyDate = *rowDate;
            renewKnown(*rowDate, *rowDate, std::nullopt, held);
            m_owner.spendChangeDates(m_startDate);
            return {};
        }
        insertRefused = !over;
    }
    // What this computer changed stays noted as unsent, and goes with the next sync or push.
    return std::unexpected(keptChanging());
}

SyncResult<std::optional<qint64>> SettingsSync::Job::writeRow(const SyncPayload& payload, qint64 wanted,
                                                              const std::optional<QString>& over, bool forced) {
    const QString writer =
        m_owner.m_options.writerLabel.isEmpty() ? defaultWriterLabel() : m_owner.m_options.writerLabel;
    const qint64 rowDate = rowDateOver(wanted, m_owner.m_clock.serverTime(), over);
    // The record tells a later operation which of the row's values this write sent. The copy the job started
    // from serves while it is the copy written. Once the job has handed the store a copy of its own (it merged
    // the row first), that copy is what goes: it is recorded once the store has taken it, so that the record
    // follows the settings file it describes. The copy the job started from would claim values the merge
    // replaced, and should another computer set one of them back, this computer's value would pass for an edit
    // of its own and be written over the other's.
    // A copy the store has not taken yet (the main thread did not come round in time) cannot be recorded behind
    // its settings file: the row is not written without its record.
    std::shared_ptr<const SyncPayload> sent = m_madeFrom;
    if (m_local != m_madeFrom) sent = m_owner.waitForAdoptions() ? m_local : nullptr;
    if (!sent) {
        m_owner.checkpoint("not-sent");
        return std::unexpected(notTakenInTime());
    }
    // The record keeps the mark the write carries, which a base taken back from it takes with it.
    // An upload's mark is the time it was made, on the server's clock as the edits of every computer are dated: never
    // the row's date, which a row dated ahead by another writer's clock would carry past the edits made after it.
    const std::optional<Date> forcedAt = forced ? forcedMarkAt(wanted) : m_owner.m_ground->forcedMark();
    if (auto recorded = m_owner.recordRowWrite(*sent, rowDate, forcedAt); !recorded)
        return std::unexpected(recorded.error());
    auto written = m_backend.writeRow(rowID(), payload, rowDate, writer, over, forcedAt);
    if (!written) return std::unexpected(written.error());
    m_owner.checkpoint(*written == RowWritten::written ? "row" : over ? "refused" : "refused-insert");
    return *written == RowWritten::written ? std::optional<qint64>(rowDate) : std::nullopt;
}

bool SettingsSync::Job::applyRemote(const SyncPayload& payload, const Remote& row) {
    // The base is the row, not the merged copy: what the merge added here is not on the backend yet, and
    // a base holding it would make the push that follows read those additions as deleted there.
    if (canceled()) return false;
    ground::Base common = rowAsBase(row);
    GroundWrite write = baseWrite(common, syncBytes(row.payload), row.updatedAtMs);
    setLocalModifiedAt(row.updatedAtMs);
    m_copyDate = row.updatedAtMs;
    write.localModifiedAt = row.updatedAtMs;
    if (!applyToStore(payload, Commit{std::move(write)})) return false;
    holdInCommon(std::move(common));
    return true;
}

void SettingsSync::Job::syncNow() {
    if (!m_owner.m_prefs.boolValue(kAssetReuploadKey, false)) {
        m_job.setStatus(QStringLiteral("Sending files"));
        if (upload(currentPayload(), SyncBackend::Upload::all) && !canceled())
            m_owner.m_prefs.setValue(kAssetReuploadKey, true);
    }
    if (canceled()) return;
    auto fetched = fetchRow();
    if (!fetched) return fail(fetched.error());
    if (!*fetched) {
        if (auto pushed = push(); !pushed) return fail(pushed.error());
        return setStatus(SyncStatus::synced(QDateTime::currentDateTime()));
    }
    const Remote& row = **fetched;
    takeOwnRow(row);
    const qint64 local = m_copyDate;
    // A copy here that lost items the row and this computer held in common takes them back from the row, whatever
    // the dates say: nobody deleted them.
    const std::shared_ptr<const SyncPayload> common = m_owner.m_ground->base();
    const bool lostItems = local <= row.updatedAtMs && common && lacksItemsOf(currentPayload(), *common);
    // A copy dated as the row, which no one wrote since, that differs from the base holds a change of this
    // computer's whose date did not reach the disk (the date is written behind the settings file it describes,
    // and a stop can come between them): it is sent as any change is.
    const bool changeUndated = local == row.updatedAtMs && common && !sameSyncedSettings(currentPayload(), *common);
    // Without its base, a copy dated as the row whose stand-in differs from the row holds values whose date did not
    // reach the disk, which cannot be told from the row's: the row's stand, and this computer's are set aside.
    const bool undatedWithoutBase = local == row.updatedAtMs && replacesValuesWithoutBase(row);
    if (row.updatedAtMs > local || lostItems || takesRowAsItStands(row) || undatedWithoutBase) {
        if (auto pulled = pull(row); !pulled) return fail(pulled.error());
    } else if (local > row.updatedAtMs || changeUndated || writesRowWhole(row, common.get())) {
        if (auto pushed = push(); !pushed) return fail(pushed.error());
    }
    // Files the server refused at an earlier pass are offered again, though nothing else is to be sent: the changes
    // that name them wait here until the bucket holds them, and go out then.
    if (!m_uploaded && m_owner.refusedFilesWait())
        if (auto pushed = push(); !pushed) return fail(pushed.error());
    // Files the settings name now (the row's, once pushed or pulled) that are still missing here; not those of the
    // row as it was read, whose files a push replaced here. What the server did not give waits for the next sync, and
    // the mouldings and rooms held back for want of it stay held until then. A file that could not be saved here
    // (a full disk) ends the sync saying why: the settings are taken, the file is fetched again next time.
    const auto received = download(currentPayload());
    if (canceled()) return;
    post([owner = &m_owner] { owner->m_catalogue.reviveHeldSyncItems(); });
    if (!received && !fileNotDelivered(received.error())) return fail(received.error());
    setStatus(SyncStatus::synced(QDateTime::currentDateTime()));
}

SyncResult<void> SettingsSync::Job::pull(const Remote& row) {
    const auto archived = archive(currentPayload(), QStringLiteral("local-before-pull"), row);
    // Without its base, the merge takes the row's values wherever this computer's differ: they are in that copy.
    const bool withoutBase = replacesValuesWithoutBase(row);
    const std::optional<SyncPayload> common = base();
    SyncPayload merged;
    std::optional<QString> setAside;
    const std::optional<RowAsItStands> taken = takesRowAsItStands(row);
    const auto* aside = taken ? std::get_if<ground::BaseSetAside>(&*taken) : nullptr;
    if (aside && aside->settingsMadeAnew && aside->fellBackTo) {
        // The row's settings, with what a person changed since the settings were made anew; the newer side wins
        // where both changed a value.
        const auto [own, startedFrom] = firstCopyMerge(currentPayload(), *aside->fellBackTo, row.payload);
        merged = m_copyDate > row.updatedAtMs ? mergeSyncPayload(row.payload, own, startedFrom, Date::now())
                                              : mergeSyncPayload(own, row.payload, startedFrom, Date::now());
    } else if (taken) {
        // Of this computer's items, those the view it fell back to, or the base a forced upload replaced, holds are
        // none of its additions.
        const SyncPayload* notAdded = aside ? aside->fellBackTo.get() : std::get<ground::Base>(*taken).copy.get();
        merged = rowWithLocalAdditions(row.payload, currentPayload(), notAdded);
        // Another computer's forced upload replaced what this computer held before it, not what was changed here
        // after it reached the row.
        if (!aside && row.forcedAt && notAdded) {
            AfterUpload after =
                withEditsAfterUpload(std::move(merged), currentPayload(), *notAdded, m_owner.changeDates(),
                                     {msOf(*row.forcedAt), row.updatedAtMs, m_copyDate},
                                     archived ? std::optional<QString>(*archived) : std::nullopt);
            merged = std::move(after.merged);
            setAside = std::move(after.setAside);
        }
    } else if (!common && m_copyDate == kDistantPast && !changedSinceItStarted()) {
        // A computer that never synced and never changed anything holds only its own starter catalogue, whose
        // items have ids of their own: merged without a base they would double every list, so it takes the
        // row whole. It has nothing of the person's to lose, and its copy is archived above.
        merged = row.payload;
    } else {
        if (const std::optional<FirstCopyMerge> firstCopy = firstCopyWork(row))
            merged = mergeSyncPayload(firstCopy->copy, row.payload, firstCopy->base, Date::now());
        else
            merged = mergeSyncPayload(currentPayload(), row.payload, common ? common : mergeBase(), Date::now());
    }
    // What a status is to name as kept is kept before anything replaces it; when it cannot be, nothing is replaced.
    if (withoutBase || setAside)
        if (auto kept = keepArchived(archived); !kept) return kept;
    m_job.setStatus(QStringLiteral("Receiving files"));
    // A file the server did not give holds back only the mouldings and rooms that show it (the store keeps them
    // out of its lists, and in what it syncs, until the file is here): every other change of the row is taken
    // now. Trouble with this computer's own files, or a refused sign-in, ends the sync and takes nothing.
    if (auto downloaded = download(merged); !downloaded && (canceled() || !fileNotDelivered(downloaded.error())))
        return downloaded;
    if (!applyRemote(merged, row)) return {};
    if (setAside) m_owner.noteSetAside(*setAside);
    if (withoutBase) noteSetAsideWithoutBase(*archived);
    if (sameSyncedSettings(merged, row.payload) && !writesRowWhole(row, common ? &*common : nullptr)) return {};
    // What the merge added here is a change of this computer's until the row holds it, on disk as well.
    m_copyDate = m_owner.m_clock.now();
    setLocalModifiedAt(m_copyDate);
    GroundWrite dated;
    dated.localModifiedAt = m_copyDate;
    m_owner.postCommit(Commit{dated});
    return push();
}

void SettingsSync::Job::forcePush() {
    const SyncPayload& local = currentPayload();
    m_job.setStatus(QStringLiteral("Sending files"));
    // Every file, whatever this computer believes the bucket holds: the copy made the master is complete.
    if (auto uploaded = upload(local, SyncBackend::Upload::all); !uploaded) return fail(uploaded.error());
    m_owner.checkpoint("sent");
    // A change whose file the bucket lacks stays here, as a push's does: the row keeps the version it holds (a row
    // that cannot be read has none to keep).
    const QSet<QString> lacking = filesTheBucketLacks();
    std::optional<Remote> read;
    if (!lacking.isEmpty())
        if (auto fetched = m_backend.fetchRemote(rowID()); fetched && *fetched) read = std::move(**fetched);
    auto sent = std::make_shared<RowCopy>(withoutFilesTheBucketLacks(local, read ? &read->payload : nullptr, lacking));
    const auto held = sent->heldBack ? std::shared_ptr<const SyncPayload>(sent, &sent->payload) : nullptr;
    // The row is replaced whatever it holds, even what this version cannot read, but only as it was read: a row
    // another computer writes meanwhile is read again before it is replaced. It carries the upload's mark, which
    // makes every computer whose base is older take this copy over.
    for (int attempt = 1; attempt <= kRowWriteAttempts; ++attempt) {
        if (canceled()) return;
        auto version = m_backend.fetchRowVersion(rowID());
        if (!version) return fail(version.error());
        const qint64 uploadedAt = m_owner.m_clock.serverTime();
        auto written = writeRow(sent->payload, uploadedAt, *version, true);
        if (!written) return fail(written.error());
        const std::optional<qint64> rowDate = *written;
        if (!rowDate) continue;
        m_copyDate = *rowDate;
        renewKnown(*rowDate, *rowDate, forcedMarkAt(uploadedAt), held);
        m_owner.spendChangeDates(m_startDate);
        return setStatus(SyncStatus::synced(QDateTime::currentDateTime()));
    }
    fail(keptChanging());
}

void SettingsSync::Job::forcePull() {
    auto fetched = fetchRow();
    if (!fetched) return fail(fetched.error());
    if (!*fetched) return setStatus(SyncStatus::synced(QDateTime::currentDateTime()));
    const Remote& row = **fetched;
    takeOwnRow(row);
    (void)archive(currentPayload(), QStringLiteral("local-before-forcepull"), row);
    m_job.setStatus(QStringLiteral("Receiving files"));
    if (auto downloaded = download(row.payload); !downloaded) return fail(downloaded.error());
    if (!applyRemote(row.payload, row)) return;
    setStatus(SyncStatus::synced(QDateTime::currentDateTime()));
}

// ---- the client on the main thread ------------------------------------------------------------------------

SettingsSync::SettingsSync(store::StudioCatalogue& catalogue, SettingsSyncOptions options)
    : m_catalogue(catalogue),
      m_options(std::move(options)),
      m_prefs(m_options.preferences ? *m_options.preferences : catalogue.preferences()),
      m_disabled(m_options.disabled.value_or(syncDisabledByEnvironment())),
      m_historyFolder(platform::DataFolders::syncHistoryFolder()),
      m_assetRecordPath(platform::DataFolders::dataFile(QStringLiteral("syncAssets.json"))),
      m_ground(std::make_shared<CommonGroundKeeper>(catalogue, m_prefs)),
      m_clock(m_options.clocks, m_prefs.stringValue(kServerClockKey).toLongLong()),
      m_refused(refusedFilesIn(m_prefs.stringValue(kRefusedFilesKey))) {
    m_localModifiedAt = m_ground->localChangeDateOnDisk().value_or(kDistantPast);
    m_main = std::make_shared<MainThread>();
    m_main->guard = new QObject(this);
    m_pool.setMaxThreadCount(1);
    m_knownPayload = m_catalogue.syncSnapshot();
    m_lastKnownData = syncBytes(*m_knownPayload).value_or(QByteArray());
    m_datedFrom = m_knownPayload;
    m_changeDates = ChangeDates::fromText(m_prefs.stringValue(kChangeDatesKey));
    m_pushTimer = new QTimer(this);
    m_pushTimer->setSingleShot(true);
    m_pushTimer->setInterval(m_options.pushDelay);
    connect(m_pushTimer, &QTimer::timeout, this, &SettingsSync::runScheduledPush);
    QPointer<SettingsSync> self(this);
    catalogue.setOnGlobalsSaved([self] {
        if (self) self->noteLocalChange();
    });
    // Without a change noted, this copy never met the row (a new computer's, or one made anew when the settings files
    // were lost): its items are its own built-in and starter ones.
    m_ground->dropWhatDidNotLand(m_catalogue.syncSnapshot(), localModifiedAt() == kDistantPast);
    recordEarlierDeletions();
}

SettingsSync::~SettingsSync() {
    {
        QMutexLocker lock(&m_main->mutex);
        delete m_main->guard;
        m_main->guard = nullptr;
    }
    // A transfer in flight ends now: a download that trickles on for minutes must not hold up quitting.
    {
        QMutexLocker lock(&m_mutex);
        m_closing = true;
        if (m_stop) m_stop->stop();
        m_adoptionsDone.wakeAll();
    }
    m_pool.waitForDone();
}

void SettingsSync::recordEarlierDeletions() {
    // Versions before this one recorded a deletion only when they synced, from the items their base held and
    // their settings no longer did: a deletion made with one of them and not synced yet is recorded now, once.
    const QString flag = QString::fromLatin1(store::kRecordedDeletionsKey);
    if (m_prefs.boolValue(flag, false)) return;
    bool recorded = false;
    if (const std::shared_ptr<const SyncPayload> base = m_ground->base())
        recorded = m_catalogue.recordDeletionsSince(*base);
    if (!recorded) return m_prefs.setValue(flag, true);
    // The records are a change the row does not hold yet: dated now, on disk before the settings file that holds
    // them is written, so that they are pushed whenever that file holds them. The flag, which says they are on
    // disk, follows that file: a stop before it is written leaves the deletions to be recorded again at the next
    // start.
    const qint64 recordedAt = m_clock.now();
    setLocalModifiedAt(recordedAt);
    m_ground->writeLocalChangeDateNow(recordedAt);
    m_catalogue.queueWorkingGlobalsWrite([prefs = &m_prefs, flag] { prefs->setValue(flag, true); });
}

std::shared_ptr<TransferStop> SettingsSync::currentStop() {
    QMutexLocker lock(&m_mutex);
    m_stop = std::make_shared<TransferStop>();
    if (m_closing) m_stop->stop();
    return m_stop;
}

SettingsSync::Copy SettingsSync::latestCopy() const {
    QMutexLocker lock(&m_mutex);
    return m_latest;
}

SettingsSync::Copy SettingsSync::startingCopy() {
    if (latestCopy().adopting) waitForAdoptions();
    settleEarlierOperation();
    return latestCopy();
}

void SettingsSync::settleEarlierOperation() {
    std::shared_ptr<OperationFiles> earlier;
    {
        QMutexLocker lock(&m_mutex);
        earlier = m_ended;
    }
    if (!earlier) return;
    // The operation before may have stopped before the disk refused what it handed the store: the store still holds
    // that copy, and the client its base, until the main thread takes both back. Taken as this operation's start, the
    // copy would be sent and become the base while the store went back to its older values, which would then pass for
    // this computer's edits. Its writes run first, and a failure among them is taken back before this one starts.
    m_catalogue.writeAfterQueuedWrites([] {});
    QMutexLocker lock(&m_mutex);
    while (earlier->failed && !earlier->takenBack && !m_closing) m_adoptionsDone.wait(&m_mutex);
}

bool SettingsSync::waitForAdoptions() {
    QMutexLocker lock(&m_mutex);
    if (m_options.waitsForAdoption && m_adoptsPending > 0 && !m_closing) {
        lock.unlock();
        m_options.waitsForAdoption();
        lock.relock();
    }
    const QDeadlineTimer deadline(m_options.adoptionWait);
    while (m_adoptsPending > 0 && !m_closing && !deadline.hasExpired()) m_adoptionsDone.wait(&m_mutex, deadline);
    return m_adoptsPending == 0;
}

void SettingsSync::noteAdopting(std::shared_ptr<const SyncPayload> view, qint64 modifiedAt) {
    QMutexLocker lock(&m_mutex);
    m_latest = Copy{std::move(view), modifiedAt, true};
    ++m_adoptsPending;
}

void SettingsSync::adopt(const std::shared_ptr<const SyncPayload>& from, store::SyncAdoption adoption, Commit commit) {
    const std::shared_ptr<OperationFiles> files = commit.files;
    if (files && files->failed) {
        // A write of the operation failed: what it hands the store now is not taken (filesFailed puts the
        // client's own copies back).
        QMutexLocker lock(&m_mutex);
        if (--m_adoptsPending == 0) {
            m_latest = Copy{m_catalogue.syncSnapshot(), m_localModifiedAt};
            m_adoptionsDone.wakeAll();
        }
        return;
    }
    // What the person changed since the operation took its copy (a price typed while files were received)
    // is kept over what the operation gives, and goes out with the next push.
    const std::shared_ptr<const SyncPayload> current = m_catalogue.syncSnapshot();
    const bool changedMeanwhile = current != from && !sameSyncedSettings(*current, *from);
    if (changedMeanwhile) {
        adoption = store::StudioCatalogue::prepareSyncAdoption(
            mergeSyncPayload(*adoption.view, *current, *from, Date::now(), Missing::removed));
        commit.ground.localModifiedAt = m_clock.now();
    }
    checkpoint("adopting");
    m_applyingRemote = true;
    // The base and the date describe the settings file the adoption writes: they are written with it, as one.
    store::AfterGlobalsWrites after;
    m_ground->describeSettingsFile(commit.ground, after);
    // Runs on the save queue, maybe after this client is gone.
    const bool withBase = commit.ground.baseBytes && commit.ground.base;
    auto done = [main = m_main, client = this, files, replaced = current, ground = m_ground,
                 withBase](const store::SyncWriteOutcome& written) {
        if (written && withBase) ground->baseLanded();
        if (written || !files) return;
        const store::SyncWriteFailure& failure = written.error();
        // The settings file holds the adoption and only the base describing it failed: as after a push, that base
        // still describes the file and serves on, and its mark names the row it is.
        if (failure.applied && withBase)
            return failFiles(main, client, ground, files, syncNotFinished(failure.file, failure.reason), nullptr, true);
        failFiles(main, client, ground, files, syncNotFinished(failure.file, failure.reason),
                  failure.applied ? nullptr : replaced);
    };
    m_catalogue.adoptSyncPayload(
        adoption, std::move(after),
        [step = m_options.checkpoint](const char* name) {
            if (step) step(name);
        },
        std::move(done));
    if (files) files->lastAdopted = m_catalogue.syncSnapshot();
    m_applyingRemote = false;
    // What the person changed meanwhile is dated as it is kept; what the operation gave is no change of theirs.
    if (changedMeanwhile) noteChangeDates(ChangeDates::changedFields(*from, *current), *commit.ground.localModifiedAt);
    m_datedFrom = m_catalogue.syncSnapshot();
    {
        QMutexLocker lock(&m_mutex);
        --m_adoptsPending;
        if (changedMeanwhile) {
            m_knownPayload = adoption.view;
            m_lastKnownData = syncBytes(*adoption.view).value_or(QByteArray());
            // The change kept is dated in memory as on disk, so the push it schedules carries a date newer than
            // the copy the operation took: a push dated as that copy would leave the row's date where the other
            // computers already are, and they would never take the change.
            m_localModifiedAt = *commit.ground.localModifiedAt;
        }
        // With nothing more on its way in, the next operation starts from what the store holds.
        if (m_adoptsPending == 0) {
            m_latest = Copy{m_catalogue.syncSnapshot(), m_localModifiedAt};
            m_adoptionsDone.wakeAll();
        }
    }
    if (changedMeanwhile && !m_disabled) m_pushTimer->start();
}

void SettingsSync::MainThread::post(std::function<void()> fn) {
    QMutexLocker lock(&mutex);
    if (guard) QMetaObject::invokeMethod(guard, std::move(fn), Qt::QueuedConnection);
}

void SettingsSync::postCommit(Commit commit) {
    {
        QMutexLocker lock(&m_mutex);
        commit.files = m_running;
    }
    m_main->post([this, commit = std::move(commit)] { queueCommit(commit); });
}

void SettingsSync::queueCommit(Commit commit) {
    if (commit.ground.localModifiedAt) commit.ground.localModifiedAt = localModifiedAt();
    // Runs on the save queue, maybe after this client is gone: it holds copies, the keeper, and the preferences,
    // which outlive the store and its queue.
    m_catalogue.queueAfterWrites(
        [commit = std::move(commit), ground = m_ground, step = m_options.checkpoint, main = m_main, client = this] {
            // After a write of the operation failed, this one would describe files the disk does not hold.
            if (commit.files && commit.files->failed) return;
            const auto told = [&step](const char* name) {
                if (step) step(name);
            };
            auto written = ground->writeNow(commit.ground, told);
            if (written) return;
            BackendError why = syncNotFinished(written.error().file, written.error().reason);
            // Only a base with its bytes is written as one; without them the stand-in is what failed.
            if (commit.files)
                return failFiles(main, client, ground, commit.files, std::move(why), nullptr,
                                 commit.ground.baseBytes.has_value());
            // The date of a local change: no operation is under way to say that it was not written, so the client
            // does.
            main->post([client, why = std::move(why)] { client->setStatus(SyncStatus::failed(why)); });
        });
}

void SettingsSync::failFiles(const std::shared_ptr<MainThread>& main, SettingsSync* client,
                             const std::shared_ptr<CommonGroundKeeper>& ground,
                             const std::shared_ptr<OperationFiles>& files, BackendError why,
                             std::shared_ptr<const SyncPayload> replaced, bool onlyTheBase) {
    // The save queue runs one write at a time: the first failure is the one told.
    if (files->failed) return;
    files->why = std::move(why);
    files->replaced = std::move(replaced);
    files->onlyTheBase = onlyTheBase;
    ground->operationFailed(files->failed, onlyTheBase);
    main->post([client, files] { client->filesFailed(files); });
}

void SettingsSync::filesFailed(const std::shared_ptr<OperationFiles>& files) {
    const SyncStatus notFinished = SyncStatus::error(statusText(failureSentence(files->why)));
    if (std::exchange(files->told, true)) return setStatus(notFinished);
    // The next operation starts once what this one gave the store is taken back (`settleEarlierOperation`).
    const auto takenBack = qScopeGuard([this, &files] {
        QMutexLocker lock(&m_mutex);
        files->takenBack = true;
        m_adoptionsDone.wakeAll();
    });
    {
        // The operation stops where it stands; its transfers end now.
        QMutexLocker lock(&m_mutex);
        if (m_running == files && m_stop) m_stop->stop(files->why.description);
    }
    const std::shared_ptr<const SyncPayload> current = m_catalogue.syncSnapshot();
    bool editedSince = false;
    if (files->replaced && files->lastAdopted) {
        // What the store took of the operation is not on disk: the view its failed adoption replaced comes back,
        // with what the person changed since the operation's last adoption kept over it.
        editedSince = current != files->lastAdopted && !sameSyncedSettings(*current, *files->lastAdopted);
        m_applyingRemote = true;
        m_catalogue.setSyncView(store::StudioCatalogue::prepareSyncAdoption(
            editedSince
                ? mergeSyncPayload(*files->replaced, *current, *files->lastAdopted, Date::now(), Missing::removed)
                : *files->replaced));
        m_applyingRemote = false;
        m_datedFrom = m_catalogue.syncSnapshot();
        // The edits kept reach the settings file before the date that notes them.
        if (editedSince) m_catalogue.queueWorkingGlobalsWrite();
    }
    if (files->onlyTheBase) {
        // Only the base did not reach the disk, after the settings file it describes did: the base this client
        // holds still describes it, and serves while it runs (`ground::BaseUnsaved`, taken where the write failed),
        // so that what the person changes meanwhile stays this computer's edits whoever writes the row next. A start
        // after a stop finds the mark.
        return setStatus(notFinished);
    }
    // What describes the store's files is what the disk holds, read again: the base (or its mark, set when the
    // base could not be written) and the date.
    const std::optional<qint64> dateOnDisk = m_ground->localChangeDateOnDisk();
    {
        QMutexLocker lock(&m_mutex);
        m_localModifiedAt = editedSince ? m_clock.now() : dateOnDisk.value_or(kDistantPast);
        m_knownPayload = m_catalogue.syncSnapshot();
        m_lastKnownData = syncBytes(*m_knownPayload).value_or(QByteArray());
        if (m_adoptsPending == 0) m_latest = Copy{m_knownPayload, m_localModifiedAt};
    }
    m_ground->dropWhatDidNotLand(m_catalogue.syncSnapshot(), localModifiedAt() == kDistantPast);
    if (editedSince) {
        GroundWrite dated;
        dated.localModifiedAt = localModifiedAt();
        queueCommit(Commit{dated});
        if (!m_disabled) m_pushTimer->start();
    }
    setStatus(notFinished);
}

qint64 SettingsSync::localModifiedAt() const {
    QMutexLocker lock(&m_mutex);
    return m_localModifiedAt;
}

void SettingsSync::setLocalModifiedAt(qint64 ms) {
    QMutexLocker lock(&m_mutex);
    m_localModifiedAt = ms;
}

void SettingsSync::setLocalModifiedAtIf(qint64 expected, qint64 ms) {
    QMutexLocker lock(&m_mutex);
    if (!runningFailed() && m_localModifiedAt == expected) m_localModifiedAt = ms;
}

bool SettingsSync::runningFailed() const { return m_running && m_running->failed; }

void SettingsSync::tallyUndelivered(const QHash<QString, BackendError>& files) {
    QMutexLocker lock(&m_mutex);
    QHash<QString, Undelivered> tally;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        tally.insert(it.key(), Undelivered{m_undelivered.value(it.key()).syncs + 1, it.value()});
    m_undelivered = std::move(tally);
}

bool SettingsSync::filesMayStillCome() const {
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_undelivered.cbegin(), m_undelivered.cend(),
                       [](const Undelivered& file) { return failureCanPass(file.why); });
}

bool SettingsSync::refusedFilesWait() const {
    QMutexLocker lock(&m_mutex);
    return !m_refused.isEmpty();
}

void SettingsSync::noteUnsendable(const QStringList& files, const QHash<QString, int>& refused) {
    QMutexLocker lock(&m_mutex);
    m_unsendable = files;
    if (std::exchange(m_refused, refused) == refused) return;
    if (refused.isEmpty())
        m_prefs.remove(kRefusedFilesKey);
    else
        m_prefs.setValue(kRefusedFilesKey, refusedFilesText(refused));
}

void SettingsSync::keepServerClock() {
    if (!m_clock.heardThisRun()) return;
    const qint64 offset = m_clock.offset();
    QMutexLocker lock(&m_mutex);
    if (std::abs(offset - m_prefs.stringValue(kServerClockKey).toLongLong()) >= kServerClockStepMs)
        m_prefs.setValue(kServerClockKey, QString::number(offset));
}

void SettingsSync::noteChangeDates(const std::vector<QString>& fields, qint64 ms) {
    if (fields.empty()) return;
    QMutexLocker lock(&m_mutex);
    m_changeDates.note(fields, ms);
    m_prefs.setValue(kChangeDatesKey, m_changeDates.text());
}

ChangeDates SettingsSync::changeDates() const {
    QMutexLocker lock(&m_mutex);
    return m_changeDates;
}

void SettingsSync::spendChangeDates(qint64 ms) {
    QMutexLocker lock(&m_mutex);
    const ChangeDates before = m_changeDates;
    m_changeDates.spend(ms);
    if (!(m_changeDates == before)) m_prefs.setValue(kChangeDatesKey, m_changeDates.text());
}

void SettingsSync::noteSetAside(QString text) {
    QMutexLocker lock(&m_mutex);
    m_setAside = std::move(text);
}

void SettingsSync::noteShortened(const QStringList& fields, const store::SyncPayload& row) {
    const QString text = store::shortenedInRowText(fields, store::shortenedOwnersOf(row));
    QMutexLocker lock(&m_mutex);
    // Logged once for as long as the row holds the same, by the fields' paths.
    if (!fields.isEmpty() && text != m_shortened)
        platform::logLine(QStringLiteral("Corvane: kept texts of the synced row shortened: %1")
                              .arg(fields.join(QStringLiteral(", "))));
    m_shortened = text;
}

void SettingsSync::giveFilesSyncableNames() {
    // A file the storage refuses by its name would wait on every other computer for ever. The names come from
    // elsewhere (a computer of an earlier version, a file put back by hand), after the start gave every file here
    // a name the storage takes.
    m_catalogue.giveLibraryFilesSyncableNamesNow();
}

QString SettingsSync::failingFiles() const {
    std::vector<std::pair<int, QString>> failing;
    QStringList unsendable;
    QHash<QString, int> refused, notGiven;
    {
        QMutexLocker lock(&m_mutex);
        // A file the server refuses to give is named as such at once: asking again would not change it.
        for (auto it = m_undelivered.cbegin(); it != m_undelivered.cend(); ++it)
            if (const std::optional<int> status = fileRefusal(it->why))
                notGiven.insert(it.key(), *status);
            else if (it->syncs >= kFailingSyncs)
                failing.emplace_back(it->syncs, it.key());
        unsendable = m_unsendable;
        refused = m_refused;
    }
    if (failing.empty() && unsendable.isEmpty() && refused.isEmpty() && notGiven.isEmpty()) return {};
    const std::shared_ptr<const SyncPayload> synced = m_catalogue.syncSnapshot();
    const auto counted = [](const QString& first, std::size_t others) {
        return first + (others == 0 ? QString() : QStringLiteral(" and %1 more").arg(others));
    };
    QStringList parts;
    if (!unsendable.isEmpty()) {
        unsendable.sort();
        parts << counted(fileTitle(*synced, unsendable.front()), std::size_t(unsendable.size() - 1)) +
                     (unsendable.size() == 1
                          ? QStringLiteral(" is not sent: the server does not take its file name")
                          : QStringLiteral(" are not sent: the server does not take their file names"));
    }
    // "… is not sent: the server refused it (403)", "… are not received: the server refused them".
    const auto refusals = [&](const QHash<QString, int>& files, const QString& notDone) {
        if (files.isEmpty()) return;
        QStringList keys = files.keys();
        keys.sort();
        parts << counted(fileTitle(*synced, keys.front()), std::size_t(keys.size() - 1)) +
                     (keys.size() == 1 ? QStringLiteral(" is not %1: the server refused it (%2)")
                                             .arg(notDone)
                                             .arg(files.value(keys.front()))
                                       : QStringLiteral(" are not %1: the server refused them").arg(notDone));
    };
    refusals(refused, QStringLiteral("sent"));
    refusals(notGiven, QStringLiteral("received"));
    if (!failing.empty()) {
        for (auto& [syncs, file] : failing) file = fileTitle(*synced, file);
        // The one failing longest is named, the others counted.
        std::sort(failing.begin(), failing.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        parts << counted(failing.front().second, failing.size() - 1) +
                     QStringLiteral(" failed %1 syncs in a row").arg(failing.front().first);
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

SyncResult<void> SettingsSync::recordRowWrite(const SyncPayload& sent, qint64 ms, const std::optional<Date>& forcedAt) {
    RowWrite write;
    write.updatedAtMs = ms;
    write.payload = withForcedMark(syncBytes(sent).value_or(QByteArray()), forcedAt);
    std::shared_ptr<OperationFiles> files;
    {
        QMutexLocker lock(&m_mutex);
        files = m_running;
    }
    // Behind the store's writes queued so far, among them the settings file of the copy the write is made from.
    SyncResult<void> recorded;
    m_catalogue.writeAfterQueuedWrites([&] {
        // A write that failed before it may have left the store's files short of what the row write describes.
        if (files && files->failed) {
            recorded = std::unexpected(files->why);
        } else if (auto written = m_ground->recordRowWrite(write); !written) {
            platform::logLine(QStringLiteral("Corvane: ") + written.error().text);
            recorded = std::unexpected(syncNotFinished(m_ground->rowWriteFile(), written.error()));
        }
    });
    return recorded;
}

void SettingsSync::cancel() {
    for (const auto& job : m_jobs) job->cancel();
    QMutexLocker lock(&m_mutex);
    if (m_stop) m_stop->stop(kCanceledText);
}

QString SettingsSync::rowID() const {
    QMutexLocker lock(&m_mutex);
    return m_rowID;
}

void SettingsSync::setRowID(const QString& id) {
    QMutexLocker lock(&m_mutex);
    m_rowID = id;
}

void SettingsSync::linkAccount(AccountLink account) { m_account = std::move(account); }

AccountLink AccountLink::fixed(QByteArray token) {
    return {[token] { return token; }, [](const QByteArray&) { return QtFuture::makeReadyFuture(QByteArray()); }};
}

SettingsSync* SettingsSync::of(store::StudioCatalogue& catalogue) {
    return dynamic_cast<SettingsSync*>(&catalogue.sync());
}

void SettingsSync::setStatus(SyncStatus status) {
    // A status put back after a cancel keeps what it told, its retry included.
    if (status.kind == SyncStatus::Kind::synced && !status.retryAt.isValid()) {
        status.failing = failingFiles();
        {
            QMutexLocker lock(&m_mutex);
            status.setAside = m_setAside;
            status.shortened = m_shortened;
        }
        // Files the server did not give for a reason that may pass are asked for again by a sync of the client's
        // own, on the schedule of any failure that may pass: the items waiting for them would otherwise wait for
        // a person to click.
        const std::optional<RetrySchedule::Wait> wait =
            filesMayStillCome() ? m_retry.failed(true, std::nullopt) : std::nullopt;
        if (wait)
            retryLater(status, *wait);
        else
            m_retry.succeeded();
    }
    // A status put back after a cancel keeps the retry it told of.
    if (status.kind == SyncStatus::Kind::error && !status.retryAt.isValid())
        if (const std::optional<RetrySchedule::Wait> wait = m_retry.failed(status.canPass, status.serverWait))
            retryLater(status, *wait);
    if (status.kind != SyncStatus::Kind::syncing) m_settled = status;
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

void SettingsSync::retryLater(SyncStatus& status, const RetrySchedule::Wait& wait) {
    const QDateTime now = m_options.wallClock ? m_options.wallClock() : QDateTime::currentDateTime();
    status.retryAt = now.addMSecs(wait.pause.count());
    status.message = triesAgainAt(status.message, status.retryAt.time());
    QPointer<SettingsSync> self(this);
    // An operation under way tells its own outcome; should it be cancelled, the failure it put back is retried
    // once none is under way.
    auto due = [self, generation = wait.generation] {
        if (self && self->m_retry.due(generation, self->m_jobs.empty())) self->retryNow();
    };
    if (m_options.retryTimer) return m_options.retryTimer(wait.pause, std::move(due));
    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        m_retryTimer->setSingleShot(true);
    }
    m_retryTimer->disconnect();
    connect(m_retryTimer, &QTimer::timeout, this, std::move(due));
    m_retryTimer->start(wait.pause);
}

void SettingsSync::retryNow() {
    if (m_status.kind != SyncStatus::Kind::syncing && m_status.retryAt.isValid()) syncNow();
}

QFuture<void> SettingsSync::runJob(std::function<void(Job&)> work, bool retries) {
    {
        // What the store holds now, unless a payload an operation handed it is still on its way in: that one
        // is what the store will hold when this operation runs.
        QMutexLocker lock(&m_mutex);
        if (m_adoptsPending == 0) m_latest = Copy{m_catalogue.syncSnapshot(), m_localModifiedAt};
    }
    // What the operation starts from is on its way to "globals.json" before anything it leaves on disk: a
    // base written after a push must never describe settings the file does not hold yet.
    if (m_catalogue.globalsDirty()) m_catalogue.queueWorkingGlobalsWrite();
    auto files = std::make_shared<OperationFiles>();
    QByteArray token = m_account.accessToken ? m_account.accessToken() : QByteArray();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    const SyncStatus before = m_settled;
    jobs::JobOptions options;
    // One operation at a time, in the order asked for.
    options.pool = &m_pool;
    // The completion runs on the main thread after every call the operation posted there, so the future
    // finishes once the store holds what the operation gave it. Dropped with the guard, the promise
    // cancels the future.
    m_job = jobs::start(
        m_main->guard,
        [this, work = std::move(work), token = std::move(token), renew = m_account.renew, files](jobs::Job& running) {
            Job job(*this, running, token, renew, files);
            work(job);
            return job.canceled();
        },
        [this, promise, before, files](bool canceled) {
            // An operation whose files could not be written did not finish, whatever it did after; a cancelled
            // one leaves both sides as they were: the status says what it said before.
            if (files->failed)
                filesFailed(files);
            else if (canceled)
                setStatus(before);
            std::erase_if(m_jobs, [](const auto& job) { return job->isFinished(); });
            if (m_retry.ended(m_jobs.empty())) retryNow();
            promise->finish();
        },
        options);
    m_jobs.push_back(m_job);
    m_retry.asked(retries);
    Q_EMIT jobStarted(m_job);
    return future;
}

bool SettingsSync::canSend() const { return !m_disabled && !rowID().isEmpty(); }

QFuture<void> SettingsSync::syncNow() {
    if (!canSend() || m_inFlight) return QtFuture::makeReadyFuture();
    giveFilesSyncableNames();
    m_inFlight = true;
    m_lastSyncAt = QDateTime::currentDateTime();
    setStatus(SyncStatus::syncing());
    return runJob(
        [](Job& job) {
            job.syncNow();
            // Every end clears the flag, on the main thread, after the status the job posted.
            job.post([&owner = job.owner()] { owner.m_inFlight = false; });
        },
        true);
}

QFuture<void> SettingsSync::forcePush() {
    if (!canSend()) return QtFuture::makeReadyFuture();
    giveFilesSyncableNames();
    setStatus(SyncStatus::syncing());
    return runJob([](Job& job) { job.forcePush(); });
}

QFuture<void> SettingsSync::forcePull() {
    if (!canSend()) return QtFuture::makeReadyFuture();
    setStatus(SyncStatus::syncing());
    return runJob([](Job& job) { job.forcePull(); });
}

void SettingsSync::noteLocalChange() {
    if (m_applyingRemote) return;
    std::shared_ptr<const SyncPayload> snapshot = m_catalogue.syncSnapshot();
    {
        // The very value whose bytes are known (what a sync handed the store, or the one noted last): a save
        // that left the synced part alone, as every Folio save after a change of the library does, costs no
        // encoding of the whole catalogue here.
        QMutexLocker lock(&m_mutex);
        if (snapshot == m_knownPayload) return;
    }
    const QByteArray bytes = syncBytes(*snapshot).value_or(QByteArray());
    const std::shared_ptr<const SyncPayload> datedFrom = std::exchange(m_datedFrom, snapshot);
    {
        QMutexLocker lock(&m_mutex);
        m_knownPayload = std::move(snapshot);
        if (bytes == m_lastKnownData) return;
        m_lastKnownData = bytes;
        m_localModifiedAt = m_clock.now();
        if (m_adoptsPending == 0) m_latest = Copy{m_knownPayload, m_localModifiedAt};
    }
    noteChangeDates(ChangeDates::changedFields(*datedFrom, *m_datedFrom), localModifiedAt());
    // The save that noted the change has queued "globals.json" already: the date lands after it.
    GroundWrite dated;
    dated.localModifiedAt = localModifiedAt();
    queueCommit(Commit{dated});
    m_pushTimer->start();
}

void SettingsSync::runScheduledPush() {
    if (!canSend()) return;
    giveFilesSyncableNames();
    setStatus(SyncStatus::syncing());
    runJob(
        [](Job& job) {
            if (auto pushed = job.push(); !pushed) return job.fail(pushed.error());
            // What the server did not give waits for the next sync; a picture that could not be saved here (a full
            // disk) ends the push saying why, as a sync does.
            if (auto received = job.fetchHeldPictures(); !received && !fileNotDelivered(received.error()))
                return job.fail(received.error());
            job.setStatus(SyncStatus::synced(QDateTime::currentDateTime()));
        },
        true);
}

}  // namespace corvane::services::sync
