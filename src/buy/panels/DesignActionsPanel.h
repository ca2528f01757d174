#pragma once
// The framed designer's actions panel: how big the current design is (overall, and the glass of a framed
// single or collage), then Save new design (Ctrl+E), Duplicate design while the current design is the
// Designs pane's only selection, View Cart with the cart's line count, and Add to Cart with the design's
// price. The actions themselves belong to the Designs pane and the cart; the panel is given them.
// Made by the framed designer; main thread.

#include <QWidget>

#include <functional>

class QLabel;

namespace corvane::ui {
class Button;
}
namespace corvane::buy {
class BuyState;
}

namespace corvane::buy::panels {

/// What the panel's buttons do and what enables them; an action that is not set leaves its button inert.
struct DesignActions {
    /// Whether Save, Duplicate and Add are enabled; unset: buy::canAddDesign() (buy/cart/DesignsPane.h).
    std::function<bool()> canAddDesign;
    std::function<void()> saveDesign;
    std::function<void()> duplicateDesign;
    std::function<void()> showCart;
    /// The current design's price, shown after "Add to Cart" when above 0; unset: the design's own price.
    std::function<double()> price;
    std::function<void()> addToCart;
};

class DesignActionsPanel : public QWidget {
    Q_OBJECT
public:
    DesignActionsPanel(BuyState& state, DesignActions actions, QWidget* parent = nullptr);

    QLabel* overallSize() const { return m_overall; }
    /// The glass size line; hidden when the design has no glass to show.
    QLabel* glassSize() const { return m_glass; }
    ui::Button* saveButton() const { return m_save; }
    ui::Button* duplicateButton() const { return m_duplicate; }
    ui::Button* viewCartButton() const { return m_viewCart; }
    ui::Button* addToCartButton() const { return m_addToCart; }
    /// Re-reads the state, the Designs pane selection and the cart.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BuyState& m_state;
    DesignActions m_actions;
    QLabel* m_overall;
    QLabel* m_glassTitle;
    QLabel* m_glass;
    ui::Button* m_save;
    ui::Button* m_duplicate;
    ui::Button* m_viewCart;
    ui::Button* m_addToCart;
};

}  // namespace corvane::buy::panels
