#pragma once
// A small field for an amount typed in the user's locale (the payment amount, the price adjustment): 80
// points wide, text at the trailing edge, placeholder "0". Each keystroke reports what the text reads as
// (none while it is no number or beyond the money limit, and the text turns red). When editing ends the field
// shows the bound value again; when its text could not be taken it first gives back the value from before the
// edit (a readable beginning such as the "5" of "5-0" was reported on the way), and a notice under it says so.
// A value set from outside replaces the text unless it is what the text already reads as (or the text is
// still being typed and reads as no number yet), so the field's own keystrokes never move the cursor. Main
// thread; owned by its parent.

#include <QLineEdit>

#include <optional>

namespace corvane::cart {

class TypedNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit TypedNumberField(QWidget* parent = nullptr);

    /// Shows `value`, the bound value.
    void setValue(double value);

Q_SIGNALS:
    /// The user typed, `value` being what the text reads as (none when it cannot be taken); or an edit ended
    /// on text that could not be taken, `value` being the value from before the edit.
    void valueEdited(std::optional<double> value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_value = 0;
    /// The bound value when the typing began (typing over the whole text begins anew); none between edits.
    std::optional<double> m_valueBeforeEdit;
};

}  // namespace corvane::cart
