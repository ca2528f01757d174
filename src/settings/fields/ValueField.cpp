/*
 * Edits a bound double as text. Return and loss of focus both reach commit, which reads the text
 * through the form and writes through the binding, while changes announced by the binding reach
 * syncText. Both paths refill through refreshText, whose record of the shown text lets commit tell
 * an edit from an untouched field.
 */
#include "settings/fields/ValueField.h"

#include "ui/EntryNotice.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvane::settings {

ValueField::ValueField(ValueBinding binding, const QString& placeholder, const QString& unitLabel, NumberForm form,
                       int fieldWidth, QWidget* parent)
    : QWidget(parent), m_binding(std::move(binding)), m_form(std::move(form)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setFixedWidth(fieldWidth);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    m_unit = ui::makeLabel(unitLabel, ui::textFont(ui::TextStyle::Body), ui::colors::secondaryLabel(), this);
    m_unit->setHidden(unitLabel.isEmpty());
    row->addWidget(m_unit);
    row->addStretch(1);

    connect(m_edit, &QLineEdit::returnPressed, this, &ValueField::commit);
    if (m_binding.follow) m_binding.follow(this, [this] { syncText(); });
    refreshText();
}

void ValueField::commit() {
    const QString text = m_edit->text();
    // With a form that writes two decimals, a stored 3.937 shows as 3.94; reading that back would
    // store 3.94, so unchanged text is only refilled.
    if (text == m_shown) {
        refreshText();
        return;
    }
    const auto typed = m_form.read(text);
    if (typed && *typed != m_binding.read()) m_binding.write(*typed);
    refreshText();
    // The refill has already put the stored value's text in m_shown, while text still holds the
    // refused entry.
    if (!typed) ui::EntryNotice::showFor(m_edit, ui::entryRefusalText(typed.error(), text, m_shown));
}

void ValueField::refreshText() {
    m_shown = m_form.text(m_binding.read());
    m_edit->setText(m_shown);
}

void ValueField::syncText() {
    if (!m_edit->hasFocus()) refreshText();
}

void ValueField::setUnitLabel(const QString& unit) {
    m_unit->setText(unit);
    m_unit->setHidden(unit.isEmpty());
}

QString ValueField::unitLabel() const { return m_unit->text(); }

bool ValueField::eventFilter(QObject* watched, QEvent* event) {
    // After Return has committed, a later focus loss finds the text equal to m_shown and writes
    // nothing.
    if (watched == m_edit && event->type() == QEvent::FocusOut) commit();
    return QWidget::eventFilter(watched, event);
}

}  // namespace corvane::settings
