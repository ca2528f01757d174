// The paths name the build folder, so this file is compiled anew in every checkout (the compiler cache cannot
// share it between two); it is kept this small so that the benchmark's other files can be shared.
#include "BenchPrograms.h"

namespace corvane::bench {

QString builtApplicationPath() { return QStringLiteral(CORVANE_APP_PATH); }

QString builtBackendPath() { return QStringLiteral(CORVANE_BACKEND_PATH); }

}  // namespace corvane::bench
