// Photos are made on several workers at once, each building and dropping libvips pipelines photo after photo.
// libvips compiles a vector program (through liborc) for each scaling step as it builds it and frees it with
// the image; liborc, as this platform ships it, frees code without its lock, so unless every compile and free
// goes through the process's lock, two workers corrupt liborc's list of code blocks and the heap under it.
// Imports meet that after a few thousand photos; workers that build their steps one beside the other and then
// free them at the same moment meet it within a few hundred.
#include "PhotoFixtures.h"
#include "store/photos/ImageBuffers.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/VectorCode.h"
#include "store/photos/Vips.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vips/vector.h>
#include <vips/vips8>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace corvane::test {
namespace {

class VipsThreadsTest : public IsolatedTest {
protected:
    void SetUp() override {
#ifndef CORVANE_HAS_ORC
        GTEST_SKIP() << "built without liborc's headers: libvips' vector code stays off";
#endif
        IsolatedTest::SetUp();
    }
};

TEST_F(VipsThreadsTest, photosMadeOnSeveralWorkersAtOnceCompileAndFreeTheirVectorCodeUnderTheLock) {
    ASSERT_TRUE(imaging::startVectorCode());
    EXPECT_TRUE(vips_vector_isenabled());
    const imaging::VectorCodeCounts before = imaging::vectorCodeCounts();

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

    // Each photo's scaling steps ran on compiled code, and it was freed under the lock with them.
    const imaging::VectorCodeCounts after = imaging::vectorCodeCounts();
    EXPECT_GE(after.compiled - before.compiled, 12);
    EXPECT_GE(after.freed - before.freed, 12);
}

TEST_F(VipsThreadsTest, workersFreeingScalingStepsAtTheSameMomentLeaveTheirCodeWhole) {
    ASSERT_TRUE(imaging::startVectorCode());
    constexpr int kWorkers = 8;
    constexpr int kSteps = 100;
    constexpr int kRounds = 3;
    // Every worker builds its next step in the same turn, so their code lies side by side in liborc's
    // blocks; then all free theirs in the same turn, each beside another's.
    std::barrier turn(kWorkers);
    std::atomic<int> whole = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<vips::VImage> steps(kSteps);
                for (auto& step : steps) {
                    step = (vips::VImage::black(8, 100) + 77)
                               .cast(VIPS_FORMAT_UCHAR)
                               .resize(1.0, vips::VImage::option()->set("vscale", 0.1));
                    // A flat field stays flat through the Lanczos kernel: the code the others' came beside
                    // still computes it.
                    if (step.height() == 10 && step.min() == 77 && step.max() == 77) ++whole;
                    turn.arrive_and_wait();
                }
                for (auto& step : steps) {
                    turn.arrive_and_wait();
                    step = vips::VImage();
                }
            }
        });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(whole.load(), kWorkers * kSteps * kRounds);
}

}  // namespace
}  // namespace corvane::test
