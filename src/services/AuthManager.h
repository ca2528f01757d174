#pragma once
// The photographer's account as the application sees it: whether somebody is signed in, the stored
// sign-in (tokens in the token store, profile in the preferences) across launches, and signing in,
// creating an account, asking for a password-reset e-mail and signing out. One per main window, created
// with it; observable; main thread only. Outcomes reach callers through the published values and
// `onAuthenticated`; the returned future only tells when an operation has ended (it is cancelled when
// the manager goes first, and nothing of the operation runs after that).

#include "platform/Preferences.h"
#include "services/AccountRequests.h"
#include "services/AuthRenewal.h"
#include "services/BackendConfig.h"
#include "services/TokenStore.h"
#include "services/UserProfile.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace corvane::services {

/// Where the account client stands: still deciding at launch, nobody usable signed in, or signed in.
struct AuthState {
    enum class Kind { loading, needsAuth, authenticated };
    Kind kind = Kind::loading;
    UserProfile profile;  ///< only for `authenticated`

    static AuthState loading() { return {}; }
    static AuthState needsAuth() { return {Kind::needsAuth, {}}; }
    static AuthState authenticated(UserProfile profile) { return {Kind::authenticated, std::move(profile)}; }
    bool isAuthenticated() const { return kind == Kind::authenticated; }
    bool operator==(const AuthState& other) const {
        return kind == other.kind && (kind != Kind::authenticated || profile == other.profile);
    }
};

class AuthManager : public QObject {
    Q_OBJECT
public:
    /// `tokens`: where the tokens live (null: the desktop's secret service); `defaults`: where the
    /// profile lives (null: the standard preferences).
    explicit AuthManager(BackendConfig config = BackendConfig::current(), std::unique_ptr<TokenStore> tokens = {},
                         platform::Preferences* defaults = nullptr, QObject* parent = nullptr);
    ~AuthManager() override;

    const AuthState& state() const { return m_state; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& infoMessage() const { return m_infoMessage; }
    /// The sign-in screen writes both messages (it empties them when its mode changes).
    void setErrorMessage(std::optional<QString> message);
    void setInfoMessage(std::optional<QString> message);

    /// Called with the profile right after `state` became `authenticated` through `restoreSession`,
    /// `signIn` or `signUp`; set by the owner.
    std::function<void(const UserProfile&)> onAuthenticated;

    /// Decides `state` at launch from the stored sign-in, renewing its tokens. Offline, the stored
    /// sign-in is kept; any other failed renewal forgets it. A backend address that is not https sends
    /// nothing: `needsAuth`, with the refusal as `errorMessage`, the stored sign-in kept.
    QFuture<void> restoreSession();
    QFuture<void> signIn(const QString& email, const QString& password);
    /// Creates an account; signs in when the backend hands out tokens at once, otherwise tells the user
    /// to confirm the e-mail address first.
    QFuture<void> signUp(const QString& firstName, const QString& lastName, const QString& email,
                         const QString& company, const QString& password);
    /// Always ends with the same notice, so the screen never tells whether the address has an account.
    QFuture<void> sendPasswordReset(const QString& email);
    /// Removes the stored sign-in (tokens and profile); `state` is left as it is.
    void clearStoredSession();
    /// Signs this computer out: the stored sign-in is forgotten and `state` becomes `needsAuth` at once, so
    /// nothing goes on using it however the backend answers; then the session is ended on the backend with
    /// the tokens just forgotten (`revokeSession`). The future ends with that.
    QFuture<void> signOut();

    /// Where every renewal of the sign-in runs, this manager's and those of workers (settings sync), which
    /// renew through it without waiting for the main thread; each outcome reaches the stored sign-in here.
    std::shared_ptr<AuthRenewal> renewal() const { return m_renewal; }

    /// The wire level, for the clients that send the user's own rows (settings sync).
    AccountRequests& requests() { return *m_requests; }
    TokenStore& tokenStore() { return *m_tokens; }

Q_SIGNALS:
    void stateChanged();
    void busyChanged();
    void errorMessageChanged();
    void infoMessageChanged();

private:
    /// Ends the session of `tokens` on the backend; an access token it refuses is renewed once with the
    /// refresh token and the renewed session ended. A failure is one log line: the session then lasts until
    /// its tokens expire, but nothing on this computer holds them any more.
    QFuture<void> revokeSession(const SessionTokens& tokens);
    /// Renews the sign-in the renewal holds and reads its profile; the token store has loaded by then.
    QFuture<AuthResult<UserProfile>> renewTokens();
    /// Takes a renewal's outcome into the stored sign-in, unless a sign-out came after it began: new tokens are
    /// stored; a refused renewal forgets the sign-in and sets `needsAuth`. The renewal's listener is its only
    /// caller, whoever asked for the renewal.
    void applyRenewal(const RenewalOutcome& outcome);
    /// Once the token store has loaded: the renewal holds the stored sign-in unless it holds one already.
    void shareLoadedTokens();
    /// The profile after a sign-in with `tokens`: the profiles row, created first when there is none.
    QFuture<AuthResult<UserProfile>> profileAfterSignIn(const Tokens& tokens);
    std::optional<UserProfile> loadStoredProfile() const;
    void storeProfile(const UserProfile& profile);
    void storeTokens(const Tokens& tokens);
    void setState(AuthState state);
    void setBusy(bool busy);
    void authenticate(const UserProfile& profile);
    /// Starts a sign-in, sign-up or password reset: `busy`, and both messages emptied, as a message
    /// belongs to the last request only. Gives the request's number.
    std::uint64_t beginRequest();
    /// Ends a request: `busy` stays while another one still runs.
    void endRequest();
    /// Show the outcome of `request`, unless a later request has started since.
    void reportError(std::uint64_t request, const QString& message);
    void reportInfo(std::uint64_t request, const QString& message);
    /// Ends a failed sign-in or sign-up with its `errorMessage`; `fallback` for a failure that is no
    /// AuthError.
    void failWith(std::uint64_t request, const AuthError& error, const QString& fallback);

    platform::Preferences* m_defaults;
    std::unique_ptr<TokenStore> m_tokens;
    QNetworkAccessManager* m_network;
    std::unique_ptr<AccountRequests> m_requests;
    AuthState m_state;
    bool m_busy = false;
    int m_running = 0;                  ///< sign-ins, sign-ups and resets under way
    std::uint64_t m_latestRequest = 0;  ///< number of the last one started
    std::shared_ptr<AuthRenewal> m_renewal;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_infoMessage;
};

}  // namespace corvane::services
