#pragma once
// The zip archive of a Folio file, written and read in-process with libzip: a folder "payload" holding
// "manifest.json" and "assets" (one file per carried asset, under its bare name). Plain functions and a
// reader object with no shared state: usable on any thread, one thread per reader.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

struct zip;

namespace corvane::store::folio {

inline constexpr char kManifestMember[] = "payload/manifest.json";
inline constexpr char kAssetsPrefix[] = "payload/assets/";

/// Writes an archive at `target` holding `manifest` and the files at `assetPaths`. The first file of each
/// bare name is carried; empty entries, unusable names and files that do not exist (or vanish while the
/// archive is written) are left out. The archive is built in a temporary file beside `target` and then
/// renamed over it, so a failed or killed write leaves the previous file as it was. Returns the error
/// text on failure.
std::expected<void, QString> writeFolioArchive(const QByteArray& manifest, const std::vector<QString>& assetPaths,
                                               const QString& target);

/// Largest members a reader accepts; anything bigger makes the archive unsafe.
struct ArchiveLimits {
    std::int64_t maxManifestBytes = std::int64_t(256) << 20;
    std::int64_t maxMemberBytes = std::int64_t(1) << 30;
};

enum class ArchiveError {
    notAnArchive,  ///< not a zip file at all (an older plain-JSON Folio file, or junk)
    unsafe,        ///< a member with an absolute name, a ".." component, a link, or too large
    noManifest,    ///< a zip without a readable "payload/manifest.json"
};

struct ArchiveFailure {
    ArchiveError error = ArchiveError::notAnArchive;
    QString detail;  ///< the member or libzip message, for the log
};

/// An opened Folio archive whose member names have all been checked. Only "payload/manifest.json" and plain
/// names directly inside "payload/assets/" are ever read; other harmless members are ignored.
class FolioArchiveReader {
public:
    /// Opens and checks the archive at `path` and reads its manifest.
    static std::expected<std::unique_ptr<FolioArchiveReader>, ArchiveFailure> open(const QString& path,
                                                                                   ArchiveLimits limits = {});
    ~FolioArchiveReader();
    FolioArchiveReader(const FolioArchiveReader&) = delete;
    FolioArchiveReader& operator=(const FolioArchiveReader&) = delete;

    const QByteArray& manifest() const { return m_manifest; }
    /// True when the archive carries an asset of this bare name.
    bool hasAsset(const QString& name) const { return m_assets.contains(name); }
    /// Unpacks the asset `name` into a temporary file beside `targetPath` and renames it over that path;
    /// on any failure (no such asset, bad data, disk full) the target is left as it was and false returned.
    bool extractAsset(const QString& name, const QString& targetPath) const;

private:
    FolioArchiveReader() = default;

    zip* m_zip = nullptr;
    QByteArray m_manifest;
    QHash<QString, std::uint64_t> m_assets;  ///< bare name → member index (the first of each name)
    std::int64_t m_maxMemberBytes = 0;
};

}  // namespace corvane::store::folio
