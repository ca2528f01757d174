// Where the build put the backend program: the default of the benchmark's --backend option. Alone in its
// file, as the build folder's path makes its compile differ in every checkout.
#include <QString>

namespace corvane::bench::standin {

QString builtBackendPath() { return QStringLiteral(CORVANE_BACKEND_PATH); }

}  // namespace corvane::bench::standin
