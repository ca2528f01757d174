/*
 * Runs the account's life on this computer: restoring a stored sign-in, signing in, signing up,
 * signing out and asking for a password reset. The operations are chains of `then` steps bound to
 * this object, over `m_requests` for the wire and `m_renewal` for fresh tokens. A sign-in is kept
 * in three places: the token store, the renewal's own copy and the profile in the preferences.
 * Sign-in, sign-up and password reset run between `beginRequest` and one `endRequest`, and only
 * the newest may show a message. Renewal outcomes arrive through a listener and are taken in by
 * `applyRenewal`.
 */
#include "services/AuthManager.h"

#include "model/Json.h"
#include "services/Future.h"
#include "services/KeychainTokenStore.h"
#include "services/TextRules.h"
#include "platform/Log.h"
#include "jobs/ContextRelay.h"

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

// Null arguments select the standard preferences and the keychain store. `config` is copied into
// the requests and then moved into the renewal; members initialise in their declared order, so the
// requests must stay declared before the renewal, and the store and network before the requests.
AuthManager::AuthManager(BackendConfig config, std::unique_ptr<TokenStore> tokens, platform::Preferences* defaults,
                         QObject* parent)
    : QObject(parent),
      m_defaults(defaults ? defaults : &platform::Preferences::standard()),
      m_tokens(tokens ? std::move(tokens) : std::make_unique<KeychainTokenStore>()),
      // A child, so it goes only after every wait on it has been cut off with m_requests.
      m_network(new QNetworkAccessManager(this)),
      m_requests(std::make_unique<AccountRequests>(config, *m_tokens, *m_network)),
      m_renewal(std::make_shared<AuthRenewal>(std::move(config))) {
    // A renewal ends on its own thread; its outcome is stored here, unless this manager is gone by then.
    m_renewal->setListener([relay = std::make_shared<jobs::ContextRelay>(this), this](const RenewalOutcome& outcome) {
        relay->post([this, outcome] { applyRenewal(outcome); });
    });
}

// The renewal is shared and may outlive this object, so the listener, which holds `this`, is taken
// off before the members go.
AuthManager::~AuthManager() { m_renewal->setListener({}); }

