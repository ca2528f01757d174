#pragma once
// The size panel of loose prints and canvases: the studio's sizes with "Custom", the portrait / landscape
// turn, width and height sliders in whole inches, and in the print category the button that adds every
// photo tagged "Print" at this size. Edits only the current flat design. Made by the options panel; main
// thread.

#include <QWidget>

#include <functional>

namespace corvane::ui {
class Button;
}
namespace corvane::buy {
class BuyState;
class CaptionSlider;
class KeyPicker;
}  // namespace corvane::buy

namespace corvane::buy {

class FlatSizePanel : public QWidget {
    Q_OBJECT
public:
    /// `addTaggedPrints` adds one print line per photo tagged "Print" and opens the cart.
    FlatSizePanel(BuyState& state, std::function<void()> addTaggedPrints, QWidget* parent = nullptr);

    KeyPicker* sizePicker() const { return m_size; }
    ui::Button* turnButton() const { return m_turn; }
    CaptionSlider* widthSlider() const { return m_width; }
    CaptionSlider* heightSlider() const { return m_height; }
    ui::Button* addTaggedButton() const { return m_addTagged; }

private:
    void refresh();

    BuyState& m_state;
    KeyPicker* m_size;
    ui::Button* m_turn;
    CaptionSlider* m_width;
    CaptionSlider* m_height;
    ui::Button* m_addTagged;
};

}  // namespace corvane::buy
