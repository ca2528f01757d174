#pragma once
// How the image cache reaches the files it loads: reading an image, asking whether a file exists, and writing
// a lost thumbnail again from its source. The disk's by default; a test puts its own in to count where and
// how often files are touched, or to stand in for slow or failing files. Called on the cache's pool and on the
// threads of its synchronous calls, so each function must be safe to call from any thread.

#include <QImage>
#include <QString>

#include <functional>

namespace corvane {

struct ImageFiles {
    /// The image of `path`, upright, its long side at most `maxPixel`; null when it cannot be read.
    std::function<QImage(const QString& path, int maxPixel)> read;
    /// Whether a file is at `path`.
    std::function<bool(const QString& path)> exists;
    /// Writes the thumbnail `thumbnailPath` again from `sourcePath` (480 pixels, quality 0.8); failures are
    /// not reported.
    std::function<void(const QString& sourcePath, const QString& thumbnailPath)> writeThumbnail;

    /// The files on disk.
    static ImageFiles disk();
};

}  // namespace corvane
