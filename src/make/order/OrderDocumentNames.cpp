#include "make/order/OrderDocumentNames.h"

#include "make/order/MakeRunner.h"

#include <QLocale>

namespace corvane::make {

QString dayStamp(const QDateTime& when) { return when.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

QString orderNumber(const QDateTime& when, std::int64_t lineCount) {
    return dayStamp(when) + QLatin1Char('-') + QStringLiteral("%1").arg(lineCount, 3, 10, QLatin1Char('0'));
}

QString longDateText(const QDateTime& when) {
    return QLocale().toString(when.toLocalTime().date(), QLocale::LongFormat);
}

QString proposedOrderBaseName(const QString& customerName) {
    const QString name = customerName.trimmed();
    return MakeRunner::sanitizedPathComponent(name.isEmpty() ? QStringLiteral("Order")
                                                             : QStringLiteral("Order - ") + name);
}

}  // namespace corvane::make
