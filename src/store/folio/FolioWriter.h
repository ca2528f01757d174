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
    /// failed: "The system reported: " and the cause ("No space left on device"), or why the Folio is too large
    /// for a Folio file
    QString reason;
    /// written: what the file leaves out because it is larger than a Folio file carries (the photos whose
    /// display copy it is, the cart lines and designs whose picture it is), by name, in the Folio's order
    QStringList tooLarge;
    /// written, for a job that makes display copies again: what the file lacks because this computer has neither
    /// the picture nor an original to make it again from (the photos by name, the cart lines and designs by
    /// title), in the Folio's order
    QStringList leftOut;
    /// written: the photos whose display copy was made again for the file, as the file holds them
    std::vector<ImageItem> remade;
};

/// Writes the job's Folio file: the manifest and the carried assets, replacing the file at `job.url` only
/// once the new one is complete. A save's job first makes again, from their originals, the display copies this
/// data folder lacks, and gives a digital line whose picture is missing its photo's thumbnail. The file always opens
/// again: an asset larger than a Folio file carries is left out and named, and a Folio whose record alone is too large
/// fails before anything is written. Blocks while another write to the same file runs. `progress`, when given, sees one
/// step per carried file and may cancel the write.
FolioWriteResult writeFolioPackage(const FolioWriteJob& job, jobs::Job* progress = nullptr);

}  // namespace corvane::store
