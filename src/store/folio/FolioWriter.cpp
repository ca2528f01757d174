#include "store/folio/FolioWriter.h"

#include "model/Json.h"
#include "platform/Log.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioAssets.h"

#include <QDir>
#include <QFileInfo>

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
FolioWriteResult failedWith(const QString& cause) {
    platform::logLine(QStringLiteral("Corvane: writeFolio failed: ") + cause);
    return {FolioWriteOutcome::failed, QStringLiteral("The system reported: %1.").arg(cause)};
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
    if (!manifest) return failedWith(manifest.error().text());
    const auto gate = gateFor(job.url);
    const std::lock_guard lock(gate->writing);
    if (job.sequence < gate->newestWritten) return {FolioWriteOutcome::superseded, {}};
    if (auto written = folio::writeFolioArchive(*manifest, job.assetPaths, job.url, progress); !written) {
        if (written.error().error == folio::ArchiveWriteError::canceled) return {FolioWriteOutcome::canceled, {}};
        return failedWith(written.error().detail);
    }
    gate->newestWritten = job.sequence;
    return {FolioWriteOutcome::written, {}};
}

}  // namespace corvane::store
