// A drive mounted or unmounted is told: a file system mounted on a folder of the test (where the test may
// mount one at all) and unmounted again each give the signal.
#include "platform/MountWatcher.h"

#include "support/EventWaits.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

using namespace corvane;

TEST(MountWatcher, mountingAndUnmountingAreTold) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::MountWatcher watcher;
    QSignalSpy changed(&watcher, &platform::MountWatcher::mountsChanged);
    const QByteArray point = QFile::encodeName(dir.path());
    if (::mount("corvane-test", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "this process may not mount a file system";
    const bool toldMounted = changed.wait(test::kPatienceMs);
    const int afterMount = changed.count();
    ::umount(point.constData());
    EXPECT_TRUE(toldMounted);
    EXPECT_TRUE(changed.count() > afterMount || changed.wait(test::kPatienceMs));
}
