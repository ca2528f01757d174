#pragma once
// The accounts: e-mail address, Argon2id password hash, confirmation time and the sign-up metadata.
// Owned by AuthService; used on the server's thread.

#include "core/Database.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace corvane::backend {

struct UserRecord {
    QString id;
    QString email;  ///< normalised: trimmed, lower case
    QByteArray passwordHash;
    std::optional<std::int64_t> confirmedAt;
    QJsonObject metadata;  ///< the "data" object given at sign-up
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

class UserStore {
public:
    explicit UserStore(Database& db) : m_db(db) {}

    std::optional<UserRecord> byEmail(const QString& normalisedEmail);
    std::optional<UserRecord> byId(const QString& id);
    /// Adds the account; false when its e-mail address is taken.
    bool create(const UserRecord& user);
    void confirm(const QString& id, std::int64_t at);
    void setPasswordHash(const QString& id, const QByteArray& hash, std::int64_t at);

private:
    std::optional<UserRecord> one(std::unique_ptr<Statement> stmt);

    Database& m_db;
};

/// An e-mail address as accounts are keyed: surrounding white space removed, lower case.
QString normaliseEmail(const QString& email);
/// Whether `email` (normalised) looks like an address: one "@" with text on both sides and no spaces.
bool isPlausibleEmail(const QString& email);
/// The account as the authentication answers show it ("user" objects).
QJsonObject userJson(const UserRecord& user);

}  // namespace corvane::backend
