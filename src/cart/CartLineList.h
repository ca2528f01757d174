#pragma once
// The scrolling middle of the cart screen: either the empty state or the frames of the active cart's lines,
// in cart order, then always the order-notes card. However long the cart, only the lines in view have frames:
// a line's frame is made when it scrolls into view (the lines just beyond the edges follow between frames)
// and let go once it has scrolled well away, unless it holds the keyboard focus, its open notes or a drag.
// A line without a frame takes the height its row would have, from a row of the same make (which texts it
// shows, whether it is a custom line) measured once per width; a frame, once made, gives its own height, and
// the lines in view stay where they were on screen when a height above them proves different. Tab and
// Shift-Tab move through the lines in cart order, making the next line's frame when it has none. The list
// follows the cart's line model row by row: a new line gets a frame when it is in view, a gone line loses
// its own, a moved line's frame moves, and only the frame of a changed line takes its new values, so a row
// being dragged or typed in is never rebuilt under the person. A line the person works in is shown whole,
// however it was reached: a field of it clicked, tabbed to or typed in, its quantity stepped, its sign flipped,
// its notes opened, or the line just added to this customer's cart, before the list was made (the cart opened
// after an addition) or while it is shown. Main thread; owned by the cart screen.

#include "cart/LineTops.h"
#include "model/CustomerOrder.h"
#include "model/IdHash.h"

#include <QAbstractScrollArea>
#include <QUuid>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::store {
class CartLineModel;
class FolioActions;
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Preferences;
}

namespace corvane::cart {

class CartLineFrame;
class CartScreenState;

class CartLineList : public QAbstractScrollArea {
    Q_OBJECT
public:
    CartLineList(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
                 platform::Preferences& preferences, CartScreenState& state, QWidget* parent = nullptr);
    ~CartLineList() override;

    /// The frames there are now, in cart order: those of the lines in view and just beyond, and of any line
    /// that holds the focus, its notes or a drag. Lays the list out first, the lines beyond the view included.
    std::vector<CartLineFrame*> frames();
    QWidget* emptyState() const { return m_empty; }
    QWidget* notesCard() const { return m_notesCard; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Reach { inView, withMargin };

    /// Binds the rows of the line model to the list.
    void followLines();
    void dropFrames(int first, int last);
    void dropAllFrames();
    void followState();
    void showEmptyState();

    /// Asks for a layout on the next turn of the event loop (one for many changes).
    void scheduleLayout();
    /// Makes the frames of the lines within reach, measures them, lets go of those far away and puts
    /// everything in place; keeps the lines in view where they were when a measured height moves them.
    void layOut(Reach reach);
    /// Makes the frames of the lines just beyond the view, a few at a time between frames.
    void fillMargin();
    void scheduleMargin();
    /// Hides a frame whose line has gone far from view; it is deleted between frames.
    void retire(CartLineFrame* frame);
    void placeWidgets();
    void updateScrollBar();

    /// The frame of `row`, made when there is none.
    CartLineFrame* ensureFrame(int row);
    /// The height of `line`'s row: measured when its frame was, else that of a row of the same make.
    int heightOf(const CartItem& line);
    /// The width `frame` is given (the view's, or its own least when wider) and its height at that width.
    QSize measure(CartLineFrame& frame) const;
    int sampleHeight(const CartItem& line);
    /// The tops of the rows, made again when a height or the order changed.
    const LineTops& tops();
    /// Whether `frame` must stay although far from view: focus, open notes, a drag.
    bool isHeld(const CartLineFrame& frame) const;
    /// The frame `widget` lies in; null when it lies in none.
    CartLineFrame* frameHolding(const QWidget* widget) const;
    /// The rows within `above` pixels above the view and `below` pixels below it, as [first, last].
    std::pair<int, int> rowsAround(int above, int below);
    int contentHeight();
    /// The empty state's height at `width`, its padding fitted to the view.
    int emptyStateHeight(int width);
    /// The next (or previous) place for the focus when it is within the list; null to leave it to Qt.
    QWidget* nextFocus(QWidget* from, bool next);
    /// Scrolls the least that shows `rect` (content coordinates) with `margin` around it.
    void scrollToShow(QRect rect, int margin);
    /// Scrolls the least that shows the line `id` whole; nothing when it is not in the cart.
    void showWhole(QUuid id);
    /// The same once the event being handled is over: a press lands where it was aimed before anything moves.
    void showWholeLater(QUuid id);
    /// Makes what the person does in `frame` show its line whole.
    void followWork(CartLineFrame& frame);

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_preferences;
    CartScreenState& m_state;
    store::CartLineModel* m_lines = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_notesCard = nullptr;
    IdHash<CartLineFrame*> m_frames;
    /// Heights measured on frames, by line, at m_width.
    IdHash<int> m_measured;
    /// The widths the frames are given, and the frames to measure again (new, changed, or at another width).
    IdHash<int> m_widths;
    IdSet m_unmeasured;
    /// Hidden frames waiting to be deleted.
    std::vector<CartLineFrame*> m_retired;
    /// Rows of each make measured at m_width (-1: not yet), and the hidden rows they were measured on.
    std::array<int, 16> m_sampleHeights{};
    std::array<CartLineFrame*, 2> m_samples{};
    LineTops m_tops;
    /// The order whose lines the list shows, to tell lines added to it from another customer's lines.
    std::optional<QUuid> m_shownOrderID;
    /// The line added to the cart since the cart screen was last shown, shown whole once the list is shown.
    std::optional<QUuid> m_addedBefore;
    /// The line whose notes were last seen open.
    std::optional<QUuid> m_notesLineID;
    bool m_topsStale = true;
    int m_width = -1;
    bool m_layoutQueued = false;
    bool m_marginQueued = false;
    bool m_layingOut = false;
};

}  // namespace corvane::cart
