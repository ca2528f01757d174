#include "store/folio/FolioWriter.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/cart/CartLines.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioAssets.h"
#include "store/photos/MissingDisplayCopies.h"
#include "store/photos/PhotoDerivatives.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace corvane::store {
namespace {

/// One per target file: held while that file is written, and the newest snapshot written to it.
struct TargetGate {
    std::mutex writing;
    std::uint64_t newestWritten = 0;
};

std::shared_ptr<TargetGate> gateFor(const QString& target) {
    static std::mutex registryMutex;
    static std::map<QString, std::shared_ptr<TargetGate>> gates;
    const QString key = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    const std::lock_guard lock(registryMutex);
    auto& gate = gates[key];
    if (!gate) gate = std::make_shared<TargetGate>();
    return gate;
}

/// The failed write's result, logged with its cause.
FolioWriteResult failedWith(const folio::ArchiveWriteFailure& failure) {
    platform::logLine(QStringLiteral("Corvane: writeFolio failed: ") + failure.detail);
    return {FolioWriteOutcome::failed, failure.reason(), {}};
}

/// Names in the order first given, each once: a Folio of many photos names each in one step.
class DistinctNames {
public:
    void add(const QString& name) {
        if (!m_seen.contains(name)) {
            m_seen.insert(name);
            m_names.append(name);
        }
    }
    QStringList take() { return std::move(m_names); }

private:
    QSet<QString> m_seen;
    QStringList m_names;
};

/// What the Folio calls the files named `left` (bare names), in its own order: the photo whose display copy it
/// is, the cart line or saved design whose picture it is. A thumbnail is not named: opening the file makes it
/// again from its display copy.
QStringList namesOf(const FolioData& folio, const std::vector<QString>& left) {
    const QSet<QString> names(left.begin(), left.end());
    const auto isLeft = [&names](const QString& path) {
        const auto name = platform::bareName(path);
        return name && names.contains(*name);
    };
    DistinctNames named;
    for (const ImageItem& photo : folio.items)
        if (!photo.displayPath.isEmpty() && isLeft(photo.displayPath)) named.add(photo.filename);
    if (folio.orders)
        for (const CustomerOrder& order : *folio.orders)
            for (const CartItem& line : order.cart)
                if (!line.thumbnailPath.isEmpty() && isLeft(line.thumbnailPath)) named.add(line.title);
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns)
            if (isLeft(design.imageFile)) named.add(design.title);
    return named.take();
}

/// Whether the file at `path` is one the archive carries: a file of this data folder.
bool isCarried(const QString& path, const QString& root) {
    return !path.isEmpty() && platform::isInsideFolder(path, root) && QFileInfo(path).isFile();
}

/// What a save made for its file.
struct Completion {
    std::vector<ImageItem> remade;  ///< the photos whose display copy was made again, with it
    std::vector<QString> written;   ///< the files made, removed again when the file is not written
};

/// Makes the job's Folio whole before a save writes it: each photo whose display copy this data folder lacks
/// (the data folder moved, the cache emptied) has it made again from its original, and a digital line whose
/// picture is missing shows its photo's thumbnail, as it did. None when cancelled, with the files made removed.
std::optional<Completion> completePictures(FolioWriteJob& job, jobs::Job* progress) {
    const QString root = platform::DataFolders::dataRoot();
    const auto carried = [&root](const QString& path) { return isCarried(path, root); };
    QSet<QUuid> missing;
    for (const ImageItem& photo : job.folio.items)
        if (!carried(photo.displayPath)) missing.insert(photo.id);
    Completion done;
    if (!missing.isEmpty()) {
        auto made = remakeMissingDisplayCopies(job.folio.items, carried, job.remakeDisplayMax,
                                               platform::DataFolders::cacheFolder(), progress);
        if (!made) return std::nullopt;
        done.written = std::move(made->written);
        for (const ImageItem& photo : job.folio.items)
            if (missing.contains(photo.id) && carried(photo.displayPath)) done.remade.push_back(photo);
    }
    QHash<QUuid, QString> thumbnails;
    for (const ImageItem& photo : job.folio.items)
        if (carried(photo.thumbnailPath)) thumbnails.insert(photo.id, photo.thumbnailPath);
    folio::forEachCartLine(job.folio, [&](CartItem& line) {
        if (cart::isPhotoDigitalLine(line) && !carried(line.thumbnailPath))
            line.thumbnailPath = thumbnails.value(line.imageIDs.front(), line.thumbnailPath);
    });
    job.assetPaths = folio::folioAssetPaths(job.folio);
    return done;
}

/// What the Folio's file lacks because this data folder does not hold it: the photos without a display copy, by
/// name; the cart lines and designs whose picture is missing, by title. A thumbnail is not named: opening the
/// file makes it again from its display copy.
QStringList leftOutOf(FolioData& folio) {
    const QString root = platform::DataFolders::dataRoot();
    DistinctNames named;
    for (const ImageItem& photo : folio.items)
        if (!isCarried(photo.displayPath, root)) named.add(photo.filename);
    folio::forEachCartLine(folio, [&](const CartItem& line) {
        if (!line.thumbnailPath.isEmpty() && !isCarried(line.thumbnailPath, root))
            named.add(line.detail.isEmpty() ? line.title : QStringLiteral("%1 (%2)").arg(line.title, line.detail));
    });
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns)
            if (!isCarried(folio::designImagePath(design).value_or(QString()), root)) named.add(design.title);
    return named.take();
}

/// Writes the job's file as it stands.
FolioWriteResult writeAsItStands(const FolioWriteJob& job, jobs::Job* progress);

}  // namespace

FolioWriteJob FolioWriteJob::make(FolioData folio, QString url) {
    static std::atomic<std::uint64_t> lastSequence{0};
    FolioWriteJob job;
    job.assetPaths = folio::folioAssetPaths(folio);
    job.folio = std::move(folio);
    job.url = std::move(url);
    job.sequence = ++lastSequence;
    return job;
}

FolioWriteResult writeFolioPackage(const FolioWriteJob& job, jobs::Job* progress) {
    if (job.remakeDisplayMax <= 0) return writeAsItStands(job, progress);
    FolioWriteJob whole = job;
    const std::optional<Completion> completion = completePictures(whole, progress);
    if (!completion) return {FolioWriteOutcome::canceled, {}, {}};
    FolioWriteResult result = writeAsItStands(whole, progress);
    if (result.outcome != FolioWriteOutcome::written && result.outcome != FolioWriteOutcome::superseded) {
        for (const QString& path : completion->written) removeFileQuietly(path);
        return result;
    }
    result.leftOut = leftOutOf(whole.folio);
    result.remade = completion->remade;
    return result;
}

namespace {

FolioWriteResult writeAsItStands(const FolioWriteJob& job, jobs::Job* progress) {
    const auto manifest = json::serialize(job.folio);
    if (!manifest) return failedWith({folio::ArchiveWriteError::failed, manifest.error().text()});
    const auto gate = gateFor(job.url);
    const std::lock_guard lock(gate->writing);
    if (job.sequence < gate->newestWritten) return {FolioWriteOutcome::superseded, {}, {}};
    const auto written =
        folio::writeFolioArchive(*manifest, job.assetPaths, job.url, progress, folio::unpackPlan(job.folio));
    if (!written) {
        if (written.error().error == folio::ArchiveWriteError::canceled) return {FolioWriteOutcome::canceled, {}, {}};
        return failedWith(written.error());
    }
    gate->newestWritten = job.sequence;
    return {FolioWriteOutcome::written, {}, namesOf(job.folio, written->tooLarge)};
}

}  // namespace

}  // namespace corvane::store
