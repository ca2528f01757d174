// A merge without a base: a computer's first copy, and a computer that lost "syncBase.json". Each merges against
// its own settings as they stood when it found no base (a new computer's are the built-in ones), so a setting it
// never changed takes the other computer's value, and what it changed since keeps its own.
#include "TwoComputers.h"
#include "model/Json.h"
#include "store/core/SaveQueue.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncMissingBaseTest : public test::TwoComputersTest {
protected:
    double rowUplift(const char* frame) {
        const QJsonArray frames =
            rawRow().value(QStringLiteral("data")).toObject().value(QStringLiteral("frames")).toArray();
        for (const QJsonValue& f : frames)
            if (f.toObject().value(QStringLiteral("name")).toString() == QLatin1String(frame))
                return f.toObject().value(QStringLiteral("priceUplift")).toDouble();
        return -1;
    }
    static double uplift(test::Computer& c, const char* frame) {
        for (const FrameStyle& f : c.catalogue().frames())
            if (f.name == QLatin1String(frame)) return f.priceUplift;
        return -1;
    }
};

}  // namespace

// Two new computers push their first copies at once. A's lands first: it named the studio. B's insert is refused,
// and B merges over A's row: the name B never changed is A's, the VAT B set is B's.
TEST_F(SyncMissingBaseTest, aFirstCopyMergesAgainstTheBuiltInSettings) {
    useProxy();
    test::Computer& a = open(m_a);
    a.catalogue().editSettings([](AppSettings& s) { s.companyName = QStringLiteral("Lumen Portraits"); });
    a.store->performSave(true);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    const QJsonObject aFirst = rawRow();
    ASSERT_NO_FATAL_FAILURE(putRow({}));

    test::Computer& b = open(m_b);
    setVat(b, 10);
    m_proxy->beforeWrites("/rest/v1/velmoraviewer_settings", [&] { putRow(aFirst); });
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowSettings().value(QStringLiteral("companyName")).toString(), QStringLiteral("Lumen Portraits"));
    EXPECT_EQ(rowVat(), 10);
    EXPECT_EQ(b.catalogue().settings().companyName, QStringLiteral("Lumen Portraits"));

    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(a2.catalogue().settings().companyName, QStringLiteral("Lumen Portraits"));
    EXPECT_EQ(a2.catalogue().settings().vatRatePercent, 10);
}

// B has synced before and lost "syncBase.json". A sets the VAT and Oak's uplift; B, which touched neither,
// changes its slide time and syncs, right away or after a start-up sync that failed and a restart, also when the
// stand-in could not be written at first (its folder refused it as B started), or again as the date of the slide
// time was to be written after it: that date is not written then, and the status says why. A's VAT and uplift stand
// on both computers and in the row, and so does B's slide time.
TEST_F(SyncMissingBaseTest, aComputerThatLostItsBaseTakesWhatItDidNotChange) {
    useProxy();
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    struct Case {
        const char* label;
        bool failedSyncAndRestart;
        double vat, upliftOfOak, slide;
        int standInRefusals = 0;
    };
    for (const Case& c : {Case{"synced at once", false, 12.5, 501, 7}, Case{"after a failed sync", true, 13.5, 502, 8},
                          Case{"its stand-in refused at first", true, 14.5, 503, 9, 1},
                          Case{"its stand-in refused twice", false, 15.5, 504, 10, 2}}) {
        SCOPED_TRACE(c.label);
        test::Computer& a = open(m_a);
        setVat(a, c.vat);
        a.catalogue().setFrameUplift(c.upliftOfOak, false, frameId(a, QStringLiteral("Oak")));
        a.store->flushPendingSave();
        a.store->performSave(true);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(rowUplift("Oak"), c.upliftOfOak);

        ASSERT_TRUE(QFile::remove(m_b.dataRoot + QStringLiteral("/syncBase.json")));
        const QString standIn = m_b.dataRoot + QStringLiteral("/syncBaseStandIn.json");
        if (c.standInRefusals > 0) {
            ASSERT_TRUE(QDir().mkpath(standIn));
        }
        test::Computer& b = open(m_b);
        b.store->saveQueue().drain();
        if (c.standInRefusals == 1) {
            ASSERT_TRUE(QDir(standIn).removeRecursively());
        }
        if (c.failedSyncAndRestart) {
            m_proxy->answerNext("GET", "/rest/v1/velmoraviewer_settings", test::httpAnswer(503, "{}"));
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::error);
        }
        const QString dateBefore = b.prefs->stringValue(QStringLiteral("vmv.settings.localModifiedAt"));
        setSlideDuration(b, c.slide);
        if (c.standInRefusals == 2) {
            b.store->saveQueue().drain();
            QCoreApplication::processEvents();
            EXPECT_EQ(b.sync->status().message,
                      QStringLiteral("The sync did not finish: cannot save syncBaseStandIn.json (Is a directory)."));
            EXPECT_EQ(b.prefs->stringValue(QStringLiteral("vmv.settings.localModifiedAt")), dateBefore);
            ASSERT_TRUE(QDir(standIn).removeRecursively());
        }
        test::Computer& b2 = c.failedSyncAndRestart ? open(m_b) : b;
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), c.vat);
        EXPECT_EQ(rowUplift("Oak"), c.upliftOfOak);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), c.slide);
        EXPECT_EQ(b2.catalogue().settings().vatRatePercent, c.vat);
        EXPECT_EQ(uplift(b2, "Oak"), c.upliftOfOak);

        test::Computer& a2 = open(m_a);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(a2.catalogue().settings().vatRatePercent, c.vat);
        EXPECT_EQ(uplift(a2, "Oak"), c.upliftOfOak);
        EXPECT_EQ(a2.catalogue().settings().slideDuration, c.slide);
    }
}

