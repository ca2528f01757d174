#pragma once
// The disk's image files as the image cache reaches them, each touch (read, existence check, thumbnail
// written) counted by whether the main thread made it: for the tests that prove where files are touched.
// Header only: the test programs that use it link the store.

#include "store/photos/ImageFiles.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace corvane::test {

class CountedImageFiles {
public:
    /// Files that count every touch, then do what the disk's do; the counter must outlive the cache given them.
    ImageFiles files() {
        return {
            .read =
                [this](const QString& path, int maxPixel) {
                    touched();
                    return m_disk.read(path, maxPixel);
                },
            .exists =
                [this](const QString& path) {
                    touched();
                    return m_disk.exists(path);
                },
            .writeThumbnail =
                [this](const QString& sourcePath, const QString& thumbnailPath) {
                    touched();
                    m_disk.writeThumbnail(sourcePath, thumbnailPath);
                },
        };
    }
    int onMainThread() const { return m_main; }
    int elsewhere() const { return m_elsewhere; }

private:
    void touched() { ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? m_main : m_elsewhere); }

    const ImageFiles m_disk = ImageFiles::disk();
    std::atomic<int> m_main = 0;
    std::atomic<int> m_elsewhere = 0;
};

}  // namespace corvane::test
