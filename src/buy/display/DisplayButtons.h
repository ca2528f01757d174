#pragma once
// The customer-display controls the designers place in their previews: the mode button (off, on, pinned:
// its symbol filled and in the accent colour while the display shows, a pin badge while pinned; disabled
// without a customer screen) and the actual-size button (the ruler, in the accent colour while the product
// shows at its true size; present only while the display can show). Each follows the mode, the screens and
// the choice by itself. Owned by the preview that places them; main thread.

#include "ui/CircleButton.h"

namespace corvane::buy {

class CustomerDisplay;

class DisplayModeButton : public ui::CircleButton {
    Q_OBJECT
public:
    /// `display` must outlive the button.
    explicit DisplayModeButton(CustomerDisplay& display, QWidget* parent = nullptr);

private:
    void follow();

    CustomerDisplay& m_display;
};

class ActualSizeButton : public ui::CircleButton {
    Q_OBJECT
public:
    /// `display` must outlive the button.
    explicit ActualSizeButton(CustomerDisplay& display, QWidget* parent = nullptr);

private:
    void follow();

    CustomerDisplay& m_display;
};

}  // namespace corvane::buy
