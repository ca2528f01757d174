// The hang watchdog's loop on a hand-driven clock and main thread, the cut of a stack sample, and one real
// hang in a child process, sampled by eu-stack.
#include "services/diagnostics/HangWatchdog.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

using namespace corvane;
using namespace corvane::services;
using namespace std::chrono_literals;

namespace {

struct Report {
    QString kind, message, context;
};

/// A main thread that answers pings at once except while it is blocked; pings queued meanwhile run when
/// the block ends. Time passes only through the watchdog's sleeps.
class FakeMain {
public:
    void block(std::int64_t from, std::int64_t until) { m_blocks.push_back({from, until}); }

    HangWatchdog::Hooks hooks(std::optional<QString> sample = QStringLiteral("TID 1:\n#0 f")) {
        HangWatchdog::Hooks h;
        h.now = [this] { return m_now; };
        h.sleep = [this](std::chrono::milliseconds d) { advance(m_now + d.count()); };
        h.onMainThread = [this](std::function<void()> ping) {
            if (blockedAt(m_now))
                m_queued.push_back(std::move(ping));
            else
                ping();
        };
        h.sample = [sample] { return sample; };
        h.report = [this](const QString& kind, const QString& message, const QString& context) {
            reports.push_back({kind, message, context});
        };
        return h;
    }
    std::int64_t now() const { return m_now; }
    std::vector<Report> reports;

private:
    std::optional<std::int64_t> blockedAt(std::int64_t t) const {
        for (auto [from, until] : m_blocks)
            if (t >= from && t < until) return until;
        return std::nullopt;
    }
    void advance(std::int64_t to) {
        // A block that ended on the way lets its queued pings run at its end.
        for (auto [from, until] : m_blocks) {
            if (until > m_now && until <= to && !m_queued.empty()) {
                const std::int64_t saved = to;
                m_now = until;
                for (auto& ping : std::exchange(m_queued, {})) ping();
                m_now = saved;
            }
        }
        m_now = to;
    }

    std::int64_t m_now = 500;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_blocks;
    std::vector<std::function<void()>> m_queued;
};

void runUntil(HangWatchdog& watchdog, FakeMain& main, std::int64_t end) {
    while (main.now() < end) watchdog.watchOnce();
}

}  // namespace

