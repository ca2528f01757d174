#pragma once
// RetrySchedule: when the settings-sync client syncs by itself after an operation failed for a reason that may
// pass (a busy server, no connection). It keeps the operations asked for and not ended (whether a failure of each
// is tried again), the failures in a row (the pause before the next try grows with them) and the wait under way;
// a wait that ends while an operation runs is kept until none does. A plain value owned by SettingsSync on the
// main thread: it reads no clock and starts no timer; the client waits the pause it gives and says when it passed.

#include <QtGlobal>

#include <chrono>
#include <deque>
#include <optional>

namespace corvane::services::sync {

class RetrySchedule {
public:
    /// A wait before the client tries again: once `pause` has passed, `due(generation)`.
    struct Wait {
        std::chrono::milliseconds pause;
        quint64 generation;
        bool operator==(const Wait&) const = default;
    };

    /// An operation was asked for, behind those not ended. `retries`: a failure of it that may pass is tried
    /// again by itself.
    void asked(bool retries);
    /// The operation asked for first of those not ended has ended. `idle`: no operation runs or waits now.
    /// Whether the wait that ended while it ran is over now, and the client tries again.
    bool ended(bool idle);
    /// The running operation succeeded: the next failure waits the shortest pause again.
    void succeeded();
    /// The running operation failed; `mayPass`: for a reason that may pass by itself, the server asking to wait
    /// `serverWait`. The wait before the client tries again, which replaces any under way: none when the failure
    /// will not pass, or that operation does not retry. Each such failure counts one more in a row.
    std::optional<Wait> failed(bool mayPass, std::optional<std::chrono::seconds> serverWait);
    /// The wait `generation` is over. `idle`: no operation runs or waits now. Whether the client tries again now:
    /// not for a wait a later one replaced, nor while an operation is under way (it tells its own outcome; `ended`
    /// says when the last one has).
    bool due(quint64 generation, bool idle);

    /// The pause before the next try after `failedTries` failures in a row: short at first, as most such failures
    /// last seconds, doubling with each failure up to a bound, so that a server that stays down is asked a few
    /// times an hour, not hammered. A wait the server asked for is kept to, within the same bound.
    static std::chrono::milliseconds pause(int failedTries, std::optional<std::chrono::seconds> serverWait);

private:
    /// Per operation asked for and not ended yet, in order: whether it retries.
    std::deque<bool> m_retries;
    int m_failedTries = 0;
    /// The wait under way; one that a later wait replaced does nothing when it is over.
    quint64 m_generation = 0;
    /// The wait under way ended while an operation ran.
    bool m_dueWhileBusy = false;
};

}  // namespace corvane::services::sync
