#pragma once
// One running instance per user: the first launch listens on a local socket only its user can reach; a
// later launch hands its arguments (Folio files, "corvaneview:" URLs) to it and exits. Owned by the
// application; main thread.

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

Q_SIGNALS:
    /// Arguments handed over by a later launch.
    void argumentsReceived(const QStringList& arguments);

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace corvane::app
