#pragma once
// The filmstrip (left or bottom) and the photo grid: a list view over the shown photos with painted cells.
// Only the cells scrolled into view are painted and ask for thumbnails; painting reads nothing but memory. A
// change of the comparison repaints the strip cells whose outline or badge changed, without reloading a
// picture. A click goes to the click rules with the modifiers held when the button went down; a right-click
// opens the photo menu. Owned by the Choose page; main thread.

#include "choose/PhotoCell.h"

#include <QListView>

namespace corvane::ui {
class FilteredPhotoModel;
struct SectionContext;
class ThumbnailLoader;
}  // namespace corvane::ui
namespace corvane::store {
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::choose {

class ChooseController;

class PhotoCellView : public QListView {
    Q_OBJECT
public:
    enum class Placement { left, bottom, grid };

    /// `menuContext` (may be null in tests) opens the photo menu; everything given must outlive the view.
    PhotoCellView(Placement placement, ui::FilteredPhotoModel& model, ChooseController& choose,
                  ui::ThumbnailLoader& thumbnails, const ui::SectionContext* menuContext, QWidget* parent = nullptr);

    Placement placement() const { return m_placement; }
    void setPlacement(Placement placement);
    /// The strip's square size in points (the grid sizes its squares from its width).
    void setThumbSide(double side);
    double thumbSide() const { return m_side; }
    /// The studio's file-name size for the grid.
    void setFilenameFontSize(double size);

    CellKind cellKind() const { return m_placement == Placement::grid ? CellKind::grid : CellKind::strip; }
    QFont nameFont() const { return m_nameFont; }
    /// The row whose click area holds `pos` (viewport coordinates), or -1.
    int rowAt(QPoint pos) const;
    /// The cell's parts of `row` in viewport coordinates.
    CellGeometry geometryOf(int row) const;
    /// The cell's parts within the item rectangle `itemRect`.
    CellGeometry geometryIn(const QRect& itemRect) const;

Q_SIGNALS:
    /// A click that no cell took (the grid clears the comparison on it).
    void emptyAreaClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Delegate;
    void relayout();
    /// Repaints the strip cells whose outline or badge the comparison's change changed.
    void followComparison();
    /// The placeholder of the cells at `ratio`, made when the cell size or the ratio changed.
    const QImage& placeholder(qreal ratio) const;
    /// The square side of the cells now: the strip's size, or the grid's column width.
    double cellSide() const;

    Placement m_placement;
    ui::FilteredPhotoModel& m_model;
    ChooseController& m_choose;
    ui::ThumbnailLoader& m_thumbnails;
    const ui::SectionContext* m_menuContext;
    double m_side = 72;
    double m_gridColumn = 170;
    double m_filenameFontSize = 11;
    QFont m_nameFont;
    CellNames m_names;
    mutable QImage m_placeholder;
    mutable double m_placeholderSide = 0;
    /// The comparison as the cells were last told it.
    std::vector<QUuid> m_compared;
    /// What the left button went down on, and with which modifiers.
    int m_pressRow = -1;
    bool m_pressed = false;
    Qt::KeyboardModifiers m_pressModifiers;
};

}  // namespace corvane::choose
