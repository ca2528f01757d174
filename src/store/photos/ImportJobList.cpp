#include "store/photos/ImportJobList.h"

#include "store/photos/PhotoImportJob.h"

#include <utility>

namespace corvane {

ImportJobList::~ImportJobList() { cancelAll(); }

void ImportJobList::add(const std::shared_ptr<PhotoImportJob>& job) { m_jobs.push_back(job); }

void ImportJobList::cancelAll() {
    for (const auto& held : std::exchange(m_jobs, {}))
        if (const auto job = held.lock()) job->cancel();
}

}  // namespace corvane
