/*
 * Wraps ui::Button with a fixed style, size and symbol, leaving the title and parent to the
 * caller.
 */
#include "settings/fields/AddButton.h"

#include "ui/Button.h"

namespace corvane::settings {

ui::Button* makeAddButton(const QString& title, QWidget* parent) {
    auto* button = new ui::Button(title, ui::ButtonStyle::Bordered, ui::ControlSize::Regular, parent);
    button->setSymbol(QStringLiteral("plus"));
    return button;
}

}  // namespace corvane::settings
