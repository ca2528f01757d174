/*
 * Launches the backend with port 0, so the port it really got is known only from the line it
 * prints, which is parsed here.
 */
#include "support/BackendProgram.h"

#include "support/EventWaits.h"
#include "support/TestPaths.h"

#include <QProcess>

namespace corvane::test {

std::expected<QString, QString> startBackendProgram(QProcess& process, const QString& dataDir, const QString& anonKey) {
    process.start(backendProgram(), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataDir,
                                     QStringLiteral("--anon-key"), anonKey});
    if (!process.waitForStarted(kPatienceMs)) return std::unexpected(process.errorString());
    // The line may arrive in pieces, so they are joined until a newline; each wait gets a fresh
    // kPatienceMs.
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(kPatienceMs)) out += process.readAllStandardOutput();
    const QByteArray prefix = "listening on ";
    if (!out.startsWith(prefix)) return std::unexpected(QString::fromUtf8(out + process.readAllStandardError()));
    return QString::fromUtf8(out.mid(prefix.size()).trimmed());
}

}  // namespace corvane::test
