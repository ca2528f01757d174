#pragma once
// The setup every list view of photo cells shares (the Choose grid and filmstrip, the Buy strip). Main thread.

class QListView;

namespace corvane::store {
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::ui {

class ThumbnailLoader;

/// Sets `view` up as a grid of photo cells: no item selection, editing or focus, uniform cells wrapped in a
/// static flow, no frame, a transparent background, hover tracking, and a repaint when a thumbnail arrives or the
/// settings or the Folio's tags change. Everything given must outlive the view.
void setUpPhotoGrid(QListView& view, ThumbnailLoader& thumbnails, store::PhotoLibrary& photos,
                    store::StudioCatalogue& catalogue);

}  // namespace corvane::ui
