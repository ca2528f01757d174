/*
 * Checks what a user is told after an import that left files out. The first test feeds skips into
 * an ImportReport through addSkip and reads back the total, the list of left-out files and the
 * opening line of the text. The second hands leftOutLines a list built by hand, so the naming of
 * files is tested apart from the counting by reason.
 */
#include "store/photos/ImportReport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace corvane {
namespace {

TEST(ImportReportTest, SkippedFilesAreCountedAndToldByReasonInOrder) {
    const struct {
        std::initializer_list<std::pair<PhotoError, int>> skips;
        int total;
        const char* text;
    } rows[] = {
        {{}, 0, ""},
        {{{PhotoError::tooLarge, 1}}, 1, "1 file was skipped: 1 too large."},
        {{{PhotoError::notWritten, 1}, {PhotoError::notImage, 2}, {PhotoError::notFile, 1}},
         4,
         "4 files were skipped: 1 not a regular file, 2 not a JPEG image, 1 could not be copied into the Folio."},
        {{{PhotoError::unreadable, 3}, {PhotoError::damaged, 1}},
         4,
         "4 files were skipped: 3 could not be read, 1 damaged or cut short."},
    };
    for (const auto& row : rows) {
        ImportReport report;
        // Imported photos must not leak into the skipped total or its text, so the report holds
        // some in every row.
        report.imported = 7;
        // The notWritten row adds its skips in another order than its text tells them, so the
        // order of the reasons cannot come from the order of adding.
        for (const auto& [error, count] : row.skips)
            for (int i = 0; i < count; ++i) report.addSkip(error, QStringLiteral("a.jpg"));
        EXPECT_EQ(report.skipped(), row.total) << row.text;
        EXPECT_EQ(int(report.leftOut.size()), row.total);
        EXPECT_EQ(skippedFilesText(report).section(u'\n', 0, 0), QString::fromUtf8(row.text));
    }
}

TEST(ImportReportTest, LeftOutFilesAreNamedTheFirstTenThenCounted) {
    const auto named = [](int count) {
        std::vector<LeftOut> leftOut;
        for (int i = 1; i <= count; ++i)
            leftOut.push_back({QStringLiteral("img%1.jpg").arg(i), QStringLiteral("too large")});
        return leftOutLines(leftOut);
    };
    // The name sits between a first strong isolate and a pop directional isolate, so its direction
    // cannot reach the reason after it.
    const auto line = [](int i) { return QStringLiteral("\u2068img%1.jpg\u2069: too large").arg(i); };
    EXPECT_EQ(named(0), QString());
    EXPECT_EQ(named(1), line(1));
    EXPECT_EQ(named(10).split(u'\n').size(), 10);
    EXPECT_EQ(named(10).split(u'\n').back(), line(10));
    // Eleven files give ten names and a closing count, 11 - 10 = 1.
    const QStringList eleven = named(11).split(u'\n');
    ASSERT_EQ(eleven.size(), 11);
    EXPECT_EQ(eleven[9], line(10));
    EXPECT_EQ(eleven[10], QStringLiteral("and 1 more."));
    EXPECT_EQ(named(14).split(u'\n').back(), QStringLiteral("and 4 more."));

    // A name from outside stays on its line and cannot turn the sentence around.
    const QString shown = leftOutLines({{QStringLiteral("a\nb\u202Ec.jpg"), QStringLiteral("not a JPEG image")}});
    EXPECT_FALSE(shown.contains(u'\n'));
    EXPECT_TRUE(shown.startsWith(QChar(0x2068)));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2069: not a JPEG image")));
}

}  // namespace
}  // namespace corvane
