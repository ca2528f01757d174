// Clients that hold connections without finishing a request are let go (idle, slow head, slow body),
// and the connections held open stay below a cap under the open-file limit: a new connection takes the
// place of the one waiting longest for a request, and is answered 503 only when every one is busy.
#include "BackendHarness.h"

#include "support/BackendProgram.h"

#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <sys/resource.h>

#include <deque>

namespace corvane::backend::test {
namespace {

const QByteArray kRead =
    "GET /rest/v1/app_releases?id=eq.x HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + QByteArray(BackendTest::kKey) +
    "\r\n\r\n";

QByteArray errorReport(int length) {
    const QByteArray body = R"({"kind":"test","message":")" + QByteArray(length - 28, 'm') + R"("})";
    return "POST /rest/v1/app_errors HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + QByteArray(BackendTest::kKey) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

/// A client on the server's clock, which moves only here: every 100 ms of the machine's time the clock moves 100 ms,
/// and then a piece of `piece` bytes of `bytes` is sent, while the event loop runs and the connection is open. A piece
/// sent is in the server's socket at once, and each step is a pass of the event loop of its own, so the server has
/// read it before the clock's next step but one: however late the machine runs the test, the server sees the client
/// keep its pace.
class Drip {
public:
    static constexpr int kStepMs = 100;

    Drip(RawConnection& connection, std::int64_t& clockMs, QByteArray bytes, int piece) : m_bytes(std::move(bytes)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &connection, &clockMs, piece] {
            if (!connection.isOpen()) return m_timer.stop();
            clockMs += kStepMs;
            if (m_bytes.isEmpty()) return;
            connection.send(m_bytes.left(piece));
            m_bytes.remove(0, piece);
        });
        m_timer.start(kStepMs);
    }

private:
    QByteArray m_bytes;
    QTimer m_timer;
};

/// Waits of a few steps of the clock (Drip): a body must bring 1,000 bytes in every 300 ms.
HttpLimits quickLimits(std::int64_t& clockMs) {
    HttpLimits limits;
    limits.headTimeoutMs = 300;
    limits.idleTimeoutMs = 300;
    limits.bodyWindowMs = 300;
    limits.minBodyBytes = 1000;
    limits.clockMs = [&clockMs] { return clockMs; };
    return limits;
}

class ConnectionLimitsTest : public BackendTest {
protected:
    /// The server's clock where a test runs it on its own (quickLimits); it outlives the server.
    std::int64_t m_clockMs = 0;
};

TEST(ConnectionCapacityTest, ConnectionsAndSpooledBodiesStayBelowTheOpenFileLimit) {
    for (const std::int64_t limit : {256, 1024, 4096, 65536}) {
        const ConnectionCapacity capacity = connectionCapacity(limit, 100000);
        // Each connection holds a file and each spooled body one more; a reserve stays free for the rest.
        EXPECT_LE(capacity.connections + capacity.spooledBodies, limit - 100) << limit;
        EXPECT_GE(capacity.connections, limit * 2 / 5) << limit;
        EXPECT_GE(capacity.spooledBodies, 1) << limit;
    }
    EXPECT_EQ(connectionCapacity(65536, 500).connections, 500);
    EXPECT_GE(connectionCapacity(8, 500).connections, 1);
}

TEST_F(ConnectionLimitsTest, ClientsThatHoldAConnectionWithoutARequestAreLetGo) {
    startServer(false, quickLimits(m_clockMs));
    // Long enough for its body to span several windows when it arrives steadily.
    const QByteArray report = errorReport(12000);
    const QByteArray reportHead = report.left(report.indexOf("\r\n\r\n") + 4);
    const struct Row {
        const char* name;
        QByteArray first;    ///< sent at once
        QByteArray dripped;  ///< then a piece every step of the clock
        int piece;
        QList<int> answered;  ///< before the server closes the connection
    } rows[] = {
        {"nothing at all", {}, {}, 1, {}},
        {"a head a byte at a time", {}, kRead, 1, {408}},
        // A few hundred bytes in a window at the most, far below what the server asks.
        {"a body too slowly", reportHead, report.mid(reportHead.size()), 50, {408}},
        // Each piece alone brings what a window asks, and every window holds two pieces at the least.
        {"a body slowly but steadily enough", reportHead, report.mid(reportHead.size()), 1000, {201}},
        {"nothing after an answer", kRead, {}, 1, {200}},
    };
    for (const Row& row : rows) {
        RawConnection connection(server().port());
        connection.send(row.first);
        Drip drip(connection, m_clockMs, row.dripped, row.piece);
        EXPECT_EQ(statuses(connection.waitForClose()), row.answered) << row.name;
        EXPECT_FALSE(connection.isOpen()) << row.name;
    }
}

TEST_F(ConnectionLimitsTest, AtTheCapTheConnectionWaitingLongestMakesRoom) {
    HttpLimits limits;
    limits.maxConnections = 3;
    startServer(false, limits);
    ASSERT_EQ(server().connectionCap(), 3);
    // Three connections, each answered once and then waiting for its next request, oldest first.
    std::deque<RawConnection> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.emplace_back(server().port());
        waiting.back().send(kRead);
        ASSERT_EQ(statuses(waiting.back().waitForHeads(1)), QList<int>{200});
    }
    RawConnection fourth(server().port());
    fourth.send(kRead);
    EXPECT_EQ(statuses(fourth.waitForHeads(1)), QList<int>{200});
    waiting.front().waitForClose();
    EXPECT_FALSE(waiting[0].isOpen());
    EXPECT_TRUE(waiting[1].isOpen());
    EXPECT_TRUE(waiting[2].isOpen());
}

