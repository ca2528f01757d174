/*
 * Account requests come in through `handle`, which picks one handler by method and endpoint name;
 * the handler checks its input, then works through the user store, the session store and the
 * outbox. Every path that signs somebody in ends in `sessionAnswer`, with tokens from `open` or,
 * for a refresh, from `rotate`. The object and its stores serve one request, but the sign-in
 * limiter is passed in by reference, so failure counts outlast it. `laneOf` sees only the head of
 * a request and must stay in step with the handlers that hash a password.
 */
#include "core/AuthService.h"

#include "core/Crypto.h"

namespace corvane::backend {

namespace {

// Compared with QString::size(), which counts UTF-16 units: five letters are refused and six pass,
// while a character outside the basic plane counts as two. Sign-up and password change share this
// limit.
constexpr int kMinPasswordLength = 6;

// Errors of the account endpoints: {"code", "error_code", "msg"}.
Response authError(int status, const char* errorCode, const QString& msg) {
    // The status appears twice, as the HTTP status and as the number in "code", so a client that
    // keeps only the body still has it.
    return Response::json(status, QJsonObject{{QStringLiteral("code"), status},
                                              {QStringLiteral("error_code"), QString::fromLatin1(errorCode)},
                                              {QStringLiteral("msg"), msg}});
}

// Errors of the token endpoint, in the OAuth form: {"error", "error_description"}.
Response grantError(const char* error, const QString& description) {
    // The status is fixed at 400, so callers tell these refusals apart by "error". The refusal of
    // a caller who must wait is built in `passwordGrant` instead, because it needs status 429 and
    // a header.
    return Response::json(400, QJsonObject{{QStringLiteral("error"), QString::fromLatin1(error)},
                                           {QStringLiteral("error_description"), description}});
}

Response badJson() { return authError(400, "bad_json", QStringLiteral("Could not parse request body as JSON")); }
Response invalidEmail() {
    return authError(400, "validation_failed", QStringLiteral("Unable to validate email address: invalid format"));
}
Response weakPassword() {
    return authError(422, "weak_password",
                     QStringLiteral("Password should be at least %1 characters.").arg(kMinPasswordLength));
}
Response internalError() { return authError(500, "unexpected_failure", QStringLiteral("Unexpected failure")); }

// Text that does not parse and valid JSON that is no object, such as [1], both give nullopt, so
// callers need a single check.
std::optional<QJsonObject> bodyObject(const Request& request) {
    const auto json = parseJson(request.body);
    if (!json || !json->isObject()) return std::nullopt;
    return json->toObject();
}

// A missing member and one of another type both read as an empty string: {"email": 5} gives "".
// The length and format checks of the callers then deal with both cases.
QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

}  // namespace

// The user and session stores work on the same connection. `config` and `signIns` are kept as
// references, so both must outlive this object.
AuthService::AuthService(Database& db, const BackendConfig& config, SignInLimiter& signIns)
    : m_config(config), m_signIns(signIns), m_users(db), m_sessions(db, config), m_outbox(config.dataDir) {}

Lane AuthService::laneOf(const Request& head, const QStringList& endpoint) {
    const QString name = endpoint.size() == 1 ? endpoint.first() : QString();
    // The grant type is read from the query because the body is not looked at here; a refresh
    // grant hashes no password and stays in the general lane. PUT "user" counts as hashing even if
    // its body turns out to hold no password. A new handler that hashes needs a condition here
    // too.
    const bool hashes = (name == QLatin1String("signup") && head.method == "POST") ||
                        (name == QLatin1String("user") && head.method == "PUT") ||
                        (name == QLatin1String("token") && head.method == "POST" &&
                         head.queryValue(QStringLiteral("grant_type")) == QLatin1String("password"));
    return hashes ? Lane::hashing : Lane::general;
}

Response AuthService::handle(const Request& request, const QStringList& endpoint) {
    // Only a path of exactly one segment names an endpoint. An empty path, or a longer one such as
    // user/x, leaves the name empty, matches nothing below and ends as 404.
    const QString name = endpoint.size() == 1 ? endpoint.first() : QString();
    const QByteArray& m = request.method;
    if (name == QLatin1String("signup") && m == "POST") return signUp(request);
    if (name == QLatin1String("token") && m == "POST") return tokenGrant(request);
    if (name == QLatin1String("recover") && m == "POST") return recover(request);
    if (name == QLatin1String("verify") && m == "POST") return verify(request);
    if (name == QLatin1String("user") && m == "GET") return currentUser(request);
    if (name == QLatin1String("user") && m == "PUT") return updateUser(request);
    if (name == QLatin1String("logout") && m == "POST") return logout(request);
    // A known name that gets this far came with the wrong method: GET signup is 405, an unknown
    // name 404. A new endpoint has to be listed here as well, or its wrong methods would be
    // answered with 404.
    for (const char* known : {"signup", "token", "recover", "verify", "user", "logout"})
        if (name == QLatin1String(known))
            return authError(405, "method_not_allowed", QStringLiteral("Method not allowed"));
    return authError(404, "not_found", QStringLiteral("Not found"));
}

// The checks that need neither hashing nor the database come first, so malformed input is refused
// cheaply. After that the confirmation setting decides the outcome: without it the account is
// confirmed at once and signed in, with it a one-time token goes to the outbox and the answer
// holds no tokens.
Response AuthService::signUp(const Request& request) {
    const auto body = bodyObject(request);
    if (!body) return badJson();
    const QString email = normaliseEmail(text(*body, "email"));
    if (!isPlausibleEmail(email)) return invalidEmail();
    const QString password = text(*body, "password");
    if (password.size() < kMinPasswordLength) return weakPassword();
    // An absent "data" and an explicit null are both accepted and become an empty object through
    // toObject(); a string or an array is refused.
    const QJsonValue data = body->value(QStringLiteral("data"));
    if (!data.isUndefined() && !data.isNull() && !data.isObject())
        return authError(400, "validation_failed", QStringLiteral("\"data\" must be an object"));

    // The clock is read once, so the created, updated, confirmed and sent times of one sign-up
    // agree.
    const std::int64_t now = m_config.now();
    UserRecord user;
    user.id = randomUuid();
    user.email = email;
    user.metadata = data.toObject();
    user.createdAt = user.updatedAt = now;
    // While this stays unset, `passwordGrant` refuses the account even with the right password;
    // `verify` is what confirms it later.
    if (!m_config.confirmSignups) user.confirmedAt = now;

    // The answer while the address waits for confirmation: the user object, no tokens.
    const auto pending = [&] {
        QJsonObject shown = userJson(user);
        shown.insert(QStringLiteral("confirmation_sent_at"), isoTime(now));
        return Response::json(200, shown);
    };
    // Hashing comes first so that a taken address costs the same time as a new one; with confirmations
    // on, a taken address is also answered exactly like a new one (with a user object nobody can use),
    // so that sign-up does not tell who has an account.
    const auto hash = hashPassword(password.toUtf8());
    // Hashing can fail, and it does so before `create`, so no account without a usable password is
    // stored.
    if (!hash) return internalError();
    user.passwordHash = *hash;
    // No lookup comes first: the result of `create` itself tells whether the address is taken,
    // which leaves no gap between a check and the insert.
    if (!m_users.create(user))
        return m_config.confirmSignups
                   ? pending()
                   : authError(422, "user_already_exists", QStringLiteral("User already registered"));

    if (!m_config.confirmSignups) return sessionAnswer(user, m_sessions.open(user.id));
    // The purpose word has to equal a type that `verify` accepts, because `verify` hands that type
    // on when it consumes the token.
    const QByteArray token = m_sessions.issueOneTime(user.id, QStringLiteral("signup"), m_config.confirmationSeconds);
    if (!m_outbox.send(email, QStringLiteral("signup"), token,
                       request.queryValue(QStringLiteral("redirect_to")).value_or(QString()), now))
        return authError(500, "email_send_failed", QStringLiteral("Error sending confirmation email"));
    return pending();
}

// The body is parsed before the grant type is looked at, so a broken body is reported as
// invalid_request even with an unknown grant. A missing grant_type reads as empty and ends as
// unsupported. The peer address goes to the password grant alone, which needs it for the limiter.
Response AuthService::tokenGrant(const Request& request) {
    const QString grant = request.queryValue(QStringLiteral("grant_type")).value_or(QString());
    const auto body = bodyObject(request);
    if (!body) return grantError("invalid_request", QStringLiteral("Could not parse request body as JSON"));
    if (grant == QLatin1String("password")) return passwordGrant(*body, request.peer);
    if (grant == QLatin1String("refresh_token")) return refreshGrant(*body);
    return grantError("unsupported_grant_type", QStringLiteral("unsupported grant_type"));
}

Response AuthService::passwordGrant(const QJsonObject& body, const QString& address) {
    const QJsonValue email = body.value(QStringLiteral("email"));
    const QJsonValue password = body.value(QStringLiteral("password"));
    if (!email.isString() || !password.isString())
        return grantError("invalid_request", QStringLiteral("An email and a password are required"));
    // The limiter and the lookup use the same normalised form, so spellings that normalise alike
    // share one failure count.
    const QString account = normaliseEmail(email.toString());
    // A caller that has to wait is told so before its password is looked at: guessing costs it time, and
    // costs the server nothing.
    const std::int64_t now = m_config.now();
    // The wait is in whole seconds, and zero or less lets the attempt go on. The same number goes
    // into the sentence and the header: 1 gives "1 second", 30 gives "30 seconds" and Retry-After:
    // 30.
    if (const std::int64_t wait = m_signIns.waitBefore(account, address, now); wait > 0) {
        Response refused = Response::json(
            429,
            QJsonObject{{QStringLiteral("error"), QStringLiteral("over_request_rate_limit")},
                        {QStringLiteral("error_description"),
                         QStringLiteral("Too many failed sign-in attempts. Try again in %1.")
                             .arg(wait == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(wait))}});
        refused.headers.append({"Retry-After", QByteArray::number(qint64(wait))});
        return refused;
    }
    const auto user = m_users.byEmail(account);
    // The password is checked (at full cost) before anything else is told about the account.
    if (!verifyPassword(user ? user->passwordHash : QByteArray(), password.toString().toUtf8())) {
        // An address without an account gets here too, so failures are counted alike for known and
        // unknown accounts, and the answer is the same.
        m_signIns.failed(account, address, now);
        return grantError("invalid_grant", QStringLiteral("Invalid login credentials"));
    }
    // This comes before the confirmation check because the password was right, whatever the state
    // of the account. From here on `user` is dereferenced, which relies on `verifyPassword`
    // refusing the empty hash passed for an unknown account.
    m_signIns.succeeded(account);
    // Said only after a correct password, so a caller without it cannot tell an unconfirmed
    // account from an unknown one.
    if (!user->confirmedAt) return grantError("invalid_grant", QStringLiteral("Email not confirmed"));
    return sessionAnswer(*user, m_sessions.open(user->id));
}

Response AuthService::refreshGrant(const QJsonObject& body) {
    const QJsonValue token = body.value(QStringLiteral("refresh_token"));
    if (!token.isString() || token.toString().isEmpty())
        return grantError("invalid_request", QStringLiteral("A refresh_token is required"));
    // On success the pair holds the new tokens first and the id of their account second.
    const auto rotated = m_sessions.rotate(token.toString().toUtf8());
    if (!rotated) {
        // Only a token that was already used gets its own wording; every other failure reads as
        // "Not Found".
        return grantError("invalid_grant", rotated.error() == RefreshFailure::AlreadyUsed
                                               ? QStringLiteral("Invalid Refresh Token: Already Used")
                                               : QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    }
    const auto user = m_users.byId(rotated->second);
    // An account that no longer exists is answered in the same words as an unknown token.
    if (!user) return grantError("invalid_grant", QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    return sessionAnswer(*user, rotated->first);
}

Response AuthService::recover(const Request& request) {
    const auto body = bodyObject(request);
    if (!body) return badJson();
    const QString email = normaliseEmail(text(*body, "email"));
    if (!isPlausibleEmail(email)) return invalidEmail();
    // The answer is the same whether or not the address has an account.
    if (const auto user = m_users.byEmail(email)) {
        const QByteArray token =
            m_sessions.issueOneTime(user->id, QStringLiteral("recovery"), m_config.recoverySeconds);
        // The result of sending does not reach the answer: an error reported here could occur only
        // for an address that has an account, and would give that away.
        m_outbox.send(email, QStringLiteral("recovery"), token,
                      request.queryValue(QStringLiteral("redirect_to")).value_or(QString()), m_config.now());
    }
    return Response::json(200, QJsonObject{});
}

Response AuthService::verify(const Request& request) {
    const auto body = bodyObject(request);
    if (!body) return badJson();
    const QString type = text(*body, "type");
    // The type is checked before the token is touched, so a request with an unsupported type does
    // not use up its token.
    if (type != QLatin1String("signup") && type != QLatin1String("recovery"))
        return authError(400, "validation_failed", QStringLiteral("Verify requires a type of signup or recovery"));
    const auto userId = m_sessions.consumeOneTime(text(*body, "token").toUtf8(), type);
    // A token that cannot be consumed and an account that is gone both leave `user` empty and
    // share one answer.
    const auto user = userId ? m_users.byId(*userId) : std::nullopt;
    if (!user) return authError(403, "otp_expired", QStringLiteral("Token has expired or is invalid"));
    // Following either link proves the address belongs to the account.
    m_users.confirm(user->id, m_config.now());
    // The account is read again because `user` was fetched before the confirmation and would show
    // the old state.
    return sessionAnswer(*m_users.byId(user->id), m_sessions.open(user->id));
}

// Gives nullopt both for a token that is not valid and for one whose account no longer exists;
// callers answer 401 either way.
std::optional<UserRecord> AuthService::bearerUser(const Request& request) {
    const auto userId = m_sessions.userOfAccessToken(request.bearerToken());
    return userId ? m_users.byId(*userId) : std::nullopt;
}

Response AuthService::currentUser(const Request& request) {
    const auto user = bearerUser(request);
    if (!user) return authError(401, "bad_jwt", QStringLiteral("Invalid or expired access token"));
    return Response::json(200, userJson(*user));
}

// The caller is identified before the body is parsed, so without a valid token the answer is 401
// even when the JSON is broken.
Response AuthService::updateUser(const Request& request) {
    const auto user = bearerUser(request);
    if (!user) return authError(401, "bad_jwt", QStringLiteral("Invalid or expired access token"));
    const auto body = bodyObject(request);
    if (!body) return badJson();
    const QJsonValue password = body->value(QStringLiteral("password"));
    // Leaving the password out is no error: nothing is changed and the account is returned. An
    // explicit null is not undefined, so it is refused as too weak.
    if (!password.isUndefined()) {
        if (!password.isString() || password.toString().size() < kMinPasswordLength) return weakPassword();
        const auto hash = hashPassword(password.toString().toUtf8());
        if (!hash) return internalError();
        m_users.setPasswordHash(user->id, *hash, m_config.now());
    }
    // Read again, since `user` is a copy from before the change.
    return Response::json(200, userJson(*m_users.byId(user->id)));
}

Response AuthService::logout(const Request& request) {
    // Looks up the session rather than the account, because "local" and "others" depend on which
    // session is asking.
    const auto session = m_sessions.sessionOfAccessToken(request.bearerToken());
    if (!session) return authError(401, "bad_jwt", QStringLiteral("Invalid or expired access token"));
    // Without a scope every session of the account ends, as such services do; "local" ends this one only.
    const QString scope = request.queryValue(QStringLiteral("scope")).value_or(QStringLiteral("global"));
    // An unknown word, such as "all", maps to nullopt and is refused before any session is ended.
    const std::optional<SessionStore::Scope> ended =
        scope == QLatin1String("global")   ? std::optional(SessionStore::Scope::global)
        : scope == QLatin1String("local")  ? std::optional(SessionStore::Scope::local)
        : scope == QLatin1String("others") ? std::optional(SessionStore::Scope::others)
                                           : std::nullopt;
    if (!ended)
        return authError(400, "validation_failed", QStringLiteral("Unsupported logout scope \"%1\"").arg(scope));
    m_sessions.end(*session, *ended);
    return Response::empty(204);
}

Response AuthService::sessionAnswer(const UserRecord& user, const IssuedTokens& tokens) {
    // The qint64 casts select one QJsonValue constructor; a std::int64_t that is a plain long
    // would be ambiguous.
    return Response::json(200, QJsonObject{{QStringLiteral("access_token"), QString::fromLatin1(tokens.accessToken)},
                                           {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                           {QStringLiteral("expires_in"), qint64(tokens.expiresIn)},
                                           {QStringLiteral("expires_at"), qint64(tokens.expiresAt)},
                                           {QStringLiteral("refresh_token"), QString::fromLatin1(tokens.refreshToken)},
                                           {QStringLiteral("user"), userJson(user)}});
}

}  // namespace corvane::backend
