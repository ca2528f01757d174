#pragma once
// The single frame's controls: the Shape menu (square, 4:5, 2:3 and the studio's single-frame layouts),
// the turn button (portrait and landscape, or a quarter turn of the layout), the photo or overall size and
// the mount width. Made by the options panel for the single kind; main thread.

#include <QWidget>

namespace corvane::ui {
class Button;
}
namespace corvane::buy {
class BuyState;
class CaptionSlider;
class KeyPicker;
}  // namespace corvane::buy

namespace corvane::buy {

class SingleShapePanel : public QWidget {
    Q_OBJECT
public:
    explicit SingleShapePanel(BuyState& state, QWidget* parent = nullptr);

    KeyPicker* shapePicker() const { return m_shape; }
    ui::Button* aspectButton() const { return m_turnAspect; }
    ui::Button* layoutRotateButton() const { return m_turnLayout; }
    CaptionSlider* overallSlider() const { return m_overall; }
    CaptionSlider* imageSlider() const { return m_image; }
    CaptionSlider* mountSlider() const { return m_mount; }

private:
    void refresh();

    BuyState& m_state;
    KeyPicker* m_shape;
    ui::Button* m_turnAspect;
    ui::Button* m_turnLayout;
    CaptionSlider* m_overall;
    CaptionSlider* m_image;
    CaptionSlider* m_mount;
};

}  // namespace corvane::buy
