#pragma once
// A stepper: a label ("Qty 3") beside a small bezel of two arrows that step a value up and down. It holds no
// value itself: its owner sets the label and answers stepped(). Tab reaches it like a field, and the Up and
// Down keys then step it; a click on its arrows leaves the focus where it was. Painted by hand like the other
// controls. Main thread; owned by its parent.

#include "ui/KeyboardFocusRing.h"
#include "ui/Tokens.h"

#include <QWidget>

class QLabel;

namespace corvane::ui {

class StepperArrows;

class Stepper : public KeyboardFocusRing<QWidget> {
    Q_OBJECT
public:
    /// A stepper labelled `text` in `font`.
    explicit Stepper(const QString& text = {}, const QFont& font = textFont(TextStyle::Body),
                     QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QLabel* label() const { return m_label; }

    /// What a click on the upper (+1) or lower (-1) arrow does.
    void step(int direction);
    /// True while the keyboard brought the focus here: the arrows wear the focus ring.
    bool showsKeyboardFocus() const { return showsFocusRing(); }

Q_SIGNALS:
    /// +1 for the upper arrow, -1 for the lower one.
    void stepped(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QLabel* m_label;
    StepperArrows* m_arrows;
};

}  // namespace corvane::ui
