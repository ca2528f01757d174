#pragma once
// Which photos a photo browser shows (the Choose grid and filmstrip, the Buy strip): a decision bucket,
// favourites only, not ordered only and a set of tags that a shown photo must all carry, over the Folio's
// photos in file-name order; and the counts of the filter rows, which ignore every filter. Plain values and
// functions; main thread (they read the store).

#include "model/IdHash.h"
#include "model/ImageItem.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
}  // namespace corvane::store

namespace corvane::ui {

struct PhotoFilter {
    /// The bucket; none lets every decision pass (no control of the Choose screen sets it to none; the Buy strip does).
    std::optional<Decision> decision = Decision::yes;
    bool favoritesOnly = false;
    bool notOrderedOnly = false;
    IdSet tagFilter;

    bool operator==(const PhotoFilter&) const = default;

    /// True when `photo` passes the four tests; `ordered` is every photo id on any cart line.
    bool passes(const ImageItem& photo, const IdSet& ordered) const;
};

/// The photos of `byFilename` (already in file-name order) that pass `filter`, in that order.
std::vector<ImageItem> filteredPhotos(const std::vector<ImageItem>& byFilename, const PhotoFilter& filter,
                                      const IdSet& ordered);
/// The photos of the Folio that pass `filter` now.
std::vector<ImageItem> filteredPhotos(store::PhotoLibrary& photos, const store::OrderBook& orders,
                                      const PhotoFilter& filter);

/// The filter rows' counts over every photo of the Folio.
struct PhotoCounts {
    qint64 yes = 0;
    qint64 maybe = 0;
    qint64 no = 0;
    qint64 favourites = 0;
    qint64 notOrdered = 0;
    IdHash<qint64> perTag;  ///< photos carrying each tag id (a tag named twice on a photo counts once)

    qint64 bucket(Decision decision) const;
    qint64 tag(const QUuid& id) const { return perTag.value(id); }
};

PhotoCounts countPhotos(const std::vector<ImageItem>& items, const IdSet& ordered);

}  // namespace corvane::ui
