// Reading a ProSelect album file: the XML texts it keeps in its tables, and the extraction of its stored
// images into the album's own folder of the data folder.

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/SafeName.h"
#include "platform/Text.h"
#include "store/proselect/AlbumDatabase.h"
#include "store/proselect/AlbumXml.h"
#include "store/proselect/ProSelectImporter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <filesystem>
#include <limits>
#include <system_error>

namespace corvane::store::ProSelectImporter {
namespace {

bool isPlainName(const QString& name) { return platform::bareName(name) == name; }

/// The safe form of a name the album gives (a photo's file name, or with `kind` the album's folder), or none when
/// the name is a path or leaves nothing.
std::optional<QString> safeAlbumName(const QString& name, platform::NameKind kind = platform::NameKind::withExtension) {
    if (!isPlainName(name)) return std::nullopt;
    return platform::safeName(name, kind);
}

/// The album's identity as a folder name: the stored one made safe when it is a plain name, else a fresh UUID.
QString albumIdentity(const AlbumDatabase& album) {
    const auto stored = album.queryText(AlbumDatabase::kConfigStatement, QStringLiteral("AlbumRestoreUID"));
    if (stored)
        if (auto safe = safeAlbumName(*stored, platform::NameKind::withoutExtension)) return *safe;
    return json::uuidText(QUuid::createUuid());
}

/// The order's photo names as the photos are named: each name the album gives a photo becomes that photo's
/// file name; other names stay as they are (they name no photo of the album).
void renameOrderPhotos(std::vector<PSAOrderLine>& lines, const std::vector<PSAImage>& images) {
    QHash<QString, QString> fileNames;
    for (const PSAImage& image : images)
        if (!image.fileName.isEmpty()) fileNames.insert(image.name, image.fileName);
    for (PSAOrderLine& line : lines)
        for (QString& name : line.imageNames) name = fileNames.value(name, name);
}

std::expected<void, ImportError> makeFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (!error) return {};
    return std::unexpected(
        ImportError::fileSystem(QStringLiteral("The folder “%1” could not be created: %2.")
                                    .arg(platform::isolated(path), QString::fromLocal8Bit(error.message()))));
}

/// Writes the stored copy of every photo that has one and whose file is not in the folder yet. Failures
/// leave that file missing; the photo is then imported from its source folder or not at all.
void extractImages(const AlbumDatabase& album, const Parsed& parsed, const jobs::Job* job) {
    for (const PSAImage& image : parsed.images) {
        if (job && job->isCanceled()) return;
        if (image.albumImageID < 1 || image.albumImageID > std::numeric_limits<std::int32_t>::max()) continue;
        if (image.fileName.isEmpty()) continue;
        const QString target = parsed.extractedDir + u'/' + image.fileName;
        if (QFileInfo::exists(target)) continue;
        album.extractImage(std::int32_t(image.albumImageID), target);
    }
}

}  // namespace

ImportError ImportError::notADatabase() {
    return {Code::notADatabase, QStringLiteral("This doesn't look like a ProSelect album (.psa).")};
}

ImportError ImportError::noImages() { return {Code::noImages, QStringLiteral("The album contains no photos.")}; }

ImportError ImportError::fileSystem(QString description) { return {Code::fileSystem, std::move(description)}; }

void nameFiles(std::vector<PSAImage>& images) {
    // Names already safe are taken first, so a name never changes for another name's sake.
    QSet<QString> taken;
    for (const PSAImage& image : images)
        if (safeAlbumName(image.name) == image.name) taken.insert(image.name);
    QHash<QString, QString> given;
    for (PSAImage& image : images) {
        if (const auto known = given.constFind(image.name); known != given.constEnd()) {
            image.fileName = *known;
            continue;
        }
        const auto safe = safeAlbumName(image.name);
        QString fileName = safe.value_or(QString());
        if (safe && *safe != image.name) {
            const auto free = platform::firstFreeName(*safe, platform::NameKind::withExtension,
                                                      [&](const QString& name) { return !taken.contains(name); });
            fileName = free.value_or(QString());
            if (free) taken.insert(*free);
        }
        given.insert(image.name, fileName);
        image.fileName = fileName;
    }
}

std::expected<Parsed, ImportError> parsePSA(const QString& albumPath, const jobs::Job* job) {
    AlbumDatabase::Limits limits;
    if (job) limits.canceled = [job] { return job->isCanceled(); };
    const auto album = AlbumDatabase::open(albumPath, std::move(limits));
    if (!album) return std::unexpected(ImportError::notADatabase());
    const auto bigString = [&album](const char* key) {
        return album->queryText(AlbumDatabase::kBigStringsStatement, QString::fromLatin1(key)).value_or(QString());
    };
    // A file that is no database, or has no such table, reads as empty texts and ends here.
    const QString imageList = bigString("ImageList");
    if (!imageList.contains(QStringLiteral("<album"))) return std::unexpected(ImportError::notADatabase());

    Parsed parsed;
    parsed.albumUID = albumIdentity(*album);
    parsed.sourceFolders = readSourceFolders(imageList);
    parsed.images = readImages(imageList);
    if (parsed.images.empty()) return std::unexpected(ImportError::noImages());
    const QString orderList = bigString("OrderList");
    parsed.customerName = readCustomerName(orderList);
    parsed.orderLines = readOrderLines(orderList, readTemplates(bigString("UsedTemplateList")));
    nameFiles(parsed.images);
    renameOrderPhotos(parsed.orderLines, parsed.images);

    parsed.extractedDir = platform::DataFolders::dataRoot() + QStringLiteral("/ProSelect/") + parsed.albumUID;
    if (auto made = makeFolder(parsed.extractedDir); !made) return std::unexpected(made.error());
    extractImages(*album, parsed, job);
    return parsed;
}

}  // namespace corvane::store::ProSelectImporter
