#include "ui/photomenu/PhotoTags.h"

#include "store/ContentStore.h"
#include "ui/photomenu/PhotoMenu.h"

#include <algorithm>

namespace corvane::ui {

void addTagNamed(store::ContentStore& store, const QString& name, QUuid photoID) {
    const auto tags = store.allTags();
    const auto tag = std::find_if(tags.begin(), tags.end(),
                                  [&](const TagDef& t) { return t.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (tag == tags.end()) return;
    const ImageItem* photo = findPhoto(store.items(), photoID);
    if (!photo) return;
    if (std::find(photo->tagIDs.begin(), photo->tagIDs.end(), tag->id) != photo->tagIDs.end()) return;
    store.toggleTag(tag->id, photoID);
}

}  // namespace corvane::ui
