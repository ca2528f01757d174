#include "core/Outbox.h"

#include "core/Crypto.h"
#include "core/HttpMessage.h"

#include "platform/AtomicWrite.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace corvane::backend {

Outbox::Outbox(const QString& dataDir) : m_folder(QDir(dataDir).filePath(QStringLiteral("outbox"))) {}

std::expected<void, QString> Outbox::send(const QString& to, const QString& kind, const QByteArray& token,
                                          const QString& redirectTo, std::int64_t sentAt) {
    const auto failed = [](const QString& reason) {
        qWarning().noquote() << "corvane-backend: outbox message not written:" << reason;
        return std::unexpected(reason);
    };
    // The messages hold live one-time tokens, as a mailbox would: only the owner may read them.
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return failed(QStringLiteral("the folder “%1” cannot be made, or not private").arg(m_folder));
    QJsonObject message{{QStringLiteral("to"), to},
                        {QStringLiteral("type"), kind},
                        {QStringLiteral("token"), QString::fromLatin1(token)},
                        {QStringLiteral("sent_at"), isoTime(sentAt)}};
    if (!redirectTo.isEmpty()) message.insert(QStringLiteral("redirect_to"), redirectTo);
    // A sortable name that never collides: the time, then a random part.
    const QString name = QStringLiteral("%1-%2.json").arg(sentAt).arg(randomUuid());
    // Whole or not at all: a message cut short by a full disk would hold no usable token.
    auto written = platform::writeFileAtomically(QDir(m_folder).filePath(name), compactJson(message),
                                                 platform::FileAccess::ownerOnly);
    if (!written) return failed(written.error());
    return {};
}

}  // namespace corvane::backend
