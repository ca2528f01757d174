#include "platform/AudioDuration.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace corvane;

// The songs are made by tests/fixtures/songs/make-audio-fixtures.py: 2.2 s of sine, 2.6 KB, as encoded and with a
// header patched to claim a week.
TEST(AudioDuration, aHeaderThatClaimsMoreThanTheFileHoldsGivesTheLengthOfItsSound) {
    const struct Row {
        const char* file;
        double seconds;
    } rows[] = {
        {"two-seconds.mp3", 2.376},
        {"claims-a-week.mp3", 2.376},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = test::sourceDir() + QStringLiteral("/fixtures/songs/") + QString::fromLatin1(row.file);
        EXPECT_NEAR(platform::audioDuration(path), row.seconds, 0.05);
    }
}
