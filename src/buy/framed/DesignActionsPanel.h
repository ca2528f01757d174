#pragma once
// The framed designer's actions panel: how big the current design is (overall, and the glass of a framed
// single or collage), then Save new design (also the Ctrl+E command), Duplicate design while the current
// design is the Designs pane's only selection, and at the card's foot, where every designer has them, Add to
// Cart with the design's price above View Cart with the cart's line count. The actions themselves belong to
// the Designs pane and the cart; the panel is given them. Made by the framed designer; main thread.

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace corvane::ui {
class Button;
class CommandHandler;
struct SectionContext;
}  // namespace corvane::ui
namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

/// What the panel's buttons do and what enables them; an action that is not set leaves its button inert.
struct DesignActions {
    /// Whether Save, Duplicate and Add are enabled; unset: buy::canAddDesign() (buy/designs/DesignsPane.h).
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
    /// Answers the Save new design command (Ctrl+E) of `section` for as long as the panel lives: it saves
    /// while the panel is shown and its Save button could, and is switched off otherwise.
    void answerSaveCommand(const ui::SectionContext& section);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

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
    QPointer<ui::CommandHandler> m_saveCommand;

    bool canSaveNow() const;
    void followSaveCommand();
};

}  // namespace corvane::buy
