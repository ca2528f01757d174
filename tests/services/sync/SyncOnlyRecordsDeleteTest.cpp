// Only a deletion record deletes. An item missing from the row, or from this computer's files, is no person
// deleting it, and a key the row lacks is no change: a broken row holding only the currency, a held moulding whose
// "syncHeld.json" was lost, take nothing away from any computer. A deletion made with an earlier version, which
// recorded deletions only when it synced, still goes everywhere.
#include "TwoComputers.h"
#include "services/sync/SettingsMerge.h"

#include <QDir>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncOnlyRecordsDeleteTest : public test::TwoComputersTest {
protected:
    static std::vector<QString> syncedFrameNames(test::Computer& c) {
        std::vector<QString> names;
        for (const FrameStyle& f : c.catalogue().syncSnapshot()->frames) names.push_back(f.name);
        return names;
    }
    int rowRecords() {
        return int(rawRow()
                       .value(QStringLiteral("data"))
                       .toObject()
                       .value(QStringLiteral("settings"))
                       .toObject()
                       .value(QStringLiteral("syncTombstones"))
                       .toArray()
                       .size());
    }
    /// A holds Oak as its default frame, the VAT 12.5, two payment methods and a Wall tag of its own, and both
    /// computers share them.
    void studioSettingsShared() {
        test::Computer& a = open(m_a);
        addFrame(a, QStringLiteral("Oak"));
        a.catalogue().editSettings([oak = frameId(a, QStringLiteral("Oak"))](AppSettings& s) {
            s.defaultFrameID = oak;
            s.vatRatePercent = 12.5;
            s.paymentMethods = {QStringLiteral("Cash"), QStringLiteral("Card")};
            s.tags.push_back(TagDef{QUuid::createUuid(), QStringLiteral("Wall"), QStringLiteral("w"), std::nullopt});
        });
        a.store->performSave(true);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
    static void expectStudioSettings(test::Computer& c) {
        const AppSettings& s = c.catalogue().settings();
        EXPECT_TRUE(has(c.frameNames(), "Oak"));
        EXPECT_TRUE(s.defaultFrameID) << "the default frame is an optional key, which a whole record alone unsets";
        EXPECT_EQ(s.vatRatePercent, 12.5);
        EXPECT_EQ(s.paymentMethods, (std::vector<QString>{QStringLiteral("Cash"), QStringLiteral("Card")}));
        EXPECT_TRUE(std::any_of(s.tags.begin(), s.tags.end(), [](const TagDef& t) { return t.name == u"Wall"; }));
        EXPECT_TRUE(s.syncTombstones.empty());
    }
};

}  // namespace

// A row written by a broken client or by hand holds only the currency, under a newer date. A's sync (pulling it,
// or pushing a change of A's over it) takes the currency and deletes nothing; the row is whole again afterwards,
// and B keeps everything too.
TEST_F(SyncOnlyRecordsDeleteTest, aRowHoldingOnlyTheCurrencyDeletesNothing) {
    ASSERT_NO_FATAL_FAILURE(studioSettingsShared());
    for (const bool aPushes : {false, true}) {
        SCOPED_TRACE(aPushes ? "A pushes a change over it" : "A pulls it");
        const QString currency = aPushes ? QStringLiteral("EUR") : QStringLiteral("USD");
        const QJsonObject broken{{QStringLiteral("settings"), QJsonObject{{QStringLiteral("currencyCode"), currency}}},
                                 {QStringLiteral("frames"), QJsonArray()},
                                 {QStringLiteral("customLayouts"), QJsonArray()}};
        writeRawRow(broken, formatRowDate(QDateTime::currentMSecsSinceEpoch()));
        test::Computer& a = open(m_a);
        if (aPushes) setSlideDuration(a, 9);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(a.catalogue().settings().currencyCode, currency);
        expectStudioSettings(a);
        EXPECT_EQ(rowFrameNames(), std::vector<QString>{QStringLiteral("Oak")});
        EXPECT_EQ(rowVat(), 12.5);
        EXPECT_EQ(rowRecords(), 0);

        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(b.catalogue().settings().currencyCode, currency);
        expectStudioSettings(b);
    }
}

