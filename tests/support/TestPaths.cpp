#include "support/TestPaths.h"

#include <QDir>

namespace corvane::test {

QString sourceDir() { return QStringLiteral(CORVANE_TEST_SOURCE_DIR); }

QString backendProgram() {
#ifdef CORVANE_BACKEND_PROGRAM
    return QStringLiteral(CORVANE_BACKEND_PROGRAM);
#else
    return {};
#endif
}

QString fontConfigFile() { return QStringLiteral(CORVANE_TEST_FONT_CONFIG); }

QString galleryPath(const QString& name) {
    return QDir(qEnvironmentVariable("CORVANE_GALLERY_DIR", QDir::tempPath())).filePath(name);
}

}  // namespace corvane::test
