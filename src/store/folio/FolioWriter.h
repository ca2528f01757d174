#pragma once
// Writes Folio files from FolioWriteJobs, on any thread. Writes to one file are serialised, and a job whose
// snapshot is older than the one already written to its file is skipped, so a background autosave that
// finishes late can never put an older Folio over an explicit save.

#include "store/folio/FolioWriteJob.h"

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

enum class FolioWriteOutcome {
    written,     ///< the file now holds this job's Folio
    superseded,  ///< skipped: the file already holds a later snapshot
    failed,      ///< nothing written (logged "Corvane: writeFolio failed: …"); the previous file is intact
    canceled,    ///< stopped by a cancel of the job; the previous file is intact
};

/// How one write ended, and for a failed one why, in a sentence for the user.
struct FolioWriteResult {
    FolioWriteOutcome outcome = FolioWriteOutcome::failed;
    QString reason;  ///< failed: "The system reported: " and the cause ("No space left on device")
};

/// Writes the job's Folio file: the manifest and the carried assets, replacing the file at `job.url` only
/// once the new one is complete. Blocks while another write to the same file runs. `progress`, when given,
/// sees one step per carried file and may cancel the write.
FolioWriteResult writeFolioPackage(const FolioWriteJob& job, jobs::Job* progress = nullptr);

}  // namespace corvane::store
