#include "services/AuthManager.h"

#include "services/KeychainTokenStore.h"
#include "services/TextRules.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace corvane::services {
namespace {

const QString kProfileKey = QStringLiteral("vmv.auth.profile");

const QString kIncorrectCredentials = QStringLiteral("Incorrect email or password.");
const QString kSignInFailed = QStringLiteral("Couldn't sign in. Please try again.");
const QString kSignUpFailed = QStringLiteral("Couldn't create the account. Please try again.");
const QString kNoInternet = QStringLiteral("No internet connection. Please try again.");
const QString kEmailFirst = QStringLiteral("Enter your account email first.");
const QString kConfirmEmail = QStringLiteral("Account created. Check your email to confirm it, then log in.");
const QString kResetSent = QStringLiteral("If that email has an account, a password-reset link is on its way.");

json::Value text(const QString& value) { return json::writeValue(value); }

}  // namespace

AuthManager::AuthManager(BackendConfig config, std::unique_ptr<TokenStore> tokens, platform::Preferences* defaults,
                         QObject* parent)
    : QObject(parent),
      m_defaults(defaults ? defaults : &platform::Preferences::standard()),
      m_tokens(tokens ? std::move(tokens) : std::make_unique<KeychainTokenStore>()),
      // A child, so it goes only after every wait on it has been cut off with m_requests.
      m_network(new QNetworkAccessManager(this)),
      m_requests(std::make_unique<AccountRequests>(std::move(config), *m_tokens, *m_network)) {}

AuthManager::~AuthManager() = default;

