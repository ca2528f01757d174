// The sidebar's sync button: symbol, colour and help text for each status, and the idle look without a
// client.
#include "app/shell/SyncStatusButton.h"

#include "ui/Tokens.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::services::sync::SyncStatus;

TEST(SyncStatusButtonTest, eachStatusHasItsLook) {
    const QDateTime at(QDate(2024, 5, 1), QTime(14, 5));
    const QString longMessage(200, QLatin1Char('m'));
    struct Case {
        SyncStatus status;
        const char* symbol;
        QColor color;
        bool turning;
        QString help;
    };
    const std::vector<Case> cases{
        {SyncStatus{}, "icloud", ui::colors::secondaryLabel(), false, QStringLiteral("Sync now")},
        {SyncStatus::syncing(), "arrow.triangle.2.circlepath", ui::colors::accent(), true,
         QStringLiteral("Syncing\u2026")},
        {SyncStatus::synced(at), "checkmark.icloud", ui::colors::secondaryLabel(), false,
         QStringLiteral("Synced ") + QLocale().toString(at.time(), QLocale::ShortFormat) +
             QStringLiteral(" \u2014 click to sync now")},
        {SyncStatus::error(longMessage), "exclamationmark.icloud", ui::colors::orange(), false,
         QStringLiteral("Sync failed: ") + longMessage + QStringLiteral(" \u2014 click to retry")},
    };
    for (const Case& c : cases) {
        const app::SyncButtonLook look = app::syncButtonLook(c.status);
        EXPECT_EQ(look.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.turning, c.turning);
        EXPECT_EQ(look.help, c.help);
    }
}

TEST(SyncStatusButtonTest, withoutAClientTheButtonIsIdleAndAClickDoesNothing) {
    app::SyncStatusButton button(nullptr);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Sync now"));
    button.click();
    EXPECT_EQ(button.look().symbol, QStringLiteral("icloud"));
    EXPECT_TRUE(button.isEnabled());
}
