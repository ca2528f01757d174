#pragma once
// The wire level of the account client: the authentication endpoints below "/auth/v1/" with their
// answer reader, the credential of the user's own table requests, and reading and writing one row of
// the profiles table. Owned by AuthManager; main thread, like it.

#include "model/JsonFwd.h"
#include "services/BackendConfig.h"
#include "services/BackendRequest.h"
#include "services/TokenStore.h"
#include "services/UserProfile.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace corvane::services {

/// A failure of the account client: a sentence shown to the user unchanged, a transport failure, or
/// (`Other`) a failure that is neither, such as a request body that cannot be written.
struct AuthError {
    enum class Kind { Message, Network, Other };
    Kind kind = Kind::Message;
    QString text;

    static AuthError message(QString text) { return {Kind::Message, std::move(text)}; }
    static AuthError network() { return {Kind::Network, {}}; }
    static AuthError other(QString text) { return {Kind::Other, std::move(text)}; }
    bool operator==(const AuthError&) const = default;
};

/// The sign-in the authentication endpoints hand out.
struct Tokens {
    QString accessToken;
    QString refreshToken;
    QString userId;

    bool operator==(const Tokens&) const = default;
};

template <class T>
using AuthResult = std::expected<T, AuthError>;

class AccountRequests {
public:
    AccountRequests(BackendConfig config, TokenStore& tokens, QNetworkAccessManager& network);
    ~AccountRequests();

    /// POST of `body` to "/auth/v1/" + `path` (which may hold a query), without "Authorization". Tokens
    /// when `expectTokens` and the answer holds all three; none otherwise. Fails with the backend's own
    /// text ("error_description", else "msg", else "message"), "HTTP <status>", "Bad request URL",
    /// "No response", or a transport failure; and, sending nothing, with the refusal of a backend address
    /// that is not https (`BackendConfig::refusal`).
    QFuture<AuthResult<std::optional<Tokens>>> authPost(const QString& path, const json::Value& body,
                                                        bool expectTokens);
    /// Ends the session of `accessToken` on the backend: POST "/auth/v1/logout?scope=local" with it as the
    /// bearer, so only this computer is signed out and the account's others stay signed in. True when the
    /// backend ended it; false when it refused the token (401: expired, or ended already). Fails on any other
    /// answer ("HTTP <status>") or in transport.
    QFuture<AuthResult<bool>> logout(const QString& accessToken);
    /// The bearer credential of the user's own rows: the stored access token, else the publishable key.
    QByteArray userCredential() const;
    /// The profiles row of `userId`; none when the answer holds no usable row. Fails only in transport.
    QFuture<AuthResult<std::optional<UserProfile>>> fetchProfile(const QString& userId);
    /// Upserts the row: "id" and "email" always, names and company only when not empty.
    QFuture<AuthResult<void>> saveProfile(const UserProfile& profile);

    const BackendConfig& config() const { return m_config; }

private:
    BackendConfig m_config;
    TokenStore& m_tokens;
    QNetworkAccessManager& m_network;
    /// Answers are read only while this object lives.
    std::unique_ptr<QObject> m_guard;
};

/// The POST of `body` to "/auth/v1/" + `path` that `authPost` sends, or why it cannot be sent (the address is
/// refused, the URL is bad, the body cannot be written). Any thread.
std::expected<BackendRequest, AuthError> authPostRequest(const BackendConfig& config, const QString& path,
                                                         const json::Value& body);
/// What `authPost` makes of the answer to such a POST. Any thread.
AuthResult<std::optional<Tokens>> authAnswer(const BackendReply& reply, bool expectTokens);
/// The body of a renewal ("token?grant_type=refresh_token") with `refreshToken`.
json::Value refreshBody(const QString& refreshToken);
/// The path of that renewal below "/auth/v1/".
inline QString refreshPath() { return QStringLiteral("token?grant_type=refresh_token"); }

/// The Tokens of a successful answer body; none unless "access_token", "refresh_token" and the id of
/// "user" (or of the top level when there is no "user" object) are all texts.
std::optional<Tokens> tokensOf(const QByteArray& body);
/// The profile of a profiles answer body (the first row; missing or null columns read as empty, a
/// missing id as `userId`); none when the body is not a non-empty array of objects.
std::optional<UserProfile> profileOf(const QByteArray& body, const QString& userId);

}  // namespace corvane::services
