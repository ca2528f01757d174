#pragma once
// The options of the corvane-backend program: --port, --data, --anon-key (or the environment variable
// CORVANE_BACKEND_ANON_KEY, which keeps the key out of the process list), --confirm-signups and --faults
// (or the environment variable CORVANE_BACKEND_FAULTS).

#include "core/BackendConfig.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <expected>

namespace corvane::backend {

struct LaunchOptions {
    BackendConfig config;
    quint16 port = 0;
    /// Set when --help was asked for: the text to print instead of starting.
    QString helpText;
};

/// Reads the program's arguments (`arguments[0]` is the program). Fails with the sentence to print.
std::expected<LaunchOptions, QString> parseCommandLine(const QStringList& arguments,
                                                       const QProcessEnvironment& environment);

}  // namespace corvane::backend
