// Reading a ProSelect album file: the XML texts it keeps in its tables, and the extraction of its stored
// images into the album's own folder of the data folder.

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/proselect/AlbumDatabase.h"
#include "store/proselect/AlbumXml.h"
#include "store/proselect/ProSelectImporter.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <limits>
#include <system_error>

namespace corvane::store::ProSelectImporter {
namespace {

bool isPlainName(const QString& name) { return platform::bareName(name) == name; }

/// The album's identity as a folder name: the stored one when it is a plain name, else a fresh UUID.
QString albumIdentity(const AlbumDatabase& album) {
    const auto stored = album.queryText(AlbumDatabase::kConfigStatement, QStringLiteral("AlbumRestoreUID"));
    if (stored && isPlainName(*stored)) return *stored;
    return json::uuidText(QUuid::createUuid());
}

std::expected<void, ImportError> makeFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (!error) return {};
    return std::unexpected(ImportError::fileSystem(QStringLiteral("The folder “%1” could not be created: %2.")
                                                       .arg(path, QString::fromLocal8Bit(error.message()))));
}

/// Writes the stored copy of every photo that has one and whose file is not in the folder yet. Failures
/// leave that file missing; the photo is then imported from its source folder or not at all.
void extractImages(const AlbumDatabase& album, const Parsed& parsed, const jobs::Job* job) {
    for (const PSAImage& image : parsed.images) {
        if (job && job->isCanceled()) return;
        if (image.albumImageID < 1 || image.albumImageID > std::numeric_limits<std::int32_t>::max()) continue;
        if (!isPlainName(image.name)) continue;
        const QString target = parsed.extractedDir + u'/' + image.name;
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

    parsed.extractedDir = platform::DataFolders::dataRoot() + QStringLiteral("/ProSelect/") + parsed.albumUID;
    if (auto made = makeFolder(parsed.extractedDir); !made) return std::unexpected(made.error());
    extractImages(*album, parsed, job);
    return parsed;
}

}  // namespace corvane::store::ProSelectImporter
