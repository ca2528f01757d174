/*
 * Holds the built-in change log to a hand-written table of versions, days and line counts, with
 * some entries quoted word for word. The expectations refer to each other: a release added to the
 * log also needs a table row, new totals of releases and lines, and new expected lists in the
 * entriesSince test. The other tests check how entries newer than a given version are picked, and
 * that threads racing to use the log first all get the same object.
 */
#include "model/ChangeLog.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include <future>
#include <set>

using namespace corvane;

namespace {

QStringList versions(const std::vector<ChangeEntry>& entries) {
    QStringList out;
    for (const ChangeEntry& e : entries) out << e.version;
    return out;
}

// Searches the log for an exact version text. An unknown version marks the running test as failed
// but does not stop it, so the caller still gets an entry it can read.
const ChangeEntry& entry(const char* version) {
    for (const ChangeEntry& e : changeLog())
        if (e.version == QLatin1StringView(version)) return e;
    ADD_FAILURE() << "no entry " << version;
    // Static because the function returns a reference, which must stay valid after the call.
    static const ChangeEntry none;
    return none;
}

}  // namespace

TEST(ChangeLog, holdsEveryReleaseNewestFirstWithItsDayAndLineCount) {
    struct Row {
        const char* version;
        int year, month, day;
        int lines;
    };
    const Row rows[] = {
        {"1.61", 2026, 8, 21, 1}, {"1.60", 2026, 8, 20, 6},  {"1.59", 2026, 8, 18, 5}, {"1.58", 2026, 8, 17, 3},
        {"1.52", 2026, 8, 11, 3}, {"1.44", 2026, 8, 3, 1},   {"1.43", 2026, 7, 31, 1}, {"1.42", 2026, 7, 30, 2},
        {"1.41", 2026, 7, 30, 3}, {"1.40", 2026, 7, 6, 3},   {"1.39", 2026, 7, 6, 1},  {"1.38", 2026, 7, 5, 7},
        {"1.37", 2026, 7, 5, 4},  {"1.36", 2026, 7, 5, 1},   {"1.35", 2026, 7, 5, 1},  {"1.34", 2026, 7, 5, 7},
        {"1.33", 2026, 7, 4, 4},  {"1.32", 2026, 7, 3, 3},   {"1.31", 2026, 7, 3, 3},  {"1.30", 2026, 7, 3, 4},
        {"1.29", 2026, 7, 3, 3},  {"1.28", 2026, 7, 3, 4},   {"1.27", 2026, 7, 2, 7},  {"1.26", 2026, 7, 1, 19},
        {"1.22", 2026, 6, 30, 4}, {"1.21", 2026, 6, 30, 3},  {"1.20", 2026, 6, 30, 5}, {"1.19", 2026, 6, 29, 2},
        {"1.18", 2026, 6, 29, 2}, {"1.17", 2026, 6, 28, 5},  {"1.16", 2026, 6, 28, 7}, {"1.15", 2026, 6, 28, 9},
        {"1.14", 2026, 6, 27, 5}, {"1.13", 2026, 6, 27, 13}, {"1.12", 2026, 6, 27, 1}, {"1.11", 2026, 6, 26, 8},
        {"1.10", 2026, 6, 26, 7}, {"1.9", 2026, 6, 25, 8},   {"1.8", 2026, 6, 25, 3},  {"1.7", 2026, 6, 25, 5},
        {"1.6", 2026, 6, 24, 3},
    };
    const auto& log = changeLog();
    // This must stop the test on a mismatch, because the loop below uses the log's index on the
    // table and a longer log would read past its end.
    ASSERT_EQ(log.size(), std::size(rows));
    // The literal count catches a release dropped from both the log and the table, which the
    // comparison above would let through.
    ASSERT_EQ(log.size(), 41u);
    qsizetype total = 0;
    QSet<QString> seen;
    QSet<QString> allLines;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const Row& row = rows[i];
        const ChangeEntry& e = log[i];
        EXPECT_EQ(e.version, QString::fromLatin1(row.version)) << i;
        EXPECT_EQ(e.changes.size(), row.lines) << row.version;
        // Dates are compared in local time: an entry must fall on its listed day, at midnight
        // exactly, in whatever time zone the test runs.
        const QDateTime local = e.date.toDateTime().toLocalTime();
        EXPECT_EQ(local.date(), QDate(row.year, row.month, row.day)) << row.version;
        EXPECT_EQ(local.time(), QTime(0, 0)) << row.version;
        for (const QString& line : e.changes) {
            EXPECT_FALSE(line.trimmed().isEmpty()) << row.version;
            EXPECT_EQ(line, line.trimmed()) << row.version;
            allLines.insert(line);
        }
        // The running total counts repeats while the sets drop them, so comparing both with the
        // same figures shows that no version and no line occurs twice.
        total += e.changes.size();
        seen.insert(e.version);
    }
    EXPECT_EQ(total, 186);
    EXPECT_EQ(seen.size(), 41);
    EXPECT_EQ(allLines.size(), 186);  // no line repeated by mistake
}

