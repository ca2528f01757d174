// Edits made on two computers between their syncs, through the sync client and the local backend: a
// computer that pushes without having pulled the other's change keeps that change instead of writing its
// own older copy over it, whether the push is the one scheduled after an edit or part of a sync.
#include "TwoComputers.h"
#include "model/Json.h"
#include "support/EventWaits.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

enum class Push { syncNow, scheduled };

class SyncEditsOnBothComputersTest : public test::TwoComputersTest, public ::testing::WithParamInterface<Push> {
protected:
    static void editSettings(test::Computer& c, const std::function<void(AppSettings&)>& change) {
        AppSettings settings = c.catalogue().settings();
        change(settings);
        c.catalogue().setSettings(settings);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
    static QUuid printSizeId(const AppSettings& settings, double width, double height) {
        for (const SizePreset& size : settings.printSizes)
            if (size.widthInches == width && size.heightInches == height) return size.id;
        return {};
    }
    static std::function<void(AppSettings&)> setPrice(QUuid id, double price) {
        return [=](AppSettings& s) {
            for (SizePreset& size : s.printSizes)
                if (size.id == id) size.price = price;
        };
    }
    /// The prices of the print sizes `ids` and the Auto timing switch.
    static std::tuple<std::vector<double>, bool> pricesAndAuto(const AppSettings& s, const std::vector<QUuid>& ids) {
        std::vector<double> prices;
        for (const QUuid& id : ids)
            for (const SizePreset& size : s.printSizes)
                if (size.id == id) prices.push_back(size.price);
        return {prices, s.autoSlideshow};
    }
    store::SyncPayload rowPayload() {
        const QByteArray data = QJsonDocument(rawRow().value(QStringLiteral("data")).toObject()).toJson();
        auto payload = json::parse<store::SyncPayload>(data);
        EXPECT_TRUE(payload) << payload.error().text().toStdString();
        return payload ? *payload : store::SyncPayload{};
    }
    AppSettings rowSettings() { return rowPayload().settings; }
    /// The name and uplift of the moulding `id` in `frames`; none when it is not there.
    static std::optional<std::pair<QString, double>> nameAndUplift(const std::vector<FrameStyle>& frames,
                                                                   const QUuid& id) {
        for (const FrameStyle& f : frames)
            if (f.id == id) return std::pair(f.name, f.priceUplift);
        return std::nullopt;
    }
    /// Runs B's push of its change: the scheduled one or a sync, as the test's parameter says.
    void pushFromB(test::Computer& b) {
        if (GetParam() == Push::scheduled)
            ASSERT_TRUE(test::waitUntil([&] { return b.sync->status().kind == SyncStatus::Kind::synced; }));
        else
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
};

}  // namespace

TEST_P(SyncEditsOnBothComputersTest, aPushKeepsWhatTheOtherComputerChangedMeanwhile) {
    test::Computer& a = open(m_a);
    editSettings(a, [](AppSettings& s) { s.autoSlideshow = true; });
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    const QUuid eightByEight = printSizeId(b.catalogue().settings(), 8, 8);
    const QUuid tenByEight = printSizeId(b.catalogue().settings(), 10, 8);
    ASSERT_FALSE(eightByEight.isNull() || tenByEight.isNull());

    // A changes the 8×8 price and unticks Auto, and syncs.
    test::Computer& a2 = open(m_a);
    editSettings(a2, [&](AppSettings& s) {
        setPrice(eightByEight, 123.45)(s);
        s.autoSlideshow = false;
    });
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);

    // B, which has not pulled since, changes another price and pushes.
    const bool scheduled = GetParam() == Push::scheduled;
    test::Computer& b2 = open(m_b, scheduled ? std::chrono::milliseconds(10) : std::chrono::hours(1));
    editSettings(b2, setPrice(tenByEight, 55));
    pushFromB(b2);

