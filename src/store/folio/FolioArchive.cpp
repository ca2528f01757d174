#include "store/folio/FolioArchive.h"

#include "platform/BareName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <zip.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace corvane::store::folio {
namespace {

QByteArray fsName(const QString& path) { return QFile::encodeName(path); }

QString libzipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

/// A hidden name beside `target` for a file that will be renamed over it.
QString temporaryBeside(const QString& target, const QString& tag) {
    const QFileInfo info(target);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + tag +
                               QUuid::createUuid().toString(QUuid::WithoutBraces));
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(fsName(from).constData(), fsName(to).constData()) == 0;
}

struct Asset {
    QString path;
    QString name;
};

/// A file this process can open for reading now. The archive reads its members only when it is closed,
/// and one member that cannot be read then fails the whole file.
bool isReadableFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

/// The files to carry: the first of each bare name, existing readable files only (a file that cannot be
/// read is left out, as a failed copy would be, rather than failing the whole save).
std::vector<Asset> carriedAssets(const std::vector<QString>& assetPaths) {
    std::vector<Asset> assets;
    QSet<QString> names;
    for (const QString& path : assetPaths) {
        if (path.isEmpty()) continue;
        const auto name = platform::bareName(path);
        if (!name || names.contains(*name) || !isReadableFile(path)) continue;
        names.insert(*name);
        assets.push_back({path, *name});
    }
    return assets;
}

/// One attempt at building the archive in `temp`. Returns the libzip error text on failure.
std::expected<void, QString> buildArchive(const QByteArray& manifest, const std::vector<Asset>& assets,
                                          const QString& temp) {
    int code = 0;
    zip_t* archive = zip_open(fsName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) return std::unexpected(libzipError(code));
    const auto fail = [archive] {
        QString text = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return std::unexpected(text);
    };
    if (zip_dir_add(archive, "payload", ZIP_FL_ENC_UTF_8) < 0) return fail();
    if (zip_dir_add(archive, "payload/assets", ZIP_FL_ENC_UTF_8) < 0) return fail();
    zip_source_t* manifestSource = zip_source_buffer(archive, manifest.constData(), zip_uint64_t(manifest.size()), 0);
    if (!manifestSource) return fail();
    if (zip_file_add(archive, kManifestMember, manifestSource, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(manifestSource);
        return fail();
    }
    for (const Asset& asset : assets) {
        zip_source_t* source = zip_source_file(archive, fsName(asset.path).constData(), 0, -1);
        if (!source) return fail();
        const QByteArray member = QByteArray(kAssetsPrefix) + asset.name.toUtf8();
        const zip_int64_t index = zip_file_add(archive, member.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail();
        }
        // Photos and pictures are compressed already; storing them is as small and far quicker.
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0) return fail();
    }
    if (zip_close(archive) < 0) return fail();
    return {};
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

/// Reads member `index` whole, refusing more than `limit` bytes.
std::optional<QByteArray> readMember(zip_t* archive, zip_uint64_t index, std::int64_t limit) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return std::nullopt;
    QByteArray bytes;
    char buffer[1 << 16];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        if (bytes.size() + got > limit) break;
        bytes.append(buffer, qsizetype(got));
    }
    const bool closed = zip_fclose(file) == 0;
    if (got != 0 || !closed) return std::nullopt;
    return bytes;
}

}  // namespace

std::expected<void, QString> writeFolioArchive(const QByteArray& manifest, const std::vector<QString>& assetPaths,
                                               const QString& target) {
    std::vector<Asset> assets = carriedAssets(assetPaths);
    // A file that vanishes between listing and archiving (a photo removed meanwhile) fails the whole
    // archive; it is then built again without the vanished files.
    for (int attempt = 0;; ++attempt) {
        const QString temp = temporaryBeside(target, QStringLiteral(".saving-"));
        auto built = buildArchive(manifest, assets, temp);
        if (built) {
            if (renameOver(temp, target)) return {};
            const QString error = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(temp);
            return std::unexpected(error);
        }
        QFile::remove(temp);
        const auto before = assets.size();
        std::erase_if(assets, [](const Asset& a) { return !QFileInfo(a.path).isFile(); });
        if (assets.size() == before || attempt == 2) return std::unexpected(built.error());
    }
}

std::expected<std::unique_ptr<FolioArchiveReader>, ArchiveFailure> FolioArchiveReader::open(const QString& path,
                                                                                            ArchiveLimits limits) {
    int code = 0;
    zip_t* archive = zip_open(fsName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) return std::unexpected(ArchiveFailure{ArchiveError::notAnArchive, libzipError(code)});
    std::unique_ptr<FolioArchiveReader> reader(new FolioArchiveReader);
    reader->m_zip = archive;
    reader->m_maxMemberBytes = limits.maxMemberBytes;

    std::optional<zip_uint64_t> manifestIndex;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!raw) return std::unexpected(ArchiveFailure{ArchiveError::unsafe, QStringLiteral("unnamed member")});
        const QString name = QString::fromUtf8(raw);
        const auto refuse = [&](const char* why) {
            return std::unexpected(
                ArchiveFailure{ArchiveError::unsafe, name + QLatin1String(": ") + QLatin1String(why)});
        };
        if (isUnsafeName(name)) return refuse("unsafe name");
        if (isLink(archive, index)) return refuse("link");
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) return refuse("unreadable");
        const bool isManifest = name == QLatin1String(kManifestMember);
        const std::int64_t limit = isManifest ? limits.maxManifestBytes : limits.maxMemberBytes;
        if (stat.size > zip_uint64_t(limit)) return refuse("too large");
        if (isManifest) {
            if (!manifestIndex) manifestIndex = index;
        } else if (const auto asset = plainAssetName(name); asset && !reader->m_assets.contains(*asset)) {
            reader->m_assets.insert(*asset, index);
        }
    }
    if (!manifestIndex)
        return std::unexpected(ArchiveFailure{ArchiveError::noManifest, QString::fromLatin1(kManifestMember)});
    auto manifest = readMember(archive, *manifestIndex, limits.maxManifestBytes);
    if (!manifest)
        return std::unexpected(ArchiveFailure{ArchiveError::noManifest, QString::fromUtf8(zip_strerror(archive))});
    reader->m_manifest = std::move(*manifest);
    return reader;
}

FolioArchiveReader::~FolioArchiveReader() {
    if (m_zip) zip_discard(m_zip);
}

bool FolioArchiveReader::extractAsset(const QString& name, const QString& targetPath) const {
    const auto found = m_assets.constFind(name);
    if (found == m_assets.constEnd()) return false;
    zip_file_t* member = zip_fopen_index(m_zip, *found, 0);
    if (!member) return false;
    const QString temp = temporaryBeside(targetPath, QStringLiteral(".part-"));
    QFile out(temp);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    std::int64_t total = 0;
    char buffer[1 << 16];
    while (ok) {
        const zip_int64_t got = zip_fread(member, buffer, sizeof buffer);
        if (got == 0) break;
        total += got;
        ok = got > 0 && total <= m_maxMemberBytes && out.write(buffer, got) == got;
    }
    ok = zip_fclose(member) == 0 && ok;
    if (out.isOpen()) {
        ok = out.flush() && ok;
        out.close();
    }
    if (ok && renameOver(temp, targetPath)) return true;
    QFile::remove(temp);
    return false;
}

}  // namespace corvane::store::folio
