/*
 * Edits an optional number in a line edit. refreshText puts the bound value into the edit and
 * remembers that text in m_shown; commit compares the edit with m_shown before it parses or writes
 * anything. Both paths of commit end in refreshText, so refused text gives way to the stored
 * value.
 */
#include "settings/fields/OptionalNumberField.h"

#include "settings/fields/NumberText.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvane::settings {

OptionalNumberField::OptionalNumberField(OptionalValueBinding binding, const QString& unitLabel, int fieldWidth,
                                         QWidget* parent)
    : QWidget(parent), m_binding(std::move(binding)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_edit = new QLineEdit(this);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setFixedWidth(fieldWidth);
    // Focus events go to the line edit, not to this widget, so a filter is needed to notice the
    // user leaving it.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    m_unit = ui::makeLabel(unitLabel, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel(), this);
    row->addWidget(m_unit);

    connect(m_edit, &QLineEdit::returnPressed, this, &OptionalNumberField::commit);
    if (m_binding.follow)
        m_binding.follow(this, [this] {
            // An outside change must not replace half-typed text; the skipped refresh is made up
            // by the commit on leaving.
            if (!m_edit->hasFocus()) refreshText();
        });
    refreshText();
}

void OptionalNumberField::commit() {
    // The shown text is rounded: a stored 0.98425 appears as 0.984, and without this test merely
    // passing through the field would store 0.984.
    if (m_edit->text() == m_shown) {
        refreshText();
        return;
    }
    const QString text = m_edit->text().trimmed();
    const std::optional<double> stored = m_binding.read();
    // Each branch writes only when the stored value would differ, and unreadable text matches
    // neither, so it reaches the refresh unsaved.
    if (text.isEmpty()) {
        if (stored) m_binding.write(std::nullopt);
    } else if (const auto typed = readLocaleNumber(text); typed && typed != stored) {
        m_binding.write(*typed);
    }
    refreshText();
}

void OptionalNumberField::refreshText() {
    const std::optional<double> value = m_binding.read();
    m_shown = value ? localeNumberText(*value) : QString();
    m_edit->setText(m_shown);
}

void OptionalNumberField::setPlaceholder(const QString& text) { m_edit->setPlaceholderText(text); }

void OptionalNumberField::setUnitLabel(const QString& unit) { m_unit->setText(unit); }

QString OptionalNumberField::unitLabel() const { return m_unit->text(); }

bool OptionalNumberField::eventFilter(QObject* watched, QEvent* event) {
    // Leaving after Return commits a second time, harmlessly, as the text then equals m_shown. The
    // event still goes on to the line edit.
    if (watched == m_edit && event->type() == QEvent::FocusOut) commit();
    return QWidget::eventFilter(watched, event);
}

}  // namespace corvane::settings
