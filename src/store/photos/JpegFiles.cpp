#include "store/photos/JpegFiles.h"

#include "platform/BareName.h"
#include "platform/FileOrder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace corvane {

bool hasJpegExtension(const QString& fileName) {
    const QString extension = platform::extensionOf(fileName.mid(fileName.lastIndexOf(u'/') + 1));
    return extension.compare(u"jpg", Qt::CaseInsensitive) == 0 || extension.compare(u"jpeg", Qt::CaseInsensitive) == 0;
}

QStringList collectJPEGFiles(const QStringList& chosen, const std::function<bool()>& canceled) {
    const auto stop = [&canceled] { return canceled && canceled(); };
    QStringList files;
    for (const QString& path : chosen) {
        if (stop()) break;
        const QFileInfo info(path);
        if (!info.exists()) continue;
        if (!info.isDir()) {
            if (hasJpegExtension(info.fileName())) files.append(path);
            continue;
        }
        // Every level, hidden entries and special files included; a folder named "x.jpg" is listed like a
        // file (and walked as well). Unreadable sub-folders give nothing.
        QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext() && !stop()) {
            entries.next();
            if (hasJpegExtension(entries.fileName())) files.append(entries.filePath());
        }
    }
    platform::sortByFileName(files);
    return files;
}

}  // namespace corvane
