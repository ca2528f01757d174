#pragma once
// The scrolling middle of the cart screen: either the empty state or one line frame per line of the
// active cart, in cart order, then always the order-notes card. It follows the cart's line model row by
// row: a new line gets a frame, a gone line loses its own, a moved line's frame moves, and only the frame
// of a changed line takes its new values, so a row being dragged or typed in is never rebuilt under the
// person. Main thread; owned by the cart screen.

#include <QScrollArea>
#include <QUuid>

#include <map>

class QVBoxLayout;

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

class CartLineList : public QScrollArea {
    Q_OBJECT
public:
    CartLineList(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
                 platform::Preferences& preferences, CartScreenState& state, QWidget* parent = nullptr);

    /// The frames in the order shown (tests).
    std::vector<CartLineFrame*> frames() const;
    QWidget* emptyState() const { return m_empty; }
    QWidget* notesCard() const { return m_notesCard; }

private:
    /// Binds the rows of the line model to frames.
    void followLines();
    /// A frame for each of the model's rows `first` to `last`, put in place.
    void addFrames(int first, int last);
    void removeFrames(int first, int last);
    /// Puts the frames in the order of the model's rows (after a move).
    void placeFrames();
    /// The model's rows were replaced (another customer): frames for every row, in order, with their values.
    void rebuild();
    void showEmptyState();
    void followState();

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_preferences;
    CartScreenState& m_state;
    store::CartLineModel* m_lines = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_notesCard = nullptr;
    std::map<QUuid, CartLineFrame*> m_frames;
};

}  // namespace corvane::cart
