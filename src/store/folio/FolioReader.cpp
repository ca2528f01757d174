#include "store/folio/FolioReader.h"

#include "model/Json.h"
#include "platform/Log.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/ReadOnlyFile.h"

#include <QFileInfo>

namespace corvane::store {
namespace {

using folio::ArchiveError;
using folio::ArchiveFailure;

/// The older Folio file: the record itself, as JSON, no larger than a manifest that carries nothing may be,
/// with every path that leaves the data folder counting as a missing file.
std::expected<FolioData, ArchiveFailure> readPlainFolio(const QString& path) {
    auto file = folio::ReadOnlyFile::open(path);
    if (!file) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFile, {}, file.error()));
    const std::int64_t limit = folio::ArchiveLimits{}.manifestLimit(0);
    if (file->size() > std::uint64_t(limit))
        return std::unexpected(ArchiveFailure::tooLargeFor({}, std::int64_t(file->size()), limit));
    QByteArray bytes(qsizetype(file->size()), Qt::Uninitialized);
    auto got = file->read(bytes.data(), std::size_t(bytes.size()));
    if (!got) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFile, {}, got.error()));
    bytes.truncate(qsizetype(*got));
    // Text that is no JSON at all is some other kind of file; JSON that is no Folio record says where it fails.
    const auto value = json::parseText(bytes);
    if (!value) return std::unexpected(ArchiveFailure::of(ArchiveError::notAnArchive, {}, value.error().text()));
    auto record = json::decode<FolioData>(*value);
    if (!record) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFolio, {}, record.error().text()));
    folio::keepPathsInDataFolder(*record);
    return std::move(*record);
}

std::expected<FolioData, ArchiveFailure> readFolio(const QString& path, jobs::Job* job) {
    auto archive = folio::FolioArchiveReader::open(path);
    if (!archive) {
        // An older Folio file is the record itself; a zip without a manifest is not one either, and fails there.
        if (archive.error().error == ArchiveError::notAnArchive || archive.error().error == ArchiveError::noManifest)
            return readPlainFolio(path);
        return std::unexpected(archive.error());
    }
    auto manifest = json::parse<FolioData>((*archive)->manifest());
    if (!manifest)
        return std::unexpected(ArchiveFailure::of(ArchiveError::notAFolio, QString::fromLatin1(folio::kManifestMember),
                                                  manifest.error().text()));
    FolioData folio = std::move(*manifest);
    if (auto unpacked = (*archive)->extract(folio::relinkFolio(folio), job); !unpacked)
        return std::unexpected(unpacked.error());
    return folio;
}

}  // namespace

std::expected<OpenedFolio, ArchiveFailure> readFolioPackage(const QString& path, jobs::Job* job) {
    auto folio = readFolio(path, job);
    if (!folio) {
        if (folio.error().error != ArchiveError::canceled)
            platform::logLine(QStringLiteral("Corvane: openFolio failed: ") + QFileInfo(path).fileName() +
                              QStringLiteral(": ") + folio.error().detail);
        return std::unexpected(folio.error());
    }
    return OpenedFolio{std::move(*folio), QFileInfo(path).lastModified()};
}

std::optional<FolioRevision> readFolioRevision(const QString& path) {
    auto archive = folio::FolioArchiveReader::open(path);
    if (!archive) return std::nullopt;
    const auto manifest = json::parseText((*archive)->manifest());
    if (!manifest || !manifest->is_object()) return std::nullopt;
    const auto found = manifest->find("revision");
    if (found == manifest->end()) return std::nullopt;
    auto revision = json::decode<FolioRevision>(*found);
    return revision ? std::optional(*revision) : std::nullopt;
}

}  // namespace corvane::store
