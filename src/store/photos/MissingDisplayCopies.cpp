#include "store/photos/MissingDisplayCopies.h"

#include "jobs/Job.h"
#include "model/Json.h"
#include "platform/BareName.h"
#include "store/photos/CropFiles.h"
#include "store/photos/ImageBuffers.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/PhotoImportJob.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <latch>

namespace corvane::store {
namespace {

/// The files made again for one photo, and the display copy's size.
struct Remade {
    QString display;
    QString thumbnail;
    int width = 0;
    int height = 0;
};

/// The photo's display copy and thumbnail made from its original under a new name; none when the original is
/// not there or does not read as a photo.
std::optional<Remade> remake(const ImageItem& photo, int displayMax, const QString& cacheFolder,
                             const std::function<bool()>& canceled, imaging::ImageBuffers& buffers) {
    if (photo.originalPath.isEmpty()) return std::nullopt;
    if (photo.crop) {
        // The display copy of a cropped photo is its crop, as the crop sheet made it.
        const QUuid stem = QUuid::createUuid();
        CropFiles files;
        files.source = photo.originalPath;
        files.display = cacheFolder + QLatin1Char('/') + displayFileName(stem);
        files.thumbnail = cacheFolder + QLatin1Char('/') + thumbnailFileName(stem);
        files.displayMax = displayMax;
        files.rect = *photo.crop;
        const auto size = renderCropFiles(files);
        if (!size) return std::nullopt;
        return Remade{files.display, files.thumbnail, size->first, size->second};
    }
    const auto made = makeDerivatives(photo.originalPath, displayMax, cacheFolder, canceled, &buffers);
    if (!made) return std::nullopt;
    return Remade{made->displayPath, made->thumbnailPath, int(made->pixelWidth), int(made->pixelHeight)};
}

/// How a photo is named in a sentence: its file name, else its original's, else its id.
QString photoName(const ImageItem& photo) {
    if (!photo.filename.isEmpty()) return photo.filename;
    if (const auto name = platform::bareName(photo.originalPath)) return *name;
    return json::uuidText(photo.id);
}

/// Runs `work` on `count` threads at once: this one and helpers of the jobs area, which never wait for one
/// another; returns once every one has returned.
void runOnWorkers(int count, const std::function<void()>& work) {
    std::latch ended(count);
    for (int i = 1; i < count; ++i)
        jobs::helperPool().start([&work, &ended] {
            work();
            ended.count_down();
        });
    work();
    ended.arrive_and_wait();
}

}  // namespace

void RemadeDisplayCopies::discard() const {
    for (const QString& path : written) removeFileQuietly(path);
}

std::optional<RemadeDisplayCopies> remakeMissingDisplayCopies(std::vector<ImageItem>& photos,
                                                              const std::function<bool(const QString&)>& exists,
                                                              int displayMaxDimension, const QString& cacheFolder,
                                                              jobs::Job* job) {
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < photos.size(); ++i)
        if (photos[i].displayPath.isEmpty() || !exists(photos[i].displayPath)) missing.push_back(i);
    RemadeDisplayCopies result;
    if (missing.empty()) return result;

    if (job) {
        job->setStatus(QStringLiteral("Making the missing photos again from their originals…"));
        job->setRange(0, int(missing.size()));
    }
    const auto canceled = [job] { return job && job->isCanceled(); };
    std::vector<std::optional<Remade>> made(missing.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    // Each worker takes the next photo until none is left, as an import's workers take files; each writes
    // only the files of the photos it takes.
    runOnWorkers(std::min(PhotoImportJob::concurrencyLimit(), int(missing.size())), [&] {
        imaging::ImageBuffers buffers;
        for (std::size_t at = next++; at < missing.size() && !canceled(); at = next++) {
            made[at] = remake(photos[missing[at]], displayMaxDimension, cacheFolder, canceled, buffers);
            if (job) job->setValue(++done);
        }
    });
    if (job) job->setStatus(QString());

    for (std::size_t at = 0; at < missing.size(); ++at) {
        if (!made[at]) continue;
        result.written.push_back(made[at]->display);
        result.written.push_back(made[at]->thumbnail);
    }
    if (canceled()) {
        result.discard();
        return std::nullopt;
    }
    result.written.clear();
    for (std::size_t at = 0; at < missing.size(); ++at) {
        ImageItem& photo = photos[missing[at]];
        if (!made[at]) {
            result.unreadable.append(photoName(photo));
            continue;
        }
        photo.displayPath = made[at]->display;
        photo.pixelWidth = made[at]->width;
        photo.pixelHeight = made[at]->height;
        result.written.push_back(made[at]->display);
        // A thumbnail the Folio still has was made from the same picture: the new one is not needed.
        if (!photo.thumbnailPath.isEmpty() && exists(photo.thumbnailPath)) {
            removeFileQuietly(made[at]->thumbnail);
        } else {
            photo.thumbnailPath = made[at]->thumbnail;
            result.written.push_back(made[at]->thumbnail);
        }
    }
    return result;
}

}  // namespace corvane::store
