#include "store/folio/FolioArchive.h"

#include "jobs/Job.h"
#include "platform/AtomicWrite.h"
#include "platform/BareName.h"
#include "platform/Text.h"
#include "platform/UnfinishedWrites.h"
#include "store/folio/ReadOnlyFile.h"
#include "store/folio/StoredZipWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QSet>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace corvane::store::folio {
namespace {

constexpr std::size_t kReadBlockBytes = std::size_t(1) << 20;

QString libzipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

struct Asset {
    QString path;
    QString name;
    QByteArray member;
};

/// The files to carry: the first of each bare name.
std::vector<Asset> carriedAssets(const std::vector<QString>& assetPaths) {
    std::vector<Asset> assets;
    QSet<QString> names;
    for (const QString& path : assetPaths) {
        if (path.isEmpty()) continue;
        const auto name = platform::bareName(path);
        if (!name || names.contains(*name)) continue;
        names.insert(*name);
        assets.push_back({path, *name, QByteArray(kAssetsPrefix) + name->toUtf8()});
    }
    return assets;
}

/// Whether members of the sizes `sizeOf` declares (none: the archive does not carry it) unpack, for `plan`,
/// within what `limits` allow an archive file of `fileBytes` bytes: each within the most its kind may hold, all
/// of them (each counted once per target) within the budget of what is carried and what the file's size
/// allows. What a reader checks before it unpacks anything, and a writer of what it wrote.
std::expected<void, ArchiveFailure> checkUnpackedSizes(
    const std::vector<AssetExtraction>& plan, const std::function<std::optional<std::int64_t>(const QString&)>& sizeOf,
    std::int64_t fileBytes, const ArchiveLimits& limits) {
    const QHash<QString, MemberAllowance> allowances = memberAllowances(plan, limits);
    std::int64_t total = 0;
    std::int64_t budget = 0;
    QSet<QString> seen;
    for (const AssetExtraction& asset : plan) {
        if (seen.contains(asset.name)) continue;
        seen.insert(asset.name);
        const auto size = sizeOf(asset.name);
        if (!size) continue;
        const MemberAllowance allowance = allowances.value(asset.name);
        if (*size > allowance.most)
            return std::unexpected(ArchiveFailure::tooLargeFor(asset.name, *size, allowance.most));
        for (std::int64_t i = 0; i < allowance.targets; ++i) total = saturatingAdd(total, *size);
        budget = saturatingAdd(budget, allowance.budget);
    }
    const std::int64_t allowed = std::min(budget, limits.unpackedLimit(fileBytes));
    if (total > allowed) return std::unexpected(ArchiveFailure::tooLargeFor({}, total, allowed));
    return {};
}

/// The most of each file the archive carries, held to what a reader allows, from the sizes the files have now:
/// none for a file left out because a reader would refuse it. A file larger than its kind may be is left out;
/// then, while the files together are more than the budget of the whole, the one furthest over its own share.
/// Files no reader unpacks, and files that are not there, are not held to anything.
std::vector<std::optional<std::uint64_t>> plannedSizes(const std::vector<Asset>& assets,
                                                       const QHash<QString, MemberAllowance>& allowances) {
    std::vector<std::optional<std::uint64_t>> most(assets.size(), UINT64_MAX);
    std::vector<std::size_t> counted;
    std::int64_t total = 0;
    std::int64_t budget = 0;
    const auto overShare = [&](std::size_t i, std::int64_t size) {
        const MemberAllowance& allowance = allowances[assets[i].name];
        return size * allowance.targets - allowance.budget;
    };
    std::vector<std::int64_t> sizes(assets.size(), 0);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const auto allowance = allowances.constFind(assets[i].name);
        const QFileInfo file(assets[i].path);
        if (allowance == allowances.constEnd() || !file.isFile()) continue;
        sizes[i] = file.size();
        if (sizes[i] > allowance->most) {
            most[i].reset();
            continue;
        }
        most[i] = std::uint64_t(sizes[i]);
        counted.push_back(i);
        total = saturatingAdd(total, sizes[i] * allowance->targets);
        budget = saturatingAdd(budget, allowance->budget);
    }
    while (total > budget && !counted.empty()) {
        const auto furthest = std::max_element(counted.begin(), counted.end(), [&](std::size_t a, std::size_t b) {
            return overShare(a, sizes[a]) < overShare(b, sizes[b]);
        });
        const std::size_t i = *furthest;
        total -= sizes[i] * allowances[assets[i].name].targets;
        budget -= allowances[assets[i].name].budget;
        most[i].reset();
        counted.erase(furthest);
    }
    return most;
}

