#pragma once
// The file-system side of making an order: the one rule that turns any text into a safe file or folder
// name, finding the folder of the original images, counting the originals present, and copying the ordered
// photos (and chosen groups of photos) into the order folder. Plain functions without state; the copy runs
// on a job's worker thread, the others on any thread.

#include "model/ImageItem.h"
#include "model/TagDef.h"
#include "model/IdHash.h"
#include "platform/AtomicWrite.h"
#include "store/photos/OrderFolderMark.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace corvane::jobs {
class Job;
}

namespace corvane::make::MakeRunner {

/// `name` when it can only name an entry inside a folder: not empty, not "." or "..", without "/" or NUL.
/// File names come from the Folio; one that is a path is refused, never followed.
bool isPlainFileName(const QString& name);

/// The folder holding the original of the first photo, in order, whose `originalPath` names an existing
/// item; none when no photo's original exists.
std::optional<QString> originalsFolder(const std::vector<ImageItem>& photos);

/// How many of `names` exist as an item directly inside `folder` (a name listed twice counts twice). A name
/// that is not a plain file name is never found.
int countExistingFiles(const QStringList& names, const QString& folder);

/// The subfolder keys: "yes", "maybe", "no", "favourite" and "tag:" with a tag's upper-case identifier.
QString tagSubfolderKey(const QUuid& tagID);

/// What one copy run is given: plain values, copied into the job.
struct CopyRequest {
    std::vector<ImageItem> photos;
    IdSet orderedIDs;
    std::vector<TagDef> tags;  ///< in the order their folders are filled
    QString sourceFolder;      ///< originals are looked up here by bare file name
    QString destination;       ///< the order folder, created by the run
    bool copyOrdered = true;
    QStringList subfolderKeys;
    std::optional<OrderFolderOwner> owner;  ///< the order the run is for, named in the folder's mark
};

/// One file the run is to copy: the photo's file name and the folder inside the destination ("" for the
/// destination itself).
struct PlannedCopy {
    QString fileName;
    QString folder;
    bool operator==(const PlannedCopy&) const = default;
};

/// Every copy of a run in order: the ordered photos into the folder itself, then "Yes", "No", "Maybe",
/// "Favourites" and the selected tags' folders (the tag's name made safe). Photos whose file name is not
/// a plain name are left out and listed in `refused` (each once, sorted). Pure.
struct CopyPlan {
    std::vector<PlannedCopy> copies;
    QStringList refused;
};
CopyPlan planCopies(const CopyRequest& request);

/// A file that could not be copied, with what the system said.
struct CopyFailure {
    QString fileName;
    QString reason;
    bool operator==(const CopyFailure&) const = default;
};

/// The outcome of one copy run.
struct Result {
    int copied = 0;                    ///< files copied, over all folders together
    QStringList missing;               ///< names not found in the source folder; each once, sorted
    QStringList refused;               ///< names that are paths, not file names; each once, sorted
    std::vector<CopyFailure> failed;   ///< copies that failed, in run order
    std::optional<QString> stoppedBy;  ///< the destination is full or read-only: the run stopped there
    bool cancelled = false;            ///< the run was cancelled; what was copied stays
    QString destination;
};

/// The order folder could not be created.
struct CopyError {
    QString description;
};

/// The order folder's path inside `parent` for a run of `owner`'s order: `name` itself, unless another order's
/// run made a folder of that name (its mark names another order, or no order: made before marks named one),
/// whose files are never replaced; then the first of "name 2", "name 3", … (platform::firstFreeName) that
/// nothing holds or that a run of this same order made. A folder of the name that no run made (no mark) is used
/// as before. The number is kept whole: the name before it is cut to keep the folder's name within 180 bytes.
/// Fails when every number up to 9999 is taken.
std::expected<QString, CopyError> orderFolderFor(const QString& parent, const QString& name,
                                                 const OrderFolderOwner& owner);

/// Runs the plan of `request`: creates the destination folder (failing, with nothing copied, when that is
/// impossible or a link stands under its name), leaves the order folder's mark in it, naming `owner`
/// (OrderFolderMark.h; a mark that cannot be written is logged, not fatal), then copies each planned file
/// from the source folder by its bare name; a name that is not a regular file there (missing, a folder, a
/// pipe) is listed as not found. A folder is created only when a file is copied into it; a link in a
/// subfolder's place is refused, never followed. Each file is copied under a temporary name beside its target
/// (stageCopy); when the run ends, however it ends, one flush puts every copy on the disk and only then does each
/// take its name, so the run returns only once what it copied is on the disk, and a failed, cancelled or killed
/// copy never leaves a partial file under a final name. What a killed run left beside the run's targets goes
/// first. A failed file is logged ("Corvane: Make copy failed for <name>: <reason>") and the run goes on, unless
/// the destination is full or read-only, which stops it; a flush that fails fails every copy and stops the run. A
/// copy named in a folder that would not sync after it is failed too (it is not counted as copied): its name may
/// not outlast a power cut. The run is noted as an unfinished write (platform::UnfinishedWrite) from before its
/// first copy until its copies are named or gone, so that a start after a kill removes what it left.
/// `job`, when given, gets a step per file and stops the run when cancelled (files already copied stay).
std::expected<Result, CopyError> copyOrderedImages(const CopyRequest& request, jobs::Job* job = nullptr);

/// How copying one file ended: 0, ECANCELED when `canceled` said so, else the errno of the failure, with
/// its description.
struct FileCopyOutcome {
    int error = 0;
    QString reason;
};

/// Copies `source` into a new temporary file beside `target` (platform::WholeFile: a short name, whatever the length
/// of the target's), with `source`'s permission bits and modification time; the kernel copies the bytes where it
/// can. The copy is closed but not flushed: it takes `target`'s place once its file system is (Flush::byFileSystem).
/// A source that is not a regular file fails at once, never opened to wait. `canceled` is asked between chunks. On
/// any failure nothing new is left, and what is at `target` stays as it was. `token` goes into the temporary name
/// (platform::temporaryPathBeside), so that the run's note of unfinished writes covers the copy.
std::expected<platform::WholeFile, FileCopyOutcome> stageCopy(const QString& source, const QString& target,
                                                              const std::function<bool()>& canceled = {},
                                                              const QString& token = {});

}  // namespace corvane::make::MakeRunner
