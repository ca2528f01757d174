#include "platform/Preferences.h"

#include "platform/Log.h"
#include "platform/PreferenceWriter.h"
#include "support/DiskFaults.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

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

TEST_F(PreferencesTest, changesAreReadAtOnceAndTheFileGetsTheLastOfEach) {
    const QString file = root() + QStringLiteral("/prefs.ini");
    {
        Preferences prefs(file);
        for (int i = 0; i < 200; ++i) prefs.setValue(QStringLiteral("vmv.currentFolioPath"), QString::number(i));
        EXPECT_EQ(prefs.stringValue(QStringLiteral("vmv.currentFolioPath")), QStringLiteral("199"));
        prefs.setValue(QStringLiteral("strip/width"), 120);
        prefs.setValue(QStringLiteral("strip/side"), QStringLiteral("left"));
        prefs.setValue(QStringLiteral("strip-kept"), true);
        prefs.remove(QStringLiteral("strip"));
        EXPECT_FALSE(prefs.contains(QStringLiteral("strip/width")));
        prefs.setValue(QStringLiteral("strip/side"), QStringLiteral("bottom"));
        EXPECT_TRUE(prefs.sync());
        Preferences reread(file);
        EXPECT_EQ(reread.stringValue(QStringLiteral("vmv.currentFolioPath")), QStringLiteral("199"));
        EXPECT_FALSE(reread.contains(QStringLiteral("strip/width")));
        EXPECT_EQ(reread.stringValue(QStringLiteral("strip/side")), QStringLiteral("bottom"));
        EXPECT_TRUE(reread.boolValue(QStringLiteral("strip-kept")));
        prefs.setValue(QStringLiteral("vmv.backupKeep"), 4);
    }
    EXPECT_EQ(Preferences(file).intValue(QStringLiteral("vmv.backupKeep")), 4) << "the store's end writes what is left";
}

TEST_F(PreferencesTest, aFailedWriteKeepsTheValuesLogsOnceAndIsWrittenWhenItCan) {
    // A file where the preferences' folder should be: nothing can be written until it goes.
    const QString folder = root() + QStringLiteral("/config");
    writeFile(folder, "not a folder");
    const QString file = folder + QStringLiteral("/prefs.ini");
    corvane::platform::LogCapture log;
    Preferences prefs(file);
    prefs.setValue(QStringLiteral("vmv.currentFolioPath"), QStringLiteral("/a.cvf"));
    EXPECT_FALSE(prefs.sync());
    prefs.setValue(QStringLiteral("vmv.backupKeep"), 2);
    EXPECT_FALSE(prefs.sync());
    EXPECT_EQ(prefs.stringValue(QStringLiteral("vmv.currentFolioPath")), QStringLiteral("/a.cvf"));
    const QStringList failures = log.lines().filter(QStringLiteral("Corvane: preferences not written: ") + file);
    ASSERT_EQ(failures.size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].contains(folder)) << "the cause names the folder: " << failures[0].toStdString();

    QFile::remove(folder);
    ASSERT_TRUE(Preferences::syncAll());
    Preferences reread(file);
    EXPECT_EQ(reread.stringValue(QStringLiteral("vmv.currentFolioPath")), QStringLiteral("/a.cvf"));
    EXPECT_EQ(reread.intValue(QStringLiteral("vmv.backupKeep")), 2);
}

// A reader made after a write sees it, also when the file kept its size and was written within the same tick
// of the system clock as the one before (which a reader in this process may have read already). On a file
// system in memory the writes follow each other within a tick.
TEST_F(PreferencesTest, aChangeThatKeepsTheSizeIsReadByTheNextReader) {
    corvane::test::FullDisk memory;
    ASSERT_TRUE(memory.ready());
    const QString file = memory.path() + QStringLiteral("/prefs.ini");
    Preferences prefs(file);
    for (int i = 0; i < 20; ++i) {
        const QString digit = QString::number(i % 10);
        prefs.setValue(QStringLiteral("vmv.backupKeep"), digit);
        ASSERT_TRUE(prefs.sync());
        EXPECT_EQ(Preferences(file).stringValue(QStringLiteral("vmv.backupKeep")), digit) << "write " << i;
    }
}

// A lock file left empty by a process stopped while it made it names no owner: it is cleared before a write,
// so the first save after such a stop (even one restarted at once) does not wait half a minute for it to age.
// A lock a live writer holds is left alone.
TEST_F(PreferencesTest, anOwnerlessLockLeftByAStoppedProcessIsCleared) {
    const QString path = root() + QStringLiteral("/prefs.ini");
    const QString lockPath = path + QStringLiteral(".lock");
    const auto makeEmpty = [&](int ageSeconds) {
        writeFile(lockPath, QByteArray());
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    for (const int age : {5, 0}) {
        makeEmpty(age);
        corvane::platform::detail::clearOwnerlessLock(path);
        EXPECT_FALSE(QFileInfo::exists(lockPath)) << "an empty lock made " << age << " s ago is ownerless";
    }

    QLockFile held(lockPath);
    ASSERT_TRUE(held.tryLock(0));
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    file.close();
    corvane::platform::detail::clearOwnerlessLock(path);
    EXPECT_TRUE(QFileInfo::exists(lockPath)) << "a live holder's lock names it";
}

// QSettings reports a write on a full disk as done while it leaves an empty or cut file in place of the
// preferences. Whatever the room, from none to enough: the change is in the file whole, or the file stays as it
// was, the write fails with the reason, and the change lands once there is room again.
TEST_F(PreferencesTest, aWriteOnAFullDiskKeepsTheFileAndLandsOnceThereIsRoom) {
    corvane::test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    const QString file = disk.path() + QStringLiteral("/prefs.ini");
    Preferences prefs(file);
    for (int i = 0; i < 40; ++i) prefs.setValue(QStringLiteral("vmv.key%1").arg(i), QStringLiteral("value %1").arg(i));
    ASSERT_TRUE(prefs.sync());
    const QString key = QStringLiteral("vmv.currentFolioPath");
    int failed = 0;
    for (int pages = 0; pages <= 4; ++pages) {
        SCOPED_TRACE("room for " + std::to_string(pages) + " pages");
        const QByteArray before = readFile(file);
        const QString folio = QStringLiteral("/studio/%1.cvf").arg(pages);
        ASSERT_TRUE(disk.fill(pages * 4096));
        corvane::platform::LogCapture log;
        prefs.setValue(key, folio);
        const bool written = prefs.sync();
        if (written) {
            EXPECT_EQ(Preferences(file).stringValue(key), folio);
        } else {
            ++failed;
            EXPECT_EQ(readFile(file), before);
            EXPECT_EQ(log.lines()
                          .filter(QStringLiteral("Corvane: preferences not written: ") + file +
                                  QStringLiteral(": No space left on device"))
                          .size(),
                      1)
                << log.lines().join(u'\n').toStdString();
        }
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral(".filler"), QStringLiteral("prefs.ini")}));
        EXPECT_TRUE(written || pages < 4) << "four pages are room enough";
        disk.release();
        EXPECT_TRUE(prefs.sync());
        EXPECT_EQ(Preferences(file).stringValue(key), folio);
        EXPECT_EQ(Preferences(file).stringValue(QStringLiteral("vmv.key39")), QStringLiteral("value 39"));
    }
    EXPECT_GE(failed, 1);
}
