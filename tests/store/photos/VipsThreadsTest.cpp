// Photos are made on several threads at once, each building and dropping libvips pipelines photo after
// photo. liborc, through which libvips would generate code for its scaling steps at run time, frees that
// code without a lock on this platform, so two workers freeing at once corrupt the heap: rarely, after
// thousands of photos, so no stress test shows it in a test's time. What the start of libvips guarantees is
// that no such code is made at all, and that photos made on several workers at once still come out whole.
#include "PhotoFixtures.h"
#include "store/photos/ImageBuffers.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/Vips.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vips/vips.h>
#include <vips/vector.h>

#include <atomic>
#include <thread>
#include <vector>

namespace corvane::test {
namespace {

class VipsThreadsTest : public IsolatedTest {};

TEST_F(VipsThreadsTest, photosMadeOnSeveralWorkersAtOnceUseNoRunTimeCode) {
    ASSERT_TRUE(imaging::startVips());
    EXPECT_FALSE(vips_vector_isenabled());

    const QString shoot = root() + QStringLiteral("/shoot");
    ASSERT_TRUE(QDir().mkpath(shoot));
    const QString source = shoot + QStringLiteral("/photo.jpg");
    writeGradientJpeg(source, {1200, 800});
    std::atomic<int> made = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            imaging::ImageBuffers buffers;
            for (int i = 0; i < 3; ++i) {
                const auto photo = makeDerivatives(source, 1000, shoot, {}, &buffers);
                if (photo && storedSize(photo->thumbnailPath) == QSize(480, 320)) ++made;
            }
        });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(made.load(), 12);
}

}  // namespace
}  // namespace corvane::test
