// Photo import into the open Folio: the chosen files and folders become new photos, made on worker threads
// and published on the main thread in file order, in batches; and the remaking of missing thumbnails.

#include "store/PhotoLibrary.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Prompter.h"
#include "store/photos/JpegFiles.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/PhotoImportJob.h"
#include "jobs/Job.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <random>

namespace corvane::store {

namespace {

QString nothingNewText(qsizetype collected) {
    return QStringLiteral(
               "All %1 chosen photo%2 already in this Folio. To re-import a changed photo, remove it "
               "from the Folio first.")
        .arg(collected)
        .arg(collected == 1 ? QStringLiteral(" is") : QStringLiteral("s are"));
}

}  // namespace

void PhotoLibrary::importPhotos(const QStringList& chosen) {
    if (chosen.isEmpty()) return;
    // Folders are walked on a worker: a large shoot, or one on a slow disk or share, takes a while. The
    // import shows as running (without a count) meanwhile, and cancelling the imports stops the walk.
    auto scan = std::make_shared<std::weak_ptr<jobs::Job>>();
    const std::shared_ptr<jobs::Job> job = jobs::start(
        this, [chosen](jobs::Job& job) { return collectJPEGFiles(chosen, [&job] { return job.isCanceled(); }); },
        [this, scan, before = m_importJob](const QStringList& collected) {
            if (const auto job = scan->lock(); job && job->isCanceled()) return;
            importCollected(collected, before);
        });
    *scan = job;
    m_imports.add(job);
    setImportJob(job);
}

bool PhotoLibrary::isImportRunning() const {
    // Its job may have ended while its last photos are still on their way to the Folio.
    return (m_importJob && m_importJob->isRunning()) || !m_importEndsWaiting.empty();
}

void PhotoLibrary::setImportJob(std::shared_ptr<jobs::Job> job) {
    m_importJob = std::move(job);
    Q_EMIT importJobChanged();
}

void PhotoLibrary::importCollected(const QStringList& collected, const std::shared_ptr<jobs::Job>& before) {
    QSet<QString> held;
    for (const ImageItem& photo : m_items) held.insert(photo.originalPath);
    QStringList files;
    for (const QString& file : collected)
        if (!held.contains(file)) files.append(file);
    if (files.isEmpty()) {
        // An import started earlier and still under way becomes the one shown again.
        setImportJob(!isImportRunning() && before && before->isRunning() ? before : m_importJob);
        if (!collected.isEmpty())
            platform::Prompter::instance().inform(QStringLiteral("Nothing new to import"),
                                                  nothingNewText(collected.size()));
        return;
    }

    auto job = PhotoImportJob::create(files, displayMaxPixels(m_document.catalogue().settings().displayMaxDimension),
                                      platform::DataFolders::cacheFolder());
    m_imports.add(job);
    job->start(
        this, [this](std::vector<ImageItem> photos) { appendImported(std::move(photos)); },
        [this](const ImportReport& report) { finishImport(report); });
    setImportJob(job->job());
}

std::vector<ImageItem> PhotoLibrary::itemsToSave() const {
    if (m_importWriting.empty() && m_importHeld.empty()) return m_items;
    std::vector<ImageItem> items = m_items;
    items.insert(items.end(), m_importWriting.begin(), m_importWriting.end());
    items.insert(items.end(), m_importHeld.begin(), m_importHeld.end());
    return items;
}

void PhotoLibrary::appendImported(std::vector<ImageItem> photos) {
    // Shown only once "library.json" holds them, so a crash or a kill during a long import keeps every
    // photo shown. The debounced save would not do: batches come faster than it waits, so it never ran
    // until the import ended. Batches that come while a write is under way go together in the next one.
    m_importHeld.insert(m_importHeld.end(), std::make_move_iterator(photos.begin()),
                        std::make_move_iterator(photos.end()));
    writeHeldImports();
}

void PhotoLibrary::writeHeldImports() {
    if (m_importWriteQueued || m_importHeld.empty()) return;
    m_importWriting = std::exchange(m_importHeld, {});
    m_importWriteQueued = true;
    m_document.queueLibraryWrite(
        [this, round = m_importRound](bool written) { importedPhotosWritten(round, written); });
}

void PhotoLibrary::importedPhotosWritten(std::uint64_t round, bool written) {
    if (round != m_importRound) return;  // cancelled meanwhile: the cancel dealt with its photos
    m_importWriteQueued = false;
    if (!written) {
        // Not in the file a restart opens, so not shown (the save status says why). They go with the next
        // batch's write, or after a pause that grows while the writes keep failing, so that a full disk is
        // not written to, and reported, many times a second.
        m_importHeld.insert(m_importHeld.begin(), std::make_move_iterator(m_importWriting.begin()),
                            std::make_move_iterator(m_importWriting.end()));
        m_importWriting.clear();
        QTimer::singleShot(m_importRetryDelayMs, this, [this, round] {
            if (round == m_importRound) writeHeldImports();
        });
        m_importRetryDelayMs = std::min(m_importRetryDelayMs * 2, kImportRetryDelayMaxMs);
        return;
    }
    m_importRetryDelayMs = kImportRetryDelayMs;
    std::vector<ImageItem> items = m_items;
    items.insert(items.end(), std::make_move_iterator(m_importWriting.begin()),
                 std::make_move_iterator(m_importWriting.end()));
    m_importWriting.clear();
    setItems(std::move(items));
    m_document.folioChanged();
    writeHeldImports();
    if (m_importWriteQueued) return;
    for (const ImportReport& report : std::exchange(m_importEndsWaiting, {})) finishImport(report);
}

void PhotoLibrary::finishImport(const ImportReport& report) {
    if (m_importWriteQueued || !m_importHeld.empty()) {
        // Its last photos are still on their way: it ends once they are shown.
        m_importEndsWaiting.push_back(report);
        return;
    }
    setLastImport(report);
    // The job has delivered by now, so it no longer runs.
    Q_EMIT importJobChanged();
    if (m_shuffledOrder.empty()) {
        reshuffle();
        return;
    }
    const IdSet ordered(m_shuffledOrder.begin(), m_shuffledOrder.end());
    std::vector<QUuid> fresh;
    for (const ImageItem& photo : m_items)
        if (!ordered.contains(photo.id)) fresh.push_back(photo.id);
    std::shuffle(fresh.begin(), fresh.end(), std::mt19937(std::random_device{}()));
    std::vector<QUuid> order = m_shuffledOrder;
    order.insert(order.end(), fresh.begin(), fresh.end());
    setShuffledOrder(std::move(order));
    m_document.folioChanged();
}

void PhotoLibrary::setLastImport(ImportReport report) {
    m_lastImport = report;
    Q_EMIT lastImportChanged();
}

void PhotoLibrary::cancelImports() {
    // Photos on their way are never shown. A write queued before now may still put them in "library.json",
    // so their files go only once a later write has left them out; a run that ends first leaves them to
    // the next start's sweep.
    ++m_importRound;
    std::vector<ImageItem> dropped = std::exchange(m_importHeld, {});
    dropped.insert(dropped.end(), std::make_move_iterator(m_importWriting.begin()),
                   std::make_move_iterator(m_importWriting.end()));
    m_importWriting.clear();
    m_importWriteQueued = false;
    m_importEndsWaiting.clear();
    m_importRetryDelayMs = kImportRetryDelayMs;
    if (!dropped.empty())
        m_document.queueLibraryWrite([dropped = std::move(dropped)](bool written) {
            if (!written) return;
            for (const ImageItem& photo : dropped) {
                removeDerivedFile(photo.displayPath);
                removeDerivedFile(photo.thumbnailPath);
            }
        });
    if (m_imports.empty()) return;
    m_imports.cancelAll();
    // A cancelled import shows no progress.
    if (m_importJob) m_importJob->setValue(0);
    Q_EMIT importJobChanged();
}

void PhotoLibrary::healMissingThumbnails() {
    std::vector<std::pair<QString, QString>> pairs;
    for (const ImageItem& photo : m_items)
        if (!photo.thumbnailPath.isEmpty() && !photo.displayPath.isEmpty())
            pairs.emplace_back(photo.displayPath, photo.thumbnailPath);
    if (pairs.empty()) return;
    const QString cache = platform::DataFolders::cacheFolder();
    // The files are looked at on the worker: a Folio may hold thousands of photos.
    jobs::helperPool().start([pairs = std::move(pairs), cache] {
        for (const auto& [display, thumbnail] : pairs) {
            if (QFileInfo::exists(thumbnail)) continue;
            // The paths come from a Folio: a thumbnail is written only where derived files live. A display
            // copy that is not a file gives nothing.
            if (platform::isInsideFolder(thumbnail, cache))
                writeDownsampledJPEG(display, thumbnail, kThumbnailMaxPixel, kThumbnailQuality);
        }
    });
}

}  // namespace corvane::store
