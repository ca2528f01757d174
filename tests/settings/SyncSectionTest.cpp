// The settings sync section's status line for each status of the client.
#include "settings/sections/SyncSection.h"

#include "ui/Tokens.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::services::sync::SyncStatus;

TEST(SyncSectionTest, statusLineForEachStatus) {
    const QDateTime earlierDay(QDate(2020, 1, 2), QTime(14, 5));
    struct Case {
        SyncStatus status;
        QString text;
        const char* symbol;
        QColor color;
    };
    const std::vector<Case> cases{
        {SyncStatus{}, QStringLiteral("Not synced yet"), "circle.dashed", ui::colors::secondaryLabel()},
        {SyncStatus::syncing(), QStringLiteral("Syncing\u2026"), "", ui::colors::secondaryLabel()},
        // Only the time of day, also for a sync on an earlier day.
        {SyncStatus::synced(earlierDay),
         QStringLiteral("Synced ") + QLocale().toString(earlierDay.time(), QLocale::ShortFormat), "checkmark.icloud",
         ui::colors::secondaryLabel()},
        {SyncStatus::error(QStringLiteral("HTTP 500: down")), QStringLiteral("HTTP 500: down"),
         "exclamationmark.triangle", ui::colors::orange()},
    };
    for (const Case& c : cases) {
        const settings::SyncStatusLine line = settings::syncStatusLine(c.status);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(line.color, c.color);
    }
}
