#pragma once
// Where the build put the programs this benchmark starts: the defaults of its --app and --backend options.

#include <QString>

namespace corvane::bench {

QString builtApplicationPath();
QString builtBackendPath();

}  // namespace corvane::bench
