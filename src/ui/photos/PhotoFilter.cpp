/*
 * Decides which photos pass a filter and counts photos for the filter controls. Both take the set
 * of ordered ids from the caller, so one set serves a whole pass over the photos. The filtered
 * lists keep the order of their input and hold copies of the photos.
 */
#include "ui/photos/PhotoFilter.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"

#include <algorithm>

namespace corvane::ui {

bool PhotoFilter::passes(const ImageItem& photo, const IdSet& ordered) const {
    if (decision && photo.decision != *decision) return false;
    if (favoritesOnly && !photo.isFavorite) return false;
    if (notOrderedOnly && !ordered.isEmpty() && ordered.contains(photo.id)) return false;
    if (tagFilter.isEmpty()) return true;
    // A quick way out: two tag ids cannot cover three wanted tags. Repeated ids only make the
    // photo's list longer, so this test rejects no photo that has them all.
    if (photo.tagIDs.size() < static_cast<std::size_t>(tagFilter.size())) return false;
    return std::all_of(tagFilter.cbegin(), tagFilter.cend(), [&photo](const QUuid& tag) {
        return std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag) != photo.tagIDs.end();
    });
}

std::vector<ImageItem> filteredPhotos(const std::vector<ImageItem>& byFilename, const PhotoFilter& filter,
                                      const IdSet& ordered) {
    std::vector<ImageItem> shown;
    for (const ImageItem& photo : byFilename)
        if (filter.passes(photo, ordered)) shown.push_back(photo);
    return shown;
}

std::vector<ImageItem> filteredPhotos(store::PhotoLibrary& photos, const store::OrderBook& orders,
                                      const PhotoFilter& filter) {
    return filteredPhotos(photos.itemsByFilename(), filter, orders.orderedImageIDs());
}

// Undecided has no counter and gives 0.
qint64 PhotoCounts::bucket(Decision decision) const {
    switch (decision) {
        case Decision::yes:
            return yes;
        case Decision::maybe:
            return maybe;
        case Decision::no:
            return no;
        case Decision::undecided:
            break;
    }
    return 0;
}

// The three bucket counts can add up to less than the number of photos, as undecided ones are in
// none of them. They still count towards favourites, not ordered and their tags.
PhotoCounts countPhotos(const std::vector<ImageItem>& items, const IdSet& ordered) {
    PhotoCounts counts;
    for (const ImageItem& photo : items) {
        switch (photo.decision) {
            case Decision::yes:
                ++counts.yes;
                break;
            case Decision::maybe:
                ++counts.maybe;
                break;
            case Decision::no:
                ++counts.no;
                break;
            case Decision::undecided:
                break;
        }
        if (photo.isFavorite) ++counts.favourites;
        if (!ordered.contains(photo.id)) ++counts.notOrdered;
        // Starts empty for each photo: tags A, A, B add one to A and one to B.
        IdSet seen;
        for (const QUuid& tag : photo.tagIDs)
            if (!seen.contains(tag)) {
                seen.insert(tag);
                ++counts.perTag[tag];
            }
    }
    return counts;
}

}  // namespace corvane::ui
