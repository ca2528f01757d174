#pragma once
// Where the local backend "sends" e-mail: each message (sign-up confirmation, password reset) is one
// JSON file in the "outbox" folder of the data folder, holding the recipient, the kind, the one-time
// token and the redirect address; the folder and its files are readable by their owner only. Made by
// AuthService for one request, on its worker.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>

namespace corvane::backend {

class Outbox {
public:
    explicit Outbox(const QString& dataDir);

    /// Writes one message whole, readable by its owner only. When it cannot be written no message file is
    /// left, the reason is logged and returned.
    std::expected<void, QString> send(const QString& to, const QString& kind, const QByteArray& token,
                                      const QString& redirectTo, std::int64_t sentAt);

private:
    QString m_folder;
};

}  // namespace corvane::backend
