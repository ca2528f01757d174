// The date under the order PDF's heading: the long date style of the user's locale, which names no weekday,
// on the local calendar day whatever the hour.

#include "make/order/OrderDocumentNames.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(OrderDocumentDate, isTheLongStyleOfTheLocaleWithoutTheWeekday) {
    struct Row {
        QLocale locale;
        QString text;
    };
    const std::vector<Row> rows{
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("15 December 2026")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("December 15, 2026")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("15. Dezember 2026")},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("15 décembre 2026")},
    };
    // A Tuesday: first thing in the morning and last thing at night, both the same day.
    for (const QTime time : {QTime(0, 5), QTime(23, 55)}) {
        const QDateTime when(QDate(2026, 12, 15), time);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.locale.name().toStdString() + " " + time.toString().toStdString());
            const LocaleScope scope(row.locale);
            EXPECT_EQ(make::longDateText(when).toStdString(), row.text.toStdString());
        }
    }
}

}  // namespace
}  // namespace corvane::test
