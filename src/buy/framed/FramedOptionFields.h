#pragma once
// The framed designer's section of option pickers and wording fields: one captioned picker per framed
// option group of the settings, side by side, then one captioned wording field per framed wording field.
// Shown for singles, collages and clusters while the settings hold either; it writes the choices and the
// wording into the Buy screen's state as they are picked and typed. Placed in the options panel; main thread.

#include <QWidget>

namespace corvane::buy {

class BuyState;

class FramedOptionFields : public QWidget {
    Q_OBJECT
public:
    explicit FramedOptionFields(BuyState& state, QWidget* parent = nullptr);

private:
    /// Builds the pickers and fields anew from the settings.
    void rebuild();
    /// Shows the section only where it applies.
    void updateVisibility();

    BuyState& m_state;
    QWidget* m_content = nullptr;
};

}  // namespace corvane::buy
