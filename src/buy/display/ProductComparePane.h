#pragma once
// The product compare as the Buy screen's product area shows it: the compared designs of the Designs pane
// side by side, clickable, with the close button; rebuilt whenever the saved designs, the selection or the
// currency change. Owned by the product area; main thread.

#include <QWidget>

namespace corvane::buy {

class BuyState;
class ProductCompareView;

class ProductComparePane : public QWidget {
    Q_OBJECT
public:
    /// `state` must outlive the pane.
    explicit ProductComparePane(BuyState& state, QWidget* parent = nullptr);

    ProductCompareView* view() const { return m_view; }

private:
    void rebuild();

    BuyState& m_state;
    ProductCompareView* m_view = nullptr;
};

}  // namespace corvane::buy
