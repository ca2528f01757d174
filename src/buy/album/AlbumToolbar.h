#pragma once
// The album preview's toolbar and crop bar. The toolbar is a column of round buttons on a translucent
// circle: the customer-display button (given by the Buy screen), the 3D / 2D switch and, while a cover photo
// is set, the black-and-white and crop toggles (whose slots stay while none is set). The crop bar runs along the
// preview's bottom edge while crop mode is on and a cover photo is set: a hint, the zoom slider, Reset and Done. Both
// follow the Buy screen's state. Main thread; owned by the album designer's preview area.

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class QSlider;
class QVBoxLayout;

namespace corvane::ui {
class Button;
}

namespace corvane::buy {

class BuyState;

/// A round toolbar button: a bold text or a system symbol centred on an ultra-thin material circle.
class RoundToolButton : public QAbstractButton {
    Q_OBJECT
public:
    /// `symbol` empty: the button shows its text in the bold 11-point font.
    RoundToolButton(const QString& symbol, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    void setContentColor(const QColor& color);
    QColor contentColor() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
};

class AlbumToolbar : public QWidget {
    Q_OBJECT
public:
    explicit AlbumToolbar(BuyState& state, QWidget* parent = nullptr);

    /// Puts the Buy screen's customer-display button at the top of the column (null: none).
    void setCustomerDisplayButton(QWidget* button);

    RoundToolButton* toggle3D() const { return m_toggle3D; }
    RoundToolButton* blackAndWhite() const { return m_blackAndWhite; }
    RoundToolButton* crop() const { return m_crop; }

private:
    void refresh();

    BuyState& m_state;
    QVBoxLayout* m_column;
    RoundToolButton* m_toggle3D;
    RoundToolButton* m_blackAndWhite;
    RoundToolButton* m_crop;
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
