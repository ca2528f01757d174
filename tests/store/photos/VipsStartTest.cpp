// libvips starts after the program's threads do (on a helper once the window is shown, or with the first photo
// read): starting it never changes the environment, which other threads read at any moment (every file date read
// asks for the time zone). The test program's main prepares libvips as the application's does, and nothing in this
// suite starts it before the worker below.
#include "store/photos/Vips.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace corvane::test {
namespace {

TEST(VipsStartTest, startingLibvipsOnAWorkerWithTheFirstPhotoLeavesTheEnvironmentAlone) {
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
    const QStringList after = QProcess::systemEnvironment();
    QStringList changed;
    for (const QString& entry : after)
        if (!before.contains(entry)) changed << entry;
    for (const QString& entry : before)
        if (!after.contains(entry)) changed << QStringLiteral("(gone) ") + entry;
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace corvane::test
