// The release policy over the release row, reading the backend's answer, the update feed, and the checker
// that publishes both against a scripted backend.
#include "services/updates/ReleasePolicy.h"
#include "services/updates/UpdateChecker.h"
#include "services/updates/UpdateFeed.h"
#include "../ScriptedServer.h"

#include "platform/Log.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;

namespace {

// Tests the release decision from the inside out: first the pure readers and the policy over
// literal JSON and feed text, then an UpdateChecker that does the same work over HTTP. The table
// tests wrap a body in a reply, read it and compare the whole decision with an expected one built
// by the same helper the checker tests use. A checker test waits for its check to finish before it
// looks at what was published, because the published values change as a result of that check. Two
// kinds of outcome stay apart throughout: an answer that holds nothing to decide, and an answer
// that could not be read.
BackendReply answer(int status, const QByteArray& body) {
    BackendReply reply;
    reply.kind = BackendReply::Kind::Http;
    reply.status = status;
    reply.body = body;
    return reply;
}

/// The policy of the row in `body` for `running`, none when nothing can be decided.
std::optional<UpdateInfo> decide(const QByteArray& body, const QString& running) {
    // The result has two layers: the outer one is empty when the reply could not be read, the
    // inner one when it was read but held no row.
    auto row = readReleaseRow(answer(200, body), running);
    // Both layers end as "no decision" here, so this helper cannot tell a failure from an empty
    // answer; the test that cares about the difference calls readReleaseRow itself.
    if (!row || !*row) return std::nullopt;
    return releasePolicy(**row, running);
}

// Leaving out `url` leaves downloadURL unset, which is how a table row states that an address was
// dropped.
UpdateInfo info(const char* latest, std::optional<QString> message, bool forced, const char* url = nullptr) {
    UpdateInfo out{QString::fromLatin1(latest), std::nullopt, std::move(message), forced};
    if (url) out.downloadURL = QUrl(QString::fromLatin1(url));
    return out;
}

}  // namespace

