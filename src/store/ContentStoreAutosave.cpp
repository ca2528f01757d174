// Autosave and backups: once culling has begun, a repeating timer rewrites the current Folio file when
// the autosave interval has passed with unsaved changes, and writes a timestamped backup every ten minutes
// when there is something to back up; the immediate backup is written at once. The timer's checks run on
// the main thread; timed writes run on a background writer from snapshots taken here.
#include "store/ContentStore.h"

#include "platform/DataFolders.h"
#include "store/folio/Backups.h"
#include "store/folio/FolioWriter.h"

#include <QThread>
#include <QThreadPool>

namespace corvane::store {
namespace {

constexpr double kBackupIntervalSeconds = 600;

double secondsBetween(Date from, Date to) { return to.sinceReference - from.sinceReference; }

}  // namespace

/// The threads that write timed Folio files (at most an autosave and a backup at once, at low priority).
/// Owned by the store; destroying it waits for the writes in flight, so none outlives the store.
class ContentStore::FolioBackgroundWrites {
public:
    FolioBackgroundWrites() {
        m_pool.setMaxThreadCount(2);
        m_pool.setThreadPriority(QThread::LowPriority);
    }
    ~FolioBackgroundWrites() { m_pool.waitForDone(); }
    void start(std::function<void()> work) { m_pool.start(std::move(work)); }

private:
    QThreadPool m_pool;
};

void ContentStore::writeInBackground(FolioWriteJob job, std::function<void(FolioWriteOutcome)> done) {
    if (!m_folioWrites) m_folioWrites = std::make_shared<FolioBackgroundWrites>();
    m_folioWrites->start([this, job = std::move(job), done = std::move(done)] {
        const FolioWriteOutcome outcome = writeFolioPackage(job);
        // The store waits for this thread before it goes, so it is alive here; a store destroyed before the
        // event is delivered drops the event with it.
        QMetaObject::invokeMethod(
            this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
    });
}

void ContentStore::startAutosaveTimer() {
    if (m_autosaveTimer.isActive()) return;
    m_autosaveTimer.setInterval(m_autosaveTickMs);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] {
        autosaveIfDue();
        backupIfDue();
    });
    m_autosaveTimer.start();
}

void ContentStore::autosaveIfDue() {
    if (!m_bucketingStarted || !m_folioDirty) return;
    const double minutes = m_settings.autosaveMinutes;
    if (!(minutes > 0) || !m_currentFolioURL) return;
    const Date start = Date::fromDateTime(folioNow());
    if (secondsBetween(m_lastAutosave, start) < minutes * 60 || m_isAutosaving) return;
    m_isAutosaving = true;
    m_folioDirty = false;
    m_lastAutosave = start;
    const QString target = *m_currentFolioURL;
    writeInBackground(makeFolioWriteJob(target), [this, start, target](FolioWriteOutcome outcome) {
        m_isAutosaving = false;
        // A new Folio, an open or a save-as while the write ran: the open Folio is no longer the one written,
        // so its saved time and unsaved changes are not this write's to change.
        if (m_currentFolioURL != target) return;
        if (outcome == FolioWriteOutcome::written)
            setLastSavedAt(start);
        else if (outcome == FolioWriteOutcome::failed)
            m_folioDirty = true;
        // Superseded: a later save already wrote this file and did its own bookkeeping.
    });
}

void ContentStore::backupIfDue() {
    if (!m_bucketingStarted) return;
    const bool somethingToBackUp = !m_items.empty() || (!m_orders.empty() && !activeOrder().cart.empty());
    if (!somethingToBackUp) return;
    const Date now = Date::fromDateTime(folioNow());
    if (secondsBetween(m_lastBackup, now) < kBackupIntervalSeconds || m_isBackingUp) return;
    m_isBackingUp = true;
    m_lastBackup = now;
    writeInBackground(makeFolioWriteJob(backupTarget()), [this](FolioWriteOutcome outcome) {
        m_isBackingUp = false;
        if (outcome == FolioWriteOutcome::written) pruneBackups(folio::backupKeepCount(*m_hooks.preferences));
    });
}

void ContentStore::writeBackup() {
    if (m_items.empty() && !hasCartItems()) return;
    if (writeFolioPackage(makeFolioWriteJob(backupTarget())) != FolioWriteOutcome::written) return;
    m_lastBackup = Date::fromDateTime(folioNow());
    pruneBackups(folio::backupKeepCount(*m_hooks.preferences));
}

void ContentStore::pruneBackups(int keep) const { folio::pruneBackups(platform::DataFolders::backupsFolder(), keep); }

QString ContentStore::backupTarget() const {
    const QString customer = m_orders.empty() ? QString() : activeOrder().customerName;
    return platform::DataFolders::backupsFolder() + QLatin1Char('/') + folio::backupFileName(customer, folioNow());
}

}  // namespace corvane::store
