// The settings sync section says what the sync history keeps and for how long: the age after which a copy a sync
// named as kept goes.
#include "DocumentFixture.h"
#include "SettingsPageContextFor.h"
#include "settings/sections/SyncSection.h"
#include "ui/section/NoShellRequests.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class SyncHistoryNoteTest : public test::DocumentTest {};

}  // namespace

TEST_F(SyncHistoryNoteTest, theSectionStatesHowLongKeptCopiesStay) {
    ui::NoShellRequests shell;
    settings::SettingsPageContext context = test::settingsPageContextFor(*store, shell);
    settings::SyncSection section(nullptr, context);
    QStringList told;
    for (const QLabel* label : section.findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("syncHistory"))) told << label->text();
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("for at most 90 days"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("the last 40 copies"))) << told.first().toStdString();
}
