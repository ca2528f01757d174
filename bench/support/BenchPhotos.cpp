/*
 * Keeps a folder of generated JPEGs that later runs can reuse. The file names are worked out
 * first, and only photos not yet on disk are made, by several threads drawing from one shared
 * counter. Each photo's number seeds its noise, and a separate pass can read the files beforehand
 * so that timings do not include the disk.
 */
#include "BenchPhotos.h"

#include "store/photos/Vips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <vips/vips8>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace corvane::bench {
namespace {

vips::VImage noise(int width, int height, double sigma, int seed) {
    return vips::VImage::gaussnoise(width, height,
                                    vips::VImage::option()->set("sigma", sigma)->set("mean", 0.0)->set("seed", seed));
}

vips::VImage enlarged(const vips::VImage& image, int factor) {
    return image.resize(factor, vips::VImage::option()->set("kernel", VIPS_KERNEL_CUBIC));
}

/// A photo-like image: broad colour fields, a texture shared by the three channels (as skin, fabric and hair
/// give a real photo) and a fine sensor grain, so it compresses and decodes roughly as a camera JPEG does.
/// Every fourth photo carries an orientation tag (a quarter turn either way, or a half turn).
void generatePhoto(const QString& path, int seed) {
    // Made at a sixth of the size and enlarged, which turns single-pixel noise into soft blotches.
    const vips::VImage texture = enlarged(noise(kPhotoWidth / 6, kPhotoHeight / 6, 10, seed * 7 + 5), 6);
    std::vector<vips::VImage> bands;
    for (int band = 0; band < 3; ++band) {
        const vips::VImage fields = enlarged(noise(kPhotoWidth / 200, kPhotoHeight / 200, 50, seed * 3 + band), 200);
        // The noise has a mean of 0, so 128 lifts it to mid grey. The field seeds do not overlap
        // between photos: photo 2 uses 6 to 8, photo 3 uses 9 to 11.
        bands.push_back(fields + 128 + texture + noise(kPhotoWidth, kPhotoHeight, 4.7, 1000 + seed * 3 + band));
    }
    // The sums are floating point; the cast clips them to 0 to 255.
    vips::VImage image = vips::VImage::bandjoin(bands)
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    static constexpr int kOrientations[] = {6, 8, 3};
    // Photos 3, 7 and 11 get 6, 8 and 3, and photo 15 starts again with 6.
    if (seed % 4 == 3) image.set(VIPS_META_ORIENTATION, kOrientations[(seed / 4) % 3]);
    // Renamed only once complete, since preparePhotos takes any file with the final name as
    // finished.
    const QString partial = path + QStringLiteral(".part");
    image.jpegsave(QFile::encodeName(partial).constData(), vips::VImage::option()->set("Q", 92));
    QFile::rename(partial, path);
}

}  // namespace

QString cacheFolder(const QString& name) {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/corvane-bench/") + name;
}

QStringList preparePhotos(const QString& folder, int count) {
    QDir().mkpath(folder);
    QStringList paths;
    QStringList missing;
    // Runs parallel to `missing`: entry n of both belongs to the same photo.
    std::vector<int> seeds;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        paths.append(path);
        if (!QFileInfo::exists(path)) {
            missing.append(path);
            seeds.push_back(i);
        }
    }
    // If libvips does not start, the list still names photos that do not exist.
    if (missing.isEmpty() || !imaging::startVips()) return paths;
    QTextStream(stdout) << "generating " << missing.size() << " photos of " << kPhotoWidth << " x " << kPhotoHeight
                        << " in " << folder << " ..." << Qt::endl;
    // Each fetch-and-increment hands an index to one thread only, so no photo is made twice.
    std::atomic<qsizetype> next = 0;
    std::vector<std::thread> workers;
    // Half of one thread rounds down to 0, hence the minimum of one worker.
    for (int t = 0; t < std::max(1, QThread::idealThreadCount() / 2); ++t) {
        workers.emplace_back([&] {
            for (qsizetype i = next++; i < missing.size(); i = next++) generatePhoto(missing[i], seeds[size_t(i)]);
        });
    }
    for (auto& worker : workers) worker.join();
    return paths;
}

// Reads in pieces of 1 MiB and discards them, as only the kernel's cached copy matters; files that
// cannot be opened are skipped.
void warmPageCache(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.read(1 << 20).isEmpty()) {
            }
        }
    }
}

}  // namespace corvane::bench
