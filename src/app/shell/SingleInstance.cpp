#include "app/shell/SingleInstance.h"

#include "platform/Log.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUrl>

namespace corvane::app {

namespace {

constexpr quint32 kMagic = 0x43565631;  // "CVV1"
constexpr int kMaxArguments = 1000;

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
                socket->write("1");
                socket->flush();
                Q_EMIT argumentsReceived(arguments);
            });
        }
    });
    return true;
}

}  // namespace corvane::app
