// The crash sentinel: what the next launch reports for each state the previous run left behind, a
// clean quit, and real runs that end without quitting (an abort, an uncaught exception) in a child
// process.
#include "services/CrashSentinel.h"
#include "support/DiskFaults.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvane;
using namespace corvane::services;

namespace {

// Each test works on two files in an isolated data root, session.lock and lastcrash.log, and on
// the list of reports the callback fills. Checking the previous session turns what is left of lock
// and log into at most one report, then leaves no log and an empty lock; ending the session
// removes the lock. A test therefore sets up or provokes a leftover state, runs the check and
// compares the list. The death tests play the first session in a child process: its files outlive
// it, while reports it collects stay in its own memory.
struct Report {
    QString kind, message, context;
    bool operator==(const Report&) const = default;
};

class CrashSentinelTest : public test::IsolatedTest {
protected:
    // Builds a new object on each call, so successive calls stand for separate launches: the
    // fixture hands them nothing in common but the data root and this callback. Reports add up in
    // m_reports until a test clears it.
    CrashSentinel sentinel() {
        return CrashSentinel(dataRoot(), [this](const QString& kind, const QString& message, const QString& context) {
            m_reports.append({kind, message, context});
        });
    }
    QString lock() const { return dataRoot() + QStringLiteral("/session.lock"); }
    QString crashLog() const { return dataRoot() + QStringLiteral("/lastcrash.log"); }

    QList<Report> m_reports;
};

void throwTileError() { throw std::runtime_error("tile cache exhausted"); }
/// Runs `thrower` where nothing catches: its exception ends the process as an uncaught one would.
void callUncaught(void (*thrower)()) noexcept { thrower(); }

// The context expected when the lock was left behind but the log is absent, empty or not UTF-8.
const QString kFallback = QStringLiteral("App did not shut down cleanly (likely a crash or force-quit).");

}  // namespace