/// The sizes of the files an archive carries, by bare name.
class CarriedSizes {
public:
    void take(const QString& name, std::uint64_t size) { m_sizes.insert(name, std::int64_t(size)); }
    std::optional<std::int64_t> sizeOf(const QString& name) const {
        const auto found = m_sizes.constFind(name);
        return found == m_sizes.constEnd() ? std::nullopt : std::optional(*found);
    }
    qsizetype count() const { return m_sizes.size(); }

private:
    QHash<QString, std::int64_t> m_sizes;
};

std::expected<ArchiveWritten, ArchiveWriteFailure> buildArchive(const QByteArray& manifest,
                                                                const std::vector<Asset>& assets,
                                                                const std::vector<std::optional<std::uint64_t>>& most,
                                                                const QString& temp, jobs::Job* job,
                                                                CarriedSizes& carried) {
    const auto failed = [](const QString& detail) {
        return std::unexpected(ArchiveWriteFailure{ArchiveWriteError::failed, detail});
    };
    auto writer = StoredZipWriter::create(temp);
    if (!writer) return failed(writer.error());
    if (auto added = writer->addFolder("payload"); !added) return failed(added.error());
    if (auto added = writer->addFolder("payload/assets"); !added) return failed(added.error());
    if (auto added = writer->addBytes(kManifestMember, manifest); !added) return failed(added.error());
    if (job) job->setRange(0, int(assets.size()));
    ArchiveWritten written;
    int done = 0;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Asset& asset = assets[i];
        if (job && job->isCanceled()) return std::unexpected(ArchiveWriteFailure{ArchiveWriteError::canceled, {}});
        // A file that vanished or cannot be read is left out, as a failed copy would be; one that grew past
        // what was planned for it since is left out as too large, so that the plan still holds.
        StoredZipWriter::AddedFile added{StoredZipWriter::Added::tooLarge};
        if (most[i]) {
            auto copied = writer->addFile(asset.member, asset.path, *most[i]);
            if (!copied) return failed(copied.error());
            added = *copied;
        }
        if (added.outcome == StoredZipWriter::Added::added) carried.take(asset.name, added.size);
        if (added.outcome == StoredZipWriter::Added::tooLarge) written.tooLarge.push_back(asset.name);
        if (job) job->setValue(++done);
    }
    if (auto finished = writer->finish(); !finished) return failed(finished.error());
    return written;
}

/// Whether the archive at `temp` passes what a reader checks of its sizes: the writer's own word that the file
/// opens again, taken before it replaces anything.
std::expected<void, ArchiveWriteFailure> checkOpensAgain(const QString& temp, qsizetype manifestBytes,
                                                         const CarriedSizes& carried,
                                                         const std::vector<AssetExtraction>& plan,
                                                         const ArchiveLimits& limits) {
    const std::int64_t fileBytes = QFileInfo(temp).size();
    // The two folders, the manifest and every file carried.
    const std::int64_t members = 3 + carried.count();
    std::expected<void, ArchiveFailure> checked;
    if (manifestBytes > limits.manifestLimit(members, fileBytes))
        checked = std::unexpected(ArchiveFailure::tooLargeFor(QString::fromLatin1(kManifestMember), manifestBytes,
                                                              limits.manifestLimit(members, fileBytes)));
    else
        checked = checkUnpackedSizes(
            plan, [&carried](const QString& name) { return carried.sizeOf(name); }, fileBytes, limits);
    if (checked) return {};
    return std::unexpected(ArchiveWriteFailure{ArchiveWriteError::failed,
                                               QStringLiteral("it would not open again: ") + checked.error().detail});
}

bool isUnsafeName(const QString& name) {
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) return true;
    // Backslashes count as separators too: other tools unpack them as folders.
    for (const QString& part : QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return true;
    return false;
}

bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0) return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

/// The asset name of `name` when it is a plain file name directly inside "payload/assets/".
std::optional<QString> plainAssetName(const QString& name) {
    if (!name.startsWith(QLatin1String(kAssetsPrefix))) return std::nullopt;
    const QString rest = name.mid(qsizetype(sizeof(kAssetsPrefix) - 1));
    if (rest.isEmpty() || rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('\\')) ||
        rest == QLatin1String("."))
        return std::nullopt;
    return rest;
}

