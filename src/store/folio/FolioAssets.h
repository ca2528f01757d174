#pragma once
// Which files a Folio file carries, and how an opened Folio is pointed at this computer's data folder.
// Plain functions; any thread (the data-folder locations are resolved once per process).

#include "model/SavedDesign.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioArchive.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::store::folio {

/// The names the pictures of one opened Folio take in this computer's folders: the one numbering of the names the
/// name rule changes, which the open (relinkFolio) and the measure of a record before it is opened (which writes
/// nothing) both use, so that the two never differ. Every picture's name is reserved first; then each takes its
/// name in the order the open points them. A name the rule leaves as it is keeps it, never changed for another's
/// sake; one the rule changes (a control or direction character, a leading full stop) takes what the rule makes of
/// it, numbered when a name of the Folio has that already. Reserved names are held as a 64-bit hash each, so that a
/// record's worth of them costs little: two names of one hash count as one (a number given that was not needed,
/// never one name for two pictures). Any thread; one per record.
class PictureNames {
public:
    /// Reserves the name of `path` in `folder` when the name rule leaves it as it is. Only before the first target.
    void reserve(const QString& path, const QString& folder);
    /// `path` pointed at the file in `folder` its picture takes: the same name each time; empty when `path` is empty
    /// or its name gives none.
    QString target(const QString& path, const QString& folder);
    /// `path` pointed at `folder` with the name the rule makes of its name before any number (what a measure counts
    /// until the whole record has reserved its names); empty as target is. `changed`: whether the rule changed the
    /// name, so that target may number it.
    static QString unnumberedTarget(const QString& path, const QString& folder, bool* changed = nullptr);

private:
    bool isFree(const QString& folder, const QString& name);

    QHash<QString, std::vector<std::size_t>> m_reserved;  ///< folder → hashes of the names reserved
    bool m_sorted = false;                                ///< the hashes are sorted, and no more are reserved
    QHash<QString, QSet<QString>> m_numbered;             ///< folder → names given with a number
    QHash<QString, QString> m_taken;                      ///< folder + "/" + name → the name it took
    QHash<QString, int> m_nextNumber;  ///< folder + "/" + the rule's name → the first number to try
};

/// The data folder's "cache", "cart" and "designs" folders.
struct PictureFolders {
    QString cache, cart, designs;
    static PictureFolders current();
};

/// Calls `visit(path, folder, role, pixels)` with every picture path of `folio` (a QString& the visit may point
/// elsewhere), in the order an open points them, with the folders of `folders`: each photo's display copy (`pixels`:
/// its photo's pixel count) then thumbnail in "cache", each cart line's picture in "cart" (the single-customer cart's,
/// then each order's), each saved design's image in "designs" (a design whose picture is then named otherwise there
/// takes that name).
template <class Visit>
void forEachPicture(FolioData& folio, const PictureFolders& folders, Visit visit);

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

/// The photo's pixel count as its record gives it; 0 for sizes no picture has.
std::int64_t pixelCount(const ImageItem& item);

/// The file name a saved design that named its picture `imageFile` records once that picture is `target` in
/// `designsFolder`: the name there, when there is one and it is another; else `imageFile` as it was.
QString designPictureName(const QString& imageFile, const QString& target, const QString& designsFolder);

template <class Visit>
void forEachPicture(FolioData& folio, const PictureFolders& folders, Visit visit) {
    for (ImageItem& item : folio.items) {
        visit(item.displayPath, folders.cache, AssetRole::displayCopy, pixelCount(item));
        visit(item.thumbnailPath, folders.cache, AssetRole::thumbnail, std::int64_t(0));
    }
    forEachCartLine(
        folio, [&](CartItem& line) { visit(line.thumbnailPath, folders.cart, AssetRole::picture, std::int64_t(0)); });
    if (!folio.savedDesigns) return;
    for (SavedDesign& design : *folio.savedDesigns) {
        const auto path = designImagePath(design);
        if (!path) continue;
        QString target = *path;
        visit(target, folders.designs, AssetRole::picture, std::int64_t(0));
        design.imageFile = designPictureName(design.imageFile, target, folders.designs);
    }
}

}  // namespace corvane::store::folio
