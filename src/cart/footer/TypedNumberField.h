#pragma once
// A small field for an amount typed in the user's locale (the payment amount, the price adjustment): 80
// points wide, text at the trailing edge, placeholder "0". Each keystroke reports what the text reads as
// (none while it is no number, and the text turns red); when editing ends the field shows the bound value
// again. A value set from outside replaces the text unless it is what the text already reads as (or the
// text is still being typed and reads as no number yet), so the field's own keystrokes never move the
// cursor. Main thread; owned by its parent.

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
    /// The user typed; `value` is what the text reads as, none when it is no number.
    void valueEdited(std::optional<double> value);

private:
    void showValidity(bool valid);

    double m_value = 0;
};

}  // namespace corvane::cart
