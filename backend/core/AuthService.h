#pragma once
// The authentication endpoints below "/auth/v1/": sign-up, the password and refresh-token grants,
// password-reset requests, the confirmation of e-mailed tokens, the signed-in account ("user") and
// sign-out ("logout"). Answers carry the members the application's account client reads
// ("access_token", "refresh_token", "user"; errors in "error_description" or "msg"). Made by
// BackendService for one request, on the worker that handles it.

#include "core/BackendConfig.h"
#include "core/Database.h"
#include "core/HttpMessage.h"
#include "core/Outbox.h"
#include "core/SessionStore.h"
#include "core/SignInLimiter.h"
#include "core/UserStore.h"

#include <QStringList>

#include <optional>

namespace corvane::backend {

class AuthService {
public:
    /// Account requests carry a few short fields (an address, a password, names, a token).
    static constexpr std::int64_t kMaxBodyBytes = 16 * kKiB;

    AuthService(Database& db, const BackendConfig& config, SignInLimiter& signIns);

    /// Answers a request whose path below "/auth/v1/" is `endpoint`.
    Response handle(const Request& request, const QStringList& endpoint);
    /// The lane of a request to `endpoint`: the hashing one for those that hash a password.
    static Lane laneOf(const Request& head, const QStringList& endpoint);

private:
    Response signUp(const Request& request);
    Response tokenGrant(const Request& request);
    Response passwordGrant(const QJsonObject& body, const QString& address);
    Response refreshGrant(const QJsonObject& body);
    Response recover(const Request& request);
    Response verify(const Request& request);
    Response currentUser(const Request& request);
    Response updateUser(const Request& request);
    Response logout(const Request& request);
    /// The answer that signs an account in: both tokens and the "user" object.
    Response sessionAnswer(const UserRecord& user, const IssuedTokens& tokens);
    std::optional<UserRecord> bearerUser(const Request& request);

    const BackendConfig& m_config;
    SignInLimiter& m_signIns;
    UserStore m_users;
    SessionStore m_sessions;
    Outbox m_outbox;
};

}  // namespace corvane::backend
