// The one main of every test program: isolates the process from the user's files, from the machine's temporary
// folder and from its fonts, then runs the tests inside a QApplication on the offscreen platform (two screens when the
// platform is configured so).
#include "support/TestEnvironment.h"
#include "support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

// Starts that would otherwise change the environment, defined in the programs that read photos or play sound and null
// in the others: a weak reference links nothing in.
namespace corvane::imaging {
[[gnu::weak]] void prepareVips();
}  // namespace corvane::imaging
namespace corvane::slideshow {
[[gnu::weak]] void chooseMediaBackend();
}  // namespace corvane::slideshow

int main(int argc, char** argv) {
    // Before anything loads a font: the pictures the tests draw and compare depend on the fonts there are.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(corvane::test::fontConfigFile()));
    // The machine's temporary folder is shared with other runs, of this suite too: everything this program and the
    // programs it starts write there (the tests' own folders, pictures no one asked to keep, a killed child's files)
    // goes into a folder of this run's own instead, which goes when the program ends.
    QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/corvane-tests-XXXXXX"));
    if (!runFolder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder in %s: %s\n", qPrintable(QDir::tempPath()),
                     qPrintable(runFolder.errorString()));
        return 1;
    }
    qputenv("TMPDIR", QFile::encodeName(runFolder.path()));
    // As the application's main makes them, before any thread exists.
    if (corvane::imaging::prepareVips) corvane::imaging::prepareVips();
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
