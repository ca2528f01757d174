// The faults switch: chosen requests answered with error statuses, cut answers, held connections,
// resets and delays as a real client sees them; a write answered with a fault after it was handled is kept; the
// file is followed while the server runs; a held connection ties up no worker and ends with the server.
#include "BackendHarness.h"

#include "support/EventWaits.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace corvane::backend::test {
namespace {

class FaultSwitchTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        ASSERT_TRUE(m_faultsDir.isValid());
    }

    QString faultsFile() const { return m_faultsDir.filePath(QStringLiteral("faults.json")); }
    void startWithFaults(const HttpLimits& limits = {}) { startServer(false, limits, faultsFile()); }

    /// Replaces the faults file whole, as a person or a test script would.
    void writeFaults(const QByteArray& text) {
        QSaveFile file(faultsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        ASSERT_TRUE(file.commit());
    }
    /// A faults file of one rule.
    void writeRule(const QByteArray& rule, const QByteArray& seed = "7") {
        writeFaults(R"({"seed":)" + seed + R"(,"rules":[)" + rule + "]}");
    }

    static QString object(const QString& name) {
        return QStringLiteral("/storage/v1/object/velmoraviewer-assets/") + name;
    }

private:
    QTemporaryDir m_faultsDir;
};

const QString kReleases = QStringLiteral("/rest/v1/app_releases?id=eq.x");

