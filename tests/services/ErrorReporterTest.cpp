// Error reports: the row they send (cut by characters, with the version label), that they go out while
// the main thread is stuck, that they carry only the publishable key, and that a failed report leaves
// no trace. The server here runs on a plain thread of its own, so that it answers while the test holds
// the main thread.
#include "ScriptedServer.h"
#include "model/Json.h"
#include "platform/Log.h"
#include "services/ErrorReporter.h"
#include "support/EventWaits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

using namespace corvane;
using namespace corvane::services;
using corvane::test::configFor;

namespace {

/// Accepts connections with blocking calls on its own thread and answers each with `status`, then waits for
/// the client to close the connection, as the answer asks it to.
class ThreadedServer {
public:
    explicit ThreadedServer(int status) : m_status(status) {
        std::promise<quint16> port;
        auto ready = port.get_future();
        m_thread = std::thread([this, p = std::move(port)]() mutable { serve(p); });
        m_port = ready.get();
    }
    ~ThreadedServer() {
        m_stop = true;
        m_thread.join();
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QList<QByteArray> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    /// Answers the client has read to their end: it closed the connection after them.
    int answersRead() const { return m_answersRead.load(); }

private:
    void serve(std::promise<quint16>& port) {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port.set_value(server.serverPort());
        while (!m_stop) {
            if (!server.waitForNewConnection(50)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray data;
            while (!complete(data) && socket->waitForReadyRead(test::kPatienceMs)) data += socket->readAll();
            {
                std::lock_guard lock(m_mutex);
                m_requests.append(data);
            }
            socket->write(test::httpAnswer(m_status, "oops"));
            socket->waitForBytesWritten(test::kPatienceMs);
            if (socket->waitForDisconnected(test::kPatienceMs)) ++m_answersRead;
        }
    }
    static bool complete(const QByteArray& data) {
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const qsizetype at = data.toLower().indexOf("content-length:");
        const qsizetype length =
            at < 0 ? 0 : data.mid(at + 15, data.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        return data.size() >= end + 4 + length;
    }

    int m_status;
    std::thread m_thread;
    quint16 m_port = 0;
    std::atomic_bool m_stop{false};
    std::atomic_int m_answersRead{0};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
};

QString repeated(const QString& piece, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST(ErrorReporterTest, RowCutsByCharactersAndCarriesTheIdentity) {
    const AppIdentity identity = AppIdentity::of(QStringLiteral("2.4.1"), QStringLiteral("57"));
    const struct Row {
        const char* name;
        QString message, context, sentMessage, sentContext;
    } rows[] = {
        {"short texts whole", QStringLiteral("saveGlobals failed"), QStringLiteral("disk full"),
         QStringLiteral("saveGlobals failed"), QStringLiteral("disk full")},
        {"600 and 5000 characters", QString(600, QLatin1Char('m')), QString(5000, QLatin1Char('c')),
         QString(500, QLatin1Char('m')), QString(4000, QLatin1Char('c'))},
        {"characters, not UTF-16 units", repeated(QStringLiteral("👍🏽"), 600),
         repeated(QStringLiteral("e\u0301"), 4001), repeated(QStringLiteral("👍🏽"), 500),
         repeated(QStringLiteral("e\u0301"), 4000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const json::Value sent = ErrorReporter::row(QStringLiteral("error"), row.message, row.context, identity);
        EXPECT_EQ(QString::fromStdString(sent["message"].get<std::string>()), row.sentMessage);
        EXPECT_EQ(QString::fromStdString(sent["context"].get<std::string>()), row.sentContext);
        EXPECT_EQ(QString::fromStdString(sent["app_version"].get<std::string>()), QStringLiteral("v2.4.1 (57) · beta"));
        EXPECT_EQ(sent["kind"], "error");
        EXPECT_FALSE(sent["device"].get<std::string>().empty());
        EXPECT_FALSE(sent["os_version"].get<std::string>().empty());
    }
}

TEST(ErrorReporterTest, VersionLabel) {
    EXPECT_EQ(AppIdentity::of(QStringLiteral("2.4.1"), QStringLiteral("57")).versionLabel(),
              QStringLiteral("v2.4.1 (57) · beta"));
    EXPECT_EQ(AppIdentity::of(QString(), QStringLiteral("57")).versionLabel(), QStringLiteral("v0 (57) · beta"));
    EXPECT_EQ(AppIdentity::of(QString(), QString()).versionLabel(), QStringLiteral("v0 (0) · beta"));
}

TEST(ErrorReporterTest, ReportsLeaveWhileTheMainThreadIsStuck) {
    ThreadedServer server(201);
    ErrorReporter reporter(configFor(server.baseUrl()), AppIdentity::of(QStringLiteral("1.0"), QStringLiteral("3")));
    reporter.report(QStringLiteral("error"), QStringLiteral("Main thread hung for 9s"), QStringLiteral("sample"));

    // The main thread runs no event loop from here on, as a hung one would not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kPatienceMs);
    while (server.requests().isEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.requests().size(), 1);

    const QByteArray request = server.requests().first();
    EXPECT_TRUE(request.startsWith("POST /rest/v1/app_errors HTTP/1.1\r\n"));
    const QByteArray lower = request.toLower();
    EXPECT_TRUE(lower.contains("apikey: cv_publishable_testkey_0000000000000000000000\r\n"));
    EXPECT_TRUE(lower.contains("authorization: bearer cv_publishable_testkey_0000000000000000000000\r\n"));
    EXPECT_TRUE(lower.contains("prefer: return=minimal\r\n"));
    EXPECT_TRUE(lower.contains("content-type: application/json\r\n"));
    const QJsonObject row = QJsonDocument::fromJson(request.mid(request.indexOf("\r\n\r\n") + 4)).object();
    EXPECT_EQ(row.value(QStringLiteral("message")).toString(), QStringLiteral("Main thread hung for 9s"));
    EXPECT_EQ(row.value(QStringLiteral("app_version")).toString(), QStringLiteral("v1.0 (3) · beta"));
    EXPECT_EQ(row.keys().size(), 6);
}

TEST(ErrorReporterTest, AFailedReportLeavesNoTrace) {
    platform::LogCapture log;
    ThreadedServer failing(500);
    {
        ErrorReporter toFailing(configFor(failing.baseUrl()));
        ErrorReporter toNowhere(configFor(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort())));
        toFailing.report(QStringLiteral("error"), QStringLiteral("saveLibrary failed"), QString());
        toNowhere.report(QStringLiteral("error"), QStringLiteral("saveLibrary failed"), QString());
        // The error answer has come back; the refused connection failed at once.
        ASSERT_TRUE(test::waitUntil([&] { return failing.answersRead() == 1; }));
    }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(ErrorReporterTest, TheSharedReporterUsesTheConfiguredBackend) {
    ThreadedServer server(201);
    // The configuration is read once, when the reporter is made: by the first call on the main thread. A
    // report from another thread before that makes none (its thread and clean-up belong to the main thread).
    qputenv("CORVANE_BACKEND_URL", server.baseUrl().toUtf8());
    std::thread([] { EXPECT_EQ(ErrorReporter::shared(), nullptr); }).join();
    reportError(QStringLiteral("error"), QStringLiteral("saveGlobals failed"), QStringLiteral("disk full"));
    ASSERT_TRUE(test::waitUntil([&] { return !server.requests().isEmpty(); }));
    EXPECT_TRUE(server.requests().first().contains("saveGlobals failed"));
    ErrorReporter* made = ErrorReporter::shared();
    std::thread([made] { EXPECT_EQ(ErrorReporter::shared(), made); }).join();
    qunsetenv("CORVANE_BACKEND_URL");
}
