#pragma once
// The zip archive of a Folio file: a folder "payload" holding "manifest.json" and "assets" (one file per
// carried asset, under its bare name), every member stored. Written by our own stored-zip writer in large
// blocks, read with libzip. Plain functions and a reader object with no shared state: usable on any thread,
// one thread per reader (its unpacking runs workers of its own).

#include "store/folio/ArchiveLimits.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

struct zip;

namespace corvane::jobs {
class Job;
}

namespace corvane::store::folio {

inline constexpr char kManifestMember[] = "payload/manifest.json";
inline constexpr char kAssetsPrefix[] = "payload/assets/";

enum class ArchiveWriteError {
    canceled,  ///< the job was cancelled; not a failure to report
    failed,    ///< the archive could not be written
    tooLarge,  ///< the manifest is larger than any reader takes; nothing was written
};

struct ArchiveWriteFailure {
    ArchiveWriteError error = ArchiveWriteError::failed;
    QString detail;          ///< the system's message, for the log
    std::int64_t bytes = 0;  ///< tooLarge: the manifest's size
    std::int64_t limit = 0;  ///< tooLarge: the most a reader takes

    /// Why the file was not written, in a sentence for the user; empty for a cancel.
    QString reason() const;
};

/// What a written archive left out of the files it was asked to carry.
struct ArchiveWritten {
    /// The bare names of the files a reader would refuse (larger than their kind may be, or than what the budget
    /// of the whole leaves them), in the order they were asked for.
    std::vector<QString> tooLarge;
};

/// Writes an archive at `target` holding `manifest` and the files at `assetPaths`. The first file of each
/// bare name is carried; empty entries, unusable names and files that are missing, not regular files or
/// unreadable (also when they vanish or fail while being copied) are left out. What a reader unpacks for the
/// manifest's unpacking `plan` is held to `limits` as the reader holds it: a file the reader would refuse is
/// left out and named in the result, so the archive always opens again; a manifest larger than any reader
/// takes is refused before anything is written. The archive is built in a hidden temporary file beside
/// `target` (platform::temporaryPathBeside) and then renamed over it, so a failed, cancelled or killed write leaves
/// the previous file as it was; temporaries that a killed write of the same target left behind are removed
/// first (platform::removeLeftoversOf), and the write is noted as unfinished while it runs (platform::UnfinishedWrite),
/// so that the start after a kill removes its temporary file wherever it was. `job`, when given, sees one step per
/// carried file and is asked at each whether to stop.
std::expected<ArchiveWritten, ArchiveWriteFailure> writeFolioArchive(const QByteArray& manifest,
                                                                     const std::vector<QString>& assetPaths,
                                                                     const QString& target, jobs::Job* job = nullptr,
                                                                     const std::vector<AssetExtraction>& plan = {},
                                                                     const ArchiveLimits& limits = {});

enum class ArchiveError {
    notAnArchive,    ///< neither a zip file nor JSON (junk, a picture, an empty file)
    notAFile,        ///< missing, unreadable, or not a regular file (a pipe, a device)
    unsafe,          ///< a member with an absolute name, a ".." component, or a link
    unreadableName,  ///< a member of "payload" whose name is no UTF-8 text, so no record can name it
    tooLarge,        ///< a size implausible for the member, or more in all than the Folio can hold
    noManifest,      ///< a zip without a readable "payload/manifest.json"
    notAFolio,       ///< a manifest, or an older plain-JSON file, that does not read as a Folio record
    recordTooLarge,  ///< a record that would take more to write than a Folio file can hold, so could not be saved
    damaged,         ///< a member that does not read back as it claims (larger than declared, bad data)
    writeFailed,     ///< an unpacked file could not be written here (disk full, no permission)
    canceled,        ///< the job was cancelled; not a failure to report
};

/// Why a Folio file could not be read: the kind, what it concerns, and a sentence for the person who opened it.
struct ArchiveFailure {
    ArchiveError error = ArchiveError::notAnArchive;
    QString detail;          ///< the member and the cause, for the log
    QString member;          ///< the member concerned; empty when the file as a whole is
    QString cause;           ///< what was wrong: the system's words for a failed read or write, a record's fault
    std::int64_t bytes = 0;  ///< tooLarge: what it declares or would unpack to
    std::int64_t limit = 0;  ///< tooLarge: the most allowed

    static ArchiveFailure of(ArchiveError error, const QString& member, const QString& cause);
    static ArchiveFailure tooLargeFor(const QString& member, std::int64_t bytes, std::int64_t limit);

    /// Why the file cannot be opened, in one sentence for the user ("It is not a Folio file."); empty for a
    /// cancel.
    QString reason() const;
};

/// An opened Folio archive whose member names have all been checked. Only "payload/manifest.json" and plain
/// names directly inside "payload/assets/" are ever read; other harmless members are ignored.
class FolioArchiveReader {
public:
    /// Opens and checks the archive at `path` (a regular file only: a pipe is refused at once) and reads
    /// its manifest, held to its declared size and the manifest limit.
    static std::expected<std::unique_ptr<FolioArchiveReader>, ArchiveFailure> open(const QString& path,
                                                                                   ArchiveLimits limits = {});
    ~FolioArchiveReader();
    FolioArchiveReader(const FolioArchiveReader&) = delete;
    FolioArchiveReader& operator=(const FolioArchiveReader&) = delete;

    const QByteArray& manifest() const { return m_manifest; }
    /// True when the archive carries an asset of this bare name.
    bool hasAsset(const QString& name) const { return m_assets.contains(name); }

    /// Unpacks the assets of `plan` (unique targets; names the archive does not carry are passed over).
    /// First every declared size is checked against its role's limit, and their sum against the budget of the
    /// carried display copies, thumbnails and pictures and against the archive file's size, so a refused
    /// archive writes nothing.
    /// Then the members are unpacked in parallel, each thread with its own read-only handle, each into a
    /// hidden temporary beside its target and held to its declared size; only when every one succeeded are
    /// they renamed over their targets. On any failure, or a cancel of `job`, no target is touched.
    std::expected<void, ArchiveFailure> extract(const std::vector<AssetExtraction>& plan,
                                                jobs::Job* job = nullptr) const;

private:
    struct Member {
        std::uint64_t index = 0;
        std::uint64_t size = 0;  ///< declared, unpacked
    };

    FolioArchiveReader() = default;
    std::expected<void, ArchiveFailure> checkSizes(const std::vector<AssetExtraction>& plan) const;

    QString m_path;
    std::int64_t m_fileBytes = 0;
    int m_descriptor = -1;  ///< the file as opened and checked; every worker reopens this very file
    zip* m_zip = nullptr;
    ArchiveLimits m_limits;
    QByteArray m_manifest;
    QHash<QString, Member> m_assets;  ///< bare name → member (the first of each name)
};

}  // namespace corvane::store::folio
