// Renewing the sign-in off the main thread: refusals that arrive together share one renewal (a refresh token
// spent twice ends the session on the backend), a token already replaced is answered without a request, and
// a sign-out while a renewal runs keeps nothing it brings back.
#include "ScriptedServer.h"
#include "services/AuthRenewal.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace corvane;
using namespace corvane::services;
using corvane::test::httpAnswer;

namespace {

QByteArray renewedAnswer(const QByteArray& suffix) {
    return httpAnswer(200, R"({"access_token":"access-)" + suffix + R"(","refresh_token":"refresh-)" + suffix +
                               R"(","user":{"id":"user-1"}})");
}

/// The refresh token each renewal request of `server` sent.
QStringList refreshTokensSent(const test::ScriptedServer& server) {
    QStringList sent;
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.target, "/auth/v1/token?grant_type=refresh_token");
        sent.append(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("refresh_token")).toString());
    }
    return sent;
}

/// Waits on a thread of its own, as a worker does, for the token a renewal gives.
QByteArray renewOnAWorker(AuthRenewal& renewal, const QByteArray& refused) {
    QByteArray token;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        QFuture<QByteArray> renewed = renewal.renewedToken(refused);
        renewed.waitForFinished();
        token = renewed.result();
        done = true;
    });
    // The scripted server answers on this thread.
    EXPECT_TRUE(test::waitUntil([&] { return done.load(); }));
    worker.join();
    return token;
}

}  // namespace

TEST(AuthRenewalTest, refusalsTogetherShareOneRenewal) {
    test::ScriptedServer server;
    server.setHold(true);
    AuthRenewal renewal(test::configFor(server.baseUrl()));
    renewal.setTokens(SessionTokens{QStringLiteral("access-1"), QStringLiteral("refresh-1")});
    std::vector<QFuture<QByteArray>> renewing;
    std::vector<std::thread> workers;
    std::mutex mutex;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            auto future = renewal.renewedToken("access-1");
            const std::lock_guard lock(mutex);
            renewing.push_back(future);
        });
    for (auto& worker : workers) worker.join();
    ASSERT_TRUE(server.waitForRequests(1));
    server.script({renewedAnswer("2")});
    server.answerHeld();
    for (auto& future : renewing) {
        ASSERT_TRUE(test::finish(future));
        EXPECT_EQ(future.result(), "access-2");
    }
    EXPECT_EQ(refreshTokensSent(server), QStringList{QStringLiteral("refresh-1")});
    EXPECT_EQ(renewal.tokens(), (SessionTokens{QStringLiteral("access-2"), QStringLiteral("refresh-2")}));

    // A worker still holding the replaced token gets the new one, and nothing is sent.
    server.setHold(false);
    EXPECT_EQ(renewOnAWorker(renewal, "access-1"), "access-2");
    EXPECT_EQ(server.requests().size(), 1);

    // The new token refused in turn is a renewal of its own; refused by the backend, the sign-in is over.
    server.script({httpAnswer(400, R"({"error_description":"Invalid Refresh Token"})")});
    EXPECT_EQ(renewOnAWorker(renewal, "access-2"), "");
    EXPECT_EQ(refreshTokensSent(server), (QStringList{QStringLiteral("refresh-1"), QStringLiteral("refresh-2")}));
    EXPECT_FALSE(renewal.tokens());
}

TEST(AuthRenewalTest, aSignOutWhileARenewalRunsKeepsNothing) {
    test::ScriptedServer server;
    server.setHold(true);
    AuthRenewal renewal(test::configFor(server.baseUrl()));
    std::vector<RenewalOutcome> told;
    std::mutex mutex;
    renewal.setListener([&](const RenewalOutcome& outcome) {
        const std::lock_guard lock(mutex);
        told.push_back(outcome);
    });
    renewal.setTokens(SessionTokens{QStringLiteral("access-1"), QStringLiteral("refresh-1")});
    const QFuture<RenewalOutcome> renewing = renewal.renew("access-1");
    ASSERT_TRUE(server.waitForRequests(1));
    renewal.signOut();
    renewal.setTokens(SessionTokens{QStringLiteral("access-9"), QStringLiteral("refresh-9")});  // signed in again
    server.script({renewedAnswer("2")});
    server.answerHeld();
    ASSERT_TRUE(test::finish(renewing));
    EXPECT_EQ(renewing.result().kind, RenewalOutcome::Kind::signedOut);
    EXPECT_EQ(renewal.tokens(), (SessionTokens{QStringLiteral("access-9"), QStringLiteral("refresh-9")}));
    {
        const std::lock_guard lock(mutex);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].kind, RenewalOutcome::Kind::signedOut);
        EXPECT_EQ(told[0].signOuts + 1, renewal.signOuts());
    }
    // A token of the earlier sign-in is no token of this one: answered at once, nothing renewed.
    const QFuture<RenewalOutcome> stale = renewal.renew("access-1");
    ASSERT_TRUE(stale.isFinished());
    EXPECT_EQ(stale.result().kind, RenewalOutcome::Kind::signedOut);
    EXPECT_EQ(server.requests().size(), 1);
}