/// A declared size as a signed count; sizes beyond any disk count as the largest.
std::int64_t declared(std::uint64_t size) { return std::int64_t(std::min<std::uint64_t>(size, INT64_MAX / 2)); }

QString dataSize(std::int64_t bytes) {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

/// A read-only libzip handle on an open descriptor; the handle owns the descriptor from then on.
std::expected<zip_t*, ArchiveFailure> zipOnDescriptor(int fd) {
    int code = 0;
    zip_t* archive = zip_fdopen(fd, 0, &code);
    // An archive whose records contradict themselves (a name marked as UTF-8 that is not) is a zip file all the
    // same, and no older plain-JSON Folio: it is damaged.
    const ArchiveError error = code == ZIP_ER_INCONS ? ArchiveError::damaged : ArchiveError::notAnArchive;
    if (!archive) return std::unexpected(ArchiveFailure::of(error, {}, libzipError(code)));
    return archive;
}

/// The name of member `index`, whose bytes are `raw`: read as UTF-8 whether or not the archive marks them so (a Folio's
/// records name their files in UTF-8, and some tools leave the mark off); other names as the zip library reads
/// them. None for a name in "payload" that is no UTF-8: no record could name that file, and what it stands for
/// cannot be told.
std::optional<QString> memberName(zip_t* archive, zip_uint64_t index, const char* raw) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(raw));
    if (!utf8.hasError()) return decoded;
    if (QByteArrayView(raw).startsWith("payload/")) return std::nullopt;
    return QString::fromUtf8(zip_get_name(archive, index, ZIP_FL_ENC_GUESS));
}

/// Reads member `index` whole: exactly its declared `size` bytes, and `size` at most `limit`.
std::expected<QByteArray, QString> readMember(zip_t* archive, zip_uint64_t index, std::uint64_t size) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return std::unexpected(QString::fromUtf8(zip_strerror(archive)));
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint64_t filled = 0;
    char probe = 0;
    QString error;
    while (error.isEmpty()) {
        // One byte more than declared is asked for at the end: a member that gives it is lying.
        const bool atEnd = filled == size;
        char* into = atEnd ? &probe : bytes.data() + filled;
        const zip_int64_t got = zip_fread(file, into, atEnd ? 1 : size - filled);
        if (got < 0)
            error = QString::fromUtf8(zip_file_strerror(file));
        else if (got == 0)
            break;
        else if (atEnd)
            error = QStringLiteral("larger than it claims");
        else
            filled += std::uint64_t(got);
    }
    zip_fclose(file);
    if (error.isEmpty() && filled != size) error = QStringLiteral("shorter than it claims");
    if (!error.isEmpty()) return std::unexpected(error);
    return bytes;
}

}  // namespace

ArchiveFailure ArchiveFailure::of(ArchiveError error, const QString& member, const QString& cause) {
    ArchiveFailure failure;
    failure.error = error;
    failure.detail = member.isEmpty() ? cause : member + QLatin1String(": ") + cause;
    failure.member = member;
    failure.cause = cause;
    return failure;
}

ArchiveFailure ArchiveFailure::tooLargeFor(const QString& member, std::int64_t bytes, std::int64_t limit) {
    ArchiveFailure failure = of(
        ArchiveError::tooLarge, member,
        (member.isEmpty() ? QStringLiteral("%1 bytes in all, more than %2") : QStringLiteral("%1 bytes, more than %2"))
            .arg(bytes)
            .arg(limit));
    failure.bytes = bytes;
    failure.limit = limit;
    return failure;
}

