/*
 * Resolves the application's folders under the test's own home and checks where they land, which
 * of them are made, and when folders under earlier names are taken over. A resolved location is
 * kept for the whole process, so a test that changes CORVANE_DATA_ROOT has to reset DataFolders
 * before it asks again. Files that a takeover should find are laid out before the first request.
 * The data root and the backups folder are settled separately: the variable moves only the first.
 */
#include "platform/DataFolders.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

using corvane::platform::DataFolders;

class DataFoldersTest : public corvane::test::IsolatedTest {
protected:
    QString appSupport() const { return home() + QStringLiteral("/.local/share"); }
    QString documents() const { return home() + QStringLiteral("/Documents"); }
    void useDefaultLocation() {
        // The variable goes before the reset, so that nothing resolved afterwards can still pick
        // it up.
        qunsetenv("CORVANE_DATA_ROOT");
        DataFolders::resetForTesting();
    }
};

TEST_F(DataFoldersTest, environmentVariableWithTildeNamesAFolderInHome) {
    // No shell expands this tilde, since qputenv stores the text as it is; DataFolders has to turn
    // it into the home folder.
    qputenv("CORVANE_DATA_ROOT", "~/StudioData");
    DataFolders::resetForTesting();
    EXPECT_EQ(DataFolders::dataRoot(), home() + QStringLiteral("/StudioData"));
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/StudioData")).isDir());
    EXPECT_FALSE(QFileInfo::exists(appSupport() + QStringLiteral("/Corvane View")));
    // The backups folder is not moved by the variable.
    EXPECT_EQ(DataFolders::backupsFolder(), documents() + QStringLiteral("/Corvane Backups"));
}

TEST_F(DataFoldersTest, emptyVariableCountsAsUnset) {
    qputenv("CORVANE_DATA_ROOT", "");
    DataFolders::resetForTesting();
    EXPECT_EQ(DataFolders::dataRoot(), appSupport() + QStringLiteral("/Corvane View"));
    EXPECT_TRUE(QFileInfo(DataFolders::dataRoot()).isDir());
}

TEST_F(DataFoldersTest, earlierFoldersAreTakenOverOnlyWhenTheNewOnesAreMissing) {
    writeFile(appSupport() + QStringLiteral("/Velmora/globals.json"), "{}");
    writeFile(documents() + QStringLiteral("/Velmora Backups/old.cvf"), "x");
    useDefaultLocation();
    // This covers the new folders being missing; the next test has old and new side by side. The
    // old folder has to be gone as well, so a copy would not pass.
    EXPECT_TRUE(QFileInfo::exists(DataFolders::dataRoot() + QStringLiteral("/globals.json")));
    EXPECT_FALSE(QFileInfo::exists(appSupport() + QStringLiteral("/Velmora")));
    EXPECT_TRUE(QFileInfo::exists(DataFolders::backupsFolder() + QStringLiteral("/old.cvf")));
    EXPECT_FALSE(QFileInfo::exists(documents() + QStringLiteral("/Velmora Backups")));
}

TEST_F(DataFoldersTest, bothPresentMovesNothing) {
    writeFile(appSupport() + QStringLiteral("/Velmora/old.json"), "{}");
    writeFile(appSupport() + QStringLiteral("/Corvane View/new.json"), "{}");
    writeFile(documents() + QStringLiteral("/Velmora Backups/a"), "x");
    writeFile(documents() + QStringLiteral("/Corvane Backups/b"), "x");
    useDefaultLocation();
    // Both locations are asked for first, so that a takeover has had its chance to happen before
    // the checks that the old files are still in place.
    DataFolders::dataRoot();
    DataFolders::backupsFolder();
    EXPECT_TRUE(QFileInfo::exists(appSupport() + QStringLiteral("/Velmora/old.json")));
    EXPECT_FALSE(QFileInfo::exists(DataFolders::dataRoot() + QStringLiteral("/old.json")));
    EXPECT_TRUE(QFileInfo::exists(documents() + QStringLiteral("/Velmora Backups/a")));
}

TEST_F(DataFoldersTest, locationsResolveOnceAndFilesAreNotCreated) {
    const QString cache = DataFolders::cacheFolder();
    EXPECT_EQ(cache, dataRoot() + QStringLiteral("/cache"));
    EXPECT_TRUE(QFileInfo(cache).isDir());
    // Deleted behind the back of DataFolders: the second request gives the same path but leaves
    // the folder missing, so a caller cannot count on a request to bring it back.
    QDir(cache).removeRecursively();
    EXPECT_EQ(DataFolders::cacheFolder(), cache);
    EXPECT_FALSE(QFileInfo::exists(cache)) << "a resolved folder is not made again";

    EXPECT_EQ(DataFolders::globalsFile(), dataRoot() + QStringLiteral("/globals.json"));
    EXPECT_EQ(DataFolders::libraryFile(), dataRoot() + QStringLiteral("/library.json"));
    // For a file only the path is given, while the folders below exist as soon as they are asked
    // for.
    EXPECT_FALSE(QFileInfo::exists(DataFolders::libraryFile()));
    const QStringList folders = {DataFolders::musicFolder(),   DataFolders::framesFolder(),       DataFolders::brandingFolder(),
                                 DataFolders::roomsFolder(),   DataFolders::albumSwatchesFolder(), DataFolders::cartFolder(),
                                 DataFolders::designsFolder(), DataFolders::syncHistoryFolder()};
    for (const QString& f : folders) EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
}

TEST_F(DataFoldersTest, concurrentFirstUseResolvesOnce) {
    useDefaultLocation();
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element and no lock is needed; the
    // joins come before anything is read.
    std::vector<QString> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = DataFolders::cacheFolder(); });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
}
