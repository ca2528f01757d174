#pragma once
// Where the signed-in account's two tokens are kept between launches. An interface so that the account
// client does not care whether they sit in the desktop's secret service or, in tests, in memory. Reads
// are answered from memory once `load` has finished; writes and removals take effect in memory at once
// and reach the backing store in the order they were made. Used on the main thread.

#include "model/JsonFwd.h"
#include "services/Future.h"

#include <QString>

#include <optional>

namespace corvane::services {

/// The stored sign-in's tokens; always written together.
struct SessionTokens {
    QString accessToken;
    QString refreshToken;

    bool operator==(const SessionTokens&) const = default;
};

void readJson(const json::Reader& r, SessionTokens& out);
void writeJson(json::Writer& w, const SessionTokens& v);

class TokenStore {
public:
    virtual ~TokenStore() = default;

    /// Brings the stored tokens into memory; finished at once when that has already happened.
    virtual QFuture<void> load() = 0;
    /// The tokens, or none when nothing is stored (or `load` has not finished).
    virtual std::optional<SessionTokens> tokens() const = 0;
    virtual void store(const SessionTokens& tokens) = 0;
    /// Forgets the tokens wherever they were kept.
    virtual void clear() = 0;
};

/// Tokens kept in memory only (tests, and a store that needs no secret service).
class MemoryTokenStore : public TokenStore {
public:
    QFuture<void> load() override { return readyFuture(); }
    std::optional<SessionTokens> tokens() const override { return m_tokens; }
    void store(const SessionTokens& tokens) override { m_tokens = tokens; }
    void clear() override { m_tokens.reset(); }

private:
    std::optional<SessionTokens> m_tokens;
};

}  // namespace corvane::services
