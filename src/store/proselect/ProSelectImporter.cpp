#include "store/proselect/ProSelectImporter.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/CropFiles.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/PhotoImportJob.h"

#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <climits>
#include <mutex>

namespace corvane::store::ProSelectImporter {
namespace {

QSet<QString> fileNames(const std::vector<ImageItem>& items) {
    QSet<QString> names;
    for (const ImageItem& item : items) names.insert(item.filename);
    return names;
}

bool isRegularFile(const std::optional<QString>& path) { return path && platform::isRegularFile(*path); }

/// The file a photo is made from: the one in its source folder (under the name the album gives it, which is
/// the name it has there) while that still exists, else its copy extracted from the album. Only regular
/// files count: a device or pipe named by the album is no photo. A photo whose name is refused has none.
std::optional<QString> sourceFile(const PSAImage& image, const Parsed& parsed) {
    if (image.fileName.isEmpty()) return std::nullopt;
    if (const auto folder = parsed.sourceFolders.find(image.sourceFolder); folder != parsed.sourceFolders.end()) {
        const auto inSourceFolder = platform::fileInFolder(folder->second, image.name);
        if (isRegularFile(inSourceFolder)) return inSourceFolder;
    }
    const auto extracted = platform::fileInFolder(parsed.extractedDir, image.fileName);
    if (isRegularFile(extracted)) return extracted;
    return std::nullopt;
}

/// `photo` with a display copy and thumbnail of the part `crop` of its source, under names of a new UUID; the
/// full-frame files are deleted. When the cropped display copy cannot be made the photo stays as it was.
ImageItem cropped(ImageItem photo, const CropRect& crop, int displayMaxDimension) {
    const QUuid filesID = QUuid::createUuid();
    const QString cache = platform::DataFolders::cacheFolder();
    CropFiles files;
    files.source = photo.originalPath;
    files.display = cache + u'/' + displayFileName(filesID);
    files.thumbnail = cache + u'/' + thumbnailFileName(filesID);
    files.displayMax = displayMaxDimension;
    files.thumbnailMax = kThumbnailMaxPixel;
    files.rect = crop;
    const auto size = renderCropFiles(files);
    if (!size) return photo;
    removeDerivedFile(photo.displayPath);
    removeDerivedFile(photo.thumbnailPath);
    photo.displayPath = files.display;
    photo.thumbnailPath = files.thumbnail;
    photo.pixelWidth = size->first;
    photo.pixelHeight = size->second;
    photo.crop = crop.coversFullFrame() ? std::nullopt : std::optional(crop);
    return photo;
}

const QString kAlreadyInFolio = QStringLiteral("already in this Folio");

/// The photo of `image`, or why there is none.
std::expected<ImageItem, QString> makePhoto(const PSAImage& image, const Parsed& parsed, int displayMaxDimension) {
    if (image.fileName.isEmpty()) return std::unexpected(QStringLiteral("not a plain file name"));
    const auto source = sourceFile(image, parsed);
    if (!source) return std::unexpected(QStringLiteral("its file is neither in its folder nor in the album"));
    auto photo = makeDerivatives(*source, displayMaxDimension);
    if (!photo) return std::unexpected(photoErrorText(photo.error()));
    // Named as its extracted copy is, also when made from its source folder: Make writes this name.
    photo->filename = image.fileName;
    switch (image.set) {
        case 1:
            photo->decision = Decision::yes;
            break;
        case 2:
            photo->decision = Decision::maybe;
            break;
        case 3:
            photo->decision = Decision::no;
            break;
        default:
            break;  // no selection keeps a new photo's decision
    }
    photo->isFavorite = image.favourite;
    if (image.crop) return cropped(std::move(*photo), *image.crop, displayMaxDimension);
    return std::move(*photo);
}

int displaySize(std::int64_t setting) { return int(std::clamp<std::int64_t>(setting, 0, INT_MAX)); }

/// The album's order as a new customer order: the lone empty order of a fresh Folio is replaced, any other
/// Folio gets a further customer; either way the new order becomes the active one. Gives its line count.
std::int64_t addOrder(const Parsed& parsed, FolioDocument& store) {
    std::map<QString, ImageItem> photosByName;
    // Of two photos with one file name, an order line shows the first in the Folio.
    for (const ImageItem& item : store.photoLibrary().items()) photosByName.try_emplace(item.filename, item);

    CustomerOrder order;
    order.customerName = parsed.customerName;
    for (const PSAOrderLine& line : parsed.orderLines) order.cart.push_back(makeCartItem(line, photosByName));
    const auto lines = std::int64_t(order.cart.size());
    const QUuid orderID = order.id;

    std::vector<CustomerOrder> orders = store.orderBook().orders();
    const bool loneEmptyOrder =
        orders.size() == 1 && orders.front().cart.empty() && orders.front().customerName.isEmpty();
    if (loneEmptyOrder) orders.clear();
    orders.push_back(std::move(order));
    store.orderBook().setOrders(std::move(orders));
    store.orderBook().setActiveOrderID(orderID);
    return lines;
}

}  // namespace

std::vector<ImageItem> makePhotos(const Parsed& parsed, const QSet<QString>& skipNames, int displayMaxDimension,
                                  jobs::Job* job, std::vector<LeftOut>* leftOut) {
    std::vector<const PSAImage*> wanted;
    for (const PSAImage& image : parsed.images)
        if (image.fileName.isEmpty() || !skipNames.contains(image.fileName)) wanted.push_back(&image);
    if (job) job->setRange(0, int(wanted.size()));

    // Photos finish on several threads at once; counting under a lock keeps the count shown from going back.
    std::mutex countMutex;
    int done = 0;
    // A pool of our own, so that waiting here never takes the threads the photos are made on.
    QThreadPool pool;
    pool.setMaxThreadCount(PhotoImportJob::concurrencyLimit());
    const auto made = QtConcurrent::blockingMapped<QList<std::expected<ImageItem, QString>>>(
        &pool, wanted, [&](const PSAImage* image) -> std::expected<ImageItem, QString> {
            if (job && job->isCanceled()) return std::unexpected(QString());
            auto photo = makePhoto(*image, parsed, displayMaxDimension);
            if (job) {
                std::lock_guard lock(countMutex);
                job->setValue(++done);
            }
            return photo;
        });
    std::vector<ImageItem> photos;
    // In album order: the photos named in `skipNames` where the album lists them, the others as they came out.
    qsizetype at = 0;
    for (const PSAImage& image : parsed.images) {
        if (!image.fileName.isEmpty() && skipNames.contains(image.fileName)) {
            if (leftOut) leftOut->push_back({image.name, kAlreadyInFolio});
            continue;
        }
        if (at >= made.size()) break;
        const auto& photo = made[at++];
        if (photo)
            photos.push_back(*photo);
        else if (leftOut && !photo.error().isEmpty())
            leftOut->push_back({image.name, photo.error()});
    }
    return photos;
}

Summary addToStore(const Parsed& parsed, std::vector<ImageItem> photos, FolioDocument& store,
                   std::vector<LeftOut> leftOut) {
    Summary summary;
    summary.customerName = parsed.customerName;
    summary.photosLeftOut = std::move(leftOut);

    // Names the Folio held before this import; two photos of the album with one name are both added.
    const QSet<QString> existing = fileNames(store.photoLibrary().items());
    std::vector<ImageItem> items = store.photoLibrary().items();
    for (ImageItem& photo : photos) {
        if (existing.contains(photo.filename)) {
            removeDerivedFile(photo.displayPath);
            removeDerivedFile(photo.thumbnailPath);
            summary.photosLeftOut.push_back({photo.filename, kAlreadyInFolio});
            continue;
        }
        items.push_back(std::move(photo));
        ++summary.photosAdded;
    }
    if (summary.photosAdded > 0) store.photoLibrary().setItems(std::move(items));

    if (!parsed.customerName.isEmpty() || !parsed.orderLines.empty()) summary.cartLinesAdded = addOrder(parsed, store);

    if (store.photoLibrary().shuffledOrder().empty()) store.photoLibrary().reshuffle();
    store.setFolioDirty(true);
    store.scheduleSave();
    return summary;
}

Summary importPSA(const Parsed& parsed, FolioDocument& store) {
    const int displayMax = displaySize(store.catalogue().settings().displayMaxDimension);
    std::vector<LeftOut> leftOut;
    auto photos = makePhotos(parsed, fileNames(store.photoLibrary().items()), displayMax, nullptr, &leftOut);
    return addToStore(parsed, std::move(photos), store, std::move(leftOut));
}

CartItem makeCartItem(const PSAOrderLine& line, const std::map<QString, ImageItem>& photosByName) {
    CartItem item;
    item.title = line.title;
    item.subtitle = QStringLiteral("Imported from ProSelect");
    // Names of no photo of the album stay as the album gives them; the line shows them without control
    // characters.
    item.detail = platform::withinCodeUnits(
        platform::withoutControlCharacters(line.imageNames.join(QStringLiteral(" \u00B7 "))), json::kLongestText);
    for (const QString& name : line.imageNames) {
        const auto photo = photosByName.find(name);
        if (photo == photosByName.end()) continue;
        if (item.imageIDs.empty()) item.thumbnailPath = photo->second.thumbnailPath;
        item.imageIDs.push_back(photo->second.id);
    }
    item.price = line.price;
    item.quantity = line.qty;
    item.kind = CartLineKind::custom;
    return item;
}

std::shared_ptr<jobs::Job> importAlbum(const QString& albumPath, FolioDocument& store, Completion completion,
                                       std::shared_ptr<jobs::ProgressSink> progress) {
    struct Read {
        std::expected<Parsed, ImportError> parsed;
        std::vector<ImageItem> photos;
        std::vector<LeftOut> leftOut;
    };
    const int displayMax = displaySize(store.catalogue().settings().displayMaxDimension);
    // The delivery asks the job itself: a cancel that comes after the work but before the store is touched
    // still keeps the store as it was.
    auto self = std::make_shared<std::weak_ptr<jobs::Job>>();
    auto started = jobs::start(
        &store,
        [albumPath, names = fileNames(store.photoLibrary().items()), displayMax](jobs::Job& job) {
            Read read{parsePSA(albumPath, &job), {}, {}};
            if (read.parsed && !job.isCanceled())
                read.photos = makePhotos(*read.parsed, names, displayMax, &job, &read.leftOut);
            return read;
        },
        [self, &store, completion = std::move(completion)](Read read) {
            const auto running = self->lock();
            if (running && running->isCanceled()) {
                for (const ImageItem& photo : read.photos) {
                    removeDerivedFile(photo.displayPath);
                    removeDerivedFile(photo.thumbnailPath);
                }
                return;
            }
            if (!read.parsed) {
                completion(std::unexpected(read.parsed.error()));
                return;
            }
            completion(addToStore(*read.parsed, std::move(read.photos), store, std::move(read.leftOut)));
        },
        jobs::JobOptions{.progress = std::move(progress)});
    *self = started;
    return started;
}

}  // namespace corvane::store::ProSelectImporter
