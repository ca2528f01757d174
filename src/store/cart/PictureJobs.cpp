#include "store/cart/PictureJobs.h"

#include "jobs/Job.h"

#include <algorithm>

namespace corvane::store {

PictureJobs::~PictureJobs() {
    for (const auto& job : m_jobs) job->waitForDone();
}

void PictureJobs::forgetDelivered() {
    std::erase_if(m_jobs, [](const auto& job) { return job->isDelivered(); });
}

void PictureJobs::track(std::shared_ptr<jobs::Job> job) {
    forgetDelivered();
    if (job) m_jobs.push_back(std::move(job));
}

bool PictureJobs::pending() const {
    return std::any_of(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return !job->isDelivered(); });
}

void PictureJobs::finishAll() {
    while (pending()) {
        // Copied: a completion may track a job of its own.
        const std::vector<std::shared_ptr<jobs::Job>> jobs = m_jobs;
        for (const auto& job : jobs) job->finish();
        forgetDelivered();
    }
}

void PictureJobs::afterPending(std::function<void()> then) {
    forgetDelivered();
    jobs::whenAllDelivered(m_jobs, std::move(then));
}

}  // namespace corvane::store
