/*
 * Filters the library's file-name-ordered list by tag or by chosen identifiers, so each result
 * inherits that order without sorting. The customer display's list is built from the other two
 * lookups.
 */
#include "buy/state/TaggedPhotos.h"

#include "buy/core/FlatSizes.h"
#include "model/AppSettings.h"
#include "store/PhotoLibrary.h"

#include <algorithm>

namespace corvane::buy {

std::vector<ImageItem> imagesTagged(store::PhotoLibrary& photos, const AppSettings& settings, const QString& name) {
    const auto tag = tagNamed(settings.tags, name);
    // The name is resolved to a studio tag first; photos are then matched by the tag's identifier,
    // not its name.
    if (!tag) return {};
    std::vector<ImageItem> tagged;
    for (const ImageItem& photo : photos.itemsByFilename())
        if (std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag->id) != photo.tagIDs.end()) tagged.push_back(photo);
    return tagged;
}

std::vector<ImageItem> digitalSelectionItems(store::PhotoLibrary& photos, const IdSet& selection) {
    std::vector<ImageItem> items;
    // An empty selection returns before the library is asked for its ordered list.
    if (selection.isEmpty()) return items;
    for (const ImageItem& photo : photos.itemsByFilename())
        if (selection.contains(photo.id)) items.push_back(photo);
    return items;
}

std::vector<ImageItem> digitalDisplayItems(store::PhotoLibrary& photos, const AppSettings& settings,
                                           const IdSet& selection) {
    std::vector<ImageItem> chosen = digitalSelectionItems(photos, selection);
    // The fallback tests the photos found, not the selection, so a selection of 3 removed photos
    // also shows the tagged ones.
    return chosen.empty() ? imagesTagged(photos, settings, QStringLiteral("Digital")) : chosen;
}

}  // namespace corvane::buy
