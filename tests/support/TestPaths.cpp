#include "support/TestPaths.h"

namespace corvane::test {

QString sourceDir() { return QStringLiteral(CORVANE_TEST_SOURCE_DIR); }

QString backendProgram() {
#ifdef CORVANE_BACKEND_PROGRAM
    return QStringLiteral(CORVANE_BACKEND_PROGRAM);
#else
    return {};
#endif
}

}  // namespace corvane::test
