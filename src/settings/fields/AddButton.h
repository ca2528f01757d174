#pragma once
// The label every add button of the settings page wears: its title beside the "plus" symbol, so that adding
// looks the same in every list section. Main thread; the button is owned by its parent.

#include <QString>

class QWidget;

namespace corvane::ui {
class Button;
}

namespace corvane::settings {

/// A push button reading `title` ("Add method", "Add tag", "Add size") after the "plus" symbol.
ui::Button* makeAddButton(const QString& title, QWidget* parent = nullptr);

}  // namespace corvane::settings
