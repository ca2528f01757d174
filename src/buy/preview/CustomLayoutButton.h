#pragma once
// The preview toolbar's custom-layout menu: a round pencil button whose menu offers, for the current kind,
// a new custom layout, Edit and Duplicate of the one in use, and Delete of the stored one (the launcher's
// rules). The items are read afresh each time the menu opens. Owned by the preview toolbar; main thread.

#include "ui/CircleButton.h"

class QMenu;

namespace corvane::buy {

class BuyState;

inline constexpr const char* kCustomLayoutMenuHelp = "New, edit, duplicate or delete a custom layout";

class CustomLayoutButton : public ui::CircleButton {
    Q_OBJECT
public:
    explicit CustomLayoutButton(BuyState& state, QWidget* parent = nullptr);

    /// The menu with its items as they stand now.
    QMenu* menu();

private:
    void fill();

    BuyState& m_state;
    QMenu* m_menu;
};

}  // namespace corvane::buy
