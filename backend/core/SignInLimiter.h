#pragma once
// Slows password guessing: failed sign-ins are counted per account (the address typed) and per caller's
// address. A handful of failures cost nothing; past them each further attempt must wait, twice as long
// after every failure up to a ceiling, and a caller that tries earlier is told how long to wait without
// its password being checked at all. An address's count holds back only accounts that failed recently
// themselves: callers may share one address (every caller of a server on this computer does), so guessing
// by one of them never refuses another's right password for an account that nobody guessed at. A success
// clears its account's count; counts are forgotten once no failure has come for a while. Shared by the
// workers; thread-safe.

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace corvane::backend {

class SignInLimiter {
public:
    struct Rule {
        /// Failures in a row that cost nothing; the attempt after them waits 2 s, the next 4 s, …
        int freeFailures = 5;
        std::int64_t maxWaitSeconds = 300;
        std::int64_t forgetAfterSeconds = 15 * 60;
    };
    SignInLimiter(Rule perAccount, Rule perAddress) : m_accountRule(perAccount), m_addressRule(perAddress) {}

    /// Seconds to wait before `account` may be tried from `address` again; 0 when it may be tried now, as an
    /// account without recent failures of its own always may.
    std::int64_t waitBefore(const QString& account, const QString& address, std::int64_t now);
    void failed(const QString& account, const QString& address, std::int64_t now);
    void succeeded(const QString& account);

private:
    struct Record {
        int failures = 0;
        std::int64_t lastFailure = 0;
    };
    using Records = std::unordered_map<QString, Record>;

    static std::int64_t waitOf(const Records& records, const QString& key, const Rule& rule, std::int64_t now);
    bool failedRecently(const QString& account, std::int64_t now) const;
    static void count(Records& records, const QString& key, const Rule& rule, std::int64_t now);

    const Rule m_accountRule;
    const Rule m_addressRule;
    std::mutex m_mutex;
    Records m_accounts;
    Records m_addresses;
};

}  // namespace corvane::backend
