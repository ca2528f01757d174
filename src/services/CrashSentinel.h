#pragma once
// Notices at launch that the previous run never reached a clean quit, and reports it. "session.lock" in
// the data folder exists from launch until a clean quit; "lastcrash.log" holds what the handler of
// uncaught exceptions recorded, read and deleted at the next launch. Every file operation ignores its
// failure. Created and used by the application at launch and quit; main thread (the handler runs on
// the thread that threw).

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>

namespace corvane::services {

class CrashSentinel {
public:
    using Reporter = std::function<void(const QString& kind, const QString& message, const QString& context)>;

    /// `dataFolder` empty: the application's data folder. `report` empty: the shared error reporter.
    explicit CrashSentinel(QString dataFolder = {}, Reporter report = {});

    /// At launch: reports an unclean end of the previous run (with the recorded exception, if any),
    /// deletes the crash log, writes the lock and installs the handler of uncaught exceptions.
    void checkPreviousSession();
    /// At a clean quit: deletes the lock.
    void endSession();

    QString lockFile() const;
    QString crashLogFile() const;

    /// The crash log's text: name, ": ", reason, a line feed, then the stack lines joined by line feeds.
    static QString crashText(const QString& name, const QString& reason, const QStringList& stack);
    /// Writes `text` to `path` whole; on failure the file stays as it was and the reason is returned (the
    /// handler logs it; nothing else is done about it).
    static std::expected<void, QString> writeCrashLog(const QString& path, const QString& text);

    static constexpr const char* kFallbackContext = "App did not shut down cleanly (likely a crash or force-quit).";

private:
    QString m_folder;
    Reporter m_report;
};

}  // namespace corvane::services
