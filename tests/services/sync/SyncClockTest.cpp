// Two computers whose own clocks differ by minutes date the row on one clock, the server's: no computer dates the
// row ahead of the server's time, so a computer whose clock runs ahead never makes the others' later edits pass for
// older ones. (Whether an edit came after another computer's "Upload this computer", told on that clock whichever
// computer's own clock runs wrong: SyncEditsAfterUploadTest.)
#include "TwoComputers.h"

using namespace corvane;
using namespace corvane::services::sync;
using namespace std::chrono_literals;

namespace {

class SyncClockTest : public test::TwoComputersTest {
protected:
    qint64 rowDate() { return parseRowDate(rawRow().value(QStringLiteral("updated_at")).toString()).value_or(0); }
    /// The server states its time in whole seconds: a date a computer gives may be up to this far ahead of it.
    static constexpr qint64 kStatedResolutionMs = 1000;
};

}  // namespace

// B's clock runs 5 minutes ahead: all along, or set so since it last heard the server. B changes the VAT and syncs;
// 10 s later A, which has not synced since, changes it again and syncs: A's change is the later one and stands on both
// computers, as the row was not dated in A's future.
TEST_F(SyncClockTest, aComputerWhoseClockRunsAheadDatesNoRowAheadOfTheServer) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 10;
    for (const bool heardSince : {false, true}) {
        SCOPED_TRACE(heardSince ? "ahead all along" : "set ahead since it last heard the server");
        m_b.clockOff = 0min;
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        m_b.clockOff = 5min;
        test::Computer& b2 = open(m_b);
        if (heardSince) {
            ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        }
        setVat(b2, ++vat);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(rowVat(), vat);
        EXPECT_LE(rowDate(), m_time.now() + kStatedResolutionMs);

        m_time.pass(10s);
        test::Computer& a = open(m_a);
        setVat(a, ++vat);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(a.catalogue().settings().vatRatePercent, vat) << "A's later change stands";
        EXPECT_EQ(rowVat(), vat);
        test::Computer& b3 = open(m_b);
        ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(b3.catalogue().settings().vatRatePercent, vat);
    }
}
