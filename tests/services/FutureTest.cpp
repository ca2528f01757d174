// The continuation helper of the backend clients: results flow through a chain (a step that returns a
// future is waited for in turn), a cancelled source skips every later step, and a guard that goes first
// frees what its steps captured at once and cancels the chain, so nothing runs against a dead owner.
#include "services/Future.h"
#include "support/EventWaits.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

using corvane::services::readyFuture;
using corvane::services::then;
using corvane::test::runPostedEvents;
using corvane::test::waitUntil;

namespace {

bool settled(const QFuture<void>& future) {
    return waitUntil([&] { return future.isFinished(); });
}

TEST(FutureTest, StepsRunInOrderAndAFutureReturnedByAStepIsWaitedFor) {
    QObject guard;
    QPromise<int> source;
    source.start();
    QStringList trail;
    const QFuture<QString> chained = then(source.future(), &guard, [&](int value) {
        trail << QStringLiteral("first %1").arg(value);
        return then(readyFuture(value * 2), &guard, [&](int doubled) {
            trail << QStringLiteral("second %1").arg(doubled);
            return QString::number(doubled + 1);
        });
    });
    runPostedEvents();
    EXPECT_TRUE(trail.isEmpty()) << "nothing runs before the source has its value";
    source.addResult(20);
    source.finish();
    ASSERT_TRUE(waitUntil([&] { return chained.isFinished(); }));
    EXPECT_FALSE(chained.isCanceled());
    EXPECT_EQ(chained.result(), QStringLiteral("41"));
    EXPECT_EQ(trail, (QStringList{QStringLiteral("first 20"), QStringLiteral("second 40")}));
}

TEST(FutureTest, ACancelledSourceSkipsTheStepAndCancelsTheChain) {
    QObject guard;
    bool ran = false;
    QFuture<void> chained;
    {
        QPromise<int> source;
        source.start();
        chained = then(then(source.future(), &guard, [&](int) { ran = true; }), &guard, [&] { ran = true; });
    }  // a promise that goes unanswered cancels its future
    ASSERT_TRUE(settled(chained));
    EXPECT_TRUE(chained.isCanceled());
    EXPECT_FALSE(ran);
}

TEST(FutureTest, AGuardThatGoesFirstFreesItsStepsAndCancelsTheChain) {
    auto guard = std::make_unique<QObject>();
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = captured;
    QPromise<int> source;
    source.start();
    bool ran = false;
    const QFuture<int> chained = then(source.future(), guard.get(), [&ran, captured = std::move(captured)](int v) {
        ran = true;
        return v + *captured;
    });
    runPostedEvents();
    EXPECT_FALSE(watch.expired());

    guard.reset();
    EXPECT_TRUE(watch.expired()) << "what the step captured is freed with its guard";
    ASSERT_TRUE(waitUntil([&] { return chained.isFinished(); }));
    EXPECT_TRUE(chained.isCanceled());

    source.addResult(1);
    source.finish();
    runPostedEvents();
    EXPECT_FALSE(ran) << "a late answer never reaches the dead owner";
}

}  // namespace
