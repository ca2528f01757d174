#include "cart/footer/TypedNumberField.h"

#include "cart/footer/FooterRules.h"
#include "ui/Tokens.h"

namespace corvane::cart {

TypedNumberField::TypedNumberField(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("0"));
    setFixedWidth(80);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(typedNumberText(m_value, QLocale()));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<double> value = parseTypedNumber(text, QLocale());
        showValidity(value.has_value());
        Q_EMIT valueEdited(value);
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        showValidity(true);
        setText(typedNumberText(m_value, QLocale()));
    });
}

void TypedNumberField::setValue(double value) {
    m_value = value;
    const std::optional<double> shown = parseTypedNumber(text(), QLocale());
    // Text being typed that is no number yet ("-", "1,") stays until editing ends.
    if (shown == value || (!shown && hasFocus())) return;
    showValidity(true);
    setText(typedNumberText(value, QLocale()));
}

void TypedNumberField::showValidity(bool valid) {
    QPalette look = palette();
    look.setColor(QPalette::Text, valid ? ui::colors::label() : ui::colors::red());
    setPalette(look);
}

}  // namespace corvane::cart
