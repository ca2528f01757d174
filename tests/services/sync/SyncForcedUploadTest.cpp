// "Upload this computer → cloud" makes A's copy the shared one on every computer. B, whose copy went wrong
// before (it deleted the studio's mouldings and pushed that), takes A's copy at its next sync instead of
// applying its own older deletions to it again and pushing them back; what B added meanwhile stays. The mark
// the forced upload leaves in the row makes no later sync take a normal write as forced: B's and A's later
// changes and deletions go through as usual. A row emptied by another client, or one this version cannot
// read, is refused: B's sync and push say so and change nothing on B or in the row, and A's forced upload
// replaces it.
#include "TwoComputers.h"
#include "model/Json.h"
#include "support/EventWaits.h"

#include <QTest>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

enum class Wrong { deletedAndPushed, emptiedRow, unreadableRow };

class SyncForcedUploadTest : public test::TwoComputersTest, public ::testing::WithParamInterface<Wrong> {
protected:
    static bool has(const std::vector<QString>& names, const char* name) {
        return std::find(names.begin(), names.end(), QString::fromLatin1(name)) != names.end();
    }
    static void deleteFrame(test::Computer& c, const QUuid& id) {
        c.catalogue().deleteFrame(id);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
};

}  // namespace

TEST_P(SyncForcedUploadTest, theForcedCopyHoldsOnEveryComputer) {
    test::Computer& a = open(m_a);
    setVat(a, 17.5);
    addFrame(a, QStringLiteral("Oak"));
    addFrame(a, QStringLiteral("Walnut"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    if (GetParam() == Wrong::deletedAndPushed) {
        // B loses the studio's mouldings and VAT, and pushes that: the row records the deletions.
        for (const char* name : {"Oak", "Walnut"}) deleteFrame(b, frameId(b, QString::fromLatin1(name)));
        setVat(b, 20);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_FALSE(has(rowFrameNames(), "Oak"));
    } else {
        // Another client empties the row, or writes one this version cannot read: B's sync, and B's push of a
        // change of its own, stop and change nothing here or there.
        QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
        if (GetParam() == Wrong::emptiedRow)
            data = QJsonObject{{QStringLiteral("settings"), QJsonObject()},
                               {QStringLiteral("frames"), QJsonArray()},
                               {QStringLiteral("customLayouts"), QJsonArray()}};
        else
            data.insert(QStringLiteral("frames"), QStringLiteral("none"));
        writeRawRow(data, QStringLiteral("2030-01-01T00:00:00.000Z"));
        const QJsonObject refused = rawRow();
        const std::vector<QString> framesOfB = b.frameNames();
        const SyncStatus status = run(b, b.sync->syncNow());
        EXPECT_EQ(status.kind, SyncStatus::Kind::error);
        // Said in the application's words, not the reader's ("missing required key", "no settings").
        EXPECT_EQ(status.message.toStdString(), GetParam() == Wrong::emptiedRow
                                                    ? "The shared settings on the server are empty. Nothing here "
                                                      "was changed."
                                                    : "The shared settings on the server cannot be read. Nothing "
                                                      "here was changed.");
        test::Computer& pushing = open(m_b, std::chrono::milliseconds(10));
        setVat(pushing, 19);
        EXPECT_TRUE(test::waitUntil([&] { return pushing.sync->status().kind == SyncStatus::Kind::error; }));
        EXPECT_EQ(pushing.frameNames(), framesOfB);
        EXPECT_EQ(pushing.catalogue().settings().vatRatePercent, 19);
        EXPECT_EQ(rawRow(), refused);
    }
    test::Computer& b1 = open(m_b);
    addFrame(b1, QStringLiteral("Elm"));

    // A, which kept the studio, makes its copy the shared one.
    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->forcePush()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Oak"));

    // B's next sync takes it, and keeps its own new moulding.
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const char* name : {"Oak", "Walnut", "Elm"}) {
        EXPECT_TRUE(has(b2.frameNames(), name)) << name;
        EXPECT_TRUE(has(rowFrameNames(), name)) << name;
    }
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 17.5) << "the forced copy's VAT wins B's earlier one";
    EXPECT_EQ(rowVat(), 17.5);
    EXPECT_TRUE(b2.catalogue().settings().syncTombstones.empty());

    // From here on syncs merge as usual: a deletion and a change made after the forced upload go through.
    deleteFrame(b2, frameId(b2, QStringLiteral("Walnut")));
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(rowFrameNames(), "Walnut"));
    test::Computer& a3 = open(m_a);
    setVat(a3, 18);
    ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(a3.frameNames(), "Walnut"));
    EXPECT_TRUE(has(a3.frameNames(), "Elm"));
    test::Computer& b3 = open(m_b);
    addFrame(b3, QStringLiteral("Ash"));
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b3.catalogue().settings().vatRatePercent, 18);
    EXPECT_FALSE(has(b3.frameNames(), "Walnut"));
    for (const char* name : {"Oak", "Elm", "Ash"}) EXPECT_TRUE(has(rowFrameNames(), name)) << name;
    EXPECT_FALSE(has(rowFrameNames(), "Walnut"));
    EXPECT_EQ(rowVat(), 18);
}

INSTANTIATE_TEST_SUITE_P(Copies, SyncForcedUploadTest,
                         ::testing::Values(Wrong::deletedAndPushed, Wrong::emptiedRow, Wrong::unreadableRow),
                         [](const ::testing::TestParamInfo<Wrong>& info) {
                             switch (info.param) {
                                 case Wrong::deletedAndPushed:
                                     return std::string("deletedAndPushed");
                                 case Wrong::emptiedRow:
                                     return std::string("emptiedRow");
                                 case Wrong::unreadableRow:
                                     return std::string("unreadableRow");
                             }
                             return std::string();
                         });
