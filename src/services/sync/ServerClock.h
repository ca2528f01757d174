#pragma once
// The backend's clock as this computer last heard it: what every date the settings-sync client writes or compares is
// read from (the row's date, the mark of an "Upload this computer", the dates of this computer's own changes), so
// that two computers whose own clocks differ by minutes still date their changes on one clock, and none dates the
// row ahead of the server's time. Each answer of the server states its time ("Date", whole seconds), which with the
// moments the request left and its answer came bounds the server's time from then on, run on by a steady clock of this
// computer's (which a change of the computer's own clock does not move). The clock is this computer's own clock held
// within those bounds: exactly its own where it agrees with the server's to within what the answers can tell, the
// nearest time the answers allow where it does not. Before any answer in a run, it is the computer's own clock moved
// by the difference the clock last showed (which the client keeps over a restart), or its own clock when no answer
// ever came. Owned by the sync client; any thread.

#include <QMutex>

#include <functional>
#include <limits>
#include <optional>

namespace corvane::services::sync {

/// The clocks of this computer the server's clock is kept with. Each may be left empty: the system's.
struct SyncClocks {
    /// This computer's own clock, in ms since 1970 (UTC).
    std::function<qint64()> wall;
    /// A clock that only runs forward, whatever is done to the computer's own clock, in ms from any start.
    std::function<qint64()> steady;
};

class ServerClock {
public:
    /// `offset`: how far the server's clock was ahead of this computer's (ms; negative: behind) when it was last
    /// heard, in an earlier run; 0 when it never was.
    explicit ServerClock(SyncClocks clocks = {}, qint64 offset = 0);

    /// The date of something done now (a change, a copy, a row write): the server's time now, in ms since 1970, as
    /// this computer last heard it, but never the same value twice and never earlier than one given before, so that
    /// no two copies of the settings carry one date and a later change never carries an earlier one.
    qint64 now();
    /// The server's time now as best known, for what must not be dated ahead of it: without the rule `now` keeps, which
    /// carries on from a date given before the server was heard (by a computer whose clock was set ahead since).
    qint64 serverTime() const { return estimate(); }
    /// The steady clock now: what a request notes as it is sent.
    qint64 steady() const;
    /// A request sent at `sentAt` (`steady`) was answered now by the server stating its time `statedMs` (ms since
    /// 1970, whole seconds: the server's time as it answered was that or up to a second after it).
    void heard(qint64 statedMs, qint64 sentAt);
    /// How far the server's clock is ahead of this computer's own now, as last heard (ms; negative: behind).
    qint64 offset() const;
    /// Whether an answer of the server was heard in this run.
    bool heardThisRun() const;

private:
    qint64 wall() const;
    /// The server's time now, as last heard, before the rule that no value comes twice.
    qint64 estimate() const;

    SyncClocks m_clocks;
    mutable QMutex m_mutex;
    qint64 m_offset;
    /// How far the server's clock is ahead of the steady clock, at least and at most, as the answers tell.
    struct Bounds {
        qint64 least;
        qint64 most;
    };
    std::optional<Bounds> m_bounds;
    qint64 m_lastGiven = std::numeric_limits<qint64>::min();
};

/// The time an HTTP answer states in its "Date" field ("Sun, 06 Nov 1994 08:49:37 GMT"), in ms since 1970; none when
/// it states none that reads.
std::optional<qint64> httpDateMs(const QByteArray& value);

}  // namespace corvane::services::sync
