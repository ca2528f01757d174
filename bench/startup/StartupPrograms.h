#pragma once
// Where the build put the programs the start-up benchmark launches: the defaults of its --app and --window
// options.

#include <QString>

namespace corvane::bench {

QString startupApplicationPath();
QString startupWindowPath();

}  // namespace corvane::bench
