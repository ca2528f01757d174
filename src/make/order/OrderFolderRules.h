#pragma once
// What the Make screen's "Export files" tab decides without a window: the source folder and its check by
// file name, the destination and the order folder, the counts of the subfolder options, the preview of what
// a run makes, whether a run may start and why not, and the texts a run ends with. Plain functions over
// the values the tab reads from the store at each use; nothing is cached. Any thread.

#include "make/order/MakeRunner.h"
#include "model/AppSettings.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::make {

/// The store's values the tab reads, taken together at one moment (references: short-lived, main thread).
struct OrderFolderInputs {
    const std::vector<ImageItem>& items;
    const IdSet& orderedIDs;
    const std::vector<TagDef>& tags;  ///< the studio's tags, then the Folio's own
    const AppSettings& settings;
    QString customerName;                  ///< of the active order, as stored
    std::optional<QString> locatedSource;  ///< the folder the user located, once it passed the check
    bool running = false;
};

/// "%lld" and `noun`, with "s" unless `count` is 1: "1 image", "23 images", "0 files".
QString countedNoun(std::int64_t count, const QString& noun);

// ---- the source folder --------------------------------------------------------------------------------
/// The file names of the Folio's ordered photos, in Folio order, one per photo.
QStringList orderedFileNames(const std::vector<ImageItem>& items, const IdSet& orderedIDs);
/// The located folder, else the folder of the first photo whose original still exists; none without either.
std::optional<QString> sourceFolder(const OrderFolderInputs& in);

struct SourceCheck {
    int found = 0;
    int total = 0;
    /// At least one ordered photo, and every one found.
    bool complete() const { return total >= 1 && found == total; }
};
/// How many ordered photos' file names exist in `folder`.
SourceCheck checkSourceFolder(const OrderFolderInputs& in, const QString& folder);
/// The check against the source folder; none without one.
std::optional<SourceCheck> sourceCheck(const OrderFolderInputs& in);
/// "All 3 ordered images found here" or "Mismatch — 2 of 3 ordered images found".
QString sourceBadgeText(const SourceCheck& check);
/// The alert for a chosen folder that lacks ordered photos; none when it is accepted.
std::optional<QString> locateRefusal(const SourceCheck& check);

// ---- what to copy -------------------------------------------------------------------------------------
int photoCount(const std::vector<ImageItem>& items, Decision decision);
int favouriteCount(const std::vector<ImageItem>& items);
int taggedCount(const std::vector<ImageItem>& items, const QUuid& tagID);
/// A subfolder option's tooltip: "No images in this category", "1 image", "23 images".
QString subfolderHelpText(int count);
/// `keys` with `key` added at the end when absent (on) or every equal entry removed (off).
std::vector<QString> withSubfolderKey(std::vector<QString> keys, const QString& key, bool on);

// ---- destination and preview ----------------------------------------------------------------------------
/// The folder the order folder is made in: the source folder, or the stored destination; none without one.
std::optional<QString> destinationFolder(const OrderFolderInputs& in);
/// The order folder's name from the template at `when`.
QString orderFolderName(const OrderFolderInputs& in, const QDateTime& when);

struct PreviewRow {
    QString label;
    std::optional<int> count;
    bool operator==(const PreviewRow&) const = default;
};
/// What a run would make: the ordered images, each chosen subfolder with photos, the order PDF and the Folio.
std::vector<PreviewRow> previewRows(const OrderFolderInputs& in, const QString& folderName);

// ---- readiness and the run's texts ----------------------------------------------------------------------
bool copiesImages(const AppSettings& settings);
bool hasSomethingToMake(const AppSettings& settings);
bool isReadyToMake(const OrderFolderInputs& in);
/// Why a run may not start (only asked while not running and not ready): nothing chosen, no destination, or
/// a source folder to verify (one that lacks ordered photos, or an order that names none).
QString readinessMessage(const OrderFolderInputs& in);

/// The "Make" alert after a run: files copied and where, the extras saved, `notes` (one sentence each, such as
/// why an extra was not saved), and what went wrong on the way (names missing, refused or failed; a copy
/// stopped by a full or read-only destination; a cancel).
QString finishMessage(const MakeRunner::Result& result, const QStringList& extras, const QStringList& notes = {});
/// Whether a run's photos went wrong anywhere (missing, refused or failed names, a stopped copy), so that its
/// alert warns; a run that made everything, or was cancelled, only informs.
bool finishedWithTrouble(const MakeRunner::Result& result);
/// The sentence of the "Make" alert when the run saved the Folio copy at `folioPath`, which is from then on
/// the open Folio: later saves write there.
QString openFolioNote(const QString& folioPath);
/// The sentence of the "Make" alert when the folder `planned` was another order's and the order was made in
/// `taken` instead.
QString takenNameNote(const QString& planned, const QString& taken);
/// The "Make" alert when the order folder could not be made.
QString failMessage(const MakeRunner::CopyError& error);

}  // namespace corvane::make
