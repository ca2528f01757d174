// Two computers' writes of the shared row at once. A push writes the row whole, so it may go only over the
// copy its merge was made from: when another computer's write lands between this push's read and its write
// (here, just before the write reaches the backend), the write is refused, and the push reads the row again,
// merges again and writes again. The same for the first copy of the row, made by two computers that both found
// none. Nothing either computer added is lost, on either computer or in the row. A row that keeps changing
// under every try leaves the change noted for the next sync, with a sentence that says so.
#include "TwoComputers.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncWritesAtOnceTest : public test::TwoComputersTest {
protected:
    void SetUp() override {
        test::TwoComputersTest::SetUp();
        useProxy();
    }
};

}  // namespace

TEST_F(SyncWritesAtOnceTest, aWriteThatLandsFirstIsMergedNotOverwritten) {
    for (const bool firstCopy : {false, true}) {
        SCOPED_TRACE(firstCopy ? "both computers make the first copy" : "both computers write the row");
        const QString ash = firstCopy ? QStringLiteral("Ash 2") : QStringLiteral("Ash");
        const QString walnut = firstCopy ? QStringLiteral("Walnut 2") : QStringLiteral("Walnut");
        if (!firstCopy) {
            ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
        }
        const QJsonObject before = firstCopy ? QJsonObject() : rawRow();
        if (firstCopy) putRow({});
        // B's write: B adds a moulding and its sync writes it. Then the row goes back to what it was, so that
        // B's write can land again at the moment A writes.
        test::Computer& b = open(m_b);
        addFrame(b, ash);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        const QJsonObject written = rawRow();
        ASSERT_NO_FATAL_FAILURE(putRow(before));

        test::Computer& a = open(m_a);
        addFrame(a, walnut);
        m_proxy->beforeWrites("/rest/v1/velmoraviewer_settings", [&] { putRow(written); });
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        for (const QString& name : {ash, walnut}) {
            const QByteArray text = name.toLatin1();
            EXPECT_TRUE(has(rowFrameNames(), text.constData())) << text.constData();
            EXPECT_TRUE(has(a.frameNames(), text.constData())) << text.constData();
        }
        test::Computer& b2 = open(m_b);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        for (const QString& name : {ash, walnut}) {
            const QByteArray text = name.toLatin1();
            EXPECT_TRUE(has(b2.frameNames(), text.constData())) << text.constData();
            EXPECT_TRUE(has(rowFrameNames(), text.constData())) << text.constData();
        }
    }
}

TEST_F(SyncWritesAtOnceTest, aRowThatKeepsChangingLeavesTheChangeForTheNextSync) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Walnut"));
    // Another client writes the row again just before each of A's writes.
    int landed = 0;
    m_proxy->beforeWrites(
        "/rest/v1/velmoraviewer_settings",
        [&] {
            QJsonObject row = rawRow();
            row.insert(QStringLiteral("updated_at"),
                       QStringLiteral("2020-01-01T00:00:%1.000Z").arg(++landed, 2, 10, QLatin1Char('0')));
            putRow(row);
        },
        -1);
    const SyncStatus status = run(a, a.sync->syncNow());
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    EXPECT_EQ(status.message,
              QStringLiteral("Another computer kept changing the shared settings. The next sync tries again."));
    EXPECT_EQ(landed, 5) << "five tries";
    EXPECT_FALSE(has(rowFrameNames(), "Walnut"));

    m_proxy->beforeWrites("/rest/v1/velmoraviewer_settings", {}, 0);
    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Walnut"));
    EXPECT_TRUE(has(rowFrameNames(), "Oak"));
}
