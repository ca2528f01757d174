// A computer whose settings file ("globals.json") is torn or gone, or whose file of held items
// ("syncHeld.json") is torn, starts from built-in settings or without the held items. Measured against its
// sync base that would read as the person deleting the studio's mouldings and setting every value back, and
// its next sync would push that over the shared settings. Instead it takes the shared settings at its next
// sync, also after a restart before that sync and when a change of its own is pushed first: the studio's
// settings come back to it, the row keeps them, and what the person added or set meanwhile is added to them.
// The same when the settings file is lost a second time before that sync, or is gone beside the stand-in base
// of a computer that had lost its base: each describes settings no longer there, whose built-in items have
// ids the studio never held.
#include "TwoComputers.h"
#include "model/Json.h"
#include "services/sync/SettingsMerge.h"
#include "store/core/SyncBaseAside.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QTest>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

enum class Loss { globalsTorn, globalsMissing, heldTorn, globalsTornTwice, globalsMissingBesideAStandIn };

struct Case {
    const char* name;
    Loss loss;
    bool restartFirst;  ///< the computer is started again (a kill, a quit) before its next sync
    bool addsFirst;     ///< the person adds a moulding first, and its scheduled push runs before any sync
    bool setsTaxLabel = false;  ///< with the moulding, the person sets the tax label
};

const Case kCases[] = {
    {"globalsTorn", Loss::globalsTorn, false, false},
    {"globalsMissingRestartedBeforeTheSync", Loss::globalsMissing, true, false},
    {"globalsTornAMouldingAddedAndPushedFirst", Loss::globalsTorn, false, true},
    {"heldItemsTorn", Loss::heldTorn, true, false},
    {"globalsTornTheTaxLabelSetAndPushedFirst", Loss::globalsTorn, false, true, true},
    {"globalsTornAgainBeforeTheSync", Loss::globalsTornTwice, false, false},
    {"globalsMissingBesideAStandInOfTheLostSettings", Loss::globalsMissingBesideAStandIn, false, false},
};

