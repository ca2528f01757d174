// The sync operation as a job of the jobs area: its network and file work never waits for the main thread
// (a main thread that takes no event for seconds does not hold up the push), its progress reaches a sink
// of the jobs area, and a cancel in the middle of a pull leaves both computers as they were.
#include "TwoComputers.h"
#include "jobs/ProgressSink.h"
#include "services/AuthRenewal.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QThread>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SyncJobTest : public test::TwoComputersTest {
protected:
    /// Adds `count` frames with swatches ("Frame 0" …) to `c` and saves.
    void addFrames(test::Computer& c, int count) {
        auto frames = c.catalogue().frames();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Frame %1").arg(i);
            writeFile(DataFolders::framesFolder() + QLatin1Char('/') + name + QStringLiteral(".png"),
                      test::swatchPng());
            FrameStyle f;
            f.name = name;
            f.swatchPath = name + QStringLiteral(".png");
            frames.push_back(f);
        }
        c.catalogue().setFrames(frames);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
    /// Whether the backend program holds the account's swatch `name`, asked with blocking socket calls only,
    /// so that this thread takes no event meanwhile.
    bool backendHolds(const QString& name) const {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_programPort);
        if (!socket.waitForConnected(test::kPatienceMs)) return false;
        const QUrl url =
            services::storageUrl(clientConfig(), QStringLiteral("velmoraviewer-assets"),
                                 accountFolder(m_rowID).value_or(QString()) + QStringLiteral("/frames/") + name);
        socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + QByteArray(test::kLocalBackendKey) +
                     "\r\nAuthorization: Bearer " + m_token + "\r\nConnection: close\r\n\r\n");
        socket.waitForBytesWritten(test::kPatienceMs);
        QByteArray answer;
        while (!answer.contains("\r\n") && socket.waitForReadyRead(test::kPatienceMs)) answer += socket.readAll();
        return answer.startsWith("HTTP/1.1 200");
    }
    /// Whether the backend comes to hold the swatch `name` within the suite's patience while this thread takes
    /// no event.
    bool heldWhileThisThreadIsBusy(const QString& name) const {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < test::kPatienceMs) {
            if (backendHolds(name)) return true;
            QThread::msleep(20);
        }
        return false;
    }
};

/// Records what a job showed it.
class RecordingSink : public jobs::ProgressSink {
public:
    void setRange(int minimum, int maximum) override { ranges.emplace_back(minimum, maximum); }
    void setValue(int value) override { values.push_back(value); }
    void setStatus(const QString& text) override { statuses.append(text); }
    bool isCanceled() const override { return false; }

    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
    QStringList statuses;
};

}  // namespace

// The main thread takes no event from the moment the sync starts, as when it is busy with something long:
// the job still sends the files and writes the row, since nothing it does waits for the main thread. Only
// taking the result into the store does, and that waits for the main thread, not the other way round.
TEST_F(SyncJobTest, aBusyMainThreadDoesNotHoldTheJob) {
    // The backend runs as its own program, reached directly: nothing of it needs this thread's events.
    useBackendProgram();
    m_port = m_programPort;
    test::Computer& a = open(m_a);
    addFrames(a, 3);
    const QFuture<void> sync = a.sync->syncNow();
    EXPECT_TRUE(heldWhileThisThreadIsBusy(QStringLiteral("Frame 2.png")));
    EXPECT_EQ(run(a, sync).kind, SyncStatus::Kind::synced);
}

// The backend refuses the token the sync starts with, and the main thread takes no event from then on: the
// job renews the sign-in through the account's renewal, which needs nothing of the main thread, and sends the
// files with the new token meanwhile.
TEST_F(SyncJobTest, aBusyMainThreadDoesNotHoldARenewal) {
    useBackendProgram();
    m_port = m_programPort;
    test::Computer& a = open(m_a);
    addFrames(a, 3);
    auto renewal = std::make_shared<services::AuthRenewal>(clientConfig());
    renewal->setTokens(services::SessionTokens{QStringLiteral("expired"), m_refreshToken});
    a.sync->linkAccount({[] { return QByteArray("expired"); },
                         [renewal](const QByteArray& refused) { return renewal->renewedToken(refused); }});
    const QFuture<void> sync = a.sync->syncNow();
    EXPECT_TRUE(heldWhileThisThreadIsBusy(QStringLiteral("Frame 2.png")));
    EXPECT_EQ(run(a, sync).kind, SyncStatus::Kind::synced);
    EXPECT_NE(renewal->tokens()->accessToken, QStringLiteral("expired"));
}

// Each operation is a job of the jobs area: a sink added when it starts is shown how many files of the
// pass are done, up to all of them, and what the job is doing.
TEST_F(SyncJobTest, progressReachesTheJobsArea) {
    test::Computer& a = open(m_a);
    addFrames(a, 6);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    test::Computer& b = open(m_b);
    auto sink = std::make_shared<RecordingSink>();
    QObject::connect(b.sync.get(), &SettingsSync::jobStarted,
                     [sink](const std::shared_ptr<jobs::Job>& job) { job->addProgressSink(sink); });
    EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_TRUE(b.sync->job());
    EXPECT_TRUE(b.sync->job()->isDelivered());
    ASSERT_FALSE(sink->ranges.empty());
    // B's pull received A's six swatches (and the starter files A's catalogue names, if any).
    EXPECT_GE(sink->ranges.back().second, 6);
    ASSERT_FALSE(sink->values.empty());
    EXPECT_EQ(sink->values.back(), sink->ranges.back().second);
    EXPECT_TRUE(sink->statuses.contains(QStringLiteral("Receiving files")));
}

// A cancel while B pulls A's catalogue (asked for as the tenth swatch is requested) stops the pass: B keeps
// its own catalogue and none of the files half received, no temporary file is left, the row stays A's, and
// B's status is what it was. The next sync takes everything over.
TEST_F(SyncJobTest, aCancelMidPullLeavesBothComputersAsTheyWere) {
    useProxy();
    test::Computer& a = open(m_a);
    addFrames(a, 20);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    const std::vector<QString> framesOfA = a.frameNames();
    const std::vector<QString> rowBefore = rowFrameNames();
    const QJsonValue rowDate = rawRow().value(QStringLiteral("updated_at"));

    test::Computer& b = open(m_b);
    const std::vector<QString> framesOfB = b.frameNames();
    const SyncStatus statusBefore = b.sync->status();
    m_proxy->cutNext("GET", "/frames/Frame%2010.png", test::CuttingProxy::Cut::inAnswer, [&b] { b.sync->cancel(); });
    EXPECT_EQ(run(b, b.sync->syncNow()), statusBefore);
    EXPECT_EQ(b.frameNames(), framesOfB);
    for (const QString& name : QDir(DataFolders::framesFolder()).entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_FALSE(name.startsWith(QStringLiteral("Frame "))) << name.toStdString();
        EXPECT_FALSE(name.endsWith(QStringLiteral(".receiving"))) << name.toStdString();
    }
    EXPECT_EQ(rowFrameNames(), rowBefore);
    EXPECT_EQ(rawRow().value(QStringLiteral("updated_at")), rowDate);

    EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b.frameNames(), framesOfA);
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/Frame 10.png")), test::swatchPng());
}
