#include "store/core/AtomicFile.h"

#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::store {

std::expected<QByteArray, QString> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(file.errorString());
    return file.readAll();
}

QString moveAsideUnreadable(const QString& path, const QString& reason) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") + stamp +
                                         QLatin1Char('.') + info.suffix());
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") + stamp +
                                     QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + info.suffix());
    // The copy set aside keeps its new name through a power cut, as every name the store gives does; a folder that
    // cannot be synced leaves the move as it is.
    if (!platform::renameLastingly(path, target)) {
        platform::logLine(QStringLiteral("Corvane: could not move aside unreadable ") + info.fileName() + QStringLiteral(": ") + reason);
        return {};
    }
    platform::logLine(QStringLiteral("Corvane: ") + info.fileName() + QStringLiteral(" could not be read (") + reason +
                      QStringLiteral("); kept as ") + QFileInfo(target).fileName());
    return target;
}

}  // namespace corvane::store
