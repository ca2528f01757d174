/*
 * Finds the tag by name, then the photo, and toggles the tag on only when the photo lacks it.
 */
#include "ui/photomenu/PhotoTags.h"

#include "store/PhotoLibrary.h"
#include "ui/photomenu/PhotoMenu.h"

#include <algorithm>

namespace corvane::ui {

void addTagNamed(store::PhotoLibrary& photos, const QString& name, QUuid photoID) {
    const auto tags = photos.allTags();
    const auto tag = std::find_if(tags.begin(), tags.end(),
                                  [&](const TagDef& t) { return t.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (tag == tags.end()) return;
    const ImageItem* photo = findPhoto(photos.items(), photoID);
    if (!photo) return;
    // A toggle would take a tag the photo already carries off again, so the call ends here.
    if (std::find(photo->tagIDs.begin(), photo->tagIDs.end(), tag->id) != photo->tagIDs.end()) return;
    photos.toggleTag(tag->id, photoID);
}

}  // namespace corvane::ui
