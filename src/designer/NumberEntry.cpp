/*
 * Binds a line edit to a double kept elsewhere: the getter supplies the value, m_shown remembers
 * the text last displayed, and a commit writes only if the text has changed since and reads as a
 * different number.
 */
#include "designer/NumberEntry.h"

#include "platform/TypedNumber.h"
#include "ui/EntryNotice.h"
#include "ui/EntryRefusal.h"

#include <QLocale>

#include <cmath>

namespace corvane::designer {

namespace {

QLocale plainLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

}  // namespace

QString localeNumberText(double value) {
    // Up to three fraction digits, as the platform's number fields show: 12.000000000000004 reads 12.
    const double shown = std::abs(value) < 1e12 ? std::round(value * 1000) / 1000 : value;
    // The test for zero also catches negative zero: -0.0004 rounds to -0 and would otherwise be
    // shown with a minus sign.
    return plainLocale().toString(shown == 0 ? 0.0 : shown, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> readLocaleNumber(const QString& text) {
    return platform::readTypedNumber(text, platform::NumberSyntax::locale);
}

NumberEntry::NumberEntry(std::function<double()> get, std::function<void(double)> set, int width,
                         Qt::Alignment alignment, const QString& placeholder, QWidget* parent)
    : QLineEdit(parent), m_get(std::move(get)), m_set(std::move(set)) {
    setFixedWidth(width);
    setAlignment(alignment | Qt::AlignVCenter);
    setPlaceholderText(placeholder);
    // Return and a later loss of focus can both end up in commit(); the second finds the text as
    // shown and writes nothing.
    connect(this, &QLineEdit::editingFinished, this, &NumberEntry::commit);
    showValue(m_get());
}

void NumberEntry::commit() {
    // Text left as it was shown writes nothing, so passing through a field never rounds the value.
    const QString typed = text();
    if (typed == m_shown) {
        showValue(m_get());
        return;
    }
    const auto value = ui::takenNumber(typed, readLocaleNumber(typed), m_limit);
    if (value && *value != m_get()) m_set(*value);
    // Asks the getter again, so the field shows what was really stored, and refused text is
    // replaced by the current value.
    showValue(m_get());
    if (!value) ui::EntryNotice::showFor(this, ui::entryRefusalText(value.error(), typed, m_shown));
}

void NumberEntry::refresh() {
    if (hasFocus()) return;
    showValue(m_get());
}

void NumberEntry::showValue(double value) {
    m_shown = localeNumberText(value);
    if (text() != m_shown) setText(m_shown);
}

}  // namespace corvane::designer
