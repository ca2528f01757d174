// Alone in its file: the build folder's paths make its compile differ in every checkout.
#include "SoakPrograms.h"

namespace corvane::test::soak {

QString backendProgramPath() { return QStringLiteral(CORVANE_BACKEND_PROGRAM); }
QString computerProgramPath() { return QStringLiteral(CORVANE_SYNC_COMPUTER_PROGRAM); }

}  // namespace corvane::test::soak