TEST_F(CrashSentinelTest, WhatTheNextLaunchReports) {
    const struct Row {
        const char* name;
        bool lock;
        // No value means no file at all, which is a different case from a file with no bytes.
        std::optional<QByteArray> log;
        std::optional<QString> context;  // none: nothing reported
    } rows[] = {
        {"clean quit, nothing left", false, {}, {}},
        {"lock only", true, {}, kFallback},
        {"lock and an empty crash log", true, QByteArray(), kFallback},
        {"lock and a crash log", true, QByteArray("std::runtime_error: boom\nframe 1\nframe 2"),
         QStringLiteral("std::runtime_error: boom\nframe 1\nframe 2")},
        {"lock and a crash log that is not UTF-8", true, QByteArray("\xff\xfe\xfd", 3), kFallback},
        {"a crash log without the lock is dropped", false, QByteArray("old"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The check of the row before leaves a lock behind; without this removal the "clean quit"
        // row would count as a crash.
        QFile::remove(lock());
        QFile::remove(crashLog());
        m_reports.clear();
        if (row.lock) writeFile(lock(), {});
        if (row.log) writeFile(crashLog(), *row.log);

        sentinel().checkPreviousSession();
        if (row.context) {
            EXPECT_EQ(m_reports,
                      (QList<Report>{{QStringLiteral("crash"), QStringLiteral("Unclean shutdown"), *row.context}}));
        } else {
            EXPECT_TRUE(m_reports.isEmpty());
        }
        // Holds for every row, reported or not: a log left in place could be told again at a later
        // launch. The lock exists even where the row began without one, as it now marks the
        // running session.
        EXPECT_FALSE(QFileInfo::exists(crashLog()));
        ASSERT_TRUE(QFileInfo::exists(lock()));
        EXPECT_EQ(QFileInfo(lock()).size(), 0);
    }
}

TEST_F(CrashSentinelTest, ACleanQuitReportsNothingNextTime) {
    sentinel().checkPreviousSession();
    // This is a different object from the one that made the lock, so the lock has to be found by
    // its path.
    sentinel().endSession();
    EXPECT_FALSE(QFileInfo::exists(lock()));
    sentinel().checkPreviousSession();
    EXPECT_TRUE(m_reports.isEmpty());
}

TEST_F(CrashSentinelTest, CrashTextLayout) {
    EXPECT_EQ(CrashSentinel::crashText(QStringLiteral("std::logic_error"), QStringLiteral("bad"),
                                       {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("std::logic_error: bad\na\nb"));
    // With no message and no frames the separators stay: "int", then ": ", then the line break.
    EXPECT_EQ(CrashSentinel::crashText(QStringLiteral("int"), QString(), {}), QStringLiteral("int: \n"));
}

// On a full disk the crash log is written whole or not at all: an earlier one stays as it was (a cut one would
// be reported as the crash), none stays none, and the handler gets the reason to log.
TEST_F(CrashSentinelTest, ACrashLogThatDoesNotFitLeavesTheLastOneAndSaysWhy) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    const QString path = disk.path() + QStringLiteral("/lastcrash.log");
    const QString crash = CrashSentinel::crashText(QStringLiteral("std::bad_alloc"), QStringLiteral("out of memory"),
                                                   {QStringLiteral("frame 1"), QStringLiteral("frame 2")});
    for (const std::optional<QByteArray>& earlier :
         {std::optional<QByteArray>("std::runtime_error: boom\nframe 1"), std::optional<QByteArray>()}) {
        SCOPED_TRACE(earlier ? "an earlier log" : "no earlier log");
        QFile::remove(path);
        if (earlier) {
            // The earlier log has to be written while there is still room, so this comes before
            // the disk is filled.
            ASSERT_TRUE(CrashSentinel::writeCrashLog(path, QString::fromUtf8(*earlier)));
        }
        ASSERT_TRUE(disk.fill());
        const auto written = CrashSentinel::writeCrashLog(path, crash);
        // Room is given back before the assertions, since a failing ASSERT leaves the test at
        // once.
        disk.release();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), QStringLiteral("Could not write “lastcrash.log”: No space left on device"));
        if (earlier)
            EXPECT_EQ(readFile(path), *earlier);
        else
            EXPECT_FALSE(QFileInfo::exists(path));
    }
}

using CrashSentinelDeathTest = CrashSentinelTest;

TEST_F(CrashSentinelDeathTest, ARunThatEndsWithoutQuittingIsReportedAtTheNextLaunch) {
    // The fast style forks at the statement, so the child shares this test's data root and the
    // files it leaves can be examined here.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The run starts, then dies without reaching the clean quit.
    EXPECT_DEATH(
        {
            sentinel().checkPreviousSession();
            std::abort();
        },
        "");
    // The abort skipped endSession, so the lock stays; no exception was thrown, so there is no log
    // and the report uses the fallback text.
    EXPECT_TRUE(QFileInfo::exists(lock()));
    EXPECT_FALSE(QFileInfo::exists(crashLog()));

    sentinel().checkPreviousSession();
    EXPECT_EQ(m_reports, (QList<Report>{{QStringLiteral("crash"), QStringLiteral("Unclean shutdown"), kFallback}}));
}

TEST_F(CrashSentinelDeathTest, AnUncaughtExceptionIsRecordedForTheNextLaunch) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child calls nothing but the check before it throws, and that temporary sentinel is
    // already destroyed by then, so recording must not depend on a living object.
    EXPECT_DEATH(
        {
            sentinel().checkPreviousSession();
            callUncaught(&throwTileError);
        },
        "");
    ASSERT_TRUE(QFileInfo::exists(crashLog()));
    const QString recorded = QString::fromUtf8(readFile(crashLog()));
    EXPECT_TRUE(recorded.startsWith(QStringLiteral("std::runtime_error: tile cache exhausted\n")))
        << recorded.toStdString();
    // One line break ends the headline; a second one means at least two frame lines.
    EXPECT_GT(recorded.count(QLatin1Char('\n')), 1);  // the call stack follows
    EXPECT_FALSE(recorded.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(QFileInfo::exists(lock()));

    sentinel().checkPreviousSession();
    // Stops here on an empty list, because first() needs an element.
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(m_reports.first().message, QStringLiteral("Unclean shutdown"));
    EXPECT_EQ(m_reports.first().context, recorded);
    EXPECT_FALSE(QFileInfo::exists(crashLog()));
}
