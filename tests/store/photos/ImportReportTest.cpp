#include "store/photos/ImportReport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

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
        report.imported = 7;
        for (const auto& [error, count] : row.skips)
            for (int i = 0; i < count; ++i) report.addSkip(error);
        EXPECT_EQ(report.skipped(), row.total) << row.text;
        EXPECT_EQ(skippedFilesText(report), QString::fromUtf8(row.text));
    }
}

}  // namespace
}  // namespace corvane
