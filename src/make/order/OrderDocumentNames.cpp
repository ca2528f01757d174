#include "make/order/OrderDocumentNames.h"

#include "platform/SafeName.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace corvane::make {

QString dayStamp(const QDateTime& when) { return when.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

QString orderNumber(const QDateTime& when, std::int64_t lineCount) {
    return dayStamp(when) + QLatin1Char('-') + QStringLiteral("%1").arg(lineCount, 3, 10, QLatin1Char('0'));
}

QString longDateText(const QDateTime& when) {
    // QLocale's long format is the full style, weekday included; the long style is ICU's. The calendar date
    // is formatted at noon in GMT, so the time zone cannot move it to another day.
    const QDate date = when.toLocalTime().date();
    const QLocale locale;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = locale.language() == QLocale::C
                                      ? icu::Locale("en_US_POSIX")
                                      : icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kLong, icuLocale));
    if (U_FAILURE(status) || !format) return locale.toString(date, QStringLiteral("d MMMM yyyy"));
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format->format(UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString proposedOrderBaseName(const QString& customerName) {
    const QString name = customerName.trimmed();
    return platform::safeNameOrUntitled(name.isEmpty() ? QStringLiteral("Order") : QStringLiteral("Order - ") + name,
                                        platform::NameKind::withoutExtension);
}

}  // namespace corvane::make