// B holds Maple back until its picture arrives; "syncHeld.json" is lost while B is closed. B's next sync (a push
// of B's own change, a pull of A's, or one with nothing changed anywhere) neither deletes Maple anywhere nor loses
// it on B: it is held again.
TEST_F(SyncOnlyRecordsDeleteTest, aHeldMouldingWhoseFileIsLostIsNotDeleted) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Maple"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    loseObject(QStringLiteral("/frames/Maple.png"));
    enum class Next { bPushes, bPulls, nothingChanged };
    const std::vector<std::pair<const char*, Next>> cases{{"B pushes its change", Next::bPushes},
                                                          {"B pulls A's change", Next::bPulls},
                                                          {"nothing changed anywhere", Next::nothingChanged}};
    for (const auto& [label, next] : cases) {
        SCOPED_TRACE(label);
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(b.catalogue().heldSyncItems().size(), 1u) << "Maple waits for its picture";
        b.sync.reset();
        b.store.reset();
        ASSERT_TRUE(QFile::remove(m_b.dataRoot + QStringLiteral("/syncHeld.json")));

        if (next == Next::bPulls) {
            test::Computer& a2 = open(m_a);
            setVat(a2, 14);
            ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
            // A's push sent the picture the bucket lacked: it is lost again, so that B still waits for it.
            loseObject(QStringLiteral("/frames/Maple.png"));
        }
        test::Computer& b2 = open(m_b);
        ASSERT_FALSE(has(syncedFrameNames(b2), "Maple")) << "the file that held it is gone";
        if (next == Next::bPushes) setVat(b2, 7);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(has(rowFrameNames(), "Maple"));
        EXPECT_EQ(rowRecords(), 0);
        EXPECT_TRUE(has(syncedFrameNames(b2), "Maple"));
        EXPECT_EQ(b2.catalogue().heldSyncItems().size(), 1u) << "held again";
        EXPECT_TRUE(b2.catalogue().recycleBin().empty());

        test::Computer& a3 = open(m_a);
        ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(has(a3.frameNames(), "Maple"));
        EXPECT_TRUE(a3.catalogue().recycleBin().empty());
    }
}

// B deleted Ash with an earlier version, which would have recorded it at B's next sync, and B then took this
// version: its first start records the deletion, and it goes everywhere, into A's recycle bin. Also when that
// first start is stopped before the debounced save writes the record: the next start records it again.
TEST_F(SyncOnlyRecordsDeleteTest, aDeletionMadeBeforeTheUpgradeStillGoes) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Ash"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_TRUE(has(b.frameNames(), "Ash"));
    b.sync.reset();
    b.store.reset();

    // The earlier version's deletion: the moulding gone from "globals.json", no record of it, and this version
    // never started on B.
    const QString globals = m_b.dataRoot + QStringLiteral("/globals.json");
    QFile file(globals);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray frames;
    for (const QJsonValue& f : saved.value(QStringLiteral("frames")).toArray())
        if (f.toObject().value(QStringLiteral("name")).toString() != u"Ash") frames.append(f);
    saved.insert(QStringLiteral("frames"), frames);
    writeFile(globals, QJsonDocument(saved).toJson(QJsonDocument::Compact));
    m_b.prefs->remove(QStringLiteral("vmv.didRecordDeletionsSinceSyncBase"));
    m_b.prefs->sync();
    const QString upgraded = root() + QStringLiteral("/upgraded");
    saveDisk(m_b, upgraded);
    const QJsonObject rowBefore = rawRow();

    for (const bool stoppedFirst : {true, false}) {
        SCOPED_TRACE(stoppedFirst ? "the first start stopped before its save" : "the first start runs on");
        restoreDisk(m_b, upgraded);
        ASSERT_NO_FATAL_FAILURE(putRow(rowBefore));
        if (stoppedFirst) {
            test::Computer& started = open(m_b);
            ASSERT_EQ(started.catalogue().recycleBin().size(), 1u);
            // A kill now: what the preferences hold has reached their file, the debounced save has not run.
            started.prefs->sync();
            const QString stopped = root() + QStringLiteral("/stopped");
            saveDisk(m_b, stopped);
            restoreDisk(m_b, stopped);
        }
        test::Computer& b2 = open(m_b);
        ASSERT_EQ(b2.catalogue().recycleBin().size(), 1u);
        b2.store->flushPendingSave();
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(has(b2.frameNames(), "Ash"));
        EXPECT_FALSE(has(rowFrameNames(), "Ash"));
        EXPECT_TRUE(has(rowFrameNames(), "Oak"));

        test::Computer& a2 = open(m_a);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(has(a2.frameNames(), "Ash"));
        ASSERT_EQ(a2.catalogue().recycleBin().size(), 1u);
        EXPECT_EQ(a2.catalogue().recycleBin().front().name, QStringLiteral("Ash"));
    }
}