// B's person sets the VAT and B is stopped before the edit is sent, before or after its date reached the disk; then
// B's base is lost: removed, or unreadable. Without it the sync cannot tell B's edit from a value the studio changed,
// and takes the studio's; but it keeps B's settings in the sync history first, and the status says where, in this
// run's every sync. A computer whose base was lost while it held nothing of its own to send is told nothing.
TEST_F(SyncMissingBaseTest, aLostBaseSaysWhereTheSettingsItReplacedWent) {
    enum class Lost { removed, unreadable };
    enum class Edit { dated, undated, none };
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    const double studioVat = rowVat();
    double vat = 30;
    for (const Lost lost : {Lost::removed, Lost::unreadable}) {
        for (const Edit edit : {Edit::dated, Edit::undated, Edit::none}) {
            SCOPED_TRACE(testing::Message() << int(lost) << ' ' << int(edit));
            const QString dateKey = QStringLiteral("vmv.settings.localModifiedAt");
            const QString dateBefore = m_b.prefs->stringValue(dateKey);
            if (edit != Edit::none) setVat(open(m_b), vat += 1);
            m_b.sync.reset();
            m_b.store.reset();
            if (edit == Edit::undated) m_b.prefs->setValue(dateKey, dateBefore);
            const QString base = m_b.dataRoot + QStringLiteral("/syncBase.json");
            QFile::remove(base);
            if (lost == Lost::unreadable) writeFile(base, R"({"settings":{"vatRate)");
            test::Computer& b = open(m_b);
            const SyncStatus status = run(b, b.sync->syncNow());
            ASSERT_EQ(status.kind, SyncStatus::Kind::synced);
            EXPECT_EQ(rowVat(), studioVat);
            EXPECT_EQ(b.catalogue().settings().vatRatePercent, studioVat);
            if (edit == Edit::none) {
                EXPECT_EQ(status.setAside, QString());
                continue;
            }
            const QString told = QStringLiteral(
                "settings here that differed from the studio's were replaced by them, as this computer's sync base was "
                "lost, and kept in the sync history (");
            ASSERT_TRUE(status.setAside.startsWith(told) && status.setAside.endsWith(u')'))
                << status.setAside.toStdString();
            const auto kept = json::parse<store::SyncPayload>(
                readFile(m_b.dataRoot + u'/' + status.setAside.mid(told.size()).chopped(1)));
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->settings.vatRatePercent, vat) << "the copy set aside holds the unsent edit";
            EXPECT_EQ(run(b, b.sync->syncNow()).setAside, status.setAside) << "a later sync of the run says it too";
        }
    }
}
