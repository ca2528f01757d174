#pragma once
// Small pieces the Show screen's panels share: a stepper row with its label, and the headline and caption
// labels. Main thread; owned by their parent.

#include "ui/Tokens.h"

#include <QLabel>

class QLayout;

namespace corvane::ui {
class Button;
class SymbolLabel;
}  // namespace corvane::ui

namespace corvane::show {

/// A stepper: its label (symbol and text) on the left, a minus and a plus button on the right.
class StepperRow : public QWidget {
    Q_OBJECT
public:
    StepperRow(const QString& symbol, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    /// Which of the two buttons can move the value now.
    void setCanStep(bool down, bool up);
    ui::Button* downButton() const { return m_down; }
    ui::Button* upButton() const { return m_up; }

Q_SIGNALS:
    /// +1 for the plus button, -1 for the minus button.
    void stepped(int direction);

private:
    ui::SymbolLabel* m_label;
    ui::Button* m_down;
    ui::Button* m_up;
};

/// A label in `style` and `color`, plain text, on one line.
QLabel* makeTextLabel(const QString& text, ui::TextStyle style, const QColor& color, QWidget* parent = nullptr);
/// A secondary caption that wraps.
QLabel* makeCaption(const QString& text, QWidget* parent = nullptr);
/// Empties `layout`: its widgets are hidden at once and deleted once the current event is over, because one
/// of them may be the button whose click is being handled.
void clearLayout(QLayout* layout);

}  // namespace corvane::show
