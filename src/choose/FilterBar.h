#pragma once
// The row along the top of the Choose screen: the photo filter row in its bar style (the Yes, Maybe and No chips
// with their counts, the tag chips behind their show/hide toggle, the filter menu) bound to the screen's filter,
// then the filmstrip placement toggle and "Clear the selection" while something is compared. Counts are over
// every photo and ignore the filters. Owned by the Choose page; main thread.

#include "ui/photos/PhotoFilterRow.h"

namespace corvane::ui {
class Button;
}  // namespace corvane::ui

namespace corvane::choose {

class ChooseController;

class FilterBar : public ui::PhotoFilterRow {
    Q_OBJECT
public:
    explicit FilterBar(ChooseController& choose, QWidget* parent = nullptr);

    /// Where the strip is (for the toggle's symbol and tooltip).
    void setStripAtBottom(bool bottom);

    ui::Button* placementToggle() const { return m_placement; }
    ui::Button* clearButton() const { return m_clear; }

Q_SIGNALS:
    void placementToggled();

private:
    /// "Clear the selection" shows while something is compared.
    void followComparison();

    ChooseController& m_choose;
    ui::Button* m_placement = nullptr;
    ui::Button* m_clear = nullptr;
};

}  // namespace corvane::choose
