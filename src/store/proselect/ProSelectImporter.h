#pragma once
// The import of a ProSelect album (".psa", an SQLite database) into the open Folio: its photos with the
// client's selections, favourites and crops, and its order as a customer's cart. Operations without state of
// their own: the album is read, and the photos' derived files made, on a worker thread; the Folio is built on
// the main thread through the store's public operations. The album file is never written.

#include "jobs/Job.h"
#include "model/CustomerOrder.h"
#include "model/ImageItem.h"
#include "store/proselect/ProSelectAlbum.h"

#include <QSet>
#include <QString>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace corvane::store {
class FolioDocument;
}

namespace corvane::store::ProSelectImporter {

using Outcome = std::expected<Summary, ImportError>;
using Completion = std::function<void(const Outcome& outcome)>;

/// Reads the album at `albumPath` as a job and makes the derived files of its photos there, then, on the main
/// thread, adds the photos and the order to `store` and calls `completion` once with the summary or the
/// error. An error leaves the store as it was. When the store is destroyed first, or the returned job is
/// cancelled before the store is reached, nothing more happens to the store, the photos made are deleted
/// with their files, and the completion is not called. `progress` (may be null) counts the photos made.
/// Call on the main thread.
std::shared_ptr<jobs::Job> importAlbum(const QString& albumPath, FolioDocument& store, Completion completion,
                                       std::shared_ptr<jobs::ProgressSink> progress = {});

/// Reads the album: photos, source folders, customer, order, and writes each stored image that is not yet
/// there into the album's extraction folder (data folder / "ProSelect" / album identity). Fails with
/// `notADatabase` (no regular file, not an album, or lookups that run past their limits), `noImages` (no
/// named photo) or `fileSystem` (the folder cannot be made). Stops early once `job` (may be null) is
/// cancelled. Touches no store; any thread. The album's identity and its photos' names become folder and
/// file names only when they are plain names, and then only made safe (nameFiles); an identity that is not
/// gives a fresh UUID. The order's photo names are the names the photos take.
std::expected<Parsed, ImportError> parsePSA(const QString& albumPath, const jobs::Job* job = nullptr);

/// Sets each photo's `fileName`: its album name made safe by the one rule for names (platform::safeName, as a
/// file's own name: its extension kept when it is cut), so no control or direction character, nor a hidden
/// name, reaches a file. A name that is a path, or leaves nothing, is refused (empty). A name that is safe
/// already keeps it; one whose safe form another name of the album already takes gets the first free number
/// after it (platform::firstFreeName: "a 2.jpg"), so that only photos the album lists under one name share a
/// file. Any thread.
void nameFiles(std::vector<PSAImage>& images);

/// The Folio photos of the album, in album order: each made from its file in its source folder when that
/// still exists, else from its extracted copy; with the album's selection, favourite and crop (the crop's own
/// display copy and thumbnail replacing the full-frame ones). Photos named in `skipNames`, and photos without
/// a readable file, are left out, and named with their reasons in `leftOut` (when given) in album order.
/// Counts the photos on `job` (may be null) and makes no further photo once it is cancelled. Any thread.
std::vector<ImageItem> makePhotos(const Parsed& parsed, const QSet<QString>& skipNames, int displayMaxDimension,
                                  jobs::Job* job = nullptr, std::vector<LeftOut>* leftOut = nullptr);

/// Adds `photos` (from makePhotos) and the album's order to `store`: photos whose file name the store
/// already holds are left out and their derived files deleted; the order replaces a lone empty order or is
/// added, and becomes the active one; the running order is shuffled when it is empty; the Folio is marked
/// dirty and a save scheduled. The summary names the photos left out: `leftOut` (from makePhotos) and those
/// the store held already, in album order. Main thread.
Summary addToStore(const Parsed& parsed, std::vector<ImageItem> photos, FolioDocument& store,
                   std::vector<LeftOut> leftOut = {});

/// makePhotos then addToStore, on the calling (main) thread.
Summary importPSA(const Parsed& parsed, FolioDocument& store);

/// The cart line of one ordered item: a custom line whose photos are those of the item's names found in
/// `photosByName`, and whose detail lists every name of the item.
CartItem makeCartItem(const PSAOrderLine& line, const std::map<QString, ImageItem>& photosByName);

}  // namespace corvane::store::ProSelectImporter
