#include "store/folio/FolioWriter.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/Log.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioAssets.h"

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

/// What the Folio calls the files named `left` (bare names), in its own order: the photo whose display copy it
/// is, the cart line or saved design whose picture it is. A thumbnail is not named: opening the file makes it
/// again from its display copy.
QStringList namesOf(const FolioData& folio, const std::vector<QString>& left) {
    const QSet<QString> names(left.begin(), left.end());
    const auto isLeft = [&names](const QString& path) {
        const auto name = platform::bareName(path);
        return name && names.contains(*name);
    };
    QStringList named;
    const auto add = [&named](const QString& name) {
        if (!named.contains(name)) named.append(name);
    };
    for (const ImageItem& photo : folio.items)
        if (!photo.displayPath.isEmpty() && isLeft(photo.displayPath)) add(photo.filename);
    if (folio.orders)
        for (const CustomerOrder& order : *folio.orders)
            for (const CartItem& line : order.cart)
                if (!line.thumbnailPath.isEmpty() && isLeft(line.thumbnailPath)) add(line.title);
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns)
            if (isLeft(design.imageFile)) add(design.title);
    return named;
}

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

}  // namespace corvane::store
