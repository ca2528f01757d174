#include "cart/CartPriceField.h"

#include "cart/CartPriceEntry.h"
#include "ui/EntryNotice.h"
#include "ui/EntryRefusal.h"

#include <QFocusEvent>
#include <QTimer>

#include <QKeyEvent>

#include <utility>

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
    if (!m_priceBeforeEdit) m_priceBeforeEdit = m_price;
    const auto value = livePriceCommit(text(), m_allowNegative);
    ui::showEntryValidity(this, value.has_value());
    if (value && m_commit) m_commit(*value);
}

void CartPriceField::finish() {
    // Text that cannot be taken gives back the price the line had before this edit, not one that a readable
    // beginning of the text ("5" of "5-0") committed on the way.
    const double before = std::exchange(m_priceBeforeEdit, std::nullopt).value_or(m_price);
    const FinishedPrice done = finishPriceEntry(text(), before, m_allowNegative);
    // The text and the notice come first: committing may rebuild what shows this field.
    m_price = done.price;
    ui::showEntryValidity(this, true);
    setText(priceDisplayText(done.price));
    if (!done.notice.isEmpty()) ui::EntryNotice::showFor(this, done.notice);
    if (m_commit) m_commit(done.price);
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

void CartPriceField::keyPressEvent(QKeyEvent* event) {
    // Typing over the whole text is a new entry: the value it replaces is the one to give back.
    if (!text().isEmpty() && selectedText() == text()) m_priceBeforeEdit.reset();
    QLineEdit::keyPressEvent(event);
}

}  // namespace corvane::cart