void AuthManager::setErrorMessage(std::optional<QString> message) {
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void AuthManager::setInfoMessage(std::optional<QString> message) {
    m_infoMessage = std::move(message);
    Q_EMIT infoMessageChanged();
}

// Emits even when the state is the same as before, so a caller that wants no repeat compares
// first, as `applyRenewal` does.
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

// Reports and also ends the request, so a caller returns straight after it and must not call
// `endRequest` again. Only a failure of kind Other uses the caller's fallback sentence.
void AuthManager::failWith(std::uint64_t request, const AuthError& error, const QString& fallback) {
    switch (error.kind) {
        case AuthError::Kind::Network:
            reportError(request, kNoInternet);
            break;
        case AuthError::Kind::Message:
            reportError(request, error.text);
            break;
        case AuthError::Kind::Other:
            reportError(request, fallback);
            break;
    }
    endRequest();
}

// Requests may overlap. If request 1 is still running when 2 begins, 1's late message is dropped
// because the newest number is 2, while busy stays true until both have ended. Each call needs
// exactly one matching `endRequest`.
std::uint64_t AuthManager::beginRequest() {
    ++m_running;
    setBusy(true);
    if (m_errorMessage) setErrorMessage(std::nullopt);
    if (m_infoMessage) setInfoMessage(std::nullopt);
    return ++m_latestRequest;
}

void AuthManager::endRequest() {
    if (m_running > 0) --m_running;
    setBusy(m_running > 0);
}

void AuthManager::reportError(std::uint64_t request, const QString& message) {
    if (request == m_latestRequest) setErrorMessage(message);
}

void AuthManager::reportInfo(std::uint64_t request, const QString& message) {
    if (request == m_latestRequest) setInfoMessage(message);
}

std::optional<UserProfile> AuthManager::loadStoredProfile() const {
    const QVariant stored = m_defaults->value(kProfileKey);
    if (!stored.isValid()) return std::nullopt;
    auto profile = json::parse<UserProfile>(stored.toByteArray());
    if (!profile) return std::nullopt;
    return *profile;
}

// A profile that cannot be written removes the old entry, so the profile of an earlier sign-in
// does not stay behind.
void AuthManager::storeProfile(const UserProfile& profile) {
    if (auto data = json::serialize(profile))
        m_defaults->setValue(kProfileKey, *data);
    else
        m_defaults->remove(kProfileKey);
}

// The renewal works from its own copy, so it gets the same pair as the store; otherwise it would
// go on with the previous sign-in.
void AuthManager::storeTokens(const Tokens& tokens) {
    const SessionTokens session{tokens.accessToken, tokens.refreshToken};
    m_tokens->store(session);
    m_renewal->setTokens(session);
}

void AuthManager::clearStoredSession() {
    m_tokens->clear();
    m_renewal->setTokens(std::nullopt);
    m_defaults->remove(kProfileKey);
}

void AuthManager::shareLoadedTokens() {
    // Never over a sign-in the renewal holds: it may be newer than the store, whose write is still on its way.
    if (!m_renewal->tokens()) m_renewal->setTokens(m_tokens->tokens());
}

// If a renewal began at sign-out count 2 and the user signs out meanwhile, the count no longer
// matches and the outcome is dropped, whatever its kind.
void AuthManager::applyRenewal(const RenewalOutcome& outcome) {
    // Signed out since it began: the tokens it brought back would sign this computer in again.
    if (outcome.signOuts != m_renewal->signOuts()) return;
    switch (outcome.kind) {
        case RenewalOutcome::Kind::renewed:
            m_tokens->store(SessionTokens{outcome.tokens.accessToken, outcome.tokens.refreshToken});
            break;
        case RenewalOutcome::Kind::refused:
            clearStoredSession();
            if (m_state.kind != AuthState::Kind::needsAuth) setState(AuthState::needsAuth());
            break;
        // Being offline says nothing about the tokens, so the stored sign-in is kept.
        case RenewalOutcome::Kind::offline:
        case RenewalOutcome::Kind::signedOut:
            break;
    }
}

// Signs out locally at once and then tries to end the session on the backend. The returned future
// covers only that second part, whose failure is logged and not shown.
QFuture<void> AuthManager::signOut() {
    // Signed in means the tokens were loaded: they are in memory now.
    const std::optional<SessionTokens> stored = m_tokens->tokens();
    // The tokens were copied above because the clearing wipes them. Telling the renewal lets
    // `applyRenewal` recognise one still under way as outdated.
    m_renewal->signOut();
    clearStoredSession();
    setState(AuthState::needsAuth());
    if (!stored || stored->accessToken.isEmpty()) return readyFuture();
    return revokeSession(*stored);
}

// Tries the access token first. An error is logged and ends the attempt; true means done; false
// leads to a renewal with the refresh token and a second logout with the token it brings.
QFuture<void> AuthManager::revokeSession(const SessionTokens& tokens) {
    const auto failed = [](const QString& why) {
        platform::logLine(QStringLiteral("Corvane: sign-out could not end the session on the backend: ") + why);
    };
    return then(m_requests->logout(tokens.accessToken), this,
                [this, failed, refresh = tokens.refreshToken](const AuthResult<bool>& ended) -> QFuture<void> {
                    if (!ended) {
                        failed(ended.error().kind == AuthError::Kind::Network ? kNoInternet : ended.error().text);
                        return readyFuture();
                    }
                    if (*ended || refresh.isEmpty()) return readyFuture();
                    // The access token had expired: the refresh token may still be good, so it is spent on
                    // a fresh session that is ended at once.
                    const auto renewed = m_requests->authPost(refreshPath(), refreshBody(refresh), true);
                    // The renewed tokens are used here only and never stored, so the computer
                    // stays signed out. `authPost` is called directly because `m_renewal` no
                    // longer holds this sign-in.
                    return then(renewed, this,
                                [this, failed](const AuthResult<std::optional<Tokens>>& renewed) -> QFuture<void> {
                                    // A refused refresh token is already worthless: nothing is left to end.
                                    if (!renewed || !*renewed) return readyFuture();
                                    return then(m_requests->logout((*renewed)->accessToken), this,
                                                [failed](const AuthResult<bool>& ended) {
                                                    // False counts as a failure here, since there is no
                                                    // further token to try.
                                                    if (!ended || !*ended)
                                                        failed(QStringLiteral("the renewed session was refused"));
                                                });
                                });
                });
}

// Ends in one of two states, authenticated or needsAuth. A restore needs a refresh token and a
// stored profile; with either missing it asks for a sign-in without contacting the backend.
QFuture<void> AuthManager::restoreSession() {
    // Nothing is sent to an address that is not https: the sign-in screen says why, and the stored sign-in
    // is kept for when the address is put right.
    if (const auto refused = m_requests->config().refusal()) {
        setErrorMessage(*refused);
        setState(AuthState::needsAuth());
        return readyFuture();
    }
    return then(m_tokens->load(), this, [this]() -> QFuture<void> {
        shareLoadedTokens();
        const auto stored = m_tokens->tokens();
        const auto storedProfile = loadStoredProfile();
        if (!stored || stored->refreshToken.isEmpty() || !storedProfile) {
            setState(AuthState::needsAuth());
            return readyFuture();
        }
        return then(renewTokens(), this, [this, kept = *storedProfile](const AuthResult<UserProfile>& renewed) {
            if (renewed) {
                authenticate(*renewed);
            } else if (renewed.error().kind == AuthError::Kind::Network) {
                // Offline: work on with the stored sign-in.
                authenticate(kept);
            } else {
                // Anything but a network failure, including a renewal with no sign-in to renew or
                // an account without a profile, ends the stored sign-in.
                clearStoredSession();
                setState(AuthState::needsAuth());
            }
        });
    });
}

QFuture<AuthResult<UserProfile>> AuthManager::renewTokens() {
    using Result = AuthResult<UserProfile>;
    // The renewal's listener has queued its outcome for `applyRenewal` before this continuation, so the new
    // tokens are stored by the time the profile is read with them. An answer given without a renewal of its
    // own (no sign-in held) reaches no listener: the caller forgets the sign-in on that failure.
    return then(m_renewal->renew(), this, [this](const RenewalOutcome& outcome) -> QFuture<Result> {
        // The error is passed on as it is, because `restoreSession` chooses between offline and
        // signed out by its kind.
        if (outcome.kind != RenewalOutcome::Kind::renewed) return readyFuture(Result(std::unexpected(outcome.error)));
        return then(m_requests->fetchProfile(outcome.tokens.userId), this,
                    [this](const AuthResult<std::optional<UserProfile>>& fetched) -> Result {
                        if (!fetched) return std::unexpected(fetched.error());
                        // A backend answer without a usable row falls back on the profile stored
                        // earlier; only with neither does the renewal count as failed.
                        std::optional<UserProfile> profile = *fetched ? *fetched : loadStoredProfile();
                        if (!profile) return std::unexpected(AuthError::message(QStringLiteral("No profile")));
                        storeProfile(*profile);
                        return *profile;
                    });
    });
}

// Needs `storeTokens` to have run, since the profile requests take their bearer from the store.
QFuture<AuthResult<UserProfile>> AuthManager::profileAfterSignIn(const Tokens& tokens) {
    using Result = AuthResult<UserProfile>;
    const QString userId = tokens.userId;
    return then(m_requests->fetchProfile(userId), this,
                [this, userId](const AuthResult<std::optional<UserProfile>>& fetched) -> QFuture<Result> {
                    if (!fetched) return readyFuture(Result(std::unexpected(fetched.error())));
                    if (*fetched) return readyFuture(Result(**fetched));
                    // An account without a profiles row gets one, so the next device finds it.
                    const UserProfile built{userId, {}, {}, {}, {}};
                    const auto again =
                        then(m_requests->saveProfile(built), this,
                             [this, userId](const AuthResult<void>&) { return m_requests->fetchProfile(userId); });
                    // The result of the save is ignored and the second fetch decides: a row found
                    // there wins, no row gives the built profile, and an error fails the sign-in.
                    return then(again, this, [built](const AuthResult<std::optional<UserProfile>>& again) -> Result {
                        if (!again) return std::unexpected(again.error());
                        return again->value_or(built);
                    });
                });
}

QFuture<void> AuthManager::signIn(const QString& email, const QString& password) {
    const std::uint64_t request = beginRequest();
    json::Value body = json::Value::object();
    body["email"] = text(email);
    body["password"] = text(password);
    // The store finishes loading before the password is posted, so this load cannot end after the
    // new tokens are stored.
    const auto posted = then(m_tokens->load(), this, [this, body] {
        return m_requests->authPost(QStringLiteral("token?grant_type=password"), body, true);
    });
    return then(posted, this, [this, request](const AuthResult<std::optional<Tokens>>& posted) -> QFuture<void> {
        if (!posted) {
            failWith(request, posted.error(), kSignInFailed);
            return readyFuture();
        }
        // A success answer lacking any of the three token texts is shown as wrong credentials; an
        // HTTP error took the branch above with the backend's own text.
        if (!*posted) {
            reportError(request, kIncorrectCredentials);
            endRequest();
            return readyFuture();
        }
        const Tokens tokens = **posted;
        storeTokens(tokens);
        return then(profileAfterSignIn(tokens), this, [this, request](const AuthResult<UserProfile>& profile) {
            if (!profile) {
                failWith(request, profile.error(), kSignInFailed);
                return;
            }
            storeProfile(*profile);
            authenticate(*profile);
            endRequest();
        });
    });
}

QFuture<void> AuthManager::signUp(const QString& firstName, const QString& lastName, const QString& email,
                                  const QString& company, const QString& password) {
    const std::uint64_t request = beginRequest();
    json::Value data = json::Value::object();
    data["first_name"] = text(firstName);
    data["last_name"] = text(lastName);
    data["company"] = text(company);
    json::Value body = json::Value::object();
    body["email"] = text(email);
    body["password"] = text(password);
    body["data"] = std::move(data);
    const auto posted = then(m_tokens->load(), this,
                             [this, body] { return m_requests->authPost(QStringLiteral("signup"), body, true); });
    // The id is unknown until the backend answers, so it stays empty here and is filled from the
    // tokens below.
    UserProfile entered{{}, firstName, lastName, email, company};
    return then(
        posted, this, [this, request, entered](const AuthResult<std::optional<Tokens>>& posted) -> QFuture<void> {
            if (!posted) {
                failWith(request, posted.error(), kSignUpFailed);
                return readyFuture();
            }
            if (!*posted) {
                // The backend wants the address confirmed before the account can sign in.
                reportInfo(request, kConfirmEmail);
                endRequest();
                return readyFuture();
            }
            const Tokens tokens = **posted;
            storeTokens(tokens);
            UserProfile built = entered;
            built.id = tokens.userId;
            const auto fetched =
                then(m_requests->saveProfile(built), this,
                     [this, id = tokens.userId](const AuthResult<void>&) { return m_requests->fetchProfile(id); });
            // The account exists by now, so neither a failed save nor a failed fetch stops the
            // sign-up: the entered details stand in for the row.
            return then(fetched, this, [this, built](const AuthResult<std::optional<UserProfile>>& fetched) {
                const UserProfile profile = (fetched && *fetched) ? **fetched : built;
                storeProfile(profile);
                authenticate(profile);
                endRequest();
            });
        });
}

QFuture<void> AuthManager::sendPasswordReset(const QString& email) {
    const std::uint64_t request = beginRequest();
    const QString trimmed = trimSpacesAndTabs(email);
    // Only the presence of an @ is checked; blank input fails here too, without a request.
    if (!trimmed.contains(QLatin1Char('@'))) {
        reportError(request, kEmailFirst);
        endRequest();
        return readyFuture();
    }
    // `authPost` would refuse such an address as well, but its result is not looked at below, so
    // the refusal has to be shown here.
    if (const auto refused = m_requests->config().refusal()) {
        reportError(request, *refused);
        endRequest();
        return readyFuture();
    }
    const QString resetPage = m_requests->config().resetPageUrl;
    // Encoded with what a URL query may hold as it stands.
    const QString redirect = QString::fromLatin1(QUrl::toPercentEncoding(resetPage, "!$&'()*+,;=:@/?"));
    json::Value body = json::Value::object();
    body["email"] = text(trimmed);
    const auto posted = m_requests->authPost(QStringLiteral("recover?redirect_to=") + redirect, body, false);
    // The same sentence follows each answer, so it does not reveal whether the email has an
    // account.
    return then(posted, this, [this, request](const AuthResult<std::optional<Tokens>>&) {
        reportInfo(request, kResetSent);
        endRequest();
    });
}

}  // namespace corvane::services
