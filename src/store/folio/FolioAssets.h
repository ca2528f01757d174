#pragma once
// Which files a Folio file carries, and how an opened Folio is pointed at this computer's data folder.
// Plain functions; any thread (the data-folder locations are resolved once per process).

#include "model/SavedDesign.h"
#include "store/core/StoreRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane::store::folio {

class FolioArchiveReader;

/// The saved design's image in the "designs" folder; none when its "imageFile" is missing or not a bare name.
std::optional<QString> designImagePath(const SavedDesign& design);

/// The files a Folio file carries, in this order: each photo's display copy then thumbnail, each cart line's
/// picture of every order, each saved design's image. Empty entries are kept; the writer skips them.
std::vector<QString> folioAssetPaths(const FolioData& folio);

/// Rewrites every display, thumbnail and cart-line path to the same file name in this computer's "cache"
/// or "cart" folder, unpacking the archive's copy of each file there (replacing a local file of that name);
/// saved designs' images are unpacked into "designs". A path whose name is unusable ("/", "a/..") becomes
/// empty, i.e. a missing file. Original paths are left as written.
void relinkFolio(FolioData& folio, const FolioArchiveReader& archive);

}  // namespace corvane::store::folio
