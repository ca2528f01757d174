// The paths name the build folder, so this file is compiled anew in every checkout (the compiler cache cannot
// share it between two); it is kept this small so that the benchmark's other files can be shared.
#include "StartupPrograms.h"

namespace corvane::bench {

QString startupApplicationPath() { return QStringLiteral(CORVANE_APP_PATH); }

QString startupWindowPath() { return QStringLiteral(CORVANE_WINDOW_PATH); }

}  // namespace corvane::bench
