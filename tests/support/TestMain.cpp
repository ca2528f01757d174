// The one main of every test program: isolates the process from the user's files, then runs the tests
// inside a QApplication on the offscreen platform (two screens when the platform is configured so).
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace corvane::imaging {
// Defined in the programs that read photos, and null in the others: a weak reference links nothing in.
[[gnu::weak]] bool startVips();
}  // namespace corvane::imaging

int main(int argc, char** argv) {
    // As the application's main does, before any thread exists: starting libvips changes the environment.
    if (corvane::imaging::startVips) corvane::imaging::startVips();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir processRoot;
    corvane::test::isolateEnvironment(processRoot.path());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane View Tests"));
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // CTest runs a whole suite in one process: it counts as skipped only when nothing in it ran to a result.
    const auto& run = *::testing::UnitTest::GetInstance();
    constexpr int kAllSkipped = 77;
    if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return kAllSkipped;
    return result;
}
