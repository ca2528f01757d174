#pragma once
// The scrolling middle of the cart screen: either the empty state or one line frame per line of the
// active cart, in cart order, then always the order-notes card. Frames are kept per line identifier and
// only moved when the lines are reordered, so a row being dragged or typed in is never rebuilt under the
// person. Main thread; owned by the cart screen.

#include <QScrollArea>
#include <QUuid>

#include <map>

class QVBoxLayout;

namespace corvane::store {
class ContentStore;
}
namespace corvane::platform {
class Preferences;
}

namespace corvane::cart {

class CartLineFrame;
class CartScreenState;

class CartLineList : public QScrollArea {
    Q_OBJECT
public:
    CartLineList(store::ContentStore& store, platform::Preferences& preferences, CartScreenState& state,
                 QWidget* parent = nullptr);

    /// The frames in the order shown (tests).
    std::vector<CartLineFrame*> frames() const;
    QWidget* emptyState() const { return m_empty; }
    QWidget* notesCard() const { return m_notesCard; }

private:
    /// Makes the frames match the active cart: new lines get a frame, gone lines lose theirs, the rest move
    /// into cart order and take their line's new values.
    void syncLines();
    void followState();

    store::ContentStore& m_store;
    platform::Preferences& m_preferences;
    CartScreenState& m_state;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_notesCard = nullptr;
    std::map<QUuid, CartLineFrame*> m_frames;
};

}  // namespace corvane::cart
