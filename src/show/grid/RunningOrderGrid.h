#pragma once
// The running order as a grid of square thumbnails over the store's photo list in show order: columns of at
// least 150 wide sharing the spare width, 14 apart. A click selects a photo; dragging a photo across the others
// moves it live in front of each one it enters; a right click opens the photo menu. Cells are painted by a
// delegate from the shared thumbnail cache, so only the cells in view ask for pictures and a change to one
// photo repaints its cell alone. Owned by the Show screen's view; main thread.

#include <QListView>
#include <QPoint>
#include <QTimer>
#include <QUuid>

#include <optional>

namespace corvane::store {
class PhotoListModel;
}
namespace corvane::ui {
struct SectionContext;
class ThumbnailLoader;
}  // namespace corvane::ui

namespace corvane::show {

class ShowScreen;

class RunningOrderGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kMinimumColumn = 150;
    static constexpr int kSpacing = 14;
    static constexpr int kPadding = 20;

    /// `screen` and `context` must outlive the grid.
    RunningOrderGrid(ShowScreen& screen, const ui::SectionContext& context, QWidget* parent = nullptr);
    ~RunningOrderGrid() override;

    store::PhotoListModel& photos() const { return *m_photos; }
    ui::ThumbnailLoader& thumbnails() const { return *m_thumbnails; }
    /// The side of one square cell at the grid's present width.
    int cellSide() const { return m_cellSide; }
    /// The cell of the photo at `row`, in viewport coordinates.
    QRect cellRect(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layoutColumns();
    void startPhotoDrag(int row);
    /// The photo id under `pos`; none between cells.
    std::optional<QUuid> photoAt(const QPoint& pos) const;

    ShowScreen& m_screen;
    const ui::SectionContext& m_context;
    store::PhotoListModel* m_photos = nullptr;
    ui::ThumbnailLoader* m_thumbnails = nullptr;
    QTimer m_spinner;
    int m_cellSide = kMinimumColumn;
    std::optional<QPoint> m_pressAt;
    int m_pressRow = -1;
    std::optional<QUuid> m_lastEntered;
};

}  // namespace corvane::show
