#include "model/Version.h"

#include <gtest/gtest.h>

#include <QString>

using namespace corvane;

TEST(Version, isVersionOlderThan) {
    struct Row {
        const char* a;
        const char* b;
        bool older;
    };
    const Row rows[] = {
        {"1.9", "1.10", true},
        {"1.10", "1.9", false},
        {"1.58", "1.59", true},
        {"1.6", "1.61", true},
        {"2.0", "1.61", false},
        {"1.59", "1.59", false},
        {"1.59", "1.59.0", false},  // a missing position counts as 0
        {"1.59.0", "1.59", false},
        {"1.59", "1.59.1", true},
        {"1.59.1", "1.59", false},
        {"", "0.1", true},  // the empty text is older than any version with a non-zero number
        {"", "0", false},
        {"", "", false},
        {"1..2", "1.2", false},  // empty pieces are dropped, not read as 0
        {".1.2.", "1.2", false},
        {"1.2", "1..3", true},
        {"1.x", "1.1", true},  // a piece that is not an integer counts as 0
        {"1.2b", "1.2", true},
        {"1. 2", "1.2", true},
        {"1.-1", "1.0", true},  // signed pieces
        {"1.+2", "1.2", false},
        {"1.+", "1.1", true},
        {"1.99999999999999999999", "1.1", true},  // out of 64-bit range counts as 0
        {"-9223372036854775808", "0", true},
        {"9223372036854775807", "9223372036854775806", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(isVersion(QString::fromUtf8(row.a), QString::fromUtf8(row.b)), row.older)
            << '"' << row.a << "\" older than \"" << row.b << '"';
}
