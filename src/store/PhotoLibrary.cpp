// The photo library's operations on the open Folio's photos: show order, culling decisions with their undo,
// favourites, black and white, tags and crops. Everything here runs on the main thread except the crop's
// rendering step, which only writes its own two new files.

#include "store/PhotoLibrary.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

#include "platform/DataFolders.h"
#include "platform/FileOrder.h"
#include "jobs/ContextRelay.h"
#include "jobs/Job.h"
#include "store/photos/CropFiles.h"
#include "store/photos/PhotoDerivatives.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <random>

namespace corvane::store {

namespace {

/// The colours new Folio tags take, in the order they are handed out.
const std::array<const char*, 12> kFolioTagPalette = {
    "#E8714C", "#2F6FED", "#2E9E4F", "#D63B30", "#7B3FE4", "#138A8A",
    "#C2407F", "#C97A1C", "#3F4FB0", "#0E8F7E", "#8A5A3C", "#556070",
};

}  // namespace

PhotoLibrary::PhotoLibrary(FolioDocument& document) : m_document(document) {}

PhotoLibrary::~PhotoLibrary() = default;

// ---- published setters: store, then announce -----------------------------------------------------------

void PhotoLibrary::setItems(std::vector<ImageItem> items) {
    m_items = std::move(items);
    itemsEdited();
}

void PhotoLibrary::setFolioTags(std::vector<TagDef> tags) {
    m_folioTags = std::move(tags);
    Q_EMIT folioTagsChanged();
}

void PhotoLibrary::setShuffledOrder(std::vector<QUuid> order) {
    m_shuffledOrder = std::move(order);
    Q_EMIT shuffledOrderChanged();
}

const std::vector<ImageItem>& PhotoLibrary::itemsByFilename() {
    if (m_filenameOrderedCache) return *m_filenameOrderedCache;
    // Decisions, favourites and tags leave every name in its place, and the order sorted last still holds:
    // sorting thousands of names with the collator again would cost a culling key most of its time.
    const bool namesKept = std::ranges::equal(m_items, m_sortedNames, {}, &ImageItem::filename);
    if (!namesKept) {
        m_filenameOrder.resize(m_items.size());
        std::iota(m_filenameOrder.begin(), m_filenameOrder.end(), std::size_t{0});
        std::ranges::stable_sort(m_filenameOrder, [this](std::size_t a, std::size_t b) {
            return platform::fileNameLess(m_items[a].filename, m_items[b].filename);
        });
        m_sortedNames.clear();
        m_sortedNames.reserve(m_items.size());
        for (const ImageItem& photo : m_items) m_sortedNames.push_back(photo.filename);
    }
    std::vector<ImageItem> sorted;
    sorted.reserve(m_items.size());
    for (const std::size_t at : m_filenameOrder) sorted.push_back(m_items[at]);
    m_filenameOrderedCache = std::move(sorted);
    return *m_filenameOrderedCache;
}

std::vector<TagDef> PhotoLibrary::allTags() const {
    std::vector<TagDef> tags = m_document.catalogue().settings().tags;
    tags.insert(tags.end(), m_folioTags.begin(), m_folioTags.end());
    return tags;
}

int PhotoLibrary::displayMaxPixels(std::int64_t setting) {
    return static_cast<int>(std::clamp<std::int64_t>(setting, 1, std::numeric_limits<int>::max()));
}

namespace {

QString cacheFile(const QString& name) { return platform::DataFolders::cacheFolder() + QLatin1Char('/') + name; }

/// The position of the first photo with each of `ids` that `photos` holds (with many ids, of every photo).
IdHash<std::size_t> firstPositions(const std::vector<ImageItem>& photos, const std::vector<QUuid>& ids) {
    IdHash<std::size_t> positions;
    // A key decides one photo: finding it costs less than hashing the id of every photo of the Folio.
    constexpr std::size_t kFew = 8;
    if (ids.size() <= kFew) {
        for (const QUuid& id : ids) {
            const auto it = std::find_if(photos.begin(), photos.end(), [&](const ImageItem& p) { return p.id == id; });
            if (it != photos.end()) positions.insert(id, static_cast<std::size_t>(it - photos.begin()));
        }
        return positions;
    }
    positions.reserve(static_cast<qsizetype>(photos.size()));
    for (std::size_t i = photos.size(); i-- > 0;) positions.insert(photos[i].id, i);
    return positions;
}

}  // namespace

// Photo edits change `items` in place and then announce it once: one operation is one assignment of the
// list however many photos it touches, so a grid repaints once per operation.

void PhotoLibrary::itemsEdited() {
    m_filenameOrderedCache.reset();
    Q_EMIT itemsChanged();
}

bool PhotoLibrary::editPhoto(QUuid photoID, const std::function<void(ImageItem&)>& edit) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ImageItem& p) { return p.id == photoID; });
    if (it == m_items.end()) return false;
    edit(*it);
    itemsEdited();
    return true;
}

