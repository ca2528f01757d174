#pragma once
// The one writer of the backend's diagnostic table "rest/v1/app_errors": fire-and-forget reports of
// crashes, hangs and failed saves. Reports are sent from a thread of the reporter's own, so a hung main
// thread cannot hold them back; nothing waits for them, nothing retries them, and their outcome is never
// shown or logged. They carry the publishable key only, whether or not anybody is signed in. `report`
// may be called from any thread; the shared reporter lives until the application object goes.

#include "model/JsonFwd.h"
#include "services/AppIdentity.h"
#include "services/BackendConfig.h"

#include <QString>
#include <QThread>

namespace corvane::services {

class ErrorReporter {
public:
    explicit ErrorReporter(BackendConfig config = BackendConfig::current(),
                           AppIdentity identity = AppIdentity::current());
    /// Stops the sending thread; reports still on their way are dropped.
    ~ErrorReporter();
    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    /// Queues one report and returns at once. Any thread.
    void report(const QString& kind, const QString& message, const QString& context);

    /// The row of one report: kind, the message cut to 500 characters, the context cut to 4000, the
    /// version label, the system's version text and the host name (or "Mac").
    static json::Value row(const QString& kind, const QString& message, const QString& context,
                           const AppIdentity& identity);

    /// The process-wide reporter with the configuration of the moment it is made: at start-up, by the first
    /// call on the main thread (the application makes it right after its application object). Called on
    /// another thread before that, it makes none and returns null, since its thread and clean-up belong to
    /// the main thread. Stopped when the application object is destroyed (later reports are dropped).
    static ErrorReporter* shared();

private:
    class Worker;

    AppIdentity m_identity;
    QThread m_thread;
    Worker* m_worker = nullptr;
};

/// Sends one report through the shared reporter without waiting: kind "crash" (the crash sentinel) or
/// "error" (everybody else).
void reportError(const QString& kind, const QString& message, const QString& context);

}  // namespace corvane::services
