/*
 * Keeps sign-in sessions and their tokens in the database, storing only digests of the tokens, so
 * the plain text exists just in what the caller gets back. A session opens with an access and a
 * refresh token; each refresh spends the old refresh token and issues a new pair for the same
 * session. One-time tokens stand apart, tied to a user and a kind. Expired rows are swept only
 * when a session opens, so every lookup tests the expiry itself.
 */
#include "core/SessionStore.h"

#include "core/Crypto.h"

namespace corvane::backend {

SessionStore::SessionStore(Database& db, const BackendConfig& config) : m_db(db), m_config(config) {}

IssuedTokens SessionStore::open(const QString& userId) {
    // Must come before the new session is inserted: the sweep deletes sessions without a refresh
    // token, which is what the new one is until issue() has run.
    dropExpired();
    const QString sessionId = randomUuid();
    Database::Transaction tx(m_db);
    m_db.run("INSERT INTO sessions (id, user_id, created_at) VALUES (?, ?, ?)", sessionId, userId, m_config.now());
    IssuedTokens tokens = issue(sessionId);
    tx.commit();
    return tokens;
}

// Opens no transaction of its own; open() and rotate() call it inside theirs, so both tokens are
// stored together with the change that led to them. The refresh lifetime starts anew at each call,
// so a session lasts as long as it keeps being refreshed in time.
IssuedTokens SessionStore::issue(const QString& sessionId) {
    const std::int64_t now = m_config.now();
    IssuedTokens t;
    t.accessToken = randomToken();
    t.refreshToken = randomToken();
    t.expiresIn = m_config.accessTokenSeconds;
    t.expiresAt = now + m_config.accessTokenSeconds;
    m_db.run("INSERT INTO access_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)",
             tokenDigest(t.accessToken), sessionId, t.expiresAt);
    m_db.run("INSERT INTO refresh_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)",
             tokenDigest(t.refreshToken), sessionId, now + m_config.refreshTokenSeconds);
    return t;
}

std::expected<std::pair<IssuedTokens, QString>, RefreshFailure> SessionStore::rotate(const QByteArray& refreshToken) {
    Database::Transaction tx(m_db);
    auto row = m_db.query(
        "SELECT r.session_id, r.expires_at, r.used, s.user_id FROM refresh_tokens r"
        " JOIN sessions s ON s.id = r.session_id WHERE r.token_hash = ?",
        tokenDigest(refreshToken));
    if (!row->step()) return std::unexpected(RefreshFailure::NotFound);
    const QString sessionId = row->text(0);
    const bool expired = row->integer(1) <= m_config.now();
    const bool used = row->integer(2) != 0;
    const QString userId = row->text(3);
    row.reset();
    // Tested before expiry, so replaying a spent token ends the session even if that token has
    // since expired but not been swept. The deletion is committed although the call fails.
    if (used) {
        m_db.run("DELETE FROM sessions WHERE id = ?", sessionId);
        tx.commit();
        return std::unexpected(RefreshFailure::AlreadyUsed);
    }
    if (expired) return std::unexpected(RefreshFailure::NotFound);
    // The spent token is kept (marked) until it expires, so that a replay can be recognised.
    m_db.run("UPDATE refresh_tokens SET used = 1 WHERE token_hash = ?", tokenDigest(refreshToken));
    IssuedTokens tokens = issue(sessionId);
    tx.commit();
    return std::pair{tokens, userId};
}

std::optional<QString> SessionStore::userOfAccessToken(const QByteArray& accessToken) {
    const auto session = sessionOfAccessToken(accessToken);
    return session ? std::optional(session->userId) : std::nullopt;
}

std::optional<SessionStore::Session> SessionStore::sessionOfAccessToken(const QByteArray& accessToken) {
    if (accessToken.isEmpty()) return std::nullopt;
    auto row = m_db.query(
        "SELECT s.id, s.user_id FROM access_tokens a JOIN sessions s ON s.id = a.session_id"
        " WHERE a.token_hash = ? AND a.expires_at > ?",
        tokenDigest(accessToken), m_config.now());
    if (!row->step()) return std::nullopt;
    return Session{row->text(0), row->text(1)};
}

void SessionStore::end(const Session& session, Scope scope) {
    // The tokens of an ended session go with it (foreign keys cascade).
    switch (scope) {
        case Scope::local:
            return m_db.run("DELETE FROM sessions WHERE id = ?", session.id);
        case Scope::global:
            return m_db.run("DELETE FROM sessions WHERE user_id = ?", session.userId);
        case Scope::others:
            return m_db.run("DELETE FROM sessions WHERE user_id = ? AND id <> ?", session.userId, session.id);
    }
}

QByteArray SessionStore::issueOneTime(const QString& userId, const QString& kind, std::int64_t lifetime) {
    const QByteArray token = randomToken();
    m_db.run("INSERT INTO one_time_tokens (token_hash, user_id, kind, expires_at) VALUES (?, ?, ?, ?)",
             tokenDigest(token), userId, kind, m_config.now() + lifetime);
    return token;
}

// A token presented under the wrong kind is not found and stays usable for its own. A match is
// deleted before the expiry is judged, so an expired token is used up too. Expiry is inclusive:
// with expires_at 1000, it works at 999 and fails at 1000.
std::optional<QString> SessionStore::consumeOneTime(const QByteArray& token, const QString& kind) {
    Database::Transaction tx(m_db);
    auto row = m_db.query("SELECT user_id, expires_at FROM one_time_tokens WHERE token_hash = ? AND kind = ?",
                          tokenDigest(token), kind);
    if (!row->step()) return std::nullopt;
    const QString userId = row->text(0);
    const bool expired = row->integer(1) <= m_config.now();
    row.reset();
    m_db.run("DELETE FROM one_time_tokens WHERE token_hash = ?", tokenDigest(token));
    tx.commit();
    if (expired) return std::nullopt;
    return userId;
}

void SessionStore::dropExpired() {
    const std::int64_t now = m_config.now();
    m_db.run("DELETE FROM access_tokens WHERE expires_at <= ?", now);
    m_db.run("DELETE FROM refresh_tokens WHERE expires_at <= ?", now);
    m_db.run("DELETE FROM one_time_tokens WHERE expires_at <= ?", now);
    // Runs after the refresh tokens are swept, so that sessions which just lost their last one are
    // caught in the same pass.
    m_db.run("DELETE FROM sessions WHERE id NOT IN (SELECT session_id FROM refresh_tokens)");
}

}  // namespace corvane::backend
