#pragma once
// One computer of the soak as the driver sees it: the sync-computer program started on its data folder,
// commands written to it, its answers and its events read back as they come. Lives on the driver's main
// thread; answers and events arrive while that thread's event loop runs (`pumpUntil`).

#include "services/BackendConfig.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace corvane::test::soak {

/// Runs the event loop until `done` holds or `timeoutMs` have passed; whether `done` holds.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);
/// Runs the event loop for `ms` milliseconds.
void pumpFor(int ms);

class ComputerProcess {
public:
    struct Setup {
        QString name;      ///< "A", "B"
        QString dataRoot;  ///< its data folder; its preferences and log beside it
        services::BackendConfig config;
        QString rowID;
        QByteArray token;
        int pushDelayMs = 150;
        /// How far the computer's own clock is off the true time (ms; negative: behind).
        qint64 clockOffMs = 0;
    };

    explicit ComputerProcess(Setup setup);
    /// Kills the program if it still runs.
    ~ComputerProcess();

    const QString& name() const { return m_setup.name; }
    const QString& dataRoot() const { return m_setup.dataRoot; }
    /// Starts the program and waits until it is ready for commands.
    std::expected<void, QString> start();
    /// Kills the program at once (SIGKILL), whatever it is doing, and waits for it to be gone.
    void kill();
    /// Asks the program to end, as a person quits the application, and waits for it: its answer ("bye", or "bye
    /// unsaved" when its last save failed), none when it gave none.
    std::optional<QString> quit();
    /// Whether the program runs: false after `kill`, and once it has ended by itself (killed at a step).
    bool running() const;
    /// The events (the words after "event") the program had written and nobody had read when `kill` took it away;
    /// emptied by the call.
    QStringList takeUnreadEvents() { return std::exchange(m_unreadEvents, {}); }

    /// Sends `command` ("edit-frame <id> 12"); its serial.
    int send(const QString& command);
    /// The answer to `serial` (the words after the serial), once it has come.
    std::optional<QString> takeAnswer(int serial);
    /// The answer to `serial`, if it has come, left to be taken.
    std::optional<QString> peekAnswer(int serial) const;
    /// Sends `command` and waits up to `timeoutMs` for its answer; none when none came or the program ended.
    std::optional<QString> ask(const QString& command, int timeoutMs);

    /// Called with the words after "event" of every event line, as it is read.
    std::function<void(const QStringList&)> onEvent;

private:
    void readLines();

    Setup m_setup;
    std::unique_ptr<QProcess> m_process;
    int m_serial = 0;
    bool m_ready = false;
    std::map<int, QString> m_answers;
    QStringList m_unreadEvents;
};

}  // namespace corvane::test::soak
