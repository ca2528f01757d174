/*
 * Turns plain Qt widgets into controls that show stored design values and report back what the
 * user picks. A slider works in whole steps and a picker in text keys; their owner sets them
 * through showValue() or setRows(), which stay silent, and writes to the state when `moved` or
 * `chosen` comes. refreshOnDesignChanges() closes the circle by calling the owner back after a
 * change, whatever caused it.
 */
#include "buy/panels/PanelControls.h"

#include "buy/state/ProductSettings.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::buy::panels {

// `owner` is the context of the connections made here, so they end when it is destroyed and
// `refresh` may capture it.
void refreshOnDesignChanges(BuyState& state, QObject* owner, const std::function<void()>& refresh) {
    store::StudioCatalogue& catalogue = state.catalogue();
    QObject::connect(&state, &BuyState::designChanged, owner, refresh);
    followProductSettings(catalogue, owner, refresh);
    QObject::connect(&catalogue, &store::StudioCatalogue::framesChanged, owner, refresh);
    QObject::connect(&catalogue, &store::StudioCatalogue::customLayoutsChanged, owner, refresh);
}

QString lengthCaption(const QString& word, double inches, const AppSettings& settings) {
    return word + QStringLiteral("  ") + settings.formatLength(inches);
}

ui::Button* makeSymbolButton(const QString& symbol, const QString& help, QWidget* parent) {
    auto* button = new ui::Button({}, ui::ButtonStyle::Bordered, ui::ControlSize::Regular, parent);
    button->setSymbol(symbol);
    button->setToolTip(help);
    return button;
}

PanelSection::PanelSection(const QString& title, int spacing, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        ui::makeLabel(title, ui::textFont(ui::TextStyle::Subheadline, QFont::DemiBold), ui::colors::secondaryLabel()));
    m_row = new QHBoxLayout;
    m_row->setSpacing(spacing);
    m_row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(m_row);
}

CaptionSlider::CaptionSlider(double minimum, double maximum, double step, int width, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_step(step) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_caption = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::label(), this);
    m_slider = new QSlider(Qt::Horizontal, this);
    // QSlider holds integers, so it counts steps from 0: a range of 0 to 4 by 0.25 gives 0 to 16,
    // and step 6 is reported as 1.5. Rounding keeps a quotient just under a whole number from
    // losing the last step.
    m_slider->setRange(0, static_cast<int>(std::lround((maximum - minimum) / step)));
    m_slider->setFixedWidth(width);
    column->addWidget(m_caption);
    column->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int steps) { Q_EMIT moved(m_minimum + steps * m_step); });
}

void CaptionSlider::showValue(double value, const QString& caption) {
    m_caption->setText(caption);
    // Without the block, setValue() would send `moved`, and the owner would store the slider's
    // rounded or clamped value over the real one.
    const QSignalBlocker block(m_slider);
    // A value between steps goes to the nearest: 1.3 by 0.25 is 5.2, shown at step 5. lround() has
    // no defined result for NaN or infinity, so those go to the minimum.
    m_slider->setValue(std::isfinite(value) ? static_cast<int>(std::lround((value - m_minimum) / m_step)) : 0);
}

double CaptionSlider::value() const { return m_minimum + m_slider->value() * m_step; }

QString CaptionSlider::caption() const { return m_caption->text(); }

void CaptionSlider::setActive(bool active) { setDimmed(this, !active); }

void setDimmed(QWidget* widget, bool dimmed) {
    widget->setEnabled(!dimmed);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!dimmed) {
        // Removing the effect deletes it. An effect of another kind fails the cast above and is
        // left in place.
        if (effect) widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(0.4);
}

QWidget* labelledPicker(const QString& label, KeyPicker* picker, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(ui::makeLabel(label, ui::textFont(ui::TextStyle::Body), ui::colors::label(), box));
    picker->setParent(box);
    row->addWidget(picker);
    return box;
}

KeyPicker::KeyPicker(int maxWidth, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox(this);
    m_combo->setMaximumWidth(maxWidth);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_combo);
    // `activated` comes from the user's choice and not from setCurrentIndex(), so setting the rows
    // does not report a choice.
    connect(m_combo, &QComboBox::activated, this,
            [this](int index) { Q_EMIT chosen(m_combo->itemData(index).toString()); });
}

void KeyPicker::setRows(const std::vector<LayoutMenuRow>& rows, const QString& selected) {
    const QSignalBlocker block(m_combo);
    // A refresh with the same rows skips the refill, so the items stay in place and only the
    // selection is set.
    if (rows != m_rows) {
        m_rows = rows;
        m_combo->clear();
        for (const LayoutMenuRow& row : rows) {
            if (row.key.isEmpty())
                m_combo->insertSeparator(m_combo->count());
            else
                m_combo->addItem(row.title, row.key);
        }
    }
    m_combo->setCurrentIndex(selected.isEmpty() ? -1 : m_combo->findData(selected));
}

QString KeyPicker::selectedKey() const { return m_combo->currentData().toString(); }

bool KeyPicker::choose(const QString& key) {
    const int index = m_combo->findData(key);
    if (index < 0) return false;
    m_combo->setCurrentIndex(index);
    // setCurrentIndex() does not send `activated`, so it is sent by hand to run the same path as a
    // click.
    Q_EMIT m_combo->activated(index);
    return true;
}

}  // namespace corvane::buy::panels
