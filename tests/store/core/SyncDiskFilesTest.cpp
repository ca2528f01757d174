// The sync's files keep their one order when a step fails: a removal tells a file that went from one that was never
// there and from one that stayed, and what a landed base replaces goes up to the first removal that fails and no
// further. A start that makes the settings anew forgets every date of the settings that are gone.
#include "platform/DataFolders.h"
#include "platform/Preferences.h"
#include "store/core/SyncBaseAside.h"
#include "store/core/SyncDiskFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::store;

namespace {

class SyncDiskFilesTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        QDir().mkpath(platform::DataFolders::dataRoot());
    }
    /// Makes `path` a folder holding a file: no removal of a file takes it.
    static void unremovable(const QString& path) { writeFile(path + QStringLiteral("/inside"), "x"); }
    /// Nothing at `path`, file or folder.
    static void clear(const QString& path) {
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
};

}  // namespace

TEST_F(SyncDiskFilesTest, aRemovalTellsNothingThereFromFailed) {
    const QString path = syncBaseStandInFile();
    EXPECT_TRUE(bool(removeLastingly(path))) << "nothing there is no failure";
    writeFile(path, "stand-in");
    EXPECT_TRUE(bool(removeLastingly(path)));
    EXPECT_FALSE(QFileInfo::exists(path));
    unremovable(path);
    EXPECT_FALSE(bool(removeLastingly(path))) << "a file that stayed is a failure";
}

// A landed base replaces the mark, the kept journal, the journal and the stand-in, in that order. Whichever of them
// cannot be removed stops the ones after it: a mark that stayed keeps the journals it would be read with at the next
// start.
TEST_F(SyncDiskFilesTest, whatALandedBaseReplacesGoesUpToTheFirstRemovalThatFails) {
    const QStringList order{syncBaseAsideFile(), keptAfterGlobalsJournalFile(), afterGlobalsJournalFile(),
                            syncBaseStandInFile()};
    for (qsizetype failing = 0; failing <= order.size(); ++failing) {
        SCOPED_TRACE(failing < order.size() ? QFileInfo(order[failing]).fileName().toStdString() : "none fails");
        for (qsizetype i = 0; i < order.size(); ++i) {
            clear(order[i]);
            if (i == failing)
                unremovable(order[i]);
            else
                writeFile(order[i], "old");
        }
        removeWhatALandedBaseReplaces();
        for (qsizetype i = 0; i < order.size(); ++i)
            EXPECT_EQ(QFileInfo::exists(order[i]), i >= failing) << QFileInfo(order[i]).fileName().toStdString();
    }
    for (const QString& path : order) clear(path);
}

TEST_F(SyncDiskFilesTest, settingsMadeAnewForgetTheDatesOfEveryField) {
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    prefs.setValue(QString::fromLatin1(kLocalChangeDateKey), QStringLiteral("2026-12-01T10:00:00.000Z"));
    prefs.setValue(QStringLiteral("vmv.sync.changeDates"), QStringLiteral(R"({"settings/vatRatePercent":1})"));
    forgetSyncOfLostSettings(prefs);
    EXPECT_FALSE(prefs.contains(QString::fromLatin1(kLocalChangeDateKey)));
    EXPECT_FALSE(prefs.contains(QStringLiteral("vmv.sync.changeDates")));
}
