// Autosave and backups: once culling has begun, a repeating timer rewrites the current Folio file when
// the autosave interval has passed with unsaved changes, and writes a timestamped backup every ten minutes
// when there is something to back up; the immediate backup is written at once. The timer's checks run on
// the main thread; every write is a job run off it from a snapshot taken here.
#include "store/FolioDocument.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "jobs/Job.h"
#include "platform/DataFolders.h"
#include "store/folio/Backups.h"
#include "store/folio/FolioWriter.h"

namespace corvane::store {
namespace {

constexpr double kBackupIntervalSeconds = 600;

double secondsBetween(Date from, Date to) { return to.sinceReference - from.sinceReference; }

/// `write` deleting the older backups itself once it is written: removing the files of a large Folio takes long
/// enough to hold the window if the completion did it.
FolioWriteJob pruningOlderBackups(FolioWriteJob write, const platform::Preferences& preferences) {
    write.afterWritten = [folder = platform::DataFolders::backupsFolder(), keep = folio::backupKeepCount(preferences)] {
        folio::pruneBackups(folder, keep);
    };
    return write;
}

}  // namespace

void FolioDocument::FolioJobs::track(const std::shared_ptr<jobs::Job>& job) {
    std::erase_if(m_jobs, [](const auto& held) { return held->isDelivered(); });
    m_jobs.push_back(job);
}

std::vector<std::shared_ptr<jobs::Job>> FolioDocument::FolioJobs::pending() const {
    std::vector<std::shared_ptr<jobs::Job>> jobs;
    for (const auto& job : m_jobs)
        if (!job->isDelivered()) jobs.push_back(job);
    return jobs;
}

FolioDocument::FolioJobs::~FolioJobs() {
    for (const auto& job : m_jobs) job->waitForDone();
}

std::vector<std::shared_ptr<jobs::Job>> FolioDocument::pendingFolioJobs() const { return m_folioJobs->pending(); }

std::shared_ptr<jobs::Job> FolioDocument::startFolioWrite(FolioWriteJob write, jobs::JobPriority priority,
                                                          std::function<void(FolioWriteResult)> done) {
    jobs::JobOptions options;
    options.priority = priority;
    auto job = jobs::start(
        this,
        [write = std::move(write)](jobs::Job& job) {
            FolioWriteResult result = writeFolioPackage(write, &job);
            if (result.outcome == FolioWriteOutcome::written && write.afterWritten) write.afterWritten();
            return result;
        },
        std::move(done), std::move(options));
    m_folioJobs->track(job);
    return job;
}

void FolioDocument::startAutosaveTimer() {
    if (m_autosaveTimer.isActive()) return;
    m_autosaveTimer.setInterval(m_autosaveTickMs);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] {
        autosaveIfDue();
        backupIfDue();
    });
    m_autosaveTimer.start();
}

void FolioDocument::autosaveIfDue() {
    // A picture still being drawn would hold the window if waited for here: the next tick writes it.
    if (!m_bucketingStarted || !m_folioDirty || m_orders->picturesPending()) return;
    const double minutes = m_catalogue->settings().autosaveMinutes;
    if (!(minutes > 0) || !m_currentFolioURL) return;
    const Date start = Date::fromDateTime(folioNow());
    if (secondsBetween(m_lastAutosave, start) < minutes * 60 || m_isAutosaving) return;
    m_isAutosaving = true;
    setFolioDirty(false);
    m_lastAutosave = start;
    const QString target = *m_currentFolioURL;
    nameCopyOnDisk();
    startFolioWrite(makeFolioWriteJob(target), jobs::JobPriority::background,
                    [this, start, target](const FolioWriteResult& result) {
                        const FolioWriteOutcome outcome = result.outcome;
                        m_isAutosaving = false;
                        // A new Folio, an open or a save-as while the write ran: the open Folio is no longer
                        // the one written, so its saved time and unsaved changes are not this write's to change.
                        if (m_currentFolioURL != target) return;
                        if (outcome == FolioWriteOutcome::written)
                            setLastSavedAt(start);
                        else if (outcome == FolioWriteOutcome::failed || outcome == FolioWriteOutcome::canceled)
                            setFolioDirty(true);
                        // Superseded: a later save already wrote this file and did its own bookkeeping.
                    });
}

void FolioDocument::backupIfDue() {
    if (!m_bucketingStarted || m_orders->picturesPending()) return;
    const auto& orders = m_orders->orders();
    const bool somethingToBackUp =
        !m_photos->items().empty() || (!orders.empty() && !m_orders->activeOrder().cart.empty());
    if (!somethingToBackUp) return;
    const Date now = Date::fromDateTime(folioNow());
    if (secondsBetween(m_lastBackup, now) < kBackupIntervalSeconds || m_isBackingUp) return;
    m_isBackingUp = true;
    m_lastBackup = now;
    startFolioWrite(pruningOlderBackups(makeFolioWriteJob(backupTarget()), *m_hooks.preferences),
                    jobs::JobPriority::background, [this](const FolioWriteResult&) { m_isBackingUp = false; });
}

std::shared_ptr<jobs::Job> FolioDocument::startBackup() {
    m_orders->finishPictures();
    if (m_photos->items().empty() && !m_orders->hasCartItems()) return nullptr;
    return startFolioWrite(pruningOlderBackups(makeFolioWriteJob(backupTarget()), *m_hooks.preferences),
                           jobs::JobPriority::interactive, [this](const FolioWriteResult& result) {
                               if (result.outcome == FolioWriteOutcome::written)
                                   m_lastBackup = Date::fromDateTime(folioNow());
                           });
}

void FolioDocument::writeBackup() {
    if (const auto job = startBackup()) job->finish();
}

QString FolioDocument::backupTarget() const {
    const QString customer = m_orders->orders().empty() ? QString() : m_orders->activeOrder().customerName;
    return platform::DataFolders::backupsFolder() + QLatin1Char('/') + folio::backupFileName(customer, folioNow());
}

}  // namespace corvane::store
