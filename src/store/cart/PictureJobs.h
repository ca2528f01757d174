#pragma once
// The jobs still writing pictures that the open Folio's records name (cart lines, saved designs): kept until
// their results are delivered, so that whatever reads those records whole (a save, a Make, quitting) first
// waits for them. Their results reach the records through here: only while the Folio they were drawn for is
// open, held while another Folio is being opened, and, of several drawings of one file, only the newest.
// Owned by the OrderBook; main thread. Destroying it waits for the work still running, never for deliveries,
// so no picture is written after the store is gone.

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

class PictureJobs {
public:
    PictureJobs() = default;
    PictureJobs(const PictureJobs&) = delete;
    PictureJobs& operator=(const PictureJobs&) = delete;
    ~PictureJobs();

    /// Keeps `job` until it is delivered. Its completion must run on the main thread.
    void track(std::shared_ptr<jobs::Job> job);
    /// True while a kept job has not delivered its result.
    bool pending() const;
    /// Waits for every kept job and runs each completion now, oldest first (a completion already run is not
    /// run again). Jobs a completion starts are finished too.
    void finishAll();
    /// Runs `then` once every job kept now has delivered its result, or at once when none is pending. Never
    /// waits: `then` runs on the main thread from the last of those completions (a job finished by finishAll
    /// counts). Jobs kept later are not waited for.
    void afterPending(std::function<void()> then);

    /// The Folio open now, as a job starting for it notes it.
    std::uint64_t folio() const { return m_folio; }
    /// A job's result, drawn for `folio`: `place` puts it into the records when that Folio is still open (once
    /// the open under way, if any, has kept it open), `drop` deletes its file when it is not.
    void arrived(std::uint64_t folio, std::function<void()> place, std::function<void()> drop);
    /// From the start of a Folio's open until its outcome: the results that arrive wait for it.
    void holdForOpen();
    /// The open's outcome: when `replaced`, the results that waited are dropped, and so are those still to come
    /// for the Folio closed; otherwise the waiting ones are placed now.
    void openEnded(bool replaced);

    /// Numbers a new drawing of the picture file `name`: the newest number of a name is the drawing that is
    /// to stay, whichever ends last.
    std::uint64_t startDrawing(const QString& name);
    /// True when `drawing` is the newest of `name`; forgets it then, when it is also the last under way.
    bool endDrawing(const QString& name, std::uint64_t drawing);

private:
    void forgetDelivered();

    std::vector<std::shared_ptr<jobs::Job>> m_jobs;
    std::uint64_t m_folio = 0;  // counts the Folios opened in place of the one pictures were drawn for
    int m_opening = 0;          // opens under way
    struct Waiting {
        std::function<void()> place, drop;
    };
    std::vector<Waiting> m_waiting;
    struct Drawings {
        std::uint64_t newest = 0;
        int underWay = 0;
    };
    QHash<QString, Drawings> m_drawings;
    std::uint64_t m_lastDrawing = 0;
};

}  // namespace corvane::store
