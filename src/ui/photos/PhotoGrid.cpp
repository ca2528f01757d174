/*
 * Prepares a list view that shows photo cells but leaves its items unselectable and uneditable,
 * then ties the viewport's repaints to three signals. It keeps no state, so each view needs one
 * call; a second would double the connections.
 */
#include "ui/photos/PhotoGrid.h"

#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QListView>

namespace corvane::ui {

void setUpPhotoGrid(QListView& view, ThumbnailLoader& thumbnails, store::PhotoLibrary& photos,
                    store::StudioCatalogue& catalogue) {
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setFocusPolicy(Qt::NoFocus);
    view.setUniformItemSizes(true);
    view.setWrapping(true);
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    view.setSpacing(0);
    view.setFrameShape(QFrame::NoFrame);
    view.setMouseTracking(true);
    view.viewport()->setAutoFillBackground(false);
    view.setAttribute(Qt::WA_TranslucentBackground);
    QWidget* viewport = view.viewport();
    // The viewport is the receiver because an item view paints its cells there, and Qt drops the
    // connection when it is destroyed. Any arriving thumbnail repaints the whole viewport,
    // whichever photo it belongs to.
    QObject::connect(&thumbnails, &ThumbnailLoader::loaded, viewport, qOverload<>(&QWidget::update));
    // The cells draw the file names, tags and black and white of the display settings.
    QObject::connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, viewport,
                     qOverload<>(&QWidget::update));
    QObject::connect(&photos, &store::PhotoLibrary::folioTagsChanged, viewport, qOverload<>(&QWidget::update));
}

}  // namespace corvane::ui
