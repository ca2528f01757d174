/*
 * Turns failures in a row into growing pauses and numbers each wait, so that one replaced by a
 * later failure is ignored. `failed` reads the front entry that `ended` pops, so a failure must be
 * told before its operation's end.
 */
#include "services/sync/RetrySchedule.h"

#include <algorithm>
#include <utility>

namespace corvane::services::sync {

namespace {

constexpr std::chrono::seconds kFirstPause{5};
constexpr std::chrono::seconds kLongestPause{std::chrono::minutes(5)};

}  // namespace

std::chrono::milliseconds RetrySchedule::pause(int failedTries, std::optional<std::chrono::seconds> serverWait) {
    // A server wait of 0 s becomes 1 s.
    if (serverWait) return std::clamp<std::chrono::milliseconds>(*serverWait, std::chrono::seconds(1), kLongestPause);
    std::chrono::milliseconds pause = kFirstPause;
    // The pauses run 5, 10, 20, 40, 80, 160, then 300 s; stopping at the bound also keeps the
    // doubling from overflowing.
    for (int i = 1; i < failedTries && pause < kLongestPause; ++i) pause *= 2;
    return std::min<std::chrono::milliseconds>(pause, kLongestPause);
}

void RetrySchedule::asked(bool retries) { m_retries.push_back(retries); }

bool RetrySchedule::ended(bool idle) {
    if (!m_retries.empty()) m_retries.pop_front();
    // While not idle, the flag stays set for a later end.
    return idle && std::exchange(m_dueWhileBusy, false);
}

void RetrySchedule::succeeded() { m_failedTries = 0; }

std::optional<RetrySchedule::Wait> RetrySchedule::failed(bool mayPass, std::optional<std::chrono::seconds> serverWait) {
    if (!mayPass || m_retries.empty() || !m_retries.front()) return std::nullopt;
    m_dueWhileBusy = false;
    return Wait{pause(++m_failedTries, serverWait), ++m_generation};
}

bool RetrySchedule::due(quint64 generation, bool idle) {
    if (generation != m_generation) return false;
    if (!idle) {
        m_dueWhileBusy = true;
        return false;
    }
    return true;
}

}  // namespace corvane::services::sync