QString ArchiveFailure::reason() const {
    const auto quoted = [](const QString& text) {
        return QStringLiteral("\u201C%1\u201D").arg(platform::isolated(text));
    };
    switch (error) {
        case ArchiveError::notAnArchive:
        case ArchiveError::noManifest:
            return QStringLiteral("It is not a Folio file.");
        case ArchiveError::notAFile:
            return QStringLiteral("It could not be read: %1.").arg(cause);
        case ArchiveError::unsafe:
            if (member.isEmpty()) return QStringLiteral("It holds a file without a name.");
            return QStringLiteral("It holds a file that would be unpacked outside its folder: %1.").arg(quoted(member));
        case ArchiveError::unreadableName:
            return QStringLiteral("It holds a file whose name cannot be read: %1.").arg(quoted(member));
        case ArchiveError::tooLarge:
            if (member.isEmpty())
                return QStringLiteral("It holds %1 in all, more than the %2 this computer will unpack for it.")
                    .arg(dataSize(bytes), dataSize(limit));
            return QStringLiteral("It holds a file larger than a Folio carries: %1 would unpack to %2, more than %3.")
                .arg(quoted(member), dataSize(bytes), dataSize(limit));
        case ArchiveError::notAFolio:
            return QStringLiteral("What it holds is not a Folio this version can read (%1).").arg(cause);
        case ArchiveError::recordTooLarge:
            return QStringLiteral(
                       "It is too large to open: its photos, orders and designs would take more than "
                       "%1 to record, the most a Folio file can hold, so it could not be saved again.")
                .arg(dataSize(limit));
        case ArchiveError::damaged:
            if (member.isEmpty()) return QStringLiteral("It is damaged.");
            return QStringLiteral("It is damaged: %1 does not unpack as it should.").arg(quoted(member));
        case ArchiveError::writeFailed:
            return QStringLiteral("Its pictures could not be unpacked on this computer: %1.").arg(cause);
        case ArchiveError::canceled:
            break;
    }
    return {};
}

QString ArchiveWriteFailure::reason() const {
    switch (error) {
        case ArchiveWriteError::failed:
            return QStringLiteral("The system reported: %1.").arg(detail);
        case ArchiveWriteError::tooLarge:
            return QStringLiteral(
                       "This Folio is too large for a Folio file: its photos, orders and designs take %1 to record, "
                       "more than the %2 a Folio file can hold.")
                .arg(dataSize(bytes), dataSize(limit));
        case ArchiveWriteError::canceled:
            break;
    }
    return {};
}

std::expected<ArchiveWritten, ArchiveWriteFailure> writeFolioArchive(const QByteArray& manifest,
                                                                     const std::vector<QString>& assetPaths,
                                                                     const QString& target, jobs::Job* job,
                                                                     const std::vector<AssetExtraction>& plan,
                                                                     const ArchiveLimits& limits) {
    if (manifest.size() > limits.manifestMaxBytes) {
        ArchiveWriteFailure refused{ArchiveWriteError::tooLarge,
                                    QStringLiteral("the manifest takes %1 bytes, more than %2")
                                        .arg(manifest.size())
                                        .arg(limits.manifestMaxBytes),
                                    manifest.size(), limits.manifestMaxBytes};
        return std::unexpected(std::move(refused));
    }
    // What a save of this file that was killed left beside it goes: the folder may be one no start clears. Should
    // this save be killed, the next start removes its file, known by the save's token.
    platform::removeLeftoversOf(target);
    const platform::UnfinishedWrite unfinished = platform::UnfinishedWrite::begin({QFileInfo(target).path()});
    const QString temp = platform::temporaryPathBeside(target, unfinished.token());
    const std::vector<Asset> assets = carriedAssets(assetPaths);
    CarriedSizes carried;
    auto built =
        buildArchive(manifest, assets, plannedSizes(assets, memberAllowances(plan, limits)), temp, job, carried);
    if (built)
        if (auto opens = checkOpensAgain(temp, manifest.size(), carried, plan, limits); !opens)
            built = std::unexpected(opens.error());
    // A Folio is a studio's whole viewing: its bytes reach the disk before it takes the old file's place, and the
    // folder is synced after, so that a power cut leaves the last saved file or the new one, never an empty one.
    if (built)
        if (auto placed = platform::placeWritten(temp, target); !placed)
            built = std::unexpected(
                ArchiveWriteFailure{ArchiveWriteError::failed, platform::systemErrorText(placed.error())});
    if (!built) QFile::remove(temp);
    return built;
}

