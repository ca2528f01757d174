#pragma once
// The corvane-backend program of this build, started by a test that needs the real program (its own event
// loop, its limits) rather than the server inside the test.

#include <QString>

#include <expected>

class QProcess;

namespace corvane::test {

/// Starts the program in `process` (set up as the test needs it, e.g. with limits for the child) on a free
/// port, with its data in `dataDir` and `anonKey` as its publishable key, and waits for the line it prints
/// when it listens. Its address ("http://127.0.0.1:<port>"), or why it did not start with what it wrote.
std::expected<QString, QString> startBackendProgram(QProcess& process, const QString& dataDir, const QString& anonKey);

}  // namespace corvane::test