TEST_F(FaultSwitchTest, EachFaultIsSeenByAClientAsThatFault) {
    startWithFaults();
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // One object answered in one piece, one large enough to be streamed.
    const QString small = object(ann.id + QStringLiteral("/frames/oak.jpg"));
    const QString large = object(ann.id + QStringLiteral("/rooms/hall.jpg"));
    QByteArray smallBytes(1001, 's'), largeBytes(600 * 1024, 'l');
    for (qsizetype i = 0; i < largeBytes.size(); i += 97) largeBytes[i] = char('a' + i % 26);
    ASSERT_EQ(upload(small, smallBytes, Auth::user(ann)).status, 200);
    ASSERT_EQ(upload(large, largeBytes, Auth::user(ann)).status, 200);

    const struct Row {
        const char* fault;
        QString target;
        int status;  ///< 0: no answer at all
    } rows[] = {
        {"503", small, 503}, {"429", small, 429}, {"500", small, 500},   {"408", small, 408}, {"403", small, 403},
        {"cut", small, 200}, {"cut", large, 200}, {"timeout", small, 0}, {"reset", small, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.fault) + " " + row.target.toStdString());
        const QByteArray fault(row.fault);
        writeRule(R"({"method":"GET","path":"/storage/v1/object/velmoraviewer-assets/*","faults":[")" + fault +
                  R"("],"holdMs":100})");
        const qint64 before = server().injectedFaults();
        const Reply reply = get(row.target, Auth::user(ann));
        EXPECT_GE(server().injectedFaults(), before + 1);
        EXPECT_EQ(reply.status, row.status);
        const bool busy = row.status == 429 || row.status == 503;
        EXPECT_EQ(reply.headers.contains("retry-after"), busy);
        if (busy) {
            EXPECT_EQ(reply.headers.at("retry-after"), QByteArray("1"));
        }
        if (row.status != 0 && fault != "cut") {
            EXPECT_EQ(reply.object(), (QJsonObject{{QStringLiteral("statusCode"), QString::number(row.status)},
                                                   {QStringLiteral("error"), QStringLiteral("fault")},
                                                   {QStringLiteral("message"), QStringLiteral("Injected fault")}}));
            continue;
        }
        // A cut, a held request and a reset end the connection before the answer is whole.
        if (fault == "cut") {
            // The real head, promising the whole body, and the first half of that body. Qt's network layer does
            // not always tell the close as an error: now and then it finishes a streamed answer closed part-way
            // as if it were whole, which is why the clients check an answer's length themselves.
            const QByteArray& bytes = row.target == small ? smallBytes : largeBytes;
            EXPECT_TRUE(reply.error == QNetworkReply::RemoteHostClosedError || reply.error == QNetworkReply::NoError)
                << reply.error;
            EXPECT_EQ(reply.headers.at("content-length"), QByteArray::number(bytes.size()));
            EXPECT_EQ(reply.body, bytes.left(bytes.size() / 2));
        } else {
            EXPECT_EQ(reply.error, QNetworkReply::RemoteHostClosedError);
        }
    }
}

TEST_F(FaultSwitchTest, AWriteAnsweredWithAFaultAfterItWasHandledIsKept) {
    startWithFaults();
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const struct Row {
        const char* name;
        QByteArray rule;
        bool kept;
    } rows[] = {
        {"503 before", R"("faults":["503"],"when":"before")", false},
        {"timeout before", R"("faults":["timeout"],"holdMs":50)", false},
        {"503 after", R"("faults":["503"],"when":"after")", true},
        {"reset after", R"("faults":["reset"],"when":"after")", true},
        // A cut needs the real answer, so the write is handled whatever the rule says.
        {"cut before", R"("faults":["cut"],"when":"before")", true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString target = object(ann.id + QStringLiteral("/frames/f%1.jpg").arg(++n));
        writeRule(R"({"method":"POST","path":"/storage/v1/object/*",)" + row.rule + "}");
        const Reply up = upload(target, "frame bytes", Auth::user(ann));
        EXPECT_NE(up.error, QNetworkReply::NoError);
        const Reply down = get(target, Auth::user(ann));
        EXPECT_EQ(down.status, row.kept ? 200 : 404);
        if (row.kept) {
            EXPECT_EQ(down.body, QByteArray("frame bytes"));
        }
    }
}

TEST_F(FaultSwitchTest, TheFileTurnsFaultsOnAndOffWhileTheServerRuns) {
    startWithFaults();
    const auto statusesOf = [this](int count) {
        QList<int> out;
        for (int i = 0; i < count; ++i) out.append(get(kReleases).status);
        return out;
    };
    EXPECT_EQ(statusesOf(2), (QList<int>{200, 200})) << "no file, no faults";

    const QByteArray limited = R"({"path":"/rest/v1/app_releases","faults":["503"],"limit":2})";
    writeRule(limited);
    EXPECT_EQ(statusesOf(3), (QList<int>{503, 503, 200}));
    writeRule(limited);
    EXPECT_EQ(statusesOf(3), (QList<int>{503, 503, 200})) << "a new version of the file counts afresh";
    // The first matching rule decides, and steps aside once its limit is used up.
    writeFaults(R"({"rules":[{"method":"GET","path":"/rest/*","faults":["429"],"limit":1},
                             {"method":"POST","path":"*","faults":["500"]},
                             {"path":"/rest/v1/app_*","faults":["403"]}]})");
    EXPECT_EQ(statusesOf(3), (QList<int>{429, 403, 403}));
    EXPECT_EQ(server().injectedFaults(), 7);

    // A file that cannot be used is reported once and injects nothing until it is fixed.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    writeFaults(R"({"rules":[{"path":"*","faults":["404"]}]})");
    const QList<int> whileBroken = statusesOf(3);
    qInstallMessageHandler(previous);
    EXPECT_EQ(whileBroken, (QList<int>{200, 200, 200}));
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(faultsFile())) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("404"))) << warnings[0].toStdString();

    // A share of the requests, the same ones again for the same seed and the same order of requests.
    const QByteArray half = R"({"path":"/rest/*","share":0.5,"faults":["503"]})";
    writeRule(half, "11");
    const QList<int> first = statusesOf(24);
    EXPECT_GT(first.count(503), 0);
    EXPECT_GT(first.count(200), 0);
    writeRule(half, "11");
    EXPECT_EQ(statusesOf(24), first);

    ASSERT_TRUE(QFile::remove(faultsFile()));
    EXPECT_EQ(statusesOf(2), (QList<int>{200, 200})) << "file removed";
}

TEST_F(FaultSwitchTest, AHeldRequestTiesUpNoWorkerAndEndsWithTheServer) {
    HttpLimits oneWorker;
    oneWorker.workers = 1;
    startWithFaults(oneWorker);
    writeRule(R"({"path":"/rest/v1/app_errors","faults":["timeout"],"when":"after"})");
    RawConnection held(server().port());
    const QByteArray report = R"({"kind":"test","message":"held"})";
    held.send("POST /rest/v1/app_errors HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + QByteArray(kKey) +
              "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(report.size()) +
              "\r\n\r\n" + report);
    ASSERT_TRUE(corvane::test::waitUntil([this] { return server().injectedFaults() == 1; }));

    // Held for 65 s by default: the only worker answers others meanwhile.
    EXPECT_EQ(get(kReleases).status, 200);
    EXPECT_TRUE(held.isOpen());
    stopServer();
    EXPECT_EQ(held.waitForClose(), QByteArray());
    EXPECT_FALSE(held.isOpen());
}

/// The bytes of one JSON request made by a signed-in account.
QByteArray rawRequest(const QByteArray& method, const QString& target, const Account& who, const QByteArray& body,
                      const QByteArray& prefer = "return=minimal") {
    return method + ' ' + target.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendTest::kKey +
           "\r\nAuthorization: Bearer " + who.accessToken + "\r\nContent-Type: application/json\r\nPrefer: " + prefer +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A delayed request is handled and answered as usual, only later, and holds no worker while it waits: delayed
// before its handling, a write sent after it lands first; delayed after, its effect is there before its answer.
TEST_F(FaultSwitchTest, ADelayedRequestIsHandledAndAnsweredLater) {
    HttpLimits oneWorker;
    oneWorker.workers = 1;
    startWithFaults(oneWorker);
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QString profiles = QStringLiteral("/rest/v1/profiles");
    const auto firstName = [&] {
        return get(profiles + QStringLiteral("?select=first_name"), Auth::user(ann))
            .array()[0]
            .toObject()
            .value(QStringLiteral("first_name"))
            .toString();
    };

    writeRule(R"({"method":"POST","path":"/rest/v1/profiles","faults":["delay"],"delayMs":3000,"limit":1})");
    RawConnection first(server().port());
    first.send(rawRequest("POST", profiles, ann, R"({"id":")" + ann.id.toLatin1() + R"(","first_name":"First"})"));
    ASSERT_TRUE(corvane::test::waitUntil([this] { return server().injectedFaults() == 1; }));
    EXPECT_EQ(
        postJson(profiles,
                 QJsonObject{{QStringLiteral("id"), ann.id}, {QStringLiteral("first_name"), QStringLiteral("Second")}},
                 Auth::user(ann))
            .status,
        201);
    EXPECT_EQ(statuses(first.waitForHeads(1)), QList<int>{409}) << "the delayed insert met the row written after it";
    EXPECT_EQ(firstName(), QStringLiteral("Second"));

    writeRule(R"({"method":"PATCH","path":"/rest/v1/profiles","faults":["delay"],"when":"after","delayMs":3000})");
    RawConnection changed(server().port());
    changed.send(rawRequest("PATCH", profiles + QStringLiteral("?id=eq.") + ann.id, ann, R"({"first_name":"Later"})",
                            "return=representation"));
    corvane::test::waitUntil([&] { return firstName() == QLatin1String("Later"); });
    EXPECT_EQ(firstName(), QStringLiteral("Later"));
    EXPECT_EQ(changed.socket().bytesAvailable(), 0) << "answered only after the delay";
    const QByteArray answer = changed.waitForHeads(1);
    EXPECT_EQ(statuses(answer), QList<int>{200});
    const QJsonArray rows = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).array();
    ASSERT_EQ(rows.size(), 1) << answer.toStdString();
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("first_name")), QStringLiteral("Later"));
    EXPECT_EQ(server().injectedFaults(), 2);
}

TEST(FaultPlanTest, FaultsFilesAreReadStrictly) {
    const auto plan = parseFaultPlan(R"({"seed":7,"rules":[
        {"method":"GET","path":"/a/*","share":0.25,"faults":["503","cut"],"when":"either","limit":3,"holdMs":10},
        {"method":"*","path":"/b","faults":["reset"]},
        {"path":"/c","faults":["delay"],"when":"after","delayMs":2500}]})");
    ASSERT_TRUE(plan.has_value()) << plan.error().toStdString();
    EXPECT_EQ(plan->seed, 7u);
    ASSERT_EQ(plan->rules.size(), 3u);
    const FaultRule& a = plan->rules[0];
    EXPECT_EQ(a.method, QByteArray("GET"));
    EXPECT_EQ(a.share, 0.25);
    EXPECT_EQ(a.faults, (std::vector<FaultKind>{FaultKind::status503, FaultKind::cut}));
    EXPECT_EQ(a.when, FaultRule::When::either);
    EXPECT_EQ(a.limit, 3);
    EXPECT_EQ(a.holdMs, 10);
    const FaultRule& b = plan->rules[1];
    EXPECT_TRUE(b.method.isEmpty());
    EXPECT_EQ(b.share, 1.0);
    EXPECT_EQ(b.when, FaultRule::When::before);
    EXPECT_FALSE(b.limit.has_value());
    EXPECT_EQ(b.holdMs, 65000);
    EXPECT_EQ(b.delayMs, 1000);
    const FaultRule& c = plan->rules[2];
    EXPECT_EQ(c.faults, std::vector<FaultKind>{FaultKind::delay});
    EXPECT_EQ(c.when, FaultRule::When::after);
    EXPECT_EQ(c.delayMs, 2500);
    EXPECT_TRUE(parseFaultPlan("{}").has_value());

    const struct Row {
        const char* text;
        const char* says;  ///< part of the reason
    } bad[] = {
        {"{bad", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"seed":1.5})", "seed"},
        {R"({"seed":-1})", "seed"},
        {R"({"rules":{}})", "rules"},
        {R"({"rules":[{"faults":["503"]}]})", "path"},
        {R"({"rules":[{"path":"*","faults":[]}]})", "faults"},
        {R"({"rules":[{"path":"*","faults":["503","404"]}]})", "404"},
        {R"({"rules":[{"path":"*","faults":["503"],"share":1.5}]})", "share"},
        {R"({"rules":[{"path":"*","faults":["503"],"when":"later"}]})", "when"},
        {R"({"rules":[{"path":"*","faults":["503"],"limit":true}]})", "limit"},
        {R"({"rules":[{"path":"*","faults":["503"],"limit":2.5}]})", "limit"},
        {R"({"rules":[{"path":"*","faults":["timeout"],"holdMs":"65000"}]})", "holdMs"},
        {R"({"rules":[{"path":"*","faults":["delay"],"delayMs":-1}]})", "delayMs"},
        {R"({"rules":[{"path":"*","faults":["delay"],"delayMs":0.5}]})", "delayMs"},
        {R"({"rules":[{"path":"*","faults":["503"]},{"path":"*","method":3,"faults":["503"]}]})", "rule 2"},
    };
    for (const Row& row : bad) {
        const auto parsed = parseFaultPlan(row.text);
        ASSERT_FALSE(parsed.has_value()) << row.text;
        EXPECT_TRUE(parsed.error().contains(QLatin1String(row.says)))
            << row.text << ": " << parsed.error().toStdString();
    }
}

TEST(FaultPlanTest, PathsMatchTheirGlob) {
    const struct Row {
        const char* glob;
        const char* path;
        bool matches;
    } rows[] = {
        {"/storage/v1/object/assets/*/frames/*", "/storage/v1/object/assets/u1/frames/oak.jpg", true},
        {"/storage/v1/object/assets/*/frames/*", "/storage/v1/object/assets/u1/rooms/hall.jpg", false},
        {"/a/*/b", "/a/x/y/b", true},  // "*" runs over "/"
        {"*", "/anything/at/all", true},
        {"/a", "/a/b", false},
        {"/a*c", "/abcbd", false},
        {"/a*c", "/abcbc", true},
        {"/a**", "/a", true},
    };
    for (const Row& row : rows) EXPECT_EQ(globMatches(row.glob, row.path), row.matches) << row.glob << " " << row.path;
}

}  // namespace
}  // namespace corvane::backend::test