std::expected<std::unique_ptr<FolioArchiveReader>, ArchiveFailure> FolioArchiveReader::open(const QString& path,
                                                                                            ArchiveLimits limits) {
    auto file = ReadOnlyFile::open(path);
    if (!file) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFile, {}, file.error()));
    std::unique_ptr<FolioArchiveReader> reader(new FolioArchiveReader);
    reader->m_path = path;
    reader->m_fileBytes = std::int64_t(std::min<std::uint64_t>(file->size(), std::uint64_t(INT64_MAX / 1024)));
    reader->m_limits = limits;
    reader->m_descriptor = file->release();
    const int forLibzip = ::fcntl(reader->m_descriptor, F_DUPFD_CLOEXEC, 0);
    if (forLibzip < 0) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFile, {}, systemError()));
    auto archive = zipOnDescriptor(forLibzip);
    if (!archive) return std::unexpected(archive.error());
    reader->m_zip = *archive;

    std::optional<Member> manifest;
    const zip_int64_t count = zip_get_num_entries(reader->m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* raw = zip_get_name(reader->m_zip, index, ZIP_FL_ENC_RAW);
        if (!raw)
            return std::unexpected(ArchiveFailure::of(ArchiveError::unsafe, {}, QStringLiteral("unnamed member")));
        const std::optional<QString> read = memberName(reader->m_zip, index, raw);
        if (!read)
            return std::unexpected(ArchiveFailure::of(ArchiveError::unreadableName, QString::fromUtf8(raw),
                                                      QStringLiteral("a name that is no UTF-8 text")));
        const QString& name = *read;
        if (isUnsafeName(name))
            return std::unexpected(ArchiveFailure::of(ArchiveError::unsafe, name, QStringLiteral("unsafe name")));
        if (isLink(reader->m_zip, index))
            return std::unexpected(ArchiveFailure::of(ArchiveError::unsafe, name, QStringLiteral("link")));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(reader->m_zip, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::unexpected(ArchiveFailure::of(ArchiveError::damaged, name, QStringLiteral("unreadable")));
        const Member member{index, stat.size};
        if (name == QLatin1String(kManifestMember)) {
            if (!manifest) manifest = member;
        } else if (const auto asset = plainAssetName(name); asset && !reader->m_assets.contains(*asset)) {
            reader->m_assets.insert(*asset, member);
        }
    }
    if (!manifest)
        return std::unexpected(ArchiveFailure::of(ArchiveError::noManifest, QString::fromLatin1(kManifestMember),
                                                  QStringLiteral("missing")));
    const std::int64_t manifestLimit = limits.manifestLimit(count, reader->m_fileBytes);
    if (manifest->size > std::uint64_t(manifestLimit))
        return std::unexpected(
            ArchiveFailure::tooLargeFor(QString::fromLatin1(kManifestMember), declared(manifest->size), manifestLimit));
    auto bytes = readMember(reader->m_zip, manifest->index, manifest->size);
    if (!bytes)
        return std::unexpected(
            ArchiveFailure::of(ArchiveError::damaged, QString::fromLatin1(kManifestMember), bytes.error()));
    reader->m_manifest = std::move(*bytes);
    return reader;
}

FolioArchiveReader::~FolioArchiveReader() {
    if (m_zip) zip_discard(m_zip);
    if (m_descriptor >= 0) ::close(m_descriptor);
}

std::expected<void, ArchiveFailure> FolioArchiveReader::checkSizes(const std::vector<AssetExtraction>& plan) const {
    // Only declared sizes are looked at: each member is held to its own while it is unpacked. How far a
    // member packs is no sign of a bomb (a nearly black picture packs a hundredfold); the budget of what the
    // Folio carries and the file's own size bound the whole.
    return checkUnpackedSizes(
        plan,
        [this](const QString& name) -> std::optional<std::int64_t> {
            const auto found = m_assets.constFind(name);
            if (found == m_assets.constEnd()) return std::nullopt;
            return declared(found->size);
        },
        m_fileBytes, m_limits);
}

