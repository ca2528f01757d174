/*
 * Two round buttons that send their clicks to the customer display and draw themselves from its
 * state. A click changes nothing here: the display takes the new choice and announces it with
 * controlsChanged, and follow() then reads the mode, the screens and the choice afresh. Each
 * constructor also calls follow() once, so the first look is right before a signal comes.
 */
#include "buy/display/DisplayButtons.h"

#include "buy/display/CustomerDisplay.h"
#include "buy/display/DisplayMode.h"
#include "buy/state/BuyState.h"
#include "ui/Tokens.h"

namespace corvane::buy {

DisplayModeButton::DisplayModeButton(CustomerDisplay& display, QWidget* parent)
    : ui::CircleButton(QStringLiteral("rectangle.on.rectangle"), 13, parent), m_display(display) {
    setOuterPadding(12);
    connect(this, &QAbstractButton::clicked, &display, &CustomerDisplay::cycleMode);
    connect(&display, &CustomerDisplay::controlsChanged, this, &DisplayModeButton::follow);
    follow();
}

void DisplayModeButton::follow() {
    const QString& mode = m_display.state().customerDisplayModeRaw();
    // An unknown mode text gives index 0 and looks like off; index 1 fills the symbol, and 2 adds
    // the pin.
    const int index = displayModeLabelIndex(mode);
    setSymbol(index > 0 ? QStringLiteral("rectangle.on.rectangle.fill") : QStringLiteral("rectangle.on.rectangle"));
    setSymbolColor(index > 0 ? ui::colors::accent() : ui::colors::label());
    setBadge(index == 2 ? QStringLiteral("pin.fill") : QString());
    // The symbol above follows the stored mode even without a customer screen, so a disabled
    // button can still show its pin.
    const bool screen = m_display.modeButtonEnabled();
    setEnabled(screen);
    setToolTip(displayModeHelp(screen, mode));
}

ActualSizeButton::ActualSizeButton(CustomerDisplay& display, QWidget* parent)
    : ui::CircleButton(QStringLiteral("ruler"), 13, parent), m_display(display) {
    connect(this, &QAbstractButton::clicked, &display, &CustomerDisplay::toggleActualSize);
    connect(&display, &CustomerDisplay::controlsChanged, this, &ActualSizeButton::follow);
    follow();
}

void ActualSizeButton::follow() {
    const bool actualSize = m_display.state().actualSizeOverride();
    setSymbolColor(actualSize ? ui::colors::accent() : ui::colors::label());
    setToolTip(actualSizeHelp(actualSize));
    // Shown only by the preview that holds it: a button without a parent would become a window.
    if (!m_display.showsActualSizeButton())
        hide();
    else if (parentWidget())
        show();
}

}  // namespace corvane::buy
