/*
 * Holds running jobs in one list and decides what becomes of their results by two counters, one
 * for the Folio and one for opens under way. A job notes folio() at its start and hands it back to
 * arrived. Each holdForOpen needs its openEnded, and each startDrawing its endDrawing.
 */
#include "store/cart/PictureJobs.h"

#include "jobs/Job.h"

#include <algorithm>
#include <utility>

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

void PictureJobs::arrived(std::uint64_t folio, std::function<void()> place, std::function<void()> drop) {
    // Tested before the hold, so a result for a closed Folio is dropped at once even during an
    // open.
    if (folio != m_folio) return drop();
    if (m_opening > 0) return m_waiting.push_back({std::move(place), std::move(drop)});
    place();
}

void PictureJobs::holdForOpen() { ++m_opening; }

void PictureJobs::openEnded(bool replaced) {
    m_opening = std::max(m_opening - 1, 0);
    if (replaced) ++m_folio;
    if (!replaced && m_opening > 0) return;
    // The list is emptied before the callbacks run, so one that calls arrived cannot alter the
    // list being walked.
    for (const Waiting& waiting : std::exchange(m_waiting, {})) (replaced ? waiting.drop : waiting.place)();
}

std::uint64_t PictureJobs::startDrawing(const QString& name) {
    Drawings& drawings = m_drawings[name];
    drawings.newest = ++m_lastDrawing;
    ++drawings.underWay;
    return drawings.newest;
}

bool PictureJobs::endDrawing(const QString& name, std::uint64_t drawing) {
    const auto it = m_drawings.find(name);
    if (it == m_drawings.end()) return false;
    const bool newest = it->newest == drawing;
    // The entry stays while older drawings run: if drawing 2 ends before 1, it gets true and 1
    // later gets false.
    if (--it->underWay <= 0) m_drawings.erase(it);
    return newest;
}

}  // namespace corvane::store
