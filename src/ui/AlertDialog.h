#pragma once
// The alert the widget prompter shows: an icon, the message in bold, the informative text and the
// buttons, laid out as the platform's alerts are (one wide button, two side by side with the first on
// the right, three or more stacked). Return answers the default button, Escape dismisses. Main thread.

#include "platform/Prompter.h"

#include <QDialog>

namespace corvane::ui {

class Button;

class AlertDialog : public QDialog {
    Q_OBJECT
public:
    explicit AlertDialog(const platform::Prompt& prompt, QWidget* parent = nullptr);

    /// Index of the button clicked, or the prompt's dismissal answer when none was.
    int choice() const { return m_choice; }
    /// The button at `index` (for tests and for focus); nullptr when out of range.
    Button* button(int index) const;
    /// Ends the alert with the button at `index` as its answer, as a click on that button does.
    void answer(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    platform::Prompt m_prompt;
    QList<Button*> m_buttons;
    int m_choice = -1;
};

}  // namespace corvane::ui