// The rows pin the order of the rules. A retired beta is forced even when 1.5 runs, 1.5 is the
// latest and the minimum is 1.0, so neither version comparison would have asked for an update. The
// minimum comes next: 1.2 running against a minimum of 1.3 is forced although the latest is also
// 1.2. Being merely below the latest gives an update that is not forced.
TEST(ReleasePolicyTest, DecidesFromTheRow) {
    const struct Row {
        const char* name;
        const char* running;
        // Versions compare part by part as numbers: 1.10 beats 1.2 because 10 is greater than 2,
        // while a comparison as text would put "1.10" first and find no update.
        QByteArray body;
        // Empty means that no update is offered. Otherwise the message, the forced flag and the
        // address must match as well as the version, so a dropped address still leaves the rest of
        // the decision standing.
        std::optional<UpdateInfo> expected;
    } rows[] = {
        {"retired beta, empty message, running the latest", "1.5",
         R"([{"latest_version":"1.5","min_version":"1.0","beta_enabled":false,"message":""}])",
         info("1.5", kRetiredBetaMessage, true)},
        {"retired beta keeps its own message", "1.5",
         R"([{"latest_version":"1.6","beta_enabled":false,"message":"Closed."}])",
         info("1.6", QStringLiteral("Closed."), true)},
        {"below the minimum, whatever the latest says", "1.2",
         R"([{"latest_version":"1.2","min_version":"1.3","message":"Must update"}])",
         info("1.2", QStringLiteral("Must update"), true)},
        {"below the minimum without a message", "1.2", R"([{"latest_version":"2.0","min_version":"1.3"}])",
         info("2.0", std::nullopt, true)},
        {"below the latest, beta flag missing", "1.2",
         R"([{"latest_version":"1.5","min_version":"1.0","download_url":"https://example.com/dl"}])",
         info("1.5", std::nullopt, false, "https://example.com/dl")},
        {"equal everywhere", "1.5", R"([{"latest_version":"1.5","min_version":"1.5","beta_enabled":true}])",
         std::nullopt},
        {"newer than the latest", "2.0", R"([{"latest_version":"1.5","min_version":"1.0"}])", std::nullopt},
        {"every field missing", "1.5", R"([{}])", std::nullopt},
        {"nulls and wrong types count as missing", "1.5",
         R"([{"latest_version":null,"min_version":7,"beta_enabled":"no","download_url":3,"message":false}])",
         std::nullopt},
        {"a version that is not a version counts as 0", "1.5", R"([{"latest_version":"banana","min_version":"x.y"}])",
         std::nullopt},
        {"1.10 is newer than 1.2", "1.2", R"([{"latest_version":"1.10"}])", info("1.10", std::nullopt, false)},
        {"a download address that is not https is dropped", "1.0",
         R"([{"latest_version":"1.5","download_url":"http://example.com/dl"}])", info("1.5", std::nullopt, false)},
        {"a download address of another scheme is dropped", "1.0",
         R"([{"latest_version":"1.5","min_version":"1.2","download_url":"file:///usr/bin/xterm"}])",
         info("1.5", std::nullopt, true)},
        {"a download address that is not an address is dropped", "1.0",
         R"([{"latest_version":"1.5","download_url":"not a url"}])", info("1.5", std::nullopt, false)},
        {"only the first row counts", "1.0", R"([{"latest_version":"1.0"},{"latest_version":"9.0"}])", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(decide(row.body, QString::fromLatin1(row.running)), row.expected) << row.name;
}

// The status is weighed before the body: a 404 carrying a perfectly good row for 9.0 yields no
// row, and a 500 with garbage is no failure. With a 200, valid JSON of the wrong shape counts as
// no row, and a body that is not JSON at all is a failure.
TEST(ReleasePolicyTest, AnswersWithNothingToDecide) {
    const struct Row {
        const char* name;
        BackendReply reply;
        // True when reading must report an error, false when it must succeed with no row.
        bool fails;
    } rows[] = {
        {"404", answer(404, R"([{"latest_version":"9.0"}])"), false},
        {"500 with garbage", answer(500, "<html>oops"), false},
        {"empty array", answer(200, "[]"), false},
        {"an object, not an array", answer(200, R"({"latest_version":"9.0"})"), false},
        {"an array of strings", answer(200, R"(["9.0"])"), false},
        {"empty body", answer(200, ""), true},
        {"garbage", answer(200, "not json at all"), true},
    };
    for (const Row& row : rows) {
        const auto read = readReleaseRow(row.reply, QStringLiteral("1.0"));
        EXPECT_EQ(!read, row.fails) << row.name;
        // The inner value exists only after a successful read, so it is looked at under this
        // guard; a failing row is finished with the check above.
        if (read) {
            EXPECT_FALSE(*read) << row.name;
        }
    }
}

// The feed need not be a complete document: several rows have bare elements without a root and
// still give a version. Encoding is judged over the whole body, though: in the row that is not
// UTF-8, a good 2.0 stands before the two bad bytes and is still not used.
TEST(ReleasePolicyTest, ReadsTheFeedsVersionAndDownloadPage) {
    const struct Row {
        const char* name;
        QByteArray body;
        // A bad page costs just the page, so the entry keeps its version; without a usable version
        // there is no entry, even if other elements are present.
        std::optional<FeedEntry> expected;
    } rows[] = {
        {"version and page",
         "<rss><item><corvane:shortVersionString>2.0.1</corvane:shortVersionString>"
         "<link>https://corvaneview.com/download</link></item></rss>",
         FeedEntry{QStringLiteral("2.0.1"), QUrl(QStringLiteral("https://corvaneview.com/download"))}},
        {"a page that is not https is left out",
         "<corvane:shortVersionString>2.0</corvane:shortVersionString><link>javascript:alert(1)</link>",
         FeedEntry{QStringLiteral("2.0"), std::nullopt}},
        {"a version starting with a letter is passed over for a later one",
         "<corvane:shortVersionString>v3</corvane:shortVersionString>"
         "<corvane:shortVersionString>2.5</corvane:shortVersionString>",
         FeedEntry{QStringLiteral("2.5"), std::nullopt}},
        {"no version element", "<rss><item><title>2.0</title></item></rss>", std::nullopt},
        {"not UTF-8",
         QByteArray("<corvane:shortVersionString>2.0</corvane:shortVersionString>") + QByteArray("\xff\xfe"),
         std::nullopt},
        {"garbage", "\x01\x02 500 Internal Server Error", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(readFeed(row.body), row.expected) << row.name;
}

// Two rules are compared here. httpsAddress takes https with a host and nothing else, while
// feedAddress also lets plain http through for the loopback addresses and localhost.
TEST(ReleasePolicyTest, OnlyAnHttpsFeedIsConfigured) {
    EXPECT_TRUE(httpsAddress(QStringLiteral("https://corvaneview.com/updates/appcast.xml")));
    EXPECT_FALSE(httpsAddress(QStringLiteral("http://corvaneview.com/updates/appcast.xml")));
    EXPECT_FALSE(httpsAddress(QStringLiteral("https:///nohost")));
    EXPECT_FALSE(httpsAddress(QString()));

    // The feed itself may be read over plain http from this computer; any other plain address is refused and
    // the log says why.
    const struct Row {
        const char* address;
        bool read;
        // An empty address is refused without a line, since it means that no feed was set, whereas
        // a refused address that someone did write is worth telling them about.
        bool logged;
    } rows[] = {
        {"https://corvaneview.com/updates/appcast.xml", true, false},
        {"http://127.0.0.1:8790/appcast.xml", true, false},
        {"http://[::1]/appcast.xml", true, false},
        {"http://localhost/appcast.xml", true, false},
        {"http://corvaneview.com/updates/appcast.xml", false, true},
        {"https:///nohost", false, true},
        {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        // A fresh capture for each row keeps the line count from including what earlier rows
        // logged.
        platform::LogCapture log;
        const auto feed = feedAddress(QString::fromLatin1(row.address));
        EXPECT_EQ(feed.has_value(), row.read);
        if (feed) {
            // An accepted address comes back as it was written, port and path included.
            EXPECT_EQ(feed->toString(), QString::fromLatin1(row.address));
        }
        EXPECT_EQ(log.lines().size(), row.logged ? 1 : 0);
        if (row.logged) {
            // value(0) gives an empty string when nothing was logged, so the test then fails on
            // the comparison instead of reading past the end of the list.
            EXPECT_EQ(log.lines().value(0),
                      QStringLiteral("Corvane: The update feed address must begin with https:// (plain http:// is only "
                                     "for this computer): ") +
                          QString::fromLatin1(row.address));
        }
    }
}

TEST(UpdateCheckerTest, PublishesTheReleasePolicyAndKeepsItThroughFailures) {
    test::ScriptedServer server;
    // No feed address is passed, so this checker has the release row as its single source; 1.2 is
    // the running version that the rows are measured against.
    UpdateChecker checker(test::configFor(server.baseUrl()), std::nullopt, QStringLiteral("1.2"));
    // The spy has to be connected before the first check, or the change that check publishes would
    // not be counted.
    QSignalSpy changed(&checker, &UpdateChecker::updateChanged);

    server.script({test::httpAnswer(200, R"([{"latest_version":"1.5","download_url":"https://example.com/dl"}])")});
    auto done = checker.check();
    ASSERT_TRUE(test::finish(done));
    // The result carries an error if there was one, so an empty result means success.
    EXPECT_EQ(done.result(), std::nullopt);
    EXPECT_EQ(checker.update(), info("1.5", std::nullopt, false, "https://example.com/dl"));
    EXPECT_EQ(server.requests().front().target,
              "/rest/v1/app_releases?id=eq.velmoraviewer&select=latest_version,min_version,beta_enabled,download_url,"
              "message");
    EXPECT_EQ(server.requests().front().header("apikey"), test::kTestPublishableKey);

    // A 404, an empty array and garbage change nothing; only garbage is a failure to log.
    platform::LogCapture log;
    // The answers are used up in the order given, one per check, and the loop's flags follow the
    // same order: 404, empty array, garbage.
    server.script({test::httpAnswer(404, "{}"), test::httpAnswer(200, "[]"), test::httpAnswer(200, "garbage")});
    for (bool fails : {false, false, true}) {
        auto again = checker.check();
        ASSERT_TRUE(test::finish(again));
        EXPECT_EQ(again.result().has_value(), fails);
    }
    EXPECT_EQ(checker.update(), info("1.5", std::nullopt, false, "https://example.com/dl"));
    // The single change is the one from the first check; the three later answers neither altered
    // the update nor announced it again.
    EXPECT_EQ(changed.count(), 1);

    // A readable row is different from no row: 1.2 is no newer than the running 1.2, so the policy
    // decides that there is no update and the earlier 1.5 is withdrawn.
    server.script({test::httpAnswer(200, R"([{"latest_version":"1.2"}])")});
    ASSERT_TRUE(test::finish(checker.check()));
    EXPECT_EQ(checker.update(), std::nullopt);
    // The garbage answer was handed to the caller in the result, and the checker wrote no line of
    // its own about it.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(UpdateCheckerTest, TheFeedSetsTheAvailableVersionAndFailuresKeepIt) {
    test::ScriptedServer server;
    const QUrl feed(server.baseUrl() + QStringLiteral("/appcast.xml"));
    UpdateChecker checker(test::configFor(server.baseUrl()), feed, QStringLiteral("2.0"));
    // Builds a feed with a version and no download page, which is enough for the available
    // version.
    const auto feedOf = [](const char* version) {
        return test::httpAnswer(
            200, QByteArray("<rss><corvane:shortVersionString>") + version + "</corvane:shortVersionString></rss>",
            "application/rss+xml");
    };
    server.script({feedOf("2.0.1")});
    ASSERT_TRUE(test::finish(checker.checkUpdateFeed()));
    EXPECT_EQ(checker.availableVersion(), QStringLiteral("2.0.1"));
    EXPECT_EQ(server.requests().front().target, "/appcast.xml");

    // 500 and garbage leave it; a feed no newer than the running version clears it.
    server.script({test::httpAnswer(500, "garbage", "text/plain")});
    // The check finishes normally even when the feed fails, so the kept version is what shows the
    // outcome.
    ASSERT_TRUE(test::finish(checker.checkUpdateFeed()));
    EXPECT_EQ(checker.availableVersion(), QStringLiteral("2.0.1"));
    // 2.0 against the running 2.0 is not newer, and an equal version clears the earlier 2.0.1 just
    // as an older one would.
    server.script({feedOf("2.0")});
    ASSERT_TRUE(test::finish(checker.checkUpdateFeed()));
    EXPECT_EQ(checker.availableVersion(), std::nullopt);
}

TEST(UpdateCheckerTest, AFeedThatNeverAnswersHoldsNothingElse) {
    test::ScriptedServer server;
    // Set before the probe starts, so that its request arrives and stays unanswered.
    server.setHold(true);
    const QUrl feed(server.baseUrl() + QStringLiteral("/appcast.xml"));
    UpdateChecker checker(test::configFor(server.baseUrl()), feed, QStringLiteral("2.0"));
    auto probe = checker.checkUpdateFeed();
    // The probe's request must be in before the hold is lifted; otherwise it could take the answer
    // scripted for the release check.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(probe.isFinished());

    // The release check goes its own way meanwhile.
    server.setHold(false);
    server.script({test::httpAnswer(200, R"([{"latest_version":"3.0"}])")});
    ASSERT_TRUE(test::finish(checker.check()));
    EXPECT_EQ(checker.update(), info("3.0", std::nullopt, false));
    // Lifting the hold did not release the earlier request, so the release check finished while
    // the probe was really still waiting.
    EXPECT_FALSE(probe.isFinished());
    EXPECT_EQ(checker.availableVersion(), std::nullopt);
}

TEST(UpdateCheckerTest, AnUnreachableFeedIsLogged) {
    platform::LogCapture log;
    // The feed and the backend share one address where nothing listens, so both checks fail at the
    // connection.
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort());
    UpdateChecker checker(test::configFor(closed), QUrl(closed + QStringLiteral("/appcast.xml")),
                          QStringLiteral("2.0"));
    ASSERT_TRUE(test::finish(checker.checkUpdateFeed()));
    // The two checks report failure differently: the feed check logs its own, while the release
    // check returns the error in its result.
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: appcast check failed: ")));
    auto check = checker.check();
    ASSERT_TRUE(test::finish(check));
    EXPECT_TRUE(check.result().has_value());
    EXPECT_EQ(checker.availableVersion(), std::nullopt);
}
