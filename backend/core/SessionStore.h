#pragma once
// Sessions of signed-in accounts: random access tokens (short-lived) and refresh tokens (longer-lived,
// replaced on every use), plus the one-time tokens sent by e-mail. Only digests of tokens are stored.
// Owned by AuthService; used on the server's thread.

#include "core/BackendConfig.h"
#include "core/Database.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace corvane::backend {

/// Tokens handed to a client.
struct IssuedTokens {
    QByteArray accessToken;
    QByteArray refreshToken;
    std::int64_t expiresIn = 0;  ///< seconds the access token stays valid
    std::int64_t expiresAt = 0;  ///< when it stops being valid, seconds since the epoch
};

enum class RefreshFailure {
    NotFound,     ///< unknown or expired token
    AlreadyUsed,  ///< a token that was already exchanged: its whole session is ended
};

class SessionStore {
public:
    SessionStore(Database& db, const BackendConfig& config);

    /// Starts a new session of `userId`.
    IssuedTokens open(const QString& userId);
    /// Exchanges a refresh token for a new pair. The old refresh token is spent; presenting a spent
    /// token again ends the session it belonged to (its tokens are stolen or replayed).
    std::expected<std::pair<IssuedTokens, QString>, RefreshFailure> rotate(const QByteArray& refreshToken);
    /// The account of a valid, unexpired access token.
    std::optional<QString> userOfAccessToken(const QByteArray& accessToken);

    struct Session {
        QString id;
        QString userId;
    };
    /// The session of a valid, unexpired access token.
    std::optional<Session> sessionOfAccessToken(const QByteArray& accessToken);
    /// Ends sessions of `session`'s account with their access and refresh tokens: that session only
    /// ("local"), all of them ("global") or all but that one ("others").
    enum class Scope { local, global, others };
    void end(const Session& session, Scope scope);

    /// A one-time token of `kind` ("signup", "recovery") for `userId`, valid for `lifetime` seconds.
    QByteArray issueOneTime(const QString& userId, const QString& kind, std::int64_t lifetime);
    /// Spends a one-time token of `kind`; the account it was issued for, or none.
    std::optional<QString> consumeOneTime(const QByteArray& token, const QString& kind);

private:
    IssuedTokens issue(const QString& sessionId);
    void dropExpired();

    Database& m_db;
    const BackendConfig& m_config;
};

}  // namespace corvane::backend
