#include "cart/footer/TypedNumberField.h"

#include "cart/footer/FooterRules.h"
#include "ui/EntryNotice.h"
#include "ui/EntryRefusal.h"

#include <QKeyEvent>

#include <utility>

namespace corvane::cart {

TypedNumberField::TypedNumberField(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("0"));
    setFixedWidth(80);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(typedNumberText(m_value, QLocale()));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_valueBeforeEdit) m_valueBeforeEdit = m_value;
        const std::optional<double> value = parseTypedNumber(text, QLocale());
        ui::showEntryValidity(this, value.has_value());
        Q_EMIT valueEdited(value);
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QString typed = text();
        const std::optional<double> before = std::exchange(m_valueBeforeEdit, std::nullopt);
        const auto value = readTypedAmount(typed, QLocale());
        // The owner answers by binding the value again (setValue).
        if (!value && before && *before != m_value) Q_EMIT valueEdited(*before);
        const QString kept = typedNumberText(m_value, QLocale());
        ui::showEntryValidity(this, true);
        setText(kept);
        if (!value) ui::EntryNotice::showFor(this, ui::entryRefusalText(value.error(), typed, kept));
    });
}

void TypedNumberField::setValue(double value) {
    m_value = value;
    const std::optional<double> shown = parseTypedNumber(text(), QLocale());
    // Text being typed that is no number yet ("-", "1,") stays until editing ends.
    if (shown == value || (!shown && hasFocus())) return;
    ui::showEntryValidity(this, true);
    setText(typedNumberText(value, QLocale()));
}

void TypedNumberField::keyPressEvent(QKeyEvent* event) {
    // Typing over the whole text is a new entry: the value it replaces is the one to give back.
    if (!text().isEmpty() && selectedText() == text()) m_valueBeforeEdit.reset();
    QLineEdit::keyPressEvent(event);
}

}  // namespace corvane::cart
