#pragma once
// The files the synced settings name (music, logos, the no-photo slide, welcome-slide images, print-box logos,
// moulding swatches, room pictures, album textures): where each lives on this computer, its key in the account's
// folder of the asset bucket, and the settings as the shared row may hold them while the bucket lacks some of those
// files. Plain functions over values; any thread.

#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace corvane::services::sync {

/// One file named by the synced settings: where it lives here, its object key and content type.
struct AssetRef {
    QString localPath;
    QString key;        ///< "<account folder>/<key folder>/<file name>"
    QString folder;     ///< the key's folder: "<account folder>/<key folder>"
    QString fileName;   ///< the key's last part
    QString legacyKey;  ///< "<key folder>/<file name>": where versions without account folders put the file
    QByteArray mime;
    bool isImage = false;  ///< a downloaded copy must read as an image before it is kept
};

/// The folder of the bucket that holds the files of the account `userId`: the id itself, upper-case when it
/// is a UUID (as every UUID that becomes part of a name), so each computer of the account names it alike
/// whatever letter case its sign-in gave. None when the id is empty or not a single plain name.
std::optional<QString> accountFolder(const QString& userId);

/// The files of a payload in the fixed order (music, branding, frames, rooms, album textures), each by the
/// last component of its stored name inside this computer's data folder of its kind, keyed below
/// `account` (an `accountFolder`); unusable names are skipped. Not de-duplicated.
std::vector<AssetRef> assetRefs(const store::SyncPayload& payload, const QString& account);
/// Content type by extension, case ignored; "application/octet-stream" for any other.
QByteArray mimeType(const QString& fileName);

/// A copy of the synced settings to write to the row, and whether it holds back changes of this computer's.
struct RowCopy {
    store::SyncPayload payload;
    bool heldBack = false;
};
/// `payload` as the row may hold it while the bucket lacks the files `lacking` (each "<key folder>/<file name>", as
/// `AssetRef::legacyKey`): each item that names one of them (a moulding, a room, a track, a welcome slide, a print
/// box type, an album or ribbon colour) as `row` holds it, its earlier version, or left out where `row` has none;
/// each settings field that names one (the music, the logo, the no-photo slide, the welcome music) as `row` holds it,
/// or unset without a row. A row that named such a file would hold every other computer's copy of the item back
/// for as long as the bucket lacks it, and take it from them when the change replaced a picture they show; held
/// back here, the change stays this computer's, and goes with a write once the bucket takes the file.
RowCopy withoutFilesTheBucketLacks(const store::SyncPayload& payload, const store::SyncPayload* row,
                                   const QSet<QString>& lacking);

}  // namespace corvane::services::sync