// ---- orders ------------------------------------------------------------------------------------------------

void PhotoLibrary::sortImageItemsByFilename(std::vector<ImageItem>& photos) {
    std::stable_sort(photos.begin(), photos.end(), [](const ImageItem& a, const ImageItem& b) {
        return platform::fileNameLess(a.filename, b.filename);
    });
}

std::vector<ImageItem> PhotoLibrary::shuffledItems() const {
    IdHash<std::size_t> byID;
    for (std::size_t i = 0; i < m_items.size(); ++i) byID.insert(m_items[i].id, i);
    std::vector<ImageItem> result;
    std::vector<bool> taken(m_items.size(), false);
    for (const QUuid& id : m_shuffledOrder) {
        const auto found = byID.constFind(id);
        if (found == byID.constEnd() || taken[*found]) continue;
        taken[*found] = true;
        result.push_back(m_items[*found]);
    }
    if (result.empty()) return m_items;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!taken[i]) result.push_back(m_items[i]);
    return result;
}

void PhotoLibrary::reshuffle() {
    std::vector<QUuid> order;
    order.reserve(m_items.size());
    for (const auto& item : m_items) order.push_back(item.id);
    std::random_device device;
    std::mt19937_64 random(device());
    std::shuffle(order.begin(), order.end(), random);
    setShuffledOrder(std::move(order));
    m_document.folioChanged();
}

void PhotoLibrary::moveInShowOrder(QUuid dragged, QUuid target) {
    if (dragged == target) return;
    if (m_shuffledOrder.empty()) {
        std::vector<QUuid> filled;
        for (const ImageItem& photo : shuffledItems()) filled.push_back(photo.id);
        setShuffledOrder(std::move(filled));
    }
    std::vector<QUuid> order = m_shuffledOrder;
    const auto from = std::find(order.begin(), order.end(), dragged);
    if (from == order.end()) return;
    order.erase(from);
    order.insert(std::find(order.begin(), order.end(), target), dragged);
    setShuffledOrder(std::move(order));
    m_document.folioChanged();
}

// ---- decisions ---------------------------------------------------------------------------------------------

/// One effective setDecision call on the document's undo stack: the photos it changed with the decisions they
/// had. Undoing it puts those back once; an undone batch is dropped rather than kept for redo.
class PhotoLibrary::DecisionCommand : public QUndoCommand {
public:
    DecisionCommand(PhotoLibrary& store, std::vector<std::pair<QUuid, Decision>> before, Decision after)
        : m_store(store), m_before(std::move(before)), m_after(after) {}

    void redo() override {
        auto after = m_before;
        for (auto& pair : after) pair.second = m_after;
        m_store.assignDecisions(after);
    }
    void undo() override {
        m_store.assignDecisions(m_before);
        m_store.m_document.folioChanged();
        setObsolete(true);
    }

private:
    PhotoLibrary& m_store;
    std::vector<std::pair<QUuid, Decision>> m_before;
    Decision m_after;
};

