#pragma once
// The album preview's tool column and crop bar. The tool column (ToolColumn's slots) holds the 3D / 2D
// switch, and, while a cover photo is set, the black-and-white and crop toggles (whose slots stay while none
// is set), above the customer-display button (given by the Buy screen) on the corner. The crop bar runs along
// the preview's bottom edge while crop mode is on and a cover photo is set: a hint, the zoom slider, Reset and
// Done. Both follow the Buy screen's state. Main thread; owned by the album designer's preview area.

#include "buy/controls/ToolColumn.h"

class QSlider;

namespace corvane::ui {
class Button;
class CircleButton;
}  // namespace corvane::ui

namespace corvane::buy {

class BuyState;

class AlbumToolbar : public ToolColumn {
    Q_OBJECT
public:
    explicit AlbumToolbar(BuyState& state, QWidget* parent = nullptr);

    /// Puts the Buy screen's customer-display button in its slot (null: none).
    void setCustomerDisplayButton(QWidget* button);

    ui::CircleButton* toggle3D() const { return m_toggle3D; }
    ui::CircleButton* blackAndWhite() const { return m_blackAndWhite; }
    ui::CircleButton* crop() const { return m_crop; }

private:
    void refresh();

    BuyState& m_state;
    ui::CircleButton* m_toggle3D;
    ui::CircleButton* m_blackAndWhite;
    ui::CircleButton* m_crop;
};

class AlbumCropBar : public QWidget {
    Q_OBJECT
public:
    explicit AlbumCropBar(BuyState& state, QWidget* parent = nullptr);

    QSlider* zoomSlider() const { return m_zoom; }
    ui::Button* resetButton() const { return m_reset; }
    ui::Button* doneButton() const { return m_done; }

    /// The slider's steps over the zoom range 1 to 4 (the slider is as good as continuous).
    static constexpr int kZoomSteps = 3000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    BuyState& m_state;
    QSlider* m_zoom;
    ui::Button* m_reset;
    ui::Button* m_done;
};

}  // namespace corvane::buy