void AuthManager::setErrorMessage(std::optional<QString> message) {
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void AuthManager::setInfoMessage(std::optional<QString> message) {
    m_infoMessage = std::move(message);
    Q_EMIT infoMessageChanged();
}

void AuthManager::setState(AuthState state) {
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void AuthManager::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT busyChanged();
}

void AuthManager::authenticate(const UserProfile& profile) {
    setState(AuthState::authenticated(profile));
    if (onAuthenticated) onAuthenticated(profile);
}

void AuthManager::failWith(const AuthError& error, const QString& fallback) {
    switch (error.kind) {
        case AuthError::Kind::Network:
            setErrorMessage(kNoInternet);
            break;
        case AuthError::Kind::Message:
            setErrorMessage(error.text);
            break;
        case AuthError::Kind::Other:
            setErrorMessage(fallback);
            break;
    }
    setBusy(false);
}

std::optional<UserProfile> AuthManager::loadStoredProfile() const {
    const QVariant stored = m_defaults->value(kProfileKey);
    if (!stored.isValid()) return std::nullopt;
    auto profile = json::parse<UserProfile>(stored.toByteArray());
    if (!profile) return std::nullopt;
    return *profile;
}

void AuthManager::storeProfile(const UserProfile& profile) {
    if (auto data = json::serialize(profile))
        m_defaults->setValue(kProfileKey, *data);
    else
        m_defaults->remove(kProfileKey);
    m_defaults->sync();
}

void AuthManager::storeTokens(const Tokens& tokens) {
    m_tokens->store(SessionTokens{tokens.accessToken, tokens.refreshToken});
}

void AuthManager::clearStoredSession() {
    m_tokens->clear();
    m_defaults->remove(kProfileKey);
    m_defaults->sync();
}

void AuthManager::signOut() {
    clearStoredSession();
    setState(AuthState::needsAuth());
}

Task<> AuthManager::restoreSession() {
    co_await m_tokens->load();
    const auto stored = m_tokens->tokens();
    if (!stored || stored->refreshToken.isEmpty()) {
        setState(AuthState::needsAuth());
        co_return;
    }
    const auto storedProfile = loadStoredProfile();
    if (!storedProfile) {
        setState(AuthState::needsAuth());
        co_return;
    }
    const AuthResult<UserProfile> renewed = co_await renewTokens();
    if (renewed) {
        authenticate(*renewed);
    } else if (renewed.error().kind == AuthError::Kind::Network) {
        // Offline: work on with the stored sign-in.
        authenticate(*storedProfile);
    } else {
        clearStoredSession();
        setState(AuthState::needsAuth());
    }
}

Task<AuthResult<UserProfile>> AuthManager::renewTokens() {
    co_await m_tokens->load();
    const auto stored = m_tokens->tokens();
    if (!stored || stored->refreshToken.isEmpty())
        co_return std::unexpected(AuthError::message(QStringLiteral("No session")));
    json::Value body = json::Value::object();
    body["refresh_token"] = text(stored->refreshToken);
    const auto posted = co_await m_requests->authPost(QStringLiteral("token?grant_type=refresh_token"), body, true);
    if (!posted) co_return std::unexpected(posted.error());
    if (!*posted) co_return std::unexpected(AuthError::message(QStringLiteral("Session expired")));
    const Tokens tokens = **posted;
    storeTokens(tokens);

    const auto fetched = co_await m_requests->fetchProfile(tokens.userId);
    if (!fetched) co_return std::unexpected(fetched.error());
    std::optional<UserProfile> profile = *fetched ? *fetched : loadStoredProfile();
    if (!profile) co_return std::unexpected(AuthError::message(QStringLiteral("No profile")));
    storeProfile(*profile);
    co_return *profile;
}

Task<> AuthManager::signIn(QString email, QString password) {
    setBusy(true);
    setErrorMessage(std::nullopt);
    co_await m_tokens->load();
    json::Value body = json::Value::object();
    body["email"] = text(email);
    body["password"] = text(password);
    const auto posted = co_await m_requests->authPost(QStringLiteral("token?grant_type=password"), body, true);
    if (!posted) {
        failWith(posted.error(), kSignInFailed);
        co_return;
    }
    if (!*posted) {
        setErrorMessage(kIncorrectCredentials);
        setBusy(false);
        co_return;
    }
    const Tokens tokens = **posted;
    storeTokens(tokens);

    const auto fetched = co_await m_requests->fetchProfile(tokens.userId);
    if (!fetched) {
        failWith(fetched.error(), kSignInFailed);
        co_return;
    }
    UserProfile profile;
    if (*fetched) {
        profile = **fetched;
    } else {
        // An account without a profiles row gets one, so the next device finds it.
        const UserProfile built{tokens.userId, {}, {}, {}, {}};
        co_await m_requests->saveProfile(built);
        const auto again = co_await m_requests->fetchProfile(tokens.userId);
        if (!again) {
            failWith(again.error(), kSignInFailed);
            co_return;
        }
        profile = again->value_or(built);
    }
    storeProfile(profile);
    authenticate(profile);
    setBusy(false);
}

Task<> AuthManager::signUp(QString firstName, QString lastName, QString email, QString company, QString password) {
    setBusy(true);
    setErrorMessage(std::nullopt);
    co_await m_tokens->load();
    json::Value data = json::Value::object();
    data["first_name"] = text(firstName);
    data["last_name"] = text(lastName);
    data["company"] = text(company);
    json::Value body = json::Value::object();
    body["email"] = text(email);
    body["password"] = text(password);
    body["data"] = std::move(data);
    const auto posted = co_await m_requests->authPost(QStringLiteral("signup"), body, true);
    if (!posted) {
        failWith(posted.error(), kSignUpFailed);
        co_return;
    }
    if (!*posted) {
        // The backend wants the address confirmed before the account can sign in.
        setInfoMessage(kConfirmEmail);
        setBusy(false);
        co_return;
    }
    const Tokens tokens = **posted;
    storeTokens(tokens);

    const UserProfile built{tokens.userId, firstName, lastName, email, company};
    co_await m_requests->saveProfile(built);
    const auto fetched = co_await m_requests->fetchProfile(tokens.userId);
    const UserProfile profile = (fetched && *fetched) ? **fetched : built;
    storeProfile(profile);
    authenticate(profile);
    setBusy(false);
}

Task<> AuthManager::sendPasswordReset(QString email) {
    setBusy(true);
    setErrorMessage(std::nullopt);
    setInfoMessage(std::nullopt);
    const QString trimmed = trimSpacesAndTabs(email);
    if (!trimmed.contains(QLatin1Char('@'))) {
        setErrorMessage(kEmailFirst);
        setBusy(false);
        co_return;
    }
    const QString resetPage = m_requests->config().resetPageUrl;
    // Encoded with what a URL query may hold as it stands.
    const QString redirect = QString::fromLatin1(QUrl::toPercentEncoding(resetPage, "!$&'()*+,;=:@/?"));
    json::Value body = json::Value::object();
    body["email"] = text(trimmed);
    co_await m_requests->authPost(QStringLiteral("recover?redirect_to=") + redirect, body, false);
    setInfoMessage(kResetSent);
    setBusy(false);
}

}  // namespace corvane::services
