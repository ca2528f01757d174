#pragma once
// AuthRenewal: renews the signed-in account's access token with its refresh token on a thread of its own, so
// that a worker the backend refused (a sync job) gets a new token without waiting for the main thread. One
// renewal runs at a time and everyone who asks while it runs shares it; a refused token that a renewal has
// already replaced gets the replacement without anything sent, since a refresh token is good for one renewal
// only. It holds the sign-in as the account client last stored it, and tells each renewal's outcome to a
// listener, which the account client uses to store it on its own thread. Shared (shared_ptr) by the account
// client and the clients that renew through it; thread-safe.

#include "services/AccountRequests.h"
#include "services/BackendConfig.h"
#include "services/TokenStore.h"
#include "services/TransferStop.h"

#include <QByteArray>
#include <QFuture>
#include <QMutex>
#include <QSet>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane::services {

/// How a renewal ended.
struct RenewalOutcome {
    enum class Kind {
        renewed,    ///< `tokens` are the sign-in now
        refused,    ///< the backend refused the refresh token (or there is none): the sign-in is over
        offline,    ///< the backend could not be reached: the sign-in stands as it was
        signedOut,  ///< the person signed out while it ran: what it brought back is dropped
    };
    Kind kind = Kind::refused;
    Tokens tokens;
    AuthError error;  ///< why, unless renewed
    /// How many sign-outs there had been when it began.
    std::uint64_t signOuts = 0;
};

class AuthRenewal {
public:
    explicit AuthRenewal(BackendConfig config);
    /// Ends a renewal under way (it ends `offline`) and waits for its thread.
    ~AuthRenewal();
    AuthRenewal(const AuthRenewal&) = delete;
    AuthRenewal& operator=(const AuthRenewal&) = delete;

    /// The sign-in as stored now (none: nobody is signed in). Any thread.
    void setTokens(std::optional<SessionTokens> tokens);
    std::optional<SessionTokens> tokens() const;
    /// The person signed out: the sign-in is forgotten, and a renewal under way keeps nothing it brings back.
    void signOut();
    /// Sign-outs so far.
    std::uint64_t signOuts() const;
    /// Told each outcome of a renewal this object ran, on the renewal's thread, before its waiters are.
    void setListener(std::function<void(const RenewalOutcome&)> listener);

    /// Renews the sign-in whose access token `refused` the backend refused; empty: the one held now. Returns
    /// at once; the future finishes on the renewal's thread. A renewal under way is shared; a `refused` token
    /// that an earlier renewal replaced is answered with the sign-in now held; one this object never held
    /// (a token from before a sign-out) with `signedOut`; no sign-in held with `refused`. Any thread.
    QFuture<RenewalOutcome> renew(const QByteArray& refused = {});
    /// The same, as the access token the renewal leaves (empty unless renewed), for a worker that only needs
    /// the token.
    QFuture<QByteArray> renewedToken(const QByteArray& refused);

private:
    /// `renew` for a caller that takes `map` of the outcome.
    template <class T>
    QFuture<T> await(const QByteArray& refused, std::function<T(const RenewalOutcome&)> map);
    /// The renewal itself, on the renewal's thread: sends `refreshToken` and keeps what comes back.
    RenewalOutcome run(const QString& refreshToken, std::uint64_t signOuts);

    BackendConfig m_config;
    TransferStop m_stop;
    mutable QMutex m_mutex;
    std::optional<SessionTokens> m_tokens;
    QString m_userId;
    /// Access tokens that renewals replaced since the last sign-out.
    QSet<QByteArray> m_replaced;
    std::uint64_t m_signOuts = 0;
    /// Who waits for the renewal under way; empty while none runs.
    std::vector<std::function<void(const RenewalOutcome&)>> m_waiters;
    std::function<void(const RenewalOutcome&)> m_listener;
    QThreadPool m_pool;
};

}  // namespace corvane::services
