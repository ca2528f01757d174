#include "store/photos/ImportJobList.h"

#include "jobs/Job.h"
#include "store/photos/PhotoImportJob.h"

#include <utility>

namespace corvane {

ImportJobList::~ImportJobList() { cancelAll(); }

void ImportJobList::add(const std::shared_ptr<PhotoImportJob>& job) { m_jobs.push_back(job); }

void ImportJobList::add(const std::shared_ptr<jobs::Job>& scan) { m_scans.push_back(scan); }

void ImportJobList::cancelAll() {
    for (const auto& held : std::exchange(m_scans, {}))
        if (const auto scan = held.lock()) scan->cancel();
    for (const auto& held : std::exchange(m_jobs, {}))
        if (const auto job = held.lock()) job->cancel();
}

}  // namespace corvane
