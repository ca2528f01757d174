#pragma once
// The photo menu on screen, and the two calls the photo grids of the sections make: one to open the menu
// on a right-clicked photo, one to open the crop sheet for a photo. The menu is built afresh on every
// opening from the open Folio's state and acts on it when an entry is chosen. Main thread.

#include "ui/photomenu/PhotoMenu.h"

#include <QPoint>
#include <QUuid>

#include <functional>
#include <span>
#include <vector>

class QMenu;
class QWidget;

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::ui {

struct PhotoMenuServices;
struct SectionContext;
class ShellRequests;

/// The menu of `photoID` for the open Folio as it stands: the original-file test and the sibling application's
/// sections are looked up now.
PhotoMenu photoMenuFor(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                       const store::StudioCatalogue& catalogue, QUuid photoID, std::span<const QUuid> selection);

/// Fills `menu` with `model`: a divider between sections (none between the bucket submenu and the favourite
/// item), titles with "&" shown as typed, symbols from the symbol registry. Choosing an entry calls `chosen`.
void fillPhotoMenu(QMenu& menu, const PhotoMenu& model, const std::function<void(const PhotoMenuAction&)>& chosen);

/// For the sections' photo cells: pops up the photo menu of `photoID` at `globalPos`, with `selection` the
/// screen's selected photo ids in its order (for ordering several photos as digital files at once). The menu
/// deletes itself when it closes; null when no photo has the id. `context` must outlive the menu.
/// `addEntries`, when given, appends the caller's own entries after the shared ones before the menu shows.
QMenu* openPhotoContextMenu(const SectionContext& context, QUuid photoID, std::vector<QUuid> selection,
                            QPoint globalPos, QWidget* parent = nullptr,
                            const std::function<void(QMenu& menu)>& addEntries = {});

/// For the sections: asks the main window for the crop sheet of the photo `photoID` of `photos`. Nothing
/// happens when no photo has the id.
void openCropSheet(ShellRequests& shell, const store::PhotoLibrary& photos, QUuid photoID);

/// The services of the actions, taken from a section's context.
PhotoMenuServices photoMenuServices(const SectionContext& context);

}  // namespace corvane::ui
