/*
 * Puts plain files, pipes, links and a folder on disk and checks that only a regular file, reached
 * directly or through a link, is accepted. The check that gives a message and its yes-or-no form
 * must agree on each path. Opening a pipe that has no writer can block the caller, so the audio
 * length of one is asked for under a watchdog.
 */
#include "platform/AudioDuration.h"
#include "platform/RegularFile.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

TEST(RegularFile, onlyRegularFilesAndLinksToThemPass) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile file(at("photo.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(test::makeFifo(at("pipe.psa")));
    ASSERT_TRUE(QFile::link(at("photo.jpg"), at("link.jpg")));
    ASSERT_TRUE(QFile::link(at("pipe.psa"), at("link.psa")));
    ASSERT_TRUE(QDir().mkpath(at("folder.jpg")));

    // No error means the path must pass. Otherwise the message names only the last part of the
    // path, so /dev/null is reported as “null”, and a link under its own name, not its target's.
    const struct Row {
        QString path;
        std::optional<QString> error;
    } rows[] = {
        {at("photo.jpg"), std::nullopt},
        {at("link.jpg"), std::nullopt},
        {at("pipe.psa"), QStringLiteral("“pipe.psa” is not a regular file.")},
        {at("link.psa"), QStringLiteral("“link.psa” is not a regular file.")},
        {at("folder.jpg"), QStringLiteral("“folder.jpg” is not a regular file.")},
        {QStringLiteral("/dev/null"), QStringLiteral("“null” is not a regular file.")},
        {at("missing.jpg"), QStringLiteral("“missing.jpg” does not exist or cannot be read.")},
        {QString(), QStringLiteral("“” does not exist or cannot be read.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const auto checked = platform::checkRegularFile(row.path);
        EXPECT_EQ(checked.has_value(), !row.error);
        // Only a failed check holds an error to read; a wrong outcome was already reported by the
        // comparison above.
        if (row.error && !checked) {
            EXPECT_EQ(checked.error(), *row.error);
        }
        EXPECT_EQ(platform::isRegularFile(row.path), !row.error);
    }
}

TEST(RegularFile, audioDurationOfAPipeIsZeroAtOnce) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(test::makeFifo(pipe));
    test::PipeWatchdog guard({pipe});
    EXPECT_EQ(platform::audioDuration(pipe), 0);
    EXPECT_FALSE(guard.fired());
}
