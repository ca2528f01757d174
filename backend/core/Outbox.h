#pragma once
// Where the local backend "sends" e-mail: each message (sign-up confirmation, password reset) is one
// JSON file in the "outbox" folder of the data folder, holding the recipient, the kind, the one-time
// token and the redirect address; the folder and its files are readable by their owner only. Made by
// AuthService for one request, on its worker.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace corvane::backend {

class Outbox {
public:
    explicit Outbox(const QString& dataDir);

    /// Writes one message; false when the file cannot be written.
    bool send(const QString& to, const QString& kind, const QByteArray& token, const QString& redirectTo,
              std::int64_t sentAt);

private:
    QString m_folder;
};

}  // namespace corvane::backend
