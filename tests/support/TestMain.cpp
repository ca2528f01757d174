// The one main of every test program: isolates the process from the user's files and from the machine's
// fonts, then runs the tests inside a QApplication on the offscreen platform (two screens when the platform is
// configured so).
#include "support/TestEnvironment.h"
#include "support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Starts that may change the environment, defined in the programs that read photos or play sound and null in
// the others: a weak reference links nothing in.
namespace corvane::imaging {
[[gnu::weak]] bool startVips();
}  // namespace corvane::imaging
namespace corvane::slideshow {
[[gnu::weak]] void chooseMediaBackend();
}  // namespace corvane::slideshow

int main(int argc, char** argv) {
    // Before anything loads a font: the pictures the tests draw and compare depend on the fonts there are.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(corvane::test::fontConfigFile()));
    // As the application's main makes them, before any thread exists.
    if (corvane::imaging::startVips) corvane::imaging::startVips();
    if (corvane::slideshow::chooseMediaBackend) corvane::slideshow::chooseMediaBackend();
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
