#include "app/shell/SingleInstance.h"

#include "platform/Log.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>

namespace corvane::app {

namespace {

constexpr quint32 kMagic = 0x43565631;  // "CVV1"
constexpr int kMaxArguments = 1000;
constexpr int kRetryMs = 100;

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_name(serverName.isEmpty() ? defaultServerName() : std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(QStringLiteral("corvane-view.sock"));
    return QStringLiteral("corvane-view-") + qEnvironmentVariable("USER", QStringLiteral("user"));
}

QStringList SingleInstance::absoluteArguments(const QStringList& arguments) {
    QStringList out;
    out.reserve(arguments.size());
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        const bool isUrl = url.isValid() && (url.scheme() == QLatin1String("corvaneview") || url.isLocalFile());
        out.append(isUrl || argument.isEmpty() ? argument : QFileInfo(argument).absoluteFilePath());
    }
    return out;
}

bool SingleInstance::handOff(const QStringList& arguments, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << kMagic << arguments;
    QByteArray framed;
    QDataStream frame(&framed, QIODevice::WriteOnly);
    frame << message;
    socket.write(framed);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The running instance answers one byte once it has taken the arguments.
    if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.read(1) == "1";
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket file left by a run that crashed: nobody answers on it, so it may go.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            platform::logLine(QStringLiteral("Corvane: listen for second launches failed: ") + m_server->errorString());
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                QDataStream in(socket);
                in.startTransaction();
                QByteArray message;
                in >> message;
                if (!in.commitTransaction()) return;
                QDataStream body(message);
                quint32 magic = 0;
                QStringList arguments;
                body >> magic >> arguments;
                if (body.status() != QDataStream::Ok || magic != kMagic || arguments.size() > kMaxArguments) {
                    socket->disconnectFromServer();
                    return;
                }
                // Quitting: nothing is taken, and the launch waits for this process to end.
                socket->write(m_quitting ? "0" : "1");
                socket->flush();
                // Announced once this slot has returned: acting on them may ask first, and a modal alert's event
                // loop would handle the launch's closing connection, deleting this socket under its own signal.
                QMetaObject::invokeMethod(
                    this,
                    [this, arguments, quitting = m_quitting] {
                        if (quitting)
                            Q_EMIT handOffRefused();
                        else
                            Q_EMIT argumentsReceived(arguments);
                    },
                    Qt::QueuedConnection);
            });
        }
    });
    return true;
}

bool SingleInstance::claimDataFolder(const QString& dataRoot) {
    // An advisory lock on a file of the data folder, held through a descriptor that is never closed: the
    // system releases it when the process has ended, however it ends, and never before.
    static std::mutex mutex;
    static QStringList held;
    const std::lock_guard lock(mutex);
    const QString path = QDir(dataRoot).filePath(QStringLiteral("instance.lock"));
    if (held.contains(path)) return true;
    QDir().mkpath(dataRoot);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        platform::logLine(QStringLiteral("Corvane: lock of the data folder failed: ") + path);
        return true;  // an unwritable data folder fails later, where the user is told
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    held.append(path);
    return true;
}

SingleInstance::Launch SingleInstance::handOffOrClaim(const QStringList& arguments, const QString& dataRoot,
                                                      int waitMs) const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (handOff(arguments)) return Launch::handedOff;
        if (claimDataFolder(dataRoot)) return Launch::claimed;
        if (waited.elapsed() > waitMs) return Launch::busy;
        QThread::msleep(kRetryMs);
    }
}

}  // namespace corvane::app