TEST(HangWatchdogTest, ReportsHangsLongerThanSixSecondsAtMostTwice) {
    const struct Row {
        const char* name;
        std::vector<std::pair<std::int64_t, std::int64_t>> blocks;
        std::vector<QString> messages;
    } rows[] = {
        {"never blocked", {}, {}},
        {"blocked 3 s", {{10'200, 13'200}}, {}},
        {"blocked 6 s", {{10'000, 16'000}}, {}},
        {"blocked 10 s", {{10'200, 20'200}}, {QStringLiteral("Main thread hung for 7s")}},
        {"two blocks within the pause after a report",
         {{10'200, 20'200}, {25'000, 35'000}},
         {QStringLiteral("Main thread hung for 7s")}},
        {"three blocks a minute apart",
         {{10'200, 20'200}, {80'200, 90'200}, {150'200, 160'200}},
         {QStringLiteral("Main thread hung for 7s"), QStringLiteral("Main thread hung for 7s")}},
    };
    for (const Row& row : rows) {
        FakeMain main;
        for (auto [from, until] : row.blocks) main.block(from, until);
        HangWatchdog watchdog(main.hooks());
        runUntil(watchdog, main, 240'000);
        std::vector<QString> messages;
        for (const Report& r : main.reports) {
            EXPECT_EQ(r.kind, QStringLiteral("error")) << row.name;
            EXPECT_EQ(r.context, QStringLiteral("TID 1:\n#0 f")) << row.name;
            messages.push_back(r.message);
        }
        EXPECT_EQ(messages, row.messages) << row.name;
    }
}

// The main thread answers only once its event loop runs: the start's work before that (opening a large working
// copy takes many seconds) is no hang, but a start that never gets there is one, counted from the watchdog's own
// start with a longer limit. From its first answer on, a silence counts as before.
TEST(HangWatchdogTest, BeforeTheMainThreadsFirstAnswerOnlyALongSilenceIsAHang) {
    const struct Row {
        const char* name;
        std::vector<std::pair<std::int64_t, std::int64_t>> blocks;  ///< from the watchdog's start at 500
        QStringList messages;
    } rows[] = {
        {"no answer for the first 20 s", {{0, 20'500}}, {}},
        {"no answer for the first 30 s", {{0, 30'500}}, {}},
        {"no answer for the first 40 s", {{0, 40'500}}, {QStringLiteral("Main thread hung for 31s")}},
        {"no answer at all",
         {{0, 300'000}},
         {QStringLiteral("Main thread hung for 31s"), QStringLiteral("Main thread hung for 62s")}},
        {"answered once, then silent 7 s", {{2'000, 9'000}}, {QStringLiteral("Main thread hung for 7s")}},
        {"first answer after 20 s, then silent 10 s",
         {{0, 20'200}, {30'200, 40'200}},
         {QStringLiteral("Main thread hung for 7s")}},
    };
    for (const Row& row : rows) {
        FakeMain main;
        for (auto [from, until] : row.blocks) main.block(from, until);
        HangWatchdog watchdog(main.hooks());
        runUntil(watchdog, main, 240'000);
        QStringList messages;
        for (const Report& r : main.reports) messages.push_back(r.message);
        EXPECT_EQ(messages.join(u'|').toStdString(), row.messages.join(u'|').toStdString()) << row.name;
    }
}

TEST(HangWatchdogTest, AHangWithoutASampleIsStillReported) {
    FakeMain main;
    main.block(2'000, 30'000);
    HangWatchdog watchdog(main.hooks(std::nullopt));
    runUntil(watchdog, main, 20'000);
    ASSERT_EQ(main.reports.size(), 1u);
    EXPECT_EQ(main.reports.front().context, QStringLiteral("(sample unavailable)"));
    EXPECT_EQ(watchdog.reportCount(), 1);
}

TEST(HangWatchdogTest, TheMessageDropsTheFraction) {
    EXPECT_EQ(hangMessage(6800ms), QStringLiteral("Main thread hung for 6s"));
    EXPECT_EQ(hangMessage(7000ms), QStringLiteral("Main thread hung for 7s"));
}

TEST(HangWatchdogTest, CutsTheMainThreadsStack) {
    QStringList mainStack{QStringLiteral("TID 42:")};
    for (int i = 0; i < 200; ++i) mainStack << QStringLiteral("#%1  0x0000 frame%1").arg(i);
    const QString longStack = QStringLiteral("PID 42 - process\n") + mainStack.join(QLatin1Char('\n'));
    const QString twoThreads =
        QStringLiteral("PID 42 - process\nTID 43:\n#0 worker\nTID 42:\n#0 poll\n#1 main\nTID 44:\n#0 other");
    const QString noHeading = QString(5000, QLatin1Char('x'));
    const struct Row {
        const char* name;
        QString output;
        QString expected;
    } rows[] = {
        {"the main thread among others", twoThreads, QStringLiteral("TID 42:\n#0 poll\n#1 main")},
        {"200 frames keep the heading and 79 after it", longStack, mainStack.mid(0, 80).join(QLatin1Char('\n'))},
        {"no main thread heading: the first thread", QStringLiteral("TID 7:\n#0 a\nTID 8:\n#0 b"),
         QStringLiteral("TID 7:\n#0 a")},
        {"no heading at all: the first 4000 characters", noHeading, noHeading.left(4000)},
    };
    for (const Row& row : rows) EXPECT_EQ(cutSample(row.output, 42), row.expected) << row.name;
}

// The sampler alone may trace this process, and only while it runs: the permission names the child's own id,
// given while the child is still a copy of this program (it starts the tool only after), never this
// process's id (which would admit every child, a browser opened for a link among them), and it is taken back
// once the child has ended, whether it finished, could not start, or was killed at its time limit.
TEST(HangWatchdogTest, OnlyTheSamplerMayTraceThisProcessAndOnlyWhileItRuns) {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const std::chrono::milliseconds patience(test::kPatienceMs);
    const struct Row {
        const char* name;
        QString program;
        QStringList arguments;
        std::chrono::milliseconds timeout;
        bool output;
    } rows[] = {
        {"finishes",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("echo pid $$; echo late >&2")},
         patience,
         true},
        {"cannot be started", QStringLiteral("/nonexistent/eu-stack"), {}, patience, false},
        {"killed at its time limit",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("echo pid $$; exec sleep 30")},
         500ms,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        struct Grant {
            long pid;
            QString program;  ///< what the granted process runs at the moment of the grant
        };
        std::vector<Grant> grants;
        const auto allow = [&](long pid) {
            grants.push_back(
                {pid, pid ? QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() : QString()});
        };
        const std::optional<QByteArray> output = runTracer(row.program, row.arguments, allow, row.timeout);
        ASSERT_EQ(grants.size(), 2u);
        EXPECT_GT(grants[0].pid, 0);
        EXPECT_NE(grants[0].pid, long(QCoreApplication::applicationPid()));
        EXPECT_EQ(grants[0].program, self) << "granted before the child starts the tool";
        EXPECT_EQ(grants[1].pid, 0) << "taken back";
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(grants[0].pid))) << "the child was reaped";
        EXPECT_EQ(output.has_value(), row.output);
        if (output) {
            EXPECT_TRUE(output->startsWith("pid " + QByteArray::number(qint64(grants[0].pid)) + "\n"));
        }
    }
}

namespace {

/// Holds the calling (main) thread until `over` holds, as a long synchronous job would; at most for the suite's
/// patience.
[[gnu::noinline]] void holdMainThreadForHangTest(const std::function<bool()>& over) {
    QElapsedTimer held;
    held.start();
    while (!over() && held.elapsed() < test::kPatienceMs) std::this_thread::sleep_for(10ms);
    asm volatile("" ::: "memory");
}

}  // namespace

using HangWatchdogDeathTest = test::IsolatedTest;

TEST_F(HangWatchdogDeathTest, ARealHangIsReportedOnceWithTheBlockingFunction) {
    if (QStandardPaths::findExecutable(QStringLiteral("eu-stack"), {QStringLiteral("/usr/bin")}).isEmpty())
        GTEST_SKIP() << "elfutils' eu-stack is not installed";
    const QString reportsFile = root() + QStringLiteral("/reports.txt");
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child answers pings for a moment, hangs until the hang has been reported (its stack taken while it
    // lasts), answers again, hangs again within 30 s of the report, longer than a reported hang, and ends.
    EXPECT_EXIT(
        {
            static std::atomic<int> reported{0};
            HangWatchdog::Hooks hooks = HangWatchdog::realTime();
            hooks.onMainThread = [](std::function<void()> block) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(block), Qt::QueuedConnection);
            };
            hooks.sample = &takeStackSample;
            hooks.report = [reportsFile](const QString&, const QString& message, const QString& context) {
                QFile out(reportsFile);
                if (out.open(QIODevice::Append))
                    out.write((message + QStringLiteral("\n") + context + "\n===\n").toUtf8());
                ++reported;
            };
            auto* watchdog = new HangWatchdog(std::move(hooks));
            QThread* thread = QThread::create([watchdog] { watchdog->watchForever(); });
            thread->start();
            // An event loop that waits for its events, as an idle application's does, rather than spinning a core.
            const auto answerFor = [](std::chrono::milliseconds d) {
                QEventLoop loop;
                QTimer::singleShot(d, &loop, &QEventLoop::quit);
                loop.exec();
            };
            answerFor(1500ms);
            holdMainThreadForHangTest([] { return reported.load() > 0; });
            answerFor(1500ms);
            QElapsedTimer again;
            again.start();
            // Eight seconds, so that one of the one-second looks would fall after the sixth.
            holdMainThreadForHangTest([&again] { return again.elapsed() >= 8000; });
            answerFor(500ms);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const QString reports = QString::fromUtf8(readFile(reportsFile));
    EXPECT_EQ(reports.count(QStringLiteral("===")), 1) << reports.toStdString();
    EXPECT_TRUE(reports.startsWith(QStringLiteral("Main thread hung for "))) << reports.toStdString();
    EXPECT_TRUE(reports.contains(QStringLiteral("holdMainThreadForHangTest"))) << reports.toStdString();
}