// A deletion whose record is older than the time a record keeps its copy of the item (180 days): B last synced
// before it and still holds Oak. B's sync takes the deletion, and does not push Oak back.
TEST_F(SyncOnlyRecordsDeleteTest, aDeletionOlderThanTheRecordsCopyStillHolds) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    const QString bBefore = root() + QStringLiteral("/b-before-old-deletion");
    m_b.sync.reset();
    m_b.store.reset();
    m_b.prefs->sync();
    saveDisk(m_b, bBefore);
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Ash"));
    a.catalogue().deleteFrame(frameId(a, QStringLiteral("Oak")));
    a.store->flushPendingSave();
    a.store->performSave(true);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_EQ(rowRecords(), 1);

    // The row as it stands 200 days after the deletion: its record dated so, written a moment ago.
    QJsonObject row = rawRow();
    QJsonObject data = row.value(QStringLiteral("data")).toObject();
    QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
    QJsonArray records = settings.value(QStringLiteral("syncTombstones")).toArray();
    QJsonObject record = records.first().toObject();
    record.insert(QStringLiteral("deletedAt"), Date::now().addingSeconds(-200 * 86400.0).sinceReference);
    records.replace(0, record);
    settings.insert(QStringLiteral("syncTombstones"), records);
    data.insert(QStringLiteral("settings"), settings);
    writeRawRow(data, formatRowDate(QDateTime::currentMSecsSinceEpoch()));

    for (const bool bChangedFirst : {false, true}) {
        SCOPED_TRACE(bChangedFirst ? "B changed something first" : "B only syncs");
        test::Computer& b = open(m_b);
        ASSERT_TRUE(has(b.frameNames(), "Oak"));
        if (bChangedFirst) setVat(b, 8);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(has(b.frameNames(), "Oak"));
        EXPECT_TRUE(has(b.frameNames(), "Ash"));
        EXPECT_FALSE(has(rowFrameNames(), "Oak"));
        EXPECT_EQ(rowRecords(), 1) << "the record is kept, without its copy of Oak";
        EXPECT_TRUE(b.catalogue().recycleBin().empty());
        // Again from B's disk as it was before the sync.
        restoreDisk(m_b, bBefore);
    }
}

// A row that lacks keys every version writes (a broken client's write, a hand edit): the tax rate, the tags and the
// payment methods, or its list of mouldings or of custom layouts, missing or null; left at its date or dated newer.
// A's sync, with nothing of its own to send, writes the row whole again with the studio's values, and a new computer
// of the studio then takes those, not built-in ones.
TEST_F(SyncOnlyRecordsDeleteTest, aRowLackingKeysIsWrittenWholeAgain) {
    ASSERT_NO_FATAL_FAILURE(studioSettingsShared());
    struct Lack {
        const char* label;
        std::vector<const char*> settingsKeys;
        const char* list;
        bool asNull;
    };
    const Lack lacks[] = {{"settings keys", {"vatRatePercent", "tags", "paymentMethods"}, nullptr, false},
                          {"the mouldings", {}, "frames", false},
                          {"the mouldings as null", {}, "frames", true},
                          {"the custom layouts", {}, "customLayouts", false}};
    int round = 0;
    for (const Lack& lack : lacks)
        for (const bool datedNewer : {false, true}) {
            SCOPED_TRACE(std::string(lack.label) + (datedNewer ? ", dated newer" : ", at its date"));
            const QJsonObject read = rawRow();
            QJsonObject data = read.value(QStringLiteral("data")).toObject();
            QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
            for (const char* key : lack.settingsKeys) settings.remove(QString::fromLatin1(key));
            data[QStringLiteral("settings")] = settings;
            if (lack.list) {
                if (lack.asNull)
                    data[QString::fromLatin1(lack.list)] = QJsonValue::Null;
                else
                    data.remove(QString::fromLatin1(lack.list));
            }
            writeRawRow(data, datedNewer ? formatRowDate(QDateTime::currentMSecsSinceEpoch())
                                         : read.value(QStringLiteral("updated_at")).toString());
            ASSERT_EQ(keysLacked(rowSettings()).size(), lack.settingsKeys.size());

            test::Computer& a = open(m_a);
            ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
            EXPECT_TRUE(keysLacked(rowSettings()).empty());
            const QJsonObject whole = rawRow().value(QStringLiteral("data")).toObject();
            EXPECT_TRUE(whole.value(QStringLiteral("frames")).isArray());
            EXPECT_TRUE(whole.value(QStringLiteral("customLayouts")).isArray());
            EXPECT_EQ(rowFrameNames(), std::vector<QString>{QStringLiteral("Oak")});
            EXPECT_EQ(rowVat(), 12.5);
            expectStudioSettings(a);

            m_b.sync.reset();
            m_b.store.reset();
            QDir(m_b.dataRoot).removeRecursively();
            m_b.prefs = std::make_unique<platform::Preferences>(m_b.dataRoot +
                                                                QStringLiteral("-prefs-new-%1.ini").arg(++round));
            m_b.prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
            test::Computer& b = open(m_b);
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
            expectStudioSettings(b);
        }
}
