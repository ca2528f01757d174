#include "store/folio/StoreFiles.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace corvane::store {

namespace {

/// `image` as PNG; empty when it cannot be encoded.
QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) return {};
    return png;
}

}  // namespace

QString newDesignPictureName() {
    return QStringLiteral("design-") + json::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
}

std::optional<QString> saveDesignThumbnail(const QImage& image, const std::optional<QString>& name) {
    const QByteArray png = pngOf(image);
    if (png.isEmpty()) return std::nullopt;
    const QString fileName = name ? *name : newDesignPictureName();
    // A name from stored data names a file of the designs folder, never a path of its own.
    const auto path = platform::fileInFolder(platform::DataFolders::designsFolder(), fileName);
    if (!path || *platform::bareName(fileName) != fileName) return std::nullopt;
    // A design that names a picture that is not there would carry none in its Folio file; without a name the
    // pane draws the design again.
    if (auto written = writeFileAtomically(*path, png); !written) {
        platform::logLine(QStringLiteral("Corvane: saveDesignThumbnail failed: ") + written.error());
        return std::nullopt;
    }
    return fileName;
}

std::optional<StagedDesignPicture> stageDesignPicture(const QImage& image, const QString& target) {
    const QByteArray png = pngOf(image);
    if (png.isEmpty()) return std::nullopt;
    StagedDesignPicture picture{target, platform::temporaryPathBeside(target)};
    if (!writeFileAtomically(picture.staged, png)) return std::nullopt;
    return picture;
}

bool commitDesignPicture(const StagedDesignPicture& picture) {
    // Named as every whole file is, the folder synced after the rename, so that a power cut finds the chosen
    // picture rather than the one it replaced.
    if (auto placed = platform::placeWritten(picture.staged, picture.target); !placed) {
        discardDesignPicture(picture);
        return false;
    }
    return true;
}

void discardDesignPicture(const StagedDesignPicture& picture) { QFile::remove(picture.staged); }

bool originalFileExists(const ImageItem& item) {
    return !item.originalPath.isEmpty() && QFileInfo::exists(item.originalPath);
}

}  // namespace corvane::store