class SyncLostSettingsFileTest : public test::TwoComputersTest, public ::testing::WithParamInterface<Case> {
protected:
    /// A's studio (its own VAT, currency and mouldings) in the row and on B.
    void studioOnBoth() {
        test::Computer& a = open(m_a);
        a.catalogue().editSettings([](AppSettings& s) {
            s.vatRatePercent = 17.5;
            s.currencyCode = QStringLiteral("EUR");
        });
        a.store->performSave(true);
        addFrame(a, QStringLiteral("Oak"));
        addFrame(a, QStringLiteral("Walnut"));
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(b.catalogue().settings().vatRatePercent, 17.5);
    }
    /// Quits `c`'s store and client, as a quit or a kill would.
    static void close(test::Computer& c) {
        c.sync.reset();
        c.store.reset();
    }
    /// The payload the row holds.
    store::SyncPayload rowPayload() {
        const QByteArray data = QJsonDocument(rawRow().value(QStringLiteral("data")).toObject()).toJson();
        auto payload = json::parse<store::SyncPayload>(data);
        EXPECT_TRUE(payload);
        return payload ? *payload : store::SyncPayload{};
    }
    static QString jsonText(const store::SyncPayload& payload) {
        return QString::fromUtf8(syncBytes(payload).value_or(QByteArray()));
    }
    static std::vector<QString> names(const std::vector<FrameStyle>& frames) {
        std::vector<QString> out;
        for (const FrameStyle& f : frames) out.push_back(f.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_P(SyncLostSettingsFileTest, theComputerTakesTheSharedSettingsAndTheRowKeepsThem) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(studioOnBoth());
    if (c.loss == Loss::heldTorn) {
        // B holds Walnut back (its swatch went missing here) and lists it in "syncHeld.json".
        QFile::remove(DataFolders::framesFolder() + QStringLiteral("/Walnut.png"));
        close(open(m_b));
        ASSERT_FALSE(open(m_b).catalogue().heldSyncItems().empty());
        close(m_b);
    }
    const store::SyncPayload rowBefore = rowPayload();

    close(m_b);
    const QString globals = m_b.dataRoot + QStringLiteral("/globals.json");
    if (c.loss == Loss::globalsMissingBesideAStandIn) {
        // B loses its base first: it merges against a stand-in of its settings as they stood then.
        QFile::remove(m_b.dataRoot + QStringLiteral("/syncBase.json"));
        open(m_b).store->flushPendingSave();
        close(m_b);
        ASSERT_TRUE(QFile::exists(m_b.dataRoot + QStringLiteral("/syncBaseStandIn.json")));
    }
    if (c.loss == Loss::globalsTorn || c.loss == Loss::globalsTornTwice) writeFile(globals, "{\"settings\":{\"vatRat");
    if (c.loss == Loss::globalsTornTwice) {
        close(open(m_b));
        writeFile(globals, "{\"settings\":{\"vatRat");
    }
    if (c.loss == Loss::globalsMissing || c.loss == Loss::globalsMissingBesideAStandIn) QFile::remove(globals);
    if (c.loss == Loss::heldTorn) writeFile(m_b.dataRoot + QStringLiteral("/syncHeld.json"), "{\"frames\":[");
    if (c.restartFirst) close(open(m_b));
    test::Computer& b = open(m_b, c.addsFirst ? std::chrono::milliseconds(10) : std::chrono::hours(1));
    if (c.loss != Loss::heldTorn) {
        EXPECT_NE(b.catalogue().settings().vatRatePercent, 17.5) << "B fell back";
    }
    EXPECT_EQ(QDir(m_b.dataRoot).entryList({QStringLiteral("syncBase.set-aside-*.json")}).size(),
              c.loss == Loss::globalsMissingBesideAStandIn ? 0 : 1)
        << "the base is kept beside";
    if (c.addsFirst) {
        if (c.setsTaxLabel)
            b.catalogue().editSettings([](AppSettings& s) { s.vatLabel = QStringLiteral("Sales tax"); });
        addFrame(b, QStringLiteral("Elm"));
        ASSERT_TRUE(test::waitUntil([&] { return b.sync->status().kind == SyncStatus::Kind::synced; }));
    } else {
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
    b.store->flushPendingSave();

    // The row holds the studio as it was, with B's new moulding and tax label when B made them, and nothing
    // deleted.
    const store::SyncPayload row = rowPayload();
    store::SyncPayload expected{rowBefore.settings, {}, {}};
    if (c.setsTaxLabel) expected.settings.vatLabel = QStringLiteral("Sales tax");
    EXPECT_EQ(jsonText(store::SyncPayload{row.settings, {}, {}}), jsonText(expected));
    std::vector<QString> frames = names(rowBefore.frames);
    if (c.addsFirst) frames.insert(std::upper_bound(frames.begin(), frames.end(), u"Elm"), QStringLiteral("Elm"));
    EXPECT_EQ(names(row.frames), frames);
    // B holds what the row holds, and goes on from it as from any sync.
    EXPECT_EQ(jsonText(*b.catalogue().syncSnapshot()), jsonText(row));
    EXPECT_FALSE(QFile::exists(store::syncBaseAsideFile()));
    b.catalogue().editSettings([](AppSettings& s) { s.currencyCode = QStringLiteral("CHF"); });
    b.store->performSave(true);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowPayload().settings.currencyCode, QStringLiteral("CHF"));
    EXPECT_EQ(names(rowPayload().frames), frames);
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(a.catalogue().settings().vatRatePercent, 17.5);
    EXPECT_EQ(a.catalogue().settings().currencyCode, QStringLiteral("CHF"));
    EXPECT_EQ(names(a.catalogue().syncSnapshot()->frames), frames);
}

INSTANTIATE_TEST_SUITE_P(Losses, SyncLostSettingsFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
