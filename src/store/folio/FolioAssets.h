#pragma once
// Which files a Folio file carries, and how an opened Folio is pointed at this computer's data folder.
// Plain functions; any thread (the data-folder locations are resolved once per process).

#include "model/SavedDesign.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioArchive.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane::store::folio {

/// The saved design's image in the "designs" folder; none when its "imageFile" is missing or not a bare name.
std::optional<QString> designImagePath(const SavedDesign& design);

/// The files a Folio file carries, in this order: each photo's display copy then thumbnail, each cart line's
/// picture of every order, each saved design's image. Empty entries are kept; the writer skips them.
std::vector<QString> folioAssetPaths(const FolioData& folio);

/// Rewrites every display, thumbnail and cart-line path to the same file name in this computer's "cache"
/// or "cart" folder, and returns what to unpack from the archive for that: each target once, with what it
/// is (a display copy, a thumbnail, a picture); saved designs' images go into "designs". A path whose name
/// is unusable ("/", "a/..") becomes empty, i.e. a missing file. Original paths are left as written.
std::vector<AssetExtraction> relinkFolio(FolioData& folio);

/// What a reader of a Folio file holding `folio` as its manifest unpacks (relinkFolio's result): what its
/// writer holds the carried files to.
std::vector<AssetExtraction> unpackPlan(FolioData folio);

/// For a Folio whose data folder has moved (copied elsewhere and the application pointed there): every display,
/// thumbnail and cart-line path that lies outside this data folder is pointed at the file of the same name in
/// this data folder ("cache" for a photo's files, "cart" or else "cache" for a cart line's picture, as a digital
/// line shows its photo's thumbnail) when one is there. Other paths are left as they are.
void relocateIntoDataFolder(FolioData& folio);

/// For a Folio applied as written (the older plain-JSON form): every display, thumbnail and cart-line path
/// that leaves the data folder becomes empty, a missing file, as relinking makes of any path of a zipped
/// Folio. Paths inside it are left exactly as written; original paths are never touched.
void keepPathsInDataFolder(FolioData& folio);

/// Calls `visit` with every cart line of the Folio: the single-customer cart, then each order's.
template <class Visit>
void forEachCartLine(FolioData& folio, Visit visit) {
    if (folio.cart)
        for (CartItem& line : *folio.cart) visit(line);
    if (folio.orders)
        for (CustomerOrder& order : *folio.orders)
            for (CartItem& line : order.cart) visit(line);
}

}  // namespace corvane::store::folio
