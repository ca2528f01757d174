/*
 * Turns concurrent requests for a new access token into one backend call and hands its outcome to
 * everyone waiting. `renew` and `renewedToken` both go through `await`, which answers at once from
 * the held state, joins the waiters, or queues `run` on the pool. `run` sends the refresh token
 * and updates the held sign-in, then the job tells the listener first and the waiters after it.
 * `m_mutex` guards the tokens, waiters, listener and sign-out count, but is never held during the
 * network call.
 */
#include "services/AuthRenewal.h"

#include "services/BackendRequest.h"

#include <QNetworkAccessManager>
#include <QPromise>

#include <memory>

namespace corvane::services {

AuthRenewal::AuthRenewal(BackendConfig config) : m_config(std::move(config)) {
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("authrenewal"));
}

AuthRenewal::~AuthRenewal() {
    // The job uses this object's members, so it has to finish before they are destroyed; stopping
    // the transfer first keeps that wait short.
    m_stop.stop(QStringLiteral("The account client is closing"));
    m_pool.waitForDone();
}

void AuthRenewal::setTokens(std::optional<SessionTokens> tokens) {
    QMutexLocker lock(&m_mutex);
    // Storing new tokens keeps the replaced ones, so a worker still holding an older access token
    // can be matched to its successor.
    if (!tokens) m_replaced.clear();
    m_tokens = std::move(tokens);
}

std::optional<SessionTokens> AuthRenewal::tokens() const {
    QMutexLocker lock(&m_mutex);
    return m_tokens;
}

void AuthRenewal::signOut() {
    QMutexLocker lock(&m_mutex);
    // A running job compares this count with the one it started with: begun at 2 and finding 3, it
    // drops its result.
    ++m_signOuts;
    m_tokens.reset();
    m_replaced.clear();
}

std::uint64_t AuthRenewal::signOuts() const {
    QMutexLocker lock(&m_mutex);
    return m_signOuts;
}

void AuthRenewal::setListener(std::function<void(const RenewalOutcome&)> listener) {
    QMutexLocker lock(&m_mutex);
    m_listener = std::move(listener);
}

QFuture<RenewalOutcome> AuthRenewal::renew(const QByteArray& refused) {
    return await<RenewalOutcome>(refused, [](const RenewalOutcome& outcome) { return outcome; });
}

QFuture<QByteArray> AuthRenewal::renewedToken(const QByteArray& refused) {
    return await<QByteArray>(refused, [](const RenewalOutcome& outcome) {
        // Refused, offline and signed out all look the same to this caller: an empty token.
        return outcome.kind == RenewalOutcome::Kind::renewed ? outcome.tokens.accessToken.toUtf8() : QByteArray();
    });
}

template <class T>
QFuture<T> AuthRenewal::await(const QByteArray& refused, std::function<T(const RenewalOutcome&)> map) {
    // Each caller gets a future of its own: a QFuture takes one continuation only, so one shared by every
    // waiter could not be followed by each of them.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    const auto answer = [promise, map = std::move(map)](const RenewalOutcome& outcome) {
        promise->addResult(map(outcome));
        promise->finish();
    };
    QMutexLocker lock(&m_mutex);
    // Waiters are present exactly while a job is queued or running, so this doubles as the check
    // for a renewal under way.
    if (!m_waiters.empty()) {
        m_waiters.push_back(answer);
        return future;
    }
    // Answers without a job. Finishing the promise under the lock runs no caller's code, because
    // nobody has the future yet to attach a continuation.
    const auto now = [&](RenewalOutcome::Kind kind, const QString& why, Tokens tokens = {}) {
        answer(RenewalOutcome{kind, std::move(tokens), AuthError::message(why), m_signOuts});
        return future;
    };
    if (!m_tokens || m_tokens->refreshToken.isEmpty())
        return now(RenewalOutcome::Kind::refused, QStringLiteral("No session"));
    // If A was renewed to B and B to C, asking with A or B yields C with nothing sent, while
    // asking with C starts a renewal.
    if (!refused.isEmpty() && refused != m_tokens->accessToken.toUtf8()) {
        if (m_replaced.contains(refused))
            return now(RenewalOutcome::Kind::renewed, {},
                       Tokens{m_tokens->accessToken, m_tokens->refreshToken, m_userId});
        // Not a token of this sign-in: whoever holds it began before a sign-out.
        return now(RenewalOutcome::Kind::signedOut, QStringLiteral("Signed out"));
    }
    m_waiters.push_back(answer);
    // The refresh token and count are copied under the lock, so the job works from the sign-in as
    // it was when asked.
    m_pool.start([this, refresh = m_tokens->refreshToken, signOuts = m_signOuts] {
        const RenewalOutcome outcome = run(refresh, signOuts);
        std::vector<std::function<void(const RenewalOutcome&)>> waiters;
        std::function<void(const RenewalOutcome&)> listener;
        {
            QMutexLocker lock(&m_mutex);
            // Taking the waiters marks the renewal as over; a request from here on is judged
            // against the updated tokens. The callbacks run after the lock is released, so they
            // may call back into this object.
            waiters = std::exchange(m_waiters, {});
            listener = m_listener;
        }
        if (listener) listener(outcome);
        for (const auto& waiter : waiters) waiter(outcome);
    });
    return future;
}

RenewalOutcome AuthRenewal::run(const QString& refreshToken, std::uint64_t signOuts) {
    AuthResult<std::optional<Tokens>> answer = std::unexpected(AuthError::network());
    if (auto request = authPostRequest(m_config, refreshPath(), refreshBody(refreshToken))) {
        // Created here because a network manager must be used on the thread it lives in.
        QNetworkAccessManager network;
        answer = authAnswer(sendAndWait(network, m_config, *request, &m_stop), true);
    } else {
        answer = std::unexpected(request.error());
    }
    RenewalOutcome outcome{RenewalOutcome::Kind::refused, {}, {}, signOuts};
    // Held from the count check to the store, so a sign-out cannot slip in between.
    QMutexLocker lock(&m_mutex);
    if (signOuts != m_signOuts) {
        // Stored, the tokens would sign this computer in again behind the person's back.
        outcome.kind = RenewalOutcome::Kind::signedOut;
        outcome.error = AuthError::message(QStringLiteral("Signed out"));
    } else if (answer && *answer) {
        outcome.kind = RenewalOutcome::Kind::renewed;
        outcome.tokens = **answer;
        if (m_tokens) m_replaced.insert(m_tokens->accessToken.toUtf8());
        m_tokens = SessionTokens{outcome.tokens.accessToken, outcome.tokens.refreshToken};
        m_userId = outcome.tokens.userId;
    } else if (!answer && answer.error().kind == AuthError::Kind::Network) {
        outcome.kind = RenewalOutcome::Kind::offline;
        outcome.error = answer.error();
    } else {
        // An answer that succeeds but carries no tokens also ends the sign-in.
        outcome.error = answer ? AuthError::message(QStringLiteral("Session expired")) : answer.error();
        m_tokens.reset();
        m_replaced.clear();
    }
    return outcome;
}

}  // namespace corvane::services