void PhotoLibrary::assignDecisions(const std::vector<std::pair<QUuid, Decision>>& decisions) {
    std::vector<QUuid> ids;
    ids.reserve(decisions.size());
    for (const auto& [id, decision] : decisions) ids.push_back(id);
    const auto positions = firstPositions(m_items, ids);
    bool changed = false;
    for (const auto& [id, decision] : decisions) {
        const auto position = positions.constFind(id);
        if (position == positions.constEnd() || m_items[*position].decision == decision) continue;
        m_items[*position].decision = decision;
        changed = true;
    }
    if (changed) itemsEdited();
}

void PhotoLibrary::setDecision(Decision decision, std::vector<QUuid> photoIDs) {
    const auto positions = firstPositions(m_items, photoIDs);
    std::vector<std::pair<QUuid, Decision>> batch;
    IdSet recorded;
    for (const QUuid& id : photoIDs) {
        const auto position = positions.constFind(id);
        // A photo listed twice is recorded once: by its second mention it has the new decision already.
        if (position == positions.constEnd() || m_items[*position].decision == decision || recorded.contains(id))
            continue;
        recorded.insert(id);
        batch.emplace_back(id, m_items[*position].decision);
    }
    if (batch.empty()) return;
    // Pushing runs the command once, which makes the change; the stack drops its oldest batch beyond 100.
    m_document.undoStack().push(new DecisionCommand(*this, std::move(batch), decision));
    if (!m_document.bucketingStarted()) m_document.startBucketing();
    m_document.folioChanged();
}

bool PhotoLibrary::undoDecision() { return m_document.undo(); }

// ---- flags and tags ----------------------------------------------------------------------------------------

void PhotoLibrary::toggleFavorite(QUuid photoID) {
    if (editPhoto(photoID, [](ImageItem& p) { p.isFavorite = !p.isFavorite; })) m_document.folioChanged();
}

void PhotoLibrary::toggleBlackAndWhite(QUuid photoID) {
    if (editPhoto(photoID, [](ImageItem& p) { p.blackAndWhite = !p.blackAndWhite; })) m_document.folioChanged();
}

void PhotoLibrary::setBlackAndWhite(bool value, const IdSet& photoIDs) {
    if (photoIDs.isEmpty() || m_items.empty()) return;
    bool changed = false;
    for (ImageItem& photo : m_items) {
        if (!photoIDs.contains(photo.id) || photo.blackAndWhite == value) continue;
        photo.blackAndWhite = value;
        changed = true;
    }
    if (!changed) return;
    itemsEdited();
    m_document.folioChanged();
}

void PhotoLibrary::toggleTag(QUuid tagID, QUuid photoID) {
    const bool found = editPhoto(photoID, [&](ImageItem& p) {
        const auto it = std::find(p.tagIDs.begin(), p.tagIDs.end(), tagID);
        if (it != p.tagIDs.end())
            p.tagIDs.erase(it);
        else
            p.tagIDs.push_back(tagID);
    });
    if (found) m_document.folioChanged();
}

std::vector<TagDef> PhotoLibrary::tags(const ImageItem& photo) const {
    std::vector<TagDef> result;
    for (const TagDef& tag : allTags())
        if (std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag.id) != photo.tagIDs.end()) result.push_back(tag);
    return result;
}

TagDef PhotoLibrary::addFolioTag(const QString& name) {
    QSet<QString> inUse;
    for (const TagDef& tag : allTags())
        if (tag.colorHex) inUse.insert(tag.colorHex->toUpper());
    QString colour = QString::fromLatin1(kFolioTagPalette.front());
    for (const char* candidate : kFolioTagPalette) {
        if (!inUse.contains(QString::fromLatin1(candidate).toUpper())) {
            colour = QString::fromLatin1(candidate);
            break;
        }
    }
    TagDef tag;
    tag.name = name;
    tag.colorHex = colour;
    std::vector<TagDef> folioTags = m_folioTags;
    folioTags.push_back(tag);
    setFolioTags(std::move(folioTags));
    m_document.folioChanged();
    return tag;
}

// ---- crops -------------------------------------------------------------------------------------------------

