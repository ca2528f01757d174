#include "store/photos/DerivedFileSweep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace corvane {
namespace {

bool isDerivedFileName(const QString& name) {
    static const QRegularExpression derived(QStringLiteral(
        "^(?:[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}_(?:display|thumb)\\.jpg"
        "|\\.cv-[0-9A-Za-z]+\\.tmp)$"));
    return derived.match(name).hasMatch();
}

}  // namespace

int removeUnnamedDerivedFiles(const QString& cacheFolder, const QSet<QString>& namedFiles) {
    int removed = 0;
    const QDir folder(cacheFolder);
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (namedFiles.contains(name) || !isDerivedFileName(name)) continue;
        if (QFile::remove(entry.filePath())) ++removed;
    }
    return removed;
}

}  // namespace corvane
