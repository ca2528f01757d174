#pragma once
// The environment of an application a benchmark launches, so that everything it writes stays under one
// folder of the benchmark's own.

#include <QProcessEnvironment>
#include <QString>

namespace corvane::bench {

/// This process's environment with the home, runtime, configuration, cache and data folders under `root`
/// (made here; the runtime folder readable only by this user).
QProcessEnvironment privateEnvironment(const QString& root);

}  // namespace corvane::bench
