#pragma once
// The jobs still writing pictures that the open Folio's records name (cart lines, saved designs): kept until
// their results are delivered, so that whatever reads those records whole (a save, a Make, quitting) first
// waits for them. Owned by the OrderBook; main thread. Destroying it waits for the work still running, never
// for deliveries, so no picture is written after the store is gone.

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

private:
    void forgetDelivered();

    std::vector<std::shared_ptr<jobs::Job>> m_jobs;
};

}  // namespace corvane::store
