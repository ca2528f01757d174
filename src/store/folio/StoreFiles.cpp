#include "store/folio/StoreFiles.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/core/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QUuid>

namespace corvane::store {

QString newDesignPictureName() {
    return QStringLiteral("design-") + json::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
}

std::optional<QString> saveDesignThumbnail(const QImage& image, const std::optional<QString>& name) {
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty()) return std::nullopt;
    const QString fileName = name ? *name : newDesignPictureName();
    // A name from stored data names a file of the designs folder, never a path of its own.
    const auto path = platform::fileInFolder(platform::DataFolders::designsFolder(), fileName);
    if (!path || *platform::bareName(fileName) != fileName) return std::nullopt;
    (void)writeFileAtomically(*path, png);
    return fileName;
}

bool originalFileExists(const ImageItem& item) {
    return !item.originalPath.isEmpty() && QFileInfo::exists(item.originalPath);
}

}  // namespace corvane::store
