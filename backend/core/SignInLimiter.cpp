#include "core/SignInLimiter.h"

#include <algorithm>

namespace corvane::backend {

namespace {

/// Records kept before the forgotten ones are dropped.
constexpr std::size_t kPruneAbove = 10'000;

}  // namespace

std::int64_t SignInLimiter::waitOf(const Records& records, const QString& key, const Rule& rule, std::int64_t now) {
    const auto it = records.find(key);
    if (it == records.end()) return 0;
    const Record& r = it->second;
    if (now - r.lastFailure >= rule.forgetAfterSeconds) return 0;
    // The free failures in a row cost nothing; from then on each attempt waits.
    const int past = r.failures - rule.freeFailures + 1;
    if (past <= 0) return 0;
    // 2, 4, 8, … seconds after the last failure, up to the ceiling (the clock counts whole seconds, so the
    // first wait is never less than one).
    const std::int64_t wait =
        past > 30 ? rule.maxWaitSeconds : std::min(std::int64_t{2} << (past - 1), rule.maxWaitSeconds);
    return std::max<std::int64_t>(0, r.lastFailure + wait - now);
}

void SignInLimiter::count(Records& records, const QString& key, const Rule& rule, std::int64_t now) {
    if (records.size() > kPruneAbove)
        std::erase_if(records,
                      [&](const auto& entry) { return now - entry.second.lastFailure >= rule.forgetAfterSeconds; });
    Record& r = records[key];
    if (now - r.lastFailure >= rule.forgetAfterSeconds) r.failures = 0;
    ++r.failures;
    r.lastFailure = now;
}

bool SignInLimiter::failedRecently(const QString& account, std::int64_t now) const {
    const auto it = m_accounts.find(account);
    return it != m_accounts.end() && now - it->second.lastFailure < m_accountRule.forgetAfterSeconds;
}

std::int64_t SignInLimiter::waitBefore(const QString& account, const QString& address, std::int64_t now) {
    const std::lock_guard lock(m_mutex);
    // An account without recent failures of its own is always checked: the address's budget would otherwise
    // refuse the right password of everyone behind that address. Its first failure puts it under the budget,
    // so once the budget is spent a guesser gets one guess per account until that failure is forgotten, and
    // beyond those one guess per wait.
    if (!failedRecently(account, now)) return 0;
    return std::max(waitOf(m_accounts, account, m_accountRule, now), waitOf(m_addresses, address, m_addressRule, now));
}

void SignInLimiter::failed(const QString& account, const QString& address, std::int64_t now) {
    const std::lock_guard lock(m_mutex);
    count(m_accounts, account, m_accountRule, now);
    count(m_addresses, address, m_addressRule, now);
}

void SignInLimiter::succeeded(const QString& account) {
    const std::lock_guard lock(m_mutex);
    m_accounts.erase(account);
}

}  // namespace corvane::backend