std::expected<void, ArchiveFailure> FolioArchiveReader::extract(const std::vector<AssetExtraction>& plan,
                                                                jobs::Job* job) const {
    if (auto checked = checkSizes(plan); !checked) return checked;
    struct Work {
        const AssetExtraction* asset;
        Member member;
        std::optional<platform::WholeFile> file;  ///< written and finished by the worker that took it
    };
    std::vector<Work> work;
    for (const AssetExtraction& asset : plan)
        if (const auto found = m_assets.constFind(asset.name); found != m_assets.constEnd())
            work.push_back({&asset, *found, std::nullopt});
    if (job) job->setRange(0, int(work.size()));

    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex failureMutex;
    std::optional<ArchiveFailure> firstFailure;
    const auto fail = [&](ArchiveFailure why) {
        const std::lock_guard lock(failureMutex);
        if (!firstFailure) firstFailure = std::move(why);
        stop = true;
    };

    // Each worker reads through a handle of its own on the very file that was checked (not whatever the
    // path names by now), and writes only the files of the members it takes. Each is written whole: flushed to
    // the disk by its worker, so that no working copy naming it can outlast a power cut that its bytes did not.
    const auto worker = [&] {
        const int fd =
            ::open(QByteArray("/proc/self/fd/" + QByteArray::number(m_descriptor)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return fail(ArchiveFailure::of(ArchiveError::notAFile, {}, systemError()));
        auto archive = zipOnDescriptor(fd);
        if (!archive) return fail(archive.error());
        std::vector<char> buffer(kReadBlockBytes);
        for (std::size_t at = next++; at < work.size() && !stop; at = next++) {
            if (job && job->isCanceled()) {
                fail(ArchiveFailure{ArchiveError::canceled, {}});
                break;
            }
            Work& item = work[at];
            zip_file_t* member = zip_fopen_index(*archive, item.member.index, 0);
            if (!member) {
                fail(ArchiveFailure::of(ArchiveError::damaged, item.asset->name,
                                        QString::fromUtf8(zip_strerror(*archive))));
                break;
            }
            std::optional<ArchiveFailure> problem;
            const auto writeFailed = [&item](int error) {
                return ArchiveFailure::of(ArchiveError::writeFailed, item.asset->name,
                                          platform::systemErrorText(error));
            };
            if (auto started = platform::WholeFile::start(item.asset->target))
                item.file = std::move(*started);
            else
                problem = writeFailed(started.error());
            // Held to the declared size: one byte more is asked for, so a member that inflates past what it
            // claims is caught having written no more than that.
            std::uint64_t remaining = item.member.size;
            while (!problem) {
                const zip_int64_t got =
                    zip_fread(member, buffer.data(), std::min<std::uint64_t>(buffer.size(), remaining + 1));
                if (got < 0)
                    problem = ArchiveFailure::of(ArchiveError::damaged, item.asset->name,
                                                 QString::fromUtf8(zip_file_strerror(member)));
                else if (got == 0)
                    break;
                else if (std::uint64_t(got) > remaining)
                    problem = ArchiveFailure::of(ArchiveError::damaged, item.asset->name,
                                                 QStringLiteral("larger than it claims"));
                else if (const int error = item.file->write(QByteArrayView(buffer.data(), qsizetype(got))))
                    problem = writeFailed(error);
                else
                    remaining -= std::uint64_t(got);
            }
            if (!problem && remaining != 0)
                problem = ArchiveFailure::of(ArchiveError::damaged, item.asset->name,
                                             QStringLiteral("shorter than it claims"));
            zip_fclose(member);
            if (!problem)
                if (const int error = item.file->finish()) problem = writeFailed(error);
            if (problem) {
                fail(std::move(*problem));
                break;
            }
            if (job) job->setValue(++done);
        }
        zip_discard(*archive);
    };
    const int threads = int(std::min<std::size_t>(work.size(), std::size_t(jobs::oneThreadPerProcessor())));
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < threads; ++i) workers.emplace_back(worker);
    }
    // On a failure every file written goes with its object, and no target is touched.
    if (firstFailure) return std::unexpected(std::move(*firstFailure));
    // Renames within one folder do not fail short of the folder going away; one that does leaves its target
    // as it was, and the rest are still put in place, as a failed copy would be. Each folder is synced once,
    // so that the names last as the bytes do.
    std::optional<ArchiveFailure> renameFailure;
    std::map<QString, QString> placedIn;  ///< folder → a file placed in it
    for (Work& item : work) {
        if (const int error = item.file->placeOver(); error != 0) {
            if (!renameFailure)
                renameFailure =
                    ArchiveFailure::of(ArchiveError::writeFailed, item.asset->name, platform::systemErrorText(error));
            continue;
        }
        placedIn.emplace(QFileInfo(item.asset->target).absolutePath(), item.asset->target);
    }
    for (const auto& [folder, placed] : placedIn) (void)platform::syncFolderOf(placed);
    if (renameFailure) return std::unexpected(std::move(*renameFailure));
    return {};
}

}  // namespace corvane::store::folio
