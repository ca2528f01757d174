#include "platform/Preferences.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using corvane::platform::Preferences;

class PreferencesTest : public corvane::test::IsolatedTest {};

TEST_F(PreferencesTest, keysAreVerbatimAndPersist) {
    const QString file = root() + QStringLiteral("/prefs.ini");
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.contains(QStringLiteral("vmv.backupKeep")));
        EXPECT_EQ(prefs.intValue(QStringLiteral("vmv.backupKeep"), 5), 5);
        prefs.setValue(QStringLiteral("vmv.backupKeep"), 3);
        prefs.setValue(QStringLiteral("singleScreenOnly"), true);
        prefs.setValue(QStringLiteral("vmv.currentFolioPath"), QStringLiteral("/a b/c.cvf"));
        prefs.sync();
    }
    Preferences again(file);
    EXPECT_EQ(again.intValue(QStringLiteral("vmv.backupKeep"), 5), 3);
    EXPECT_TRUE(again.boolValue(QStringLiteral("singleScreenOnly")));
    EXPECT_EQ(again.stringValue(QStringLiteral("vmv.currentFolioPath")), QStringLiteral("/a b/c.cvf"));
    again.remove(QStringLiteral("vmv.backupKeep"));
    EXPECT_FALSE(again.contains(QStringLiteral("vmv.backupKeep")));
}

TEST_F(PreferencesTest, standardFollowsTheInjectedFile) {
    Preferences::setStandardFile(root() + QStringLiteral("/std.ini"));
    Preferences::standard().setValue(QStringLiteral("vmv.onboarded"), true);
    EXPECT_EQ(Preferences::standard().fileName(), root() + QStringLiteral("/std.ini"));
}
