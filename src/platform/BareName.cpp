/*
 * Judges names and paths by their text alone: the file system is never asked, so links are not
 * resolved and a name that passes may belong to no file.
 */
#include "platform/BareName.h"

#include <QDir>

namespace corvane::platform {

std::optional<QString> bareName(const QString& name) {
    if (name.contains(QChar(u'\0'))) return std::nullopt;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    QString last = slash < 0 ? name : name.mid(slash + 1);
    // "covers/" leaves an empty last part and "a/.." leaves "..", which would name a folder
    // instead of a file in it.
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) return std::nullopt;
    return last;
}

std::optional<QString> fileInFolder(const QString& folder, const QString& name) {
    auto bare = bareName(name);
    if (!bare) return std::nullopt;
    return folder + QLatin1Char('/') + *bare;
}

bool isInsideFolder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    // The closing slash keeps a sibling out: "/data/music2" starts with "/data/music" but not with
    // "/data/music/". The root folder "/" already ends with one.
    const QString prefix = cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

QString extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.mid(dot + 1) : QString();
}

QString withoutExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

}  // namespace corvane::platform
