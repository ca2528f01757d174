// A sync or push that failed for a reason that may pass (a busy server, no connection, a cut answer) is tried
// again by the client itself, after the wait the server asked for or a pause that grows with each failure in a
// row, and the status says when; what waits for a person (a row that cannot be read, a forced direction) is not.
// The waits are the test's own: it ends them when it chooses, nothing sleeps.
#include "TwoComputers.h"

using namespace corvane;
using namespace corvane::services::sync;
using namespace std::chrono_literals;

namespace {

class SyncRetryTest : public test::TwoComputersTest {
protected:
    void SetUp() override {
        test::TwoComputersTest::SetUp();
        m_wallClock = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 41, 30)); };
        m_retryTimer = [this](std::chrono::milliseconds pause, std::function<void()> due) {
            m_pauses.push_back(pause);
            m_due = std::move(due);
        };
    }
    /// Ends the wait the client started last, and runs until the sync it starts has ended.
    SyncStatus endWait(test::Computer& c) {
        const std::function<void()> due = std::exchange(m_due, nullptr);
        if (!due) {
            ADD_FAILURE() << "the client started no wait";
            return c.sync->status();
        }
        const std::shared_ptr<jobs::Job> before = c.sync->job();
        due();
        EXPECT_NE(c.sync->job(), before) << "the wait's end started a sync";
        EXPECT_TRUE(test::waitUntil([&] { return c.sync->job()->isDelivered(); }));
        return c.sync->status();
    }
    std::vector<std::chrono::milliseconds> m_pauses;
    std::function<void()> m_due;
};

}  // namespace

TEST_F(SyncRetryTest, aPushTheServerWasTooBusyForGoesOutByItselfAfterTheWaitItAskedFor) {
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& pushing = open(m_a, 10ms);
    // The row write is answered 503 with "Retry-After: 1", once.
    setFaults(R"({"rules": [{"method": "PATCH", "path": "/rest/v1/velmoraviewer_settings", "faults": ["503"],
                             "limit": 1}]})");
    setVat(pushing, 17);
    ASSERT_TRUE(test::waitUntil([&] { return pushing.sync->status().kind == SyncStatus::Kind::error; }));
    // The wall clock says 10:41:30: the try is one second later, told in the locale's short time format.
    EXPECT_EQ(pushing.sync->status().message, QStringLiteral("The server is busy (503). Tries again at ") +
                                                  QLocale().toString(QTime(10, 41, 31), QLocale::ShortFormat) +
                                                  QLatin1Char('.'));
    EXPECT_EQ(m_pauses, std::vector<std::chrono::milliseconds>{1s});
    EXPECT_NE(rowVat(), 17);

    EXPECT_EQ(endWait(pushing).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 17);
    // A computer started now takes the new value.
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b.catalogue().settings().vatRatePercent, 17);
    EXPECT_EQ(m_pauses.size(), 1u) << "nothing more to try";
}

TEST_F(SyncRetryTest, thePauseGrowsWithEachFailureInARowToABoundAndStartsShortAgainAfterASuccess) {
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    setVat(a, 18);
    // No answer says how long to wait.
    setFaults(R"({"rules": [{"path": "/rest/v1/velmoraviewer_settings", "faults": ["500"], "limit": 8}]})");
    SyncStatus status = run(a, a.sync->syncNow());
    for (int failed = 1; failed < 8; ++failed) {
        ASSERT_EQ(status.kind, SyncStatus::Kind::error);
        EXPECT_TRUE(status.message.contains(QStringLiteral("Tries again at"))) << status.message.toStdString();
        status = endWait(a);
    }
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    status = endWait(a);
    EXPECT_EQ(status.kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 18);
    const std::vector<std::chrono::milliseconds> growing{5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s};
    EXPECT_EQ(m_pauses, growing);

    setFaults(R"({"rules": [{"path": "/rest/v1/velmoraviewer_settings", "faults": ["500"], "limit": 1}]})");
    EXPECT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::error);
    EXPECT_EQ(m_pauses.back(), 5s);
}

TEST_F(SyncRetryTest, whatWaitsForAPersonIsNotTriedAgainByItself) {
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    // A forced direction the server was too busy for: the person asked for it, and asks again.
    setFaults(R"({"rules": [{"path": "/rest/v1/velmoraviewer_settings", "faults": ["503"], "limit": 1}]})");
    SyncStatus status = run(a, a.sync->forcePull());
    EXPECT_EQ(status.message.toStdString(), "The server is busy (503). The next sync tries again.");
    EXPECT_FALSE(status.retryAt.isValid());
    // A row this version cannot read stays so however often it is read.
    QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
    data.insert(QStringLiteral("frames"), QStringLiteral("none"));
    writeRawRow(data, QStringLiteral("2030-01-01T00:00:00.000Z"));
    status = run(a, a.sync->syncNow());
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    EXPECT_FALSE(status.retryAt.isValid());
    EXPECT_TRUE(m_pauses.empty());
}

// A new computer whose download of a moulding's picture the server does not give: a failure that may pass (a
// connection reset, a busy server) is asked for again by the client itself, after pauses that grow while it lasts,
// and the picture comes once the server gives it; a refusal is named as a refusal at once and waits for a person.
TEST_F(SyncRetryTest, aPictureTheServerDidNotGiveIsAskedForAgainByItselfUnlessRefused) {
    struct Case {
        const char* fault;
        bool asksAgain;
        const char* failing;
    };
    const Case cases[] = {
        {"reset", true, ""},
        {"503", true, ""},
        {"403", false, "the picture of \u2068Oak\u2069 is not received: the server refused it (403)"}};
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        m_pauses.clear();
        m_due = nullptr;
        m_b.sync.reset();
        m_b.store.reset();
        QDir(m_b.dataRoot).removeRecursively();
        setFaults(
            QByteArray(R"({"rules":[{"method":"GET","path":"/storage/v1/object/velmoraviewer-assets/*/frames/Oak.png",)"
                       R"("faults":[")") +
            c.fault + R"("]}]})");
        test::Computer& b = open(m_b);
        SyncStatus status = run(b, b.sync->syncNow());
        ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        EXPECT_EQ(b.catalogue().heldSyncItems().frames.size(), 1u);
        EXPECT_EQ(status.failing.toStdString(), c.failing);
        if (!c.asksAgain) {
            EXPECT_FALSE(status.retryAt.isValid());
            EXPECT_TRUE(m_pauses.empty());
            continue;
        }
        // Tried again while the server still fails it: each pause longer than the one before.
        EXPECT_TRUE(status.retryAt.isValid());
        status = endWait(b);
        EXPECT_EQ(status.kind, SyncStatus::Kind::synced);
        EXPECT_EQ(m_pauses, (std::vector<std::chrono::milliseconds>{5s, 10s}));
        // The server gives it again: the next try brings it, and nothing more is tried.
        setFaults({});
        status = endWait(b);
        EXPECT_EQ(status.kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(status.retryAt.isValid());
        EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
        EXPECT_TRUE(has(b.frameNames(), "Oak"));
        EXPECT_EQ(m_pauses.size(), 2u);
    }
}
