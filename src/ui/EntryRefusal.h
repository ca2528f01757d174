#pragma once
// What a number field says when it does not take what was typed into it, and the reading of typed money that
// every money field shares: any sign (a field that refuses amounts below 0 says so itself), the field's own
// written form, and nothing beyond the money limit. Plain functions; main thread for the widget ones.

#include "platform/TypedNumber.h"

#include <QLocale>
#include <QString>

#include <expected>
#include <limits>
#include <optional>

class QLineEdit;

namespace corvane::ui {

/// Why a field gave back its value instead of taking the typed text.
enum class EntryRefusal {
    blank,       ///< nothing was typed where a number is needed
    notANumber,  ///< the text does not read as a number in the field's form
    notWhole,    ///< a count with a fraction
    tooLarge,    ///< an amount beyond the money limit, either way
};

/// The sentence a field shows when it keeps the value it shows as `kept` instead of `typed`, for example
/// "“5-0” is not a number, so it stays 25." The typed text is shown without blanks at its ends, cut after
/// 20 characters.
QString entryRefusalText(EntryRefusal why, const QString& typed, const QString& kept);

/// What a field takes of typed `text` that its form read as `read`: refused as blank when the text holds
/// nothing but white space, as no number when `read` is none, as too large beyond `limit` either way.
std::expected<double, EntryRefusal> takenNumber(const QString& text, std::optional<double> read,
                                                double limit = std::numeric_limits<double>::infinity());

/// Money typed in `syntax`, as takenNumber takes it with the money limit (a field that reads empty text as 0
/// does so first).
std::expected<double, EntryRefusal> readAmount(const QString& text, platform::NumberSyntax syntax,
                                               const QLocale& locale = QLocale());

/// Shows whether `field`'s text can be taken as it stands: the normal text colour, or red while it cannot.
void showEntryValidity(QLineEdit* field, bool valid);

}  // namespace corvane::ui
