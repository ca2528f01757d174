#pragma once
// The photo imports an owner has started, held so that they can be cancelled together.

#include <memory>
#include <vector>

namespace corvane {

class PhotoImportJob;

namespace jobs {
class Job;
}

/// The imports an owner (the store) has started, cancelled together on demand and when the list is destroyed,
/// so that no worker goes on making photos for an owner that is gone (quitting during an import). The jobs
/// are held weakly: a finished job is freed once its last delivery has run. Used on the owner's thread.
class ImportJobList {
public:
    ImportJobList() = default;
    ~ImportJobList();
    ImportJobList(const ImportJobList&) = delete;
    ImportJobList& operator=(const ImportJobList&) = delete;

    void add(const std::shared_ptr<PhotoImportJob>& job);
    /// A folder scan that comes before an import: cancelled with the imports.
    void add(const std::shared_ptr<jobs::Job>& scan);
    /// True when no job was added since the last cancelAll(), finished ones included.
    bool empty() const { return m_jobs.empty() && m_scans.empty(); }
    /// Cancels every job still alive and forgets them all.
    void cancelAll();

private:
    std::vector<std::weak_ptr<PhotoImportJob>> m_jobs;
    std::vector<std::weak_ptr<jobs::Job>> m_scans;
};

}  // namespace corvane
