// The names the store gives its sync files and its damaged files by renaming last through a power cut that comes
// right after: the base set aside, the held file put back, the journal kept for a base set aside, a file that did
// not read moved aside. The cut undoes every rename and removal that no sync of the data folder made lasting, as a
// disk may: a rename whose folder was not synced goes back to its old name.
#include "StoreFixture.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncBaseAside.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

class LastingRenamesTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        QDir().mkpath(DataFolders::dataRoot());
    }

    /// The files of the data folder itself, hidden ones included, each by name (a date stamp in it reads "*").
    static QStringList namesOnDisk() {
        static const QRegularExpression stamp(QStringLiteral("-\\d{8}-\\d{6}(-\\d+)?"));
        QStringList names;
        for (const QString& name : QDir(DataFolders::dataRoot()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            names << QString(name).replace(stamp, QStringLiteral("-*"));
        return names;
    }

    /// The bytes of the one file of the data folder whose name matches `pattern`.
    static QByteArray bytesOf(const QString& pattern) {
        const QStringList names = QDir(DataFolders::dataRoot()).entryList({pattern}, QDir::Files);
        EXPECT_EQ(names.size(), 1) << pattern.toStdString();
        return names.isEmpty() ? QByteArray() : readFile(DataFolders::dataFile(names.first()));
    }
};

/// An adoption of synced settings whose journal, held file and base the disk takes, but not its settings file.
SyncAdoptionWrites adoptionWithABase() {
    SyncAdoptionWrites writes;
    writes.working = std::make_shared<const SyncPayload>();
    writes.after.files.emplace_back(QStringLiteral("syncBase.json"), "new base");
    return writes;
}

const QByteArray kJournalOfRow7 =
    R"({"globalsSha256":")" + QByteArray(64, '0') + R"(","files":[],"preferences":[],"rowDate":"7"})";
const QByteArray kMarkOfRow7 = R"({"why":"syncBase.json could not be written","settingsMadeAnew":false,"rowDate":7})";

}  // namespace

TEST_F(LastingRenamesTest, aNameGivenByRenamingOutlastsAPowerCutRightAfter) {
    const struct Row {
        const char* name;
        QMap<QString, QByteArray> before;  ///< files of the data folder
        std::function<void()> rename;
        QStringList after;                  ///< the data folder's files after the cut
        QMap<QString, QByteArray> holding;  ///< what some of them hold
    } rows[] = {
        {"a base set aside",
         {{"syncBase.json", "old base"}},
         [] { setSyncBaseAside(QStringLiteral("globals.json could not be read")); },
         {"syncBase.set-aside-*.json", "syncBaseSetAside.json"},
         {{"syncBase.set-aside-*.json", "old base"}}},
        {"the held file put back after the settings file could not be written",
         {{"syncHeld.json", "held before"}, {"syncBase.json", "old base"}},
         [this] {
             // A folder in the settings file's place: no file can be written there.
             QDir().mkpath(DataFolders::globalsFile());
             EXPECT_FALSE(writeSyncAdoption(adoptionWithABase(), prefs(), [](const QString&, const QString&) {}));
         },
         {"syncBase.json", "syncHeld.json"},
         {{"syncHeld.json", "held before"}, {"syncBase.json", "old base"}}},
        {"the journal kept for a base set aside",
         {{"globals.after.json", kJournalOfRow7}, {"syncBaseSetAside.json", kMarkOfRow7}},
         [this] { completeAfterGlobalsJournal(prefs()); },
         {"globals.after.kept.json", "syncBaseSetAside.json"},
         {{"globals.after.kept.json", kJournalOfRow7}}},
        {"a settings file that did not read moved aside",
         {{"globals.json", R"({"settings":)"}},
         [] { moveAsideUnreadable(DataFolders::globalsFile(), QStringLiteral("cut short")); },
         {"globals.unreadable-*.json"},
         {{"globals.unreadable-*.json", R"({"settings":)"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(DataFolders::dataRoot()).removeRecursively();
        QDir().mkpath(DataFolders::dataRoot());
        for (const auto& [name, bytes] : row.before.asKeyValueRange()) writeFile(DataFolders::dataFile(name), bytes);

        test::PowerCut powerCut(DataFolders::dataRoot());
        row.rename();
        EXPECT_EQ(powerCut.cut().join(u',').toStdString(), "") << "nothing comes back";
        EXPECT_EQ(namesOnDisk().join(u',').toStdString(), row.after.join(u',').toStdString());
        for (const auto& [pattern, bytes] : row.holding.asKeyValueRange())
            EXPECT_EQ(bytesOf(pattern), bytes) << pattern.toStdString();
    }
}

// What the rows above rely on: a cut brings back what no sync of the folder made lasting, the last change first.
TEST_F(LastingRenamesTest, aPowerCutUndoesTheRenamesAndRemovalsNoSyncOfTheirFolderMadeLasting) {
    const QString folder = DataFolders::dataRoot();
    const auto path = [&folder](const char* name) { return folder + u'/' + QLatin1String(name); };
    const auto named = [&path](const char* name) { return QFile::encodeName(path(name)); };
    for (const char* name : {"a", "b", "c", "d"}) writeFile(path(name), name);

    test::PowerCut powerCut(folder);
    ASSERT_EQ(::rename(named("d").constData(), named("e").constData()), 0);
    ASSERT_TRUE(platform::syncFolderOf(path("e"))) << "what came before lasts";
    ASSERT_EQ(::rename(named("a").constData(), named("b").constData()), 0);  // replaces b
    ASSERT_EQ(::unlink(named("c").constData()), 0);
    ASSERT_EQ(::rename(named("e").constData(), named("f").constData()), 0);

    EXPECT_EQ(powerCut.cut().join(u',').toStdString(), "e,c,a,b");
    EXPECT_EQ(namesOnDisk().join(u',').toStdString(), "a,b,c,e");
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(readFile(path(name)), QByteArray(name)) << name;
    EXPECT_EQ(readFile(path("e")), "d");
}
