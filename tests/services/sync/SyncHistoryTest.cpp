// The sync history keeps what a status named as kept: a copy of this computer's settings that a sync replaced
// without its base outlives any number of ordinary syncs after it, whatever the clock named the copies by; and a sync
// that cannot keep that copy replaces nothing and says why, until it can.
#include "TwoComputers.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "services/sync/SyncBackend.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QLocale>

#include <optional>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

const QString kLostBaseTold = QStringLiteral(
    "settings here that differed from the studio's were replaced by them, as this computer's sync base was lost, and "
    "kept in the sync history (syncHistory/");

class SyncHistoryTest : public test::TwoComputersTest {
protected:
    /// B sets the VAT to `vat` and stops before it sends it; its base is lost. The next sync opened on B finds it so.
    void bLosesItsBaseOverAnUnsentVat(double vat) {
        setVat(open(m_b), vat);
        m_b.sync.reset();
        m_b.store.reset();
        ASSERT_TRUE(QFile::remove(m_b.dataRoot + QStringLiteral("/syncBase.json")));
    }
    /// The copy in the sync history that the status `setAside` names; empty when it names none.
    static QString keptCopyNamedBy(const QString& setAside) {
        if (!setAside.startsWith(kLostBaseTold) || !setAside.endsWith(u')')) return {};
        return setAside.mid(kLostBaseTold.size()).chopped(1);
    }
    /// Another computer changes the slide time in the row, dated later than anything B holds: B's next sync pulls.
    void anotherComputerChangesTheRow(int round) {
        const QJsonObject row = rawRow();
        QJsonObject data = row.value(QStringLiteral("data")).toObject();
        QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
        settings.insert(QStringLiteral("slideDuration"), 3 + round % 7);
        data.insert(QStringLiteral("settings"), settings);
        const qint64 date = parseRowDate(row.value(QStringLiteral("updated_at")).toString()).value_or(0) + 10;
        writeRawRow(data, formatRowDate(date));
    }
    static QStringList historyCopies() {
        return QDir(platform::DataFolders::syncHistoryFolder()).entryList({QStringLiteral("*.json")}, QDir::Files);
    }
    static std::optional<store::SyncPayload> historyCopy(const QString& name) {
        auto read = json::parse<store::SyncPayload>(
            readFile(platform::DataFolders::syncHistoryFolder() + QLatin1Char('/') + name));
        return read ? std::optional(std::move(*read)) : std::nullopt;
    }
};

QString stampOf(const QDateTime& at) {
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(at, QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

}  // namespace

// B's base is lost over an unsent VAT: its sync keeps B's settings in the history and says so. Then fifty ordinary
// syncs each pull another computer's change and record a copy of their own. The copy the status named is still there
// holding B's VAT, and of the ordinary copies the forty recorded last, whether B's clock was right, behind when it
// kept B's copy, or set back halfway through the syncs after it.
TEST_F(SyncHistoryTest, aKeptCopyOutlivesAnyNumberOfOrdinarySyncs) {
    struct Case {
        const char* label;
        qint64 keptBehind;   ///< seconds B's clock ran behind as it kept its copy
        qint64 laterBehind;  ///< seconds it ran behind for the last half of the syncs after
    };
    const Case cases[] = {{"the clock right", 0, 0},
                          {"the clock two hours behind as the copy was kept", 2 * 3600, 0},
                          {"the clock set back a year halfway through the syncs after", 0, 365 * 24 * 3600}};
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 40;
    const int rounds = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDateTime now = QDateTime::currentDateTime();
        qint64 behind = c.keptBehind;
        QStringList named;
        m_wallClock = [&] {
            now = now.addSecs(61);
            named << stampOf(now.addSecs(-behind));
            return now.addSecs(-behind);
        };
        ASSERT_NO_FATAL_FAILURE(bLosesItsBaseOverAnUnsentVat(vat += 1));
        test::Computer& b = open(m_b);
        const SyncStatus lost = run(b, b.sync->syncNow());
        ASSERT_EQ(lost.kind, SyncStatus::Kind::synced) << lost.message.toStdString();
        const QString kept = keptCopyNamedBy(lost.setAside);
        ASSERT_FALSE(kept.isEmpty()) << lost.setAside.toStdString();

        behind = 0;
        for (int round = 0; round < rounds; ++round) {
            if (round == rounds / 2) behind = c.laterBehind;
            anotherComputerChangesTheRow(round);
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced) << round;
        }
        const QStringList copies = historyCopies();
        ASSERT_TRUE(copies.contains(kept)) << "the copy the status named was pruned";
        const std::optional<store::SyncPayload> copy = historyCopy(kept);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->settings.vatRatePercent, vat);
        ASSERT_GE(named.size(), 40);
        for (const QString& stamp : named.mid(named.size() - 40))
            EXPECT_TRUE(std::ranges::any_of(copies, [&](const QString& name) { return name.startsWith(stamp); }))
                << "a copy among the forty recorded last was pruned: " << stamp.toStdString();
        EXPECT_EQ(copies.size(), 40 + 1) << "forty ordinary copies beside the kept one";
        // The next round starts from B's base lost again, with a history of its own.
        m_b.sync.reset();
        m_b.store.reset();
        QDir(m_b.dataRoot + QStringLiteral("/syncHistory")).removeRecursively();
    }
    m_wallClock = nullptr;
}

// B's base is lost over an unsent VAT while its history folder takes no file (read-only). The sync replaces nothing:
// B keeps its VAT, the row keeps the studio's, and the status says why instead of "Synced". Each sync tries again;
// once the folder takes the copy, the sync keeps it, replaces B's values and says where they are.
TEST_F(SyncHistoryTest, aLostBaseWhoseSettingsCannotBeKeptReplacesNothing) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    const double studioVat = rowVat();
    ASSERT_NO_FATAL_FAILURE(bLosesItsBaseOverAnUnsentVat(studioVat + 7));
    test::Computer& b = open(m_b);
    const QString history = platform::DataFolders::syncHistoryFolder();
    ASSERT_TRUE(QDir().mkpath(history));
    const QStringList before = historyCopies();
    {
        test::ReadOnlyFolder readOnly(history);
        ASSERT_TRUE(readOnly.ready());
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            const SyncStatus status = run(b, b.sync->syncNow());
            b.store->saveQueue().drain();
            EXPECT_EQ(status.kind, SyncStatus::Kind::error);
            EXPECT_TRUE(status.message.startsWith(QStringLiteral("Nothing was replaced")))
                << status.message.toStdString();
            EXPECT_EQ(b.catalogue().settings().vatRatePercent, studioVat + 7) << "B's VAT was replaced";
            EXPECT_EQ(rowVat(), studioVat);
        }
    }
    EXPECT_EQ(historyCopies(), before);
    test::Computer& b2 = open(m_b);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, studioVat + 7) << "B's settings file was replaced";
    const SyncStatus status = run(b2, b2.sync->syncNow());
    ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
    const QString kept = keptCopyNamedBy(status.setAside);
    ASSERT_FALSE(kept.isEmpty()) << status.setAside.toStdString();
    const std::optional<store::SyncPayload> copy = historyCopy(kept);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->settings.vatRatePercent, studioVat + 7);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, studioVat);
}
