// Long jobs: progress and completion reach the context's thread in order and only while the context lives,
// a cancel reaches the work, and a caller can wait for the result in place.
#include "jobs/Job.h"

#include "support/EventWaits.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <vector>

namespace corvane::jobs {
namespace {

/// Records what reaches it and on which thread; its cancel flag may be raised from the test.
class RecordingSink : public ProgressSink {
public:
    void setRange(int minimum, int maximum) override {
        record();
        range = {minimum, maximum};
    }
    void setValue(int value) override {
        record();
        values.push_back(value);
    }
    void setStatus(const QString& text) override {
        record();
        status = text;
    }
    bool isCanceled() const override { return canceled.load(); }

    void record() { offThread = offThread || QThread::currentThread() != qApp->thread(); }

    std::pair<int, int> range{-1, -1};
    std::vector<int> values;
    QString status;
    bool offThread = false;
    std::atomic<bool> canceled{false};
};

TEST(JobTest, progressAndResultReachTheContextThreadInOrder) {
    QObject context;
    auto sink = std::make_shared<RecordingSink>();
    std::vector<QString> events;
    const auto job = start(
        &context,
        [](Job& job) {
            job.setRange(0, 1000);
            job.setStatus(QStringLiteral("Copying"));
            for (int i = 1; i <= 1000; ++i) job.setValue(i);
            return QThread::currentThread() != qApp->thread();
        },
        [&](bool ranOnAWorker) {
            events.push_back(QStringLiteral("done"));
            EXPECT_TRUE(ranOnAWorker);
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            ASSERT_FALSE(sink->values.empty());
            EXPECT_EQ(sink->values.back(), 1000) << "the last value is shown before the completion";
        },
        {sink});
    job->whenDelivered([&] { events.push_back(QStringLiteral("listener")); });
    ASSERT_TRUE(test::waitUntil([&] { return job->isDelivered(); }));
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("done"), QStringLiteral("listener")}));
    EXPECT_EQ(sink->range, std::make_pair(0, 1000));
    EXPECT_EQ(sink->status, QStringLiteral("Copying"));
    EXPECT_FALSE(sink->offThread);
    EXPECT_LT(sink->values.size(), 1000u) << "progress is coalesced, not one event per step";
    EXPECT_TRUE(std::is_sorted(sink->values.begin(), sink->values.end()));
}

TEST(JobTest, aCancelReachesTheWorkAndTheCompletionStillRuns) {
    QObject context;
    struct Row {
        const char* name;
        bool fromSink;
    };
    for (const Row row : {Row{"cancel()", false}, Row{"the sink's cancel", true}}) {
        SCOPED_TRACE(row.name);
        auto sink = std::make_shared<RecordingSink>();
        std::binary_semaphore started{0};
        std::optional<int> stepsDone;
        const auto job = start(
            &context,
            [&started](Job& job) {
                started.release();
                int steps = 0;
                while (!job.isCanceled()) {
                    ++steps;
                    QThread::msleep(1);
                }
                return steps;
            },
            [&](int steps) { stepsDone = steps; }, {sink});
        started.acquire();
        if (row.fromSink)
            sink->canceled = true;
        else
            job->cancel();
        ASSERT_TRUE(test::waitUntil([&] { return stepsDone.has_value(); }));
        EXPECT_TRUE(job->isCanceled());
    }
}

TEST(JobTest, nothingReachesAContextThatIsGone) {
    auto context = std::make_unique<QObject>();
    auto sink = std::make_shared<RecordingSink>();
    std::binary_semaphore release{0};
    bool delivered = false;
    const auto job = start(
        context.get(),
        [&release](Job& job) {
            release.acquire();
            job.setValue(5);
        },
        [&] { delivered = true; }, {sink});
    context.reset();
    release.release();
    ASSERT_TRUE(job->waitForDone(test::kPatienceMs));
    QCoreApplication::processEvents();  // what the job posted before it ended
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(sink->values.empty());
}

TEST(JobTest, finishRunsTheCompletionInPlaceExactlyOnce) {
    QObject context;
    int completions = 0;
    const auto job = start(
        &context,
        [](Job&) {
            QThread::msleep(30);
            return 7;
        },
        [&](int value) {
            EXPECT_EQ(value, 7);
            ++completions;
        });
    job->finish();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(job->isDelivered());
    QCoreApplication::processEvents();  // the delivery the job posted as it ended
    EXPECT_EQ(completions, 1) << "the queued delivery does nothing after finish()";
    bool late = false;
    job->whenDelivered([&] { late = true; });
    EXPECT_TRUE(late) << "a listener added after delivery runs at once";
}

TEST(JobTest, aSinkAttachedLaterStartsFromWhereTheJobStands) {
    QObject context;
    std::binary_semaphore reported{0}, release{0};
    const auto job = start(
        &context,
        [&](Job& job) {
            job.setRange(0, 10);
            job.setValue(4);
            job.setStatus(QStringLiteral("Unpacking"));
            reported.release();
            release.acquire();
        },
        [] {});
    reported.acquire();
    auto sink = std::make_shared<RecordingSink>();
    job->setProgressSink(sink);
    EXPECT_EQ(sink->range, std::make_pair(0, 10));
    EXPECT_EQ(sink->values, std::vector<int>{4});
    EXPECT_EQ(sink->status, QStringLiteral("Unpacking"));
    release.release();
    job->finish();
}

TEST(JobTest, everySinkSeesTheFiguresAndTheJobTellsWhereItStands) {
    QObject context;
    std::binary_semaphore reported{0}, release{0};
    const auto job = start(
        &context,
        [&](Job& job) {
            job.setRange(0, 8);
            job.setValue(2);
            reported.release();
            release.acquire();
            job.setValue(6);
        },
        [] {});
    reported.acquire();
    // The newest figures, before any sink was shown them.
    EXPECT_EQ(job->progress().maximum, 8);
    EXPECT_DOUBLE_EQ(job->progress().fraction(), 0.25);
    EXPECT_TRUE(job->isRunning());
    auto first = std::make_shared<RecordingSink>();
    auto second = std::make_shared<RecordingSink>();
    job->addProgressSink(first);
    job->addProgressSink(second);
    EXPECT_EQ(second->range, std::make_pair(0, 8)) << "a late sink catches up";
    EXPECT_EQ(second->values, std::vector<int>{2});
    release.release();
    job->finish();
    EXPECT_FALSE(job->isRunning()) << "delivered";
    for (const auto& sink : {first, second}) EXPECT_EQ(sink->values.back(), 6);

    const auto cancelled = start(
        &context,
        [](Job& job) {
            while (!job.isCanceled()) QThread::msleep(1);
        },
        [] {});
    cancelled->cancel();
    EXPECT_FALSE(cancelled->isRunning()) << "cancelled, before its completion ran";
    cancelled->finish();
}

TEST(JobTest, theProcessCanWaitForEveryRunningJob) {
    QObject context;
    std::binary_semaphore release{0};
    const auto job = start(
        &context, [&](Job&) { release.acquire(); }, [] {});
    EXPECT_GE(Job::runningCount(), 1);
    EXPECT_FALSE(Job::waitForAll(20));
    release.release();
    EXPECT_TRUE(Job::waitForAll(test::kPatienceMs));
    EXPECT_EQ(Job::runningCount(), 0);
    EXPECT_TRUE(job->isFinished());
}

}  // namespace
}  // namespace corvane::jobs
