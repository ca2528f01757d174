#pragma once
// The crop bar over the bottom of the Buy preview while cropping the selected opening: a hint, a zoom slider
// from 1 to 4 that changes the photo at once, "Reset" (zoom 1, centred) and "Done" (closes the bar; what was
// changed stays). A frosted capsule that follows the state. Owned by the preview; main thread.

#include <QWidget>

class QSlider;

namespace corvane::ui {
class Button;
}

namespace corvane::buy {

class BuyState;

class CropBar : public QWidget {
    Q_OBJECT
public:
    /// `state` must outlive the bar.
    explicit CropBar(BuyState& state, QWidget* parent = nullptr);

    QSlider* zoomSlider() const { return m_zoom; }
    ui::Button* resetButton() const { return m_reset; }
    ui::Button* doneButton() const { return m_done; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    BuyState& m_state;
    QSlider* m_zoom = nullptr;
    ui::Button* m_reset = nullptr;
    ui::Button* m_done = nullptr;
};

}  // namespace corvane::buy
