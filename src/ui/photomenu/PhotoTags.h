#pragma once
// Tagging a photo by a tag's name, as the menu's orders do ("Print", "Digital"). Main thread.

#include <QString>
#include <QUuid>

namespace corvane::store {
class PhotoLibrary;
}

namespace corvane::ui {

/// Adds the first tag of the library's tags whose name equals `name` ignoring case to the photo `photoID`,
/// unless the photo carries it already. Nothing happens without such a tag or such a photo.
void addTagNamed(store::PhotoLibrary& photos, const QString& name, QUuid photoID);

}  // namespace corvane::ui