void PhotoLibrary::applyCrop(std::optional<CropRect> crop, QUuid photoID) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ImageItem& p) { return p.id == photoID; });
    if (it == m_items.end() || it->originalPath.isEmpty() || !QFileInfo(it->originalPath).isFile()) return;
    const QUuid stem = QUuid::createUuid();
    CropFiles files;
    files.source = it->originalPath;
    files.display = cacheFile(displayFileName(stem));
    files.thumbnail = cacheFile(thumbnailFileName(stem));
    files.oldDisplay = it->displayPath;
    files.oldThumbnail = it->thumbnailPath;
    files.displayMax = displayMaxPixels(m_document.catalogue().settings().displayMaxDimension);
    files.thumbnailMax = kThumbnailMaxPixel;
    files.rect = crop.value_or(CropRect{});
    files.requested = crop;
    files.photoID = photoID;
    files.request = ++m_lastCropRequest;
    CropRequests& requests = m_cropRequests[photoID];
    requests.newest = files.request;
    ++requests.rendering;

    ++m_cropsRendering;
    jobs::helperPool().start([this, files, relay = std::make_shared<jobs::ContextRelay>(this)] {
        const auto size = renderCropFiles(files);
        // Back on the store's thread; a store closed meanwhile drops the call and leaves the crop's files
        // where they are.
        relay->post([this, files, size] {
            --m_cropsRendering;
            cropRendered(files, size);
        });
    });
}

void PhotoLibrary::cropRendered(const CropFiles& files, std::optional<std::pair<int, int>> size) {
    // Renders finish in any order: only the newest request of the photo may reach it, so that an older crop
    // finishing last cannot undo the newer one.
    bool newest = true;
    if (const auto it = m_cropRequests.find(files.photoID); it != m_cropRequests.end()) {
        newest = it->newest == files.request;
        if (--it->rendering == 0) m_cropRequests.erase(it);
    }
    if (newest && size) return commitCrop(files, size->first, size->second);
    removeFileQuietly(files.display);
    removeFileQuietly(files.thumbnail);
}

void PhotoLibrary::commitCrop(const CropFiles& files, int pixelWidth, int pixelHeight) {
    const bool present =
        std::any_of(m_items.begin(), m_items.end(), [&](const ImageItem& p) { return p.id == files.photoID; });
    if (!present) {
        removeFileQuietly(files.display);
        removeFileQuietly(files.thumbnail);
        return;
    }
    const std::optional<CropRect> stored =
        files.requested && !files.requested->coversFullFrame() ? files.requested : std::nullopt;
    editPhoto(files.photoID, [&](ImageItem& p) {
        p.displayPath = files.display;
        p.thumbnailPath = files.thumbnail;
        p.pixelWidth = pixelWidth;
        p.pixelHeight = pixelHeight;
        p.crop = stored;
    });
    // Only files of the cache folder are ever ours to delete.
    removeDerivedFile(files.oldDisplay);
    removeDerivedFile(files.oldThumbnail);
    m_document.folioChanged();
}

// ---- removal -----------------------------------------------------------------------------------------------

void PhotoLibrary::removePhotos(const IdSet& photoIDs) {
    const auto removed = [&](const QUuid& id) { return photoIDs.contains(id); };
    // A Folio may name files anywhere; only the copies in the cache folder are the app's to delete.
    for (const ImageItem& photo : m_items) {
        if (!removed(photo.id)) continue;
        if (!photo.displayPath.isEmpty()) removeDerivedFile(photo.displayPath);
        if (!photo.thumbnailPath.isEmpty()) removeDerivedFile(photo.thumbnailPath);
    }
    std::erase_if(m_items, [&](const ImageItem& p) { return removed(p.id); });
    itemsEdited();

    std::vector<QUuid> order = m_shuffledOrder;
    std::erase_if(order, removed);
    setShuffledOrder(std::move(order));
}

void PhotoLibrary::waitForCrops() {
    while (m_cropsRendering > 0) {
        jobs::helperPool().waitForDone(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

}  // namespace corvane::store