TEST(ChangeLog, quotedLinesStandAsWritten) {
    // Texts with arrows or long dashes go through fromUtf8, the plain ones through QStringLiteral.
    // The compiler joins the pieces of a split literal directly, so each piece keeps its own
    // trailing space.
    EXPECT_EQ(
        entry("1.61").changes,
        QStringList{QString::fromUtf8(
            "Corvane View now has its own Finder right-click menu: right-click any folder → Corvane ▸ New viewing "
            "from this folder — no Corvane Copy needed. Switch it on once in Settings → General → Set up on this "
            "Mac.")});
    EXPECT_EQ(entry("1.43").changes,
              QStringList{QString::fromUtf8(
                  "Slideshow: the show now aims to finish its last photo about 5 seconds before the music ends (was 3) "
                  "— a touch more breathing room for the closing fade to ride the song out.")});
    EXPECT_EQ(entry("1.39").changes,
              QStringList{QString::fromUtf8(
                  "URGENT fix: newly added rooms, layouts, frames and other library items could vanish seconds after "
                  "being added on 1.38 — the new deletion-sync mistook a fresh addition for another Mac's deletion. "
                  "Update every Mac to this version, then restore anything that vanished from Settings → Account → "
                  "Recycle bin.")});
    EXPECT_TRUE(
        entry("1.22").changes.contains(QStringLiteral("Cart: drag a line by its thumbnail to reorder the items.")));
    EXPECT_TRUE(entry("1.18").changes.contains(QString::fromUtf8(
        "Choose: the filter menu now shows a count beside each option — favourites, not-ordered, and every tag.")));
    EXPECT_EQ(entry("1.12").changes,
              QStringList{QStringLiteral("The client pill on Show now shows the nickname and email under the name, and "
                                         "lets you edit all three (name, email, nickname) in one place.")});
    EXPECT_EQ(entry("1.6").changes.last(), QStringLiteral("Slideshow music is now selectable."));
}

// Versions compare number by number, not as text: "1.9" is older than "1.10", so it yields
// everything down to 1.10. A trailing zero adds nothing, so "1.61.0" equals 1.61 and yields no
// entries, while "1.59.1" lies between 1.59 and 1.60 and leaves 1.59 out. The given version itself
// is not part of the result.
TEST(ChangeLog, entriesSince) {
    struct Row {
        const char* since;
        QStringList expected;
    };
    QStringList from161to110;
    for (const ChangeEntry& e : changeLog()) {
        // Appended before the test for 1.10, so that 1.10 is included in the list.
        from161to110 << e.version;
        if (e.version == QLatin1StringView("1.10")) break;
    }
    const Row rows[] = {
        {"1.58", {"1.61", "1.60", "1.59"}}, {"1.61", {}},          {"2.0", {}},        {"1.61.0", {}},
        {"1.59.1", {"1.61", "1.60"}},       {"1.9", from161to110}, {"1.60", {"1.61"}}, {"1.5", versions(changeLog())},
        {"", versions(changeLog())},
    };
    // The 41 releases less 1.9, 1.8, 1.7 and 1.6. If 1.10 were gone from the log, the loop above
    // would have run to its end and this count would show it.
    EXPECT_EQ(from161to110.size(), 37);
    for (const Row& row : rows)
        EXPECT_EQ(versions(ChangeEntry::entries(QString::fromUtf8(row.since))), row.expected) << row.since;
    EXPECT_EQ(ChangeEntry::entries(u"1.59").front(), changeLog().front());
}

TEST(ChangeLog, isBuiltOnceEvenWhenFirstUsedFromSeveralThreads) {
    // Each test runs in a process of its own, so this is the first use.
    std::vector<std::future<const std::vector<ChangeEntry>*>> calls;
    // launch::async forces a thread for each call; the default policy may defer the work and run
    // it one by one in get(). The futures are kept in the vector because the destructor of a
    // dropped one waits for its call, which would also put the calls in sequence.
    for (int i = 0; i < 8; ++i) calls.push_back(std::async(std::launch::async, [] { return &changeLog(); }));
    std::set<const std::vector<ChangeEntry>*> logs;
    for (auto& call : calls) logs.insert(call.get());
    // The set holds addresses, so one element means all eight threads were given the same object.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(*logs.begin(), &changeLog());
    EXPECT_EQ(changeLog().size(), 41u);
}
