#include "store/photos/JpegFiles.h"

#include "platform/BareName.h"
#include "platform/FileOrder.h"
#include "store/photos/OrderFolderMark.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace corvane {

bool hasJpegExtension(const QString& fileName) {
    const QString extension = platform::extensionOf(fileName.mid(fileName.lastIndexOf(u'/') + 1));
    return extension.compare(u"jpg", Qt::CaseInsensitive) == 0 || extension.compare(u"jpeg", Qt::CaseInsensitive) == 0;
}

namespace {

/// Appends the JPEG entries of `root` at every depth, each folder's entries before the next entry of its
/// parent. A sub-folder carrying an order folder's mark is passed over whole: it holds copies, not
/// originals. Links to folders are listed, never walked; unreadable folders give nothing.
void jpegFilesWalkFolder(const QString& root, QStringList& files, const std::function<bool()>& stop) {
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    std::vector<std::unique_ptr<QDirIterator>> open;
    open.push_back(std::make_unique<QDirIterator>(root, filters));
    while (!open.empty() && !stop()) {
        QDirIterator& level = *open.back();
        if (!level.hasNext()) {
            open.pop_back();
            continue;
        }
        level.next();
        const QFileInfo entry = level.fileInfo();
        const bool walk = entry.isDir() && !entry.isSymLink();
        if (walk && hasOrderFolderMark(entry.filePath())) continue;
        // A folder named "x.jpg" is listed like a file (and walked as well).
        if (hasJpegExtension(entry.fileName())) files.append(entry.filePath());
        if (walk) open.push_back(std::make_unique<QDirIterator>(entry.filePath(), filters));
    }
}

}  // namespace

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
        // A chosen folder is walked even when it is an order folder itself: choosing it asks for its photos.
        jpegFilesWalkFolder(path, files, stop);
    }
    platform::sortByFileName(files);
    return files;
}

}  // namespace corvane
