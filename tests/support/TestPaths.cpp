#include "support/TestPaths.h"

#include <QCoreApplication>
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

QString failurePath(const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/golden-failures");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

}  // namespace corvane::test
