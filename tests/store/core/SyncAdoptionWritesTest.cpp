// Taking over synced settings writes the held file, the settings file and what describes it in one order: a
// write that fails stops it where every item is still in one of the two files and nothing describes a settings
// file the disk does not hold, and says where it stopped; a journal that cannot be read at start is kept, and
// the sync base set aside with it.
#include "StoreFixture.h"
#include "model/Json.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncBaseAside.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

class SyncAdoptionWritesTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        QDir().mkpath(DataFolders::dataRoot());
    }
    /// Oak in the settings file, Ash held for want of its picture; base "old base", date "old date".
    void writeBefore() {
        m_oldGlobals =
            *json::serialize(Globals{AppSettings{}, std::vector{test::frameWithSwatch(QStringLiteral("Oak"))}, {}});
        writeFile(DataFolders::globalsFile(), m_oldGlobals);
        HeldSyncItems held;
        held.frames.push_back({test::frameWithSwatch(QStringLiteral("Ash")), std::nullopt});
        m_oldHeld = *json::serialize(held);
        writeFile(heldSyncItemsFile(), m_oldHeld);
        writeFile(syncBaseFile(), "old base");
        prefs().setValue(kDateKey, QStringLiteral("old date"));
    }
    /// Ash's picture arrived: it moves into the settings file, with a new base and date.
    SyncAdoptionWrites adoption() {
        SyncAdoptionWrites writes;
        writes.working = std::make_shared<const SyncPayload>(
            SyncPayload{AppSettings{},
                        {test::frameWithSwatch(QStringLiteral("Ash")), test::frameWithSwatch(QStringLiteral("Oak"))},
                        {}});
        writes.heldBefore.frames.push_back({test::frameWithSwatch(QStringLiteral("Ash")), std::nullopt});
        writes.after.files.emplace_back(QStringLiteral("syncBase.json"), "new base");
        writes.after.preferences.emplace_back(kDateKey, QStringLiteral("new date"));
        return writes;
    }
    /// Makes `name` of the data folder a folder, which no file write can replace.
    static void blockWritesTo(const QString& name) { QDir().mkpath(DataFolders::dataFile(name)); }

    static std::optional<QByteArray> fileBytes(const QString& path) {
        if (!QFileInfo(path).isFile()) return std::nullopt;
        return readFile(path);
    }

    const QString kDateKey = QStringLiteral("vmv.settings.localModifiedAt");
    QByteArray m_oldGlobals, m_oldHeld;
};

}  // namespace

TEST_F(SyncAdoptionWritesTest, aWriteThatFailsStopsTheAdoptionWhereTheFilesStillAgree) {
    struct Case {
        const char* blocked;
        bool applied;  ///< the settings file holds the adoption
    };
    for (const Case& c : {Case{"globals.after.json", false}, Case{"syncHeld.json", false}, Case{"globals.json", false},
                          Case{"syncBase.json", true}}) {
        SCOPED_TRACE(c.blocked);
        QDir(DataFolders::dataRoot()).removeRecursively();
        QDir().mkpath(DataFolders::dataRoot());
        writeBefore();
        const bool globalsBlocked = QLatin1String(c.blocked) == u"globals.json";
        if (globalsBlocked) QFile::remove(DataFolders::globalsFile());
        if (QLatin1String(c.blocked) == u"syncHeld.json") QFile::remove(heldSyncItemsFile());
        if (QLatin1String(c.blocked) == u"syncBase.json") QFile::remove(syncBaseFile());
        blockWritesTo(QString::fromLatin1(c.blocked));

        QStringList failures;
        const SyncWriteOutcome outcome = writeSyncAdoption(
            adoption(), prefs(), [&](const QString& operation, const QString&) { failures << operation; });
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().file, QString::fromLatin1(c.blocked));
        EXPECT_EQ(outcome.error().applied, c.applied);
        EXPECT_FALSE(QFileInfo::exists(afterGlobalsJournalFile()) && QFileInfo(afterGlobalsJournalFile()).isFile())
            << "no journal is left to complete";
        const std::optional<QByteArray> globals = fileBytes(DataFolders::globalsFile());
        const auto working = json::parse<Globals>(globals.value_or(QByteArray()));
        if (c.applied) {
            ASSERT_TRUE(working);
            EXPECT_EQ(working->frames->size(), 2u);
            EXPECT_TRUE(readSyncBaseAside()) << "the base that could not follow is set aside";
        } else {
            EXPECT_EQ(globals, globalsBlocked ? std::nullopt : std::optional(m_oldGlobals));
            EXPECT_EQ(fileBytes(syncBaseFile()), std::optional<QByteArray>("old base"));
            EXPECT_EQ(prefs().stringValue(kDateKey), QStringLiteral("old date"));
            // Ash is still held wherever the held file could be written (the old items and the new together).
            if (const auto held = fileBytes(heldSyncItemsFile())) {
                EXPECT_EQ(json::parse<HeldSyncItems>(*held)->frames.size(), 1u);
            }
        }
    }
}

TEST_F(SyncAdoptionWritesTest, aJournalThatCannotBeReadIsKeptAndTheBaseSetAside) {
    writeBefore();
    const QByteArray torn = R"({"globalsSha256":"9f86d081884c7d659a2feaa0c55ad015)";
    writeFile(afterGlobalsJournalFile(), torn);
    platform::LogCapture log;
    auto store = makeDocument();

    EXPECT_FALSE(QFileInfo::exists(afterGlobalsJournalFile()));
    const QStringList kept =
        QDir(DataFolders::dataRoot()).entryList({QStringLiteral("globals.after.unreadable-*.json")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << "the journal is kept for a person to look at";
    EXPECT_EQ(readFile(DataFolders::dataFile(kept.first())), torn);
    EXPECT_TRUE(readSyncBaseAside()) << "the next sync takes the shared settings";
    EXPECT_FALSE(QFileInfo::exists(syncBaseFile()));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: globals.after.json could not be read")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(prefs().stringValue(kDateKey), QStringLiteral("old date"));
}
