#pragma once
// The Buy screen's photo strip: the Folio's photos that pass the strip's filters as a scrolling grid of
// square thumbnails with their file names, or an empty state ("No images" while the Folio has none,
// "Nothing here" while the filters leave none). A cell outlines a compared photo (3 points, with its place
// in the comparison) or a photo the current design uses (2 points), shows the decision badge while no
// decision filter is set, drags the photo's id, opens the photo menu on a right-click and reports a click
// with its modifiers. It keeps no state of the screen: the page tells it what to mark. Owned by the Buy
// page; main thread.

#include "model/ImageItem.h"

#include <QListView>
#include <QStackedWidget>

#include <functional>
#include <optional>

class QLabel;

namespace corvane::store {
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class FilteredPhotoModel;
struct SectionContext;
class ThumbnailLoader;
}  // namespace corvane::ui

namespace corvane::buy {

/// What a cell marks on its photo.
struct StripMarks {
    std::optional<int> comparePosition;  ///< place in the photo comparison, from 0
    bool inDesign = false;               ///< used by the current design
};

/// The grid of photo cells.
class PhotoStripGrid : public QListView {
    Q_OBJECT
public:
    using Marks = std::function<StripMarks(const QUuid& photoID)>;
    /// The photos the photo menu's multi-photo entries act on.
    using MenuSelection = std::function<std::vector<QUuid>()>;

    /// `menuContext` (null in tests: no menu) and everything else given must outlive the grid. The grid lays
    /// itself out as a strip; its maker gives it the setup every photo grid shares (ui::setUpPhotoGrid).
    PhotoStripGrid(ui::FilteredPhotoModel& model, store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                   ui::ThumbnailLoader& thumbnails, const ui::SectionContext* menuContext, QWidget* parent = nullptr);

    void setMarks(Marks marks, MenuSelection menuSelection);
    void setThumbSide(double side);
    double thumbSide() const { return m_side; }
    void setShowsDecisionBadge(bool shows);
    bool showsDecisionBadge() const { return m_decisionBadge; }
    /// The cells' help text.
    void setCellToolTip(const QString& text) { m_toolTip = text; }
    /// Repaints the cells without reloading a picture (the marks changed).
    void refreshMarks() { viewport()->update(); }

    /// The thumbnail square of `row` in viewport coordinates.
    QRect squareOf(int row) const;
    /// The row whose square holds `pos` (viewport coordinates), or -1.
    int rowAt(QPoint pos) const;
    /// The drag payload of a photo: its id as upper-case UUID text.
    static QString dragText(const QUuid& photoID);

Q_SIGNALS:
    /// A click on the cell of `photoID`, with the modifiers held when the button went down or now.
    void photoClicked(const QUuid& photoID, Qt::KeyboardModifiers modifiers);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Delegate;
    void relayout();
    void startDrag(int row);

    ui::FilteredPhotoModel& m_model;
    store::PhotoLibrary& m_photos;
    store::StudioCatalogue& m_catalogue;
    ui::ThumbnailLoader& m_thumbnails;
    const ui::SectionContext* m_menuContext;
    Marks m_marks;
    MenuSelection m_menuSelection;
    QString m_toolTip;
    double m_side = 72;
    bool m_decisionBadge = false;
    int m_pressRow = -1;
    QPoint m_pressAt;
    Qt::KeyboardModifiers m_pressModifiers;
};

/// The strip with its empty states.
class PhotoStrip : public QStackedWidget {
    Q_OBJECT
public:
    PhotoStrip(ui::FilteredPhotoModel& model, store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
               ui::ThumbnailLoader& thumbnails, const ui::SectionContext* menuContext, QWidget* parent = nullptr);

    PhotoStripGrid* grid() const { return m_grid; }
    /// The empty state's title shown now; empty while the grid shows.
    QString emptyTitle() const;

private:
    void follow();

    ui::FilteredPhotoModel& m_model;
    store::PhotoLibrary& m_photos;
    PhotoStripGrid* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};

}  // namespace corvane::buy
