#include "cart/CartPriceField.h"

#include "cart/CartPriceEntry.h"

#include <QFocusEvent>
#include <QTimer>

namespace corvane::cart {

CartPriceField::CartPriceField(double price, bool allowNegative, Commit commit, QWidget* parent)
    : QLineEdit(parent), m_price(price), m_allowNegative(allowNegative), m_commit(std::move(commit)) {
    setPlaceholderText(QStringLiteral("0"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedWidth(64);
    setText(priceDisplayText(price));
    connect(this, &QLineEdit::textEdited, this, &CartPriceField::commitTyped);
    connect(this, &QLineEdit::returnPressed, this, &CartPriceField::finish);
}

void CartPriceField::setPrice(double price) {
    m_price = price;
    if (!hasFocus()) setText(priceDisplayText(price));
}

void CartPriceField::commitTyped() {
    if (!hasFocus()) return;
    if (const auto value = livePriceCommit(text(), m_allowNegative); value && m_commit) m_commit(*value);
}

void CartPriceField::finish() {
    const double value = finishedPriceCommit(text(), m_price, m_allowNegative);
    // The text is set first: committing may rebuild what shows this field.
    m_price = value;
    setText(priceDisplayText(value));
    if (m_commit) m_commit(value);
}

void CartPriceField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // On the next turn: a mouse press that gave the focus would otherwise place the cursor over the selection.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

void CartPriceField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup (a menu, a completer) taking the keyboard for a moment does not end the edit.
    if (event->reason() != Qt::PopupFocusReason) finish();
}

}  // namespace corvane::cart
