#pragma once
// One-line logging for failures the user need not see ("Corvane: saveLibrary failed: …"). Lines go to
// standard error; tests can capture them.

#include <QString>
#include <QStringList>

namespace corvane::platform {

/// Writes one line to the log. Thread-safe.
void logLine(const QString& line);

/// Captures every logged line while it lives (tests). Not nested across threads' lifetimes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& prefix) const;
};

}  // namespace corvane::platform
