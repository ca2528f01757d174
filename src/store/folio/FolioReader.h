#pragma once
// Reads a Folio file (the zipped form, or the older plain JSON) into a Folio record pointed at this
// computer's data folder, unpacking the assets it carries. Touches no store state: runs on any thread, as
// a job of the store's open.

#include "store/core/StoreRecords.h"
#include "store/folio/FolioArchive.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

/// A Folio file read, its assets unpacked, ready to become the working Folio.
struct OpenedFolio {
    FolioData folio;
    QDateTime modified;  ///< the file's modification date; invalid when it cannot be read
    /// The names of the photos whose display copy the file did not carry, this computer did not hold and
    /// their original could not give: they are in `folio` all the same, with the paths they had.
    QStringList unreadablePhotos;
    /// The fields whose text was longer than a record holds, kept cut at the bound, by their path in the record
    /// ("orders[1].cart[0].notes"); everything else is as the file holds it.
    QStringList shortenedTexts;
};

/// Reads the Folio file at `path`. A zip archive with a manifest that decodes is relinked and its assets
/// unpacked (all or, on any failure, none); anything else is read as the older plain-JSON record, applied
/// as written. A text longer than a record holds is kept cut at the bound (`shortenedTexts`). Every photo it lists is
/// kept: one whose display copy neither the file nor this computer has gets a new one made from its original (at most
/// `displayMaxDimension` pixels, before anything is unpacked), or is listed in `unreadablePhotos`. Fails at once for a
/// path that is not a regular file (a pipe never hangs it), and for an archive that is unsafe, too large for what it
/// carries or damaged, leaving no file of its own behind; every failure but a cancel of `job` is logged as "Corvane:
/// openFolio failed: " with the cause.
std::expected<OpenedFolio, folio::ArchiveFailure> readFolioPackage(const QString& path, int displayMaxDimension,
                                                                   jobs::Job* job = nullptr);

/// The revision the Folio file at `path` records of the working copy it was written from, read from its
/// manifest alone (nothing is unpacked); none for a file that records none (an older Folio file, one of an
/// earlier version) or that cannot be read as a Folio archive.
std::optional<FolioRevision> readFolioRevision(const QString& path);

}  // namespace corvane::store
