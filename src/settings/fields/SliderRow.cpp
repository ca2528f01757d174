/*
 * Ties a slider and a text label to one double. The slider counts whole positions from 0, and
 * valueAt and positionOf translate between these and values. A move writes through valueAt; a
 * change reported by the binding returns through refresh, which updates both widgets without
 * writing.
 */
#include "settings/fields/SliderRow.h"

#include "ui/Labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace corvane::settings {

namespace {

/// Positions of a continuous slider: fine enough that every shown digit can be reached.
constexpr int continuousPositions = 1200;

}  // namespace

QString secondsText(double seconds) { return QString::asprintf("%.1f s", seconds); }

SliderRow::SliderRow(ValueBinding value, SliderShape shape, std::function<QString(double)> text, const QFont& font,
                     const QColor& color, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_shape(shape), m_format(std::move(text)) {
    // Rounding matters because the quotient may fall just short: 0.3 / 0.1 gives
    // 2.9999999999999996, which truncation would turn into 2 positions instead of 3.
    const int positions =
        m_shape.step > 0 ? int(std::lround((m_shape.maximum - m_shape.minimum) / m_shape.step)) : continuousPositions;
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, positions);
    m_slider->setSingleStep(1);
    // A stepped slider pages by one stop, a continuous one by 60 positions, a twentieth of its
    // track.
    m_slider->setPageStep(m_shape.step > 0 ? 1 : continuousPositions / 20);
    m_slider->setFixedWidth(m_shape.sliderWidth);
    m_text = ui::makeLabel({}, font, color);
    m_text->setFixedWidth(m_shape.textWidth);
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_shape.spacing);
    layout->addWidget(m_slider);
    layout->addWidget(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) { m_value.write(valueAt(position)); });
    // `follow` is called without a test, so the binding must supply one.
    m_value.follow(this, [this] { refresh(); });
    refresh();
}

double SliderRow::valueAt(int position) const {
    const double value = m_shape.step > 0
                             ? m_shape.minimum + position * m_shape.step
                             : m_shape.minimum + (m_shape.maximum - m_shape.minimum) * position / continuousPositions;
    // Stops are whole multiples of the step: drop the binary noise of the sum (0.30000000000000004 is 0.3).
    return std::round(value * 1e9) / 1e9;
}

int SliderRow::positionOf(double value) const {
    // A NaN would pass through the clamp below, and converting it to int is undefined.
    if (!std::isfinite(value)) return 0;
    const double span = m_shape.step > 0 ? m_shape.step : (m_shape.maximum - m_shape.minimum) / continuousPositions;
    const double position = std::round((value - m_shape.minimum) / span);
    // Clamping comes before the cast so that huge values fit an int. From 1 to 10 in steps of 0.5,
    // 3.2 gives 4.4 and so position 4, while 25 gives 48 and ends at 18.
    return int(std::clamp(position, 0.0, double(m_slider->maximum())));
}

void SliderRow::refresh() {
    const double value = m_value.read();
    if (!m_slider->isSliderDown()) {
        // Unblocked, setValue would emit valueChanged and write the nearest stop over the stored
        // value, turning 3.2 into 3.0 just by showing it.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(positionOf(value));
    }
    m_text->setText(m_format(value));
}

}  // namespace corvane::settings