TEST_F(ConnectionLimitsTest, AtTheCapWithEveryConnectionBusyANewOneIsAnswered503) {
    HttpLimits limits;
    limits.maxConnections = 3;
    startServer(false, limits);
    // Three uploads under way: each has its head read (the server asked for the body) and sends on.
    const QByteArray uploadHead =
        "POST /rest/v1/app_feedback HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + QByteArray(kKey) +
        "\r\nExpect: 100-continue\r\nContent-Length: 100000\r\n\r\n";
    std::deque<RawConnection> busy;
    for (int i = 0; i < 3; ++i) {
        busy.emplace_back(server().port());
        busy.back().send(uploadHead);
        ASSERT_EQ(statuses(busy.back().waitForHeads(1)), QList<int>{100});
        busy.back().send(QByteArray(10, 'x'));
    }
    RawConnection refused(server().port());
    refused.send(kRead);
    const QByteArray answer = refused.waitForClose();
    EXPECT_EQ(statuses(answer), QList<int>{503});
    EXPECT_TRUE(answer.contains("\r\nRetry-After: 1\r\n"));
    for (const RawConnection& c : busy) EXPECT_TRUE(c.isOpen());

    // Once one of them has its answer, it waits for a next request, and a new connection takes its place.
    busy.front().send(QByteArray(100000 - 10, 'x'));
    EXPECT_EQ(statuses(busy.front().waitForHeads(2)), (QList<int>{100, 400}));
    RawConnection served(server().port());
    served.send(kRead);
    EXPECT_EQ(statuses(served.waitForHeads(1)), QList<int>{200});
}

TEST_F(ConnectionLimitsTest, TheProgramKeepsServingPastItsOpenFileLimit) {
    // The program under a limit of 256 open files, sent more idle connections than that.
    QProcess program;
    program.setChildProcessModifier([] {
        rlimit limit{256, 256};
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    const auto address =
        corvane::test::startBackendProgram(program, dataDir() + QStringLiteral("-program"), QString::fromLatin1(kKey));
    ASSERT_TRUE(address) << address.error().toStdString();
    const quint16 port = quint16(QUrl(*address).port());

    std::deque<RawConnection> idle;
    for (int i = 0; i < 300; ++i) idle.emplace_back(port);
    RawConnection reader(port);
    reader.send(kRead);
    EXPECT_EQ(statuses(reader.waitForHeads(1)), QList<int>{200});
    program.kill();
    program.waitForFinished();
}

}  // namespace
}  // namespace corvane::backend::test
