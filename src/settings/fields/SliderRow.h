#pragma once
// The settings page's slider row: a horizontal slider bound to one double, with the value as text beside
// it. The slider moves in fixed steps from its minimum (or continuously) and writes while it is dragged; the
// text always shows the bound value itself, so it follows the slider and shows a stored value outside the
// slider's range unchanged (the slider then sits at the end of its track). Only a move of the slider writes.
// Main thread; owned by its parent.

#include "settings/fields/UnitBinding.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace corvane::settings {

/// How a slider row looks and moves.
struct SliderShape {
    double minimum = 0;
    double maximum = 1;
    /// Distance between stops, counted from `minimum`; 0 for a continuous slider.
    double step = 0;
    int sliderWidth = 220;
    int textWidth = 50;
    /// Spacing between the slider and the text.
    int spacing = 8;
};

class SliderRow : public QWidget {
    Q_OBJECT
public:
    /// A row for `value` shaped by `shape`, the value written by `text` in `font` and `color`.
    SliderRow(ValueBinding value, SliderShape shape, std::function<QString(double)> text, const QFont& font,
              const QColor& color, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_text; }

    /// The value of slider position `position` (0 … the slider's maximum).
    double valueAt(int position) const;
    /// The position showing `value`: the nearest stop, the ends for values beyond them.
    int positionOf(double value) const;

private:
    /// Shows the bound value; the slider moves only while the user is not dragging it.
    void refresh();

    ValueBinding m_value;
    SliderShape m_shape;
    std::function<QString(double)> m_format;
    QSlider* m_slider;
    QLabel* m_text;
};

/// "%.1f s", the seconds of the slideshow's slider rows ("5.0 s").
QString secondsText(double seconds);

}  // namespace corvane::settings
