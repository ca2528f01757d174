#pragma once
// Source photos for the import benchmarks: 24-megapixel camera-like JPEGs (about 9 MB each, textured at
// several scales, every fourth one turned by its EXIF orientation), generated once into a folder and reused.

#include <QString>
#include <QStringList>

namespace corvane::bench {

inline constexpr int kPhotoWidth = 6000;
inline constexpr int kPhotoHeight = 4000;

/// $XDG_CACHE_HOME/corvane-bench/<name> (~/.cache when unset).
QString cacheFolder(const QString& name);

/// The paths of `count` photos in `folder`, generating those that are missing (on several threads).
QStringList preparePhotos(const QString& folder, int count);

/// Reads every file once, so no contender pays for the first read from disk.
void warmPageCache(const QStringList& paths);

}  // namespace corvane::bench
