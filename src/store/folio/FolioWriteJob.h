#pragma once
// FolioWriteJob: everything one Folio-file write needs, taken on the main thread so that the write itself
// (on any thread) touches no store state.

#include "store/core/StoreRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace corvane::store {

struct FolioWriteJob {
    FolioData folio;                  ///< the manifest
    std::vector<QString> assetPaths;  ///< files to carry, in manifest order; empty entries are skipped
    QString url;                      ///< the Folio file to write
    /// Order in which the snapshots were taken: a write never replaces a file already written from a later
    /// snapshot of the same target.
    std::uint64_t sequence = 0;
    /// A save's (not an autosave's or a backup's): when above 0, every photo whose display copy this data folder
    /// lacks has it made again from its original at most this many pixels long before the file is written.
    int remakeDisplayMax = 0;
    /// Run on the writing thread once the file is written (a backup deletes the older backups there).
    std::function<void()> afterWritten;

    /// The job for `folio` at `url`: its asset list (every photo's display copy and thumbnail, every cart
    /// line's picture, every saved design's image) and the next sequence number.
    static FolioWriteJob make(FolioData folio, QString url);
};

}  // namespace corvane::store
