/*
 * Turns account operations into HTTP requests and their answers into values or an `AuthError`.
 * Each request is handed to `send`, and its reader is chained on `m_guard`; where building can
 * fail, the error comes back as a finished future, so callers handle failures in one place. The
 * free functions hold the building and reading of authentication posts apart from the object and
 * its network. Requests to the profiles table carry `userCredential`, read from the token store as
 * the request is built, so new tokens must be stored before a profile is fetched or saved.
 */
#include "services/AccountRequests.h"

#include "model/Json.h"
#include "services/BackendRequest.h"
#include "services/Future.h"

#include <QNetworkAccessManager>

namespace corvane::services {
namespace {

const QString kProfilesTable = QStringLiteral("rest/v1/profiles");

// JSON of another kind, such as an array or a bare text, gives none just like a body that does not
// parse.
std::optional<json::Value> parseObject(const QByteArray& body) {
    auto parsed = json::parseText(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return std::move(*parsed);
}

/// The member `key` of `object` when it is a text.
std::optional<QString> textMember(const json::Value& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

// The store and the network manager are held by reference and must outlive this object.
AccountRequests::AccountRequests(BackendConfig config, TokenStore& tokens, QNetworkAccessManager& network)
    : m_config(std::move(config)), m_tokens(tokens), m_network(network), m_guard(std::make_unique<QObject>()) {}

AccountRequests::~AccountRequests() = default;

std::optional<Tokens> tokensOf(const QByteArray& body) {
    const auto object = parseObject(body);
    if (!object) return std::nullopt;
    // Once "user" is an object, the id is looked for only there: one without a text id gives none,
    // even if the top level has an id.
    const auto user = object->find("user");
    const json::Value& holder = (user != object->end() && user->is_object()) ? *user : *object;
    auto access = textMember(*object, "access_token");
    auto refresh = textMember(*object, "refresh_token");
    auto id = textMember(holder, "id");
    if (!access || !refresh || !id) return std::nullopt;
    return Tokens{*access, *refresh, *id};
}

std::optional<UserProfile> profileOf(const QByteArray& body, const QString& userId) {
    auto parsed = json::parseText(body);
    if (!parsed || !parsed->is_array() || parsed->empty()) return std::nullopt;
    // One element that is not an object rejects the whole answer, although only the first row is
    // read.
    for (const json::Value& row : *parsed)
        if (!row.is_object()) return std::nullopt;
    const json::Value& row = parsed->front();
    UserProfile profile;
    profile.id = textMember(row, "id").value_or(userId);
    profile.firstName = textMember(row, "first_name").value_or(QString());
    profile.lastName = textMember(row, "last_name").value_or(QString());
    profile.email = textMember(row, "email").value_or(QString());
    profile.company = textMember(row, "company").value_or(QString());
    return profile;
}

// Checks the address first, then the URL, then the body, and returns the first failure; nothing is
// sent from here.
std::expected<BackendRequest, AuthError> authPostRequest(const BackendConfig& config, const QString& path,
                                                         const json::Value& body) {
    // A password or token is never sent where it could be read on the way; the person is told why.
    if (const auto refused = config.refusal()) return std::unexpected(AuthError::message(*refused));
    const auto url = authUrl(config, path);
    if (!url) return std::unexpected(AuthError::message(QStringLiteral("Bad request URL")));
    const auto bytes = json::dumpText(body);
    if (!bytes) return std::unexpected(AuthError::other(bytes.error().text()));
    BackendRequest request;
    request.method = "POST";
    request.url = *url;
    request.contentType = "application/json";
    request.body = *bytes;
    return request;
}

// Separates three outcomes: an error, a success without tokens (an empty optional) and a success
// with them. `AuthManager` gives the empty one its own meaning in sign-in and in sign-up.
AuthResult<std::optional<Tokens>> authAnswer(const BackendReply& reply, bool expectTokens) {
    if (reply.isTransportFailure()) return std::unexpected(AuthError::network());
    if (reply.kind == BackendReply::Kind::NotHttp)
        return std::unexpected(AuthError::message(QStringLiteral("No response")));
    if (!reply.isHttpSuccess()) {
        if (const auto object = parseObject(reply.body)) {
            // The first key holding a text wins: a body with both "msg" and "message" yields
            // "msg". A status 500 whose body is not a JSON object ends as "HTTP 500".
            for (const char* key : {"error_description", "msg", "message"})
                if (auto text = textMember(*object, key)) return std::unexpected(AuthError::message(*text));
        }
        return std::unexpected(AuthError::message(QStringLiteral("HTTP ") + QString::number(reply.status)));
    }
    if (!expectTokens) return std::optional<Tokens>();
    return tokensOf(reply.body);
}

json::Value refreshBody(const QString& refreshToken) {
    json::Value body = json::Value::object();
    body["refresh_token"] = json::writeValue(refreshToken);
    return body;
}

QFuture<AuthResult<std::optional<Tokens>>> AccountRequests::authPost(const QString& path, const json::Value& body,
                                                                     bool expectTokens) {
    using Result = AuthResult<std::optional<Tokens>>;
    auto request = authPostRequest(m_config, path, body);
    if (!request) return readyFuture(Result(std::unexpected(request.error())));
    return then(send(m_network, m_config, *request), m_guard.get(),
                [expectTokens](const BackendReply& reply) { return authAnswer(reply, expectTokens); });
}

QFuture<AuthResult<bool>> AccountRequests::logout(const QString& accessToken) {
    using Result = AuthResult<bool>;
    const auto url = authUrl(m_config, QStringLiteral("logout?scope=local"));
    if (!url) return readyFuture(Result(std::unexpected(AuthError::message(QStringLiteral("Bad request URL")))));
    BackendRequest request;
    request.method = "POST";
    request.url = *url;
    request.bearer = accessToken.toUtf8();
    return then(send(m_network, m_config, request), m_guard.get(), [](const BackendReply& reply) -> Result {
        if (reply.isTransportFailure()) return std::unexpected(AuthError::network());
        if (reply.isHttpSuccess()) return true;
        // Not an error: `AuthManager::revokeSession` takes false as the cue to try the refresh
        // token.
        if (reply.isUnauthorized()) return false;
        return std::unexpected(AuthError::message(QStringLiteral("HTTP ") + QString::number(reply.status)));
    });
}

QByteArray AccountRequests::userCredential() const {
    const auto stored = m_tokens.tokens();
    // An empty stored access token counts as none and gives way to the publishable key.
    if (stored && !stored->accessToken.isEmpty()) return stored->accessToken.toUtf8();
    return m_config.publishableKey;
}

QFuture<AuthResult<std::optional<UserProfile>>> AccountRequests::fetchProfile(const QString& userId) {
    BackendRequest request;
    // The filter reads id=eq.u1 for the user u1, so only that user's row is asked for, with just
    // the columns `profileOf` reads.
    request.url = tableUrl(m_config, kProfilesTable,
                           {{QStringLiteral("id"), QStringLiteral("eq.") + userId},
                            {QStringLiteral("select"), QStringLiteral("id,first_name,last_name,email,company")}});
    request.bearer = userCredential();
    return then(send(m_network, m_config, request), m_guard.get(),
                [userId](const BackendReply& reply) -> AuthResult<std::optional<UserProfile>> {
                    if (reply.isTransportFailure()) return std::unexpected(AuthError::network());
                    // A rejected answer becomes a missing profile, not an error: `renewTokens`
                    // then falls back to the stored profile, and `profileAfterSignIn` creates a
                    // row.
                    if (!checkTolerant(reply)) return std::optional<UserProfile>();
                    return profileOf(reply.body, userId);
                });
}

QFuture<AuthResult<void>> AccountRequests::saveProfile(const UserProfile& profile) {
    json::Value row = json::Value::object();
    row["id"] = json::writeValue(profile.id);
    row["email"] = json::writeValue(profile.email);
    // An empty text is left out of the row instead of being sent as empty, so the merge below
    // leaves an existing name or company alone.
    if (!profile.firstName.isEmpty()) row["first_name"] = json::writeValue(profile.firstName);
    if (!profile.lastName.isEmpty()) row["last_name"] = json::writeValue(profile.lastName);
    if (!profile.company.isEmpty()) row["company"] = json::writeValue(profile.company);
    const auto bytes = json::dumpText(row);
    if (!bytes) return readyFuture(AuthResult<void>(std::unexpected(AuthError::other(bytes.error().text()))));

    BackendRequest request;
    request.method = "POST";
    request.url = tableUrl(m_config, kProfilesTable);
    request.bearer = userCredential();
    request.contentType = "application/json";
    // PostgREST reads the first part as an upsert, which updates a row with the same key instead
    // of failing on the duplicate; the second asks for no row in the answer.
    request.prefer = "resolution=merge-duplicates,return=minimal";
    request.body = *bytes;
    return then(send(m_network, m_config, request), m_guard.get(), [](const BackendReply& reply) -> AuthResult<void> {
        if (reply.isTransportFailure()) return std::unexpected(AuthError::network());
        if (reply.kind == BackendReply::Kind::Http && !reply.isHttpSuccess())
            return std::unexpected(AuthError::message(QStringLiteral("Couldn't save profile (HTTP ") +
                                                      QString::number(reply.status) + QLatin1Char(')')));
        return {};
    });
}

}  // namespace corvane::services
