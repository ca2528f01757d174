// A logo the studio replaced is not fetched back by the sync that sends the new one: the row as the sync read it
// still names the old file, which is no longer wanted anywhere.
#include "TwoComputers.h"
#include "support/EventWaits.h"

#include <QDir>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncReplacedLogoTest : public test::TwoComputersTest {
protected:
    static QStringList brandingFiles() {
        return QDir(platform::DataFolders::brandingFolder()).entryList(QDir::Files | QDir::Hidden);
    }
    /// A chooses a new logo (its bytes `bytes`), the old file goes once the settings name the new one, and A syncs.
    QString chooseLogoAndSync(test::Computer& a, const QByteArray& bytes) {
        const QString chosen = root() + QStringLiteral("/chosen/Logo.png");
        writeFile(chosen, bytes);
        const std::optional<QString> before = a.catalogue().settings().logoPath;
        a.catalogue().importLogo(chosen);
        a.store->performSave(true);
        if (before) {
            const QString old = platform::DataFolders::brandingFolder() + u'/' + *before;
            EXPECT_TRUE(test::waitUntil([&] { return !QFileInfo::exists(old); }));
        }
        EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        return a.catalogue().settings().logoPath.value_or(QString());
    }
};

}  // namespace

TEST_F(SyncReplacedLogoTest, aReplacedLogoIsNotFetchedBackBySyncsThatSendTheNewOne) {
    test::Computer& a = open(m_a);
    QString logo;
    for (int i = 0; i < 3; ++i) {
        logo = chooseLogoAndSync(a, test::swatchPng());
        EXPECT_EQ(brandingFiles(), QStringList{logo}) << "after choice " << i + 1;
    }
    // The other computer takes the newest alone.
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b.catalogue().settings().logoPath, logo);
    EXPECT_EQ(brandingFiles(), QStringList{logo});
}
