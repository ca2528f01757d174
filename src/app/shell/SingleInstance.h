#pragma once
// One running instance per user: the first launch listens on a local socket only its user can reach; a
// later launch hands its arguments (Folio files, "corvaneview:" URLs) to it and exits. Whatever the socket
// says, the data folder is held by a lock that only the end of the holding process releases, so two
// processes never work on one data folder: a launch while the running one is quitting waits for it to
// end. Owned by the application; main thread.

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace corvane::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// `serverName`: empty for the default ("corvane-view.sock" in the user's runtime folder, else a
    /// per-user name guarded by user-only access).
    explicit SingleInstance(QString serverName = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultServerName();
    /// The launch's arguments with every file path made absolute here, where it was given: the running
    /// instance that may receive them works in a folder of its own. "corvaneview:" and "file:" URLs stay.
    static QStringList absoluteArguments(const QStringList& arguments);
    QString serverName() const { return m_name; }

    /// Sends `arguments` to a running instance; true when one took them (this launch should exit).
    bool handOff(const QStringList& arguments, int timeoutMs = 3000) const;
    /// Starts listening (a stale socket left by a crash is removed first); false when that fails.
    bool listen();
    /// From now on later launches are told that nothing is taken (this instance is quitting), so they wait
    /// for the data folder instead of handing over. The socket itself stays until the process ends.
    void stopTakingHandOffs() { m_quitting = true; }

    enum class Launch {
        handedOff,  ///< a running instance took the arguments: this launch ends
        claimed,    ///< this launch holds the data folder and starts
        busy,       ///< another process held the data folder for all of `waitMs`
    };
    /// A launch's way in: hands `arguments` to the running instance when it takes them; otherwise claims
    /// the data folder at `dataRoot`, waiting up to `waitMs` while another process holds it (one that is
    /// quitting), and trying the hand-off again meanwhile. The claim lasts until this process ends.
    Launch handOffOrClaim(const QStringList& arguments, const QString& dataRoot, int waitMs = 120000) const;
    /// True when this process holds the data folder at `dataRoot` (taking it when it is free). Any thread.
    static bool claimDataFolder(const QString& dataRoot);

Q_SIGNALS:
    /// Arguments handed over by a later launch.
    void argumentsReceived(const QStringList& arguments);
    /// A later launch was turned away because this instance is quitting; it waits for this process to end.
    void handOffRefused();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
    bool m_quitting = false;
};

}  // namespace corvane::app
