// libvips starts with the program, before any thread: reading photos later never changes the environment,
// which other threads read at any moment (every file date read asks for the time zone).
#include "store/photos/Vips.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace corvane::test {
namespace {

TEST(VipsStartTest, readingTheFirstPhotoOnAWorkerLeavesTheEnvironmentAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path, "JPG"));

    const QStringList before = QProcess::systemEnvironment();
    bool read = false;
    std::thread worker([&] { read = imaging::readUpright(path, 32).has_value(); });
    worker.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(QProcess::systemEnvironment(), before);
}

}  // namespace
}  // namespace corvane::test
