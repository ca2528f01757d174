#pragma once
// Which photos the Choose screen shows: a decision bucket, favourites only, not ordered only and a set of
// tags that a shown photo must all carry, over the Folio's photos in file-name order; and the counts of
// the filter bar, which ignore every filter. Plain values and functions; main thread (they read the store).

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

namespace corvane::choose {

struct ChooseFilter {
    /// The bucket; none lets every decision pass (no control of the Choose screen sets it to none).
    std::optional<Decision> decision = Decision::yes;
    bool favoritesOnly = false;
    bool notOrderedOnly = false;
    IdSet tagFilter;

    bool operator==(const ChooseFilter&) const = default;

    /// True when `photo` passes the four tests; `ordered` is every photo id on any cart line.
    bool passes(const ImageItem& photo, const IdSet& ordered) const;
};

/// The photos of `byFilename` (already in file-name order) that pass `filter`, in that order.
std::vector<ImageItem> filteredChoosePhotos(const std::vector<ImageItem>& byFilename, const ChooseFilter& filter,
                                            const IdSet& ordered);
/// The photos the Choose screen shows now.
std::vector<ImageItem> filteredChoosePhotos(store::PhotoLibrary& photos, const store::OrderBook& orders,
                                            const ChooseFilter& filter);

/// The filter bar's counts over every photo of the Folio.
struct ChooseCounts {
    qint64 yes = 0;
    qint64 maybe = 0;
    qint64 no = 0;
    qint64 favourites = 0;
    qint64 notOrdered = 0;
    IdHash<qint64> perTag;  ///< photos carrying each tag id (a tag named twice on a photo counts once)

    qint64 bucket(Decision decision) const;
    qint64 tag(const QUuid& id) const { return perTag.value(id); }
};

ChooseCounts countChoosePhotos(const std::vector<ImageItem>& items, const IdSet& ordered);

}  // namespace corvane::choose