    const std::vector<QUuid> sizes{eightByEight, tenByEight};
    const auto expected = std::tuple(std::vector<double>{123.45, 55}, false);
    EXPECT_EQ(pricesAndAuto(b2.catalogue().settings(), sizes), expected) << "computer B";
    EXPECT_EQ(pricesAndAuto(rowSettings(), sizes), expected) << "the row";
    test::Computer& a3 = open(m_a);
    ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(pricesAndAuto(a3.catalogue().settings(), sizes), expected) << "computer A";
}

// A renames a moulding and syncs; B, which has not pulled since, sets the same moulding's uplift and pushes:
// both computers and the row end with the new name and the new uplift.
TEST_P(SyncEditsOnBothComputersTest, twoChangesToOneMouldingAreBothKept) {
    bothHold(QStringLiteral("Oak"));
    test::Computer& a = open(m_a);
    const QUuid oak = frameId(a, QStringLiteral("Oak"));
    ASSERT_FALSE(oak.isNull());
    editFrame(a, oak, [](FrameStyle& f) { f.name = QStringLiteral("Oak, dark"); });
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    test::Computer& b =
        open(m_b, GetParam() == Push::scheduled ? std::chrono::milliseconds(10) : std::chrono::hours(1));
    editFrame(b, oak, [](FrameStyle& f) { f.priceUplift = 15; });
    pushFromB(b);

    const auto expected = std::optional(std::pair(QStringLiteral("Oak, dark"), 15.0));
    EXPECT_EQ(nameAndUplift(b.catalogue().frames(), oak), expected) << "computer B";
    EXPECT_EQ(nameAndUplift(rowPayload().frames, oak), expected) << "the row";
    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(nameAndUplift(a2.catalogue().frames(), oak), expected) << "computer A";
}

// A deletes a moulding and syncs; B, which has not pulled since, sets its uplift and pushes. The deletion wins
// on both computers and in the row, and the moulding each computer's recycle bin brings back has the uplift.
TEST_P(SyncEditsOnBothComputersTest, aMouldingDeletedOnOneComputerComesBackWithTheOthersChange) {
    bothHold(QStringLiteral("Oak"));
    test::Computer& a = open(m_a);
    const QUuid oak = frameId(a, QStringLiteral("Oak"));
    ASSERT_FALSE(oak.isNull());
    auto frames = a.catalogue().frames();
    std::erase_if(frames, [&](const FrameStyle& f) { return f.id == oak; });
    a.catalogue().setFrames(frames);
    a.store->flushPendingSave();
    a.store->performSave(true);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    test::Computer& b =
        open(m_b, GetParam() == Push::scheduled ? std::chrono::milliseconds(10) : std::chrono::hours(1));
    editFrame(b, oak, [](FrameStyle& f) { f.priceUplift = 15; });
    pushFromB(b);
    EXPECT_FALSE(nameAndUplift(b.catalogue().frames(), oak)) << "computer B";
    EXPECT_FALSE(nameAndUplift(rowPayload().frames, oak)) << "the row";

    // Each computer restores it from its own bin.
    const auto restoredOn = [&](test::Computer& c) {
        for (const SyncTombstone& t : c.catalogue().recycleBin())
            if (t.id == oak) c.catalogue().restoreDeletedItem(t);
        return nameAndUplift(c.catalogue().frames(), oak);
    };
    const auto expected = std::optional(std::pair(QStringLiteral("Oak"), 15.0));
    EXPECT_EQ(restoredOn(b), expected) << "computer B";
    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(nameAndUplift(a2.catalogue().frames(), oak)) << "computer A";
    EXPECT_EQ(restoredOn(a2), expected) << "computer A";
}

INSTANTIATE_TEST_SUITE_P(Pushes, SyncEditsOnBothComputersTest, ::testing::Values(Push::syncNow, Push::scheduled),
                         [](const ::testing::TestParamInfo<Push>& info) {
                             return info.param == Push::syncNow ? std::string("syncNow") : std::string("scheduledPush");
                         });
