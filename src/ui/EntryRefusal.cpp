#include "ui/EntryRefusal.h"

#include "model/CustomerOrder.h"
#include "platform/Text.h"
#include "ui/Tokens.h"

#include <QLineEdit>

#include <cmath>

namespace corvane::ui {

namespace {

constexpr qsizetype kShownTypedCharacters = 20;

QString shownTyped(const QString& typed) {
    const QString text = typed.trimmed();
    if (platform::characterCount(text) <= kShownTypedCharacters) return text;
    return platform::firstCharacters(text, kShownTypedCharacters - 1) + QStringLiteral("\u2026");
}

}  // namespace

QString entryRefusalText(EntryRefusal why, const QString& typed, const QString& kept) {
    const QString quoted = QStringLiteral("\u201C%1\u201D").arg(shownTyped(typed));
    switch (why) {
        case EntryRefusal::blank:
            return QStringLiteral("Nothing was typed, so it stays %1.").arg(kept);
        case EntryRefusal::notANumber:
            return QStringLiteral("%1 is not a number, so it stays %2.").arg(quoted, kept);
        case EntryRefusal::notWhole:
            return QStringLiteral("%1 is not a whole number, so it stays %2.").arg(quoted, kept);
        case EntryRefusal::tooLarge:
            return QStringLiteral("%1 is too large, so it stays %2.").arg(quoted, kept);
    }
    return {};
}

std::expected<double, EntryRefusal> takenNumber(const QString& text, std::optional<double> read, double limit) {
    if (text.trimmed().isEmpty()) return std::unexpected(EntryRefusal::blank);
    if (!read) return std::unexpected(EntryRefusal::notANumber);
    if (std::abs(*read) > limit) return std::unexpected(EntryRefusal::tooLarge);
    return *read;
}

std::expected<double, EntryRefusal> readAmount(const QString& text, platform::NumberSyntax syntax,
                                               const QLocale& locale) {
    return takenNumber(text, platform::readTypedNumber(text, syntax, locale), kMoneyLimit);
}

void showEntryValidity(QLineEdit* field, bool valid) {
    QPalette look = field->palette();
    const QColor colour = valid ? colors::label() : colors::red();
    if (look.color(QPalette::Text) == colour) return;
    look.setColor(QPalette::Text, colour);
    field->setPalette(look);
}

}  // namespace corvane::ui
