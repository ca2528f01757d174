#include "core/Outbox.h"

#include "core/Crypto.h"
#include "core/HttpMessage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace corvane::backend {

Outbox::Outbox(const QString& dataDir) : m_folder(QDir(dataDir).filePath(QStringLiteral("outbox"))) {}

bool Outbox::send(const QString& to, const QString& kind, const QByteArray& token, const QString& redirectTo,
                  std::int64_t sentAt) {
    // The messages hold live one-time tokens, as a mailbox would: only the owner may read them.
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    QJsonObject message{{QStringLiteral("to"), to},
                        {QStringLiteral("type"), kind},
                        {QStringLiteral("token"), QString::fromLatin1(token)},
                        {QStringLiteral("sent_at"), isoTime(sentAt)}};
    if (!redirectTo.isEmpty()) message.insert(QStringLiteral("redirect_to"), redirectTo);
    // A sortable name that never collides: the time, then a random part.
    const QString name = QStringLiteral("%1-%2.json").arg(sentAt).arg(randomUuid());
    QSaveFile file(QDir(m_folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(compactJson(message));
    return file.commit();
}

}  // namespace corvane::backend
