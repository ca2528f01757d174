#pragma once
// What one folder of the account's asset bucket holds, as the storage service lists it: a page of entries
// per request ("POST storage/v1/object/list/<bucket>" with a prefix, a limit and an offset), direct children
// only, each file with its size and, where the service gives one, the MD5 of its bytes (its ETag). A push
// reads it before it skips a file, so a file the bucket lost, or one that differs there, is sent again.
// Plain values and functions.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace corvane::services::sync {

/// One file of a listed folder.
struct ListedFile {
    qint64 size = -1;  ///< -1: not given
    QByteArray md5;    ///< the MD5 of its bytes, lower-case hex; empty when the ETag is no plain MD5
    bool operator==(const ListedFile&) const = default;
};

/// A folder's files by name (relative to the folder).
using FolderListing = QHash<QString, ListedFile>;

/// Entries asked for per listing request.
inline constexpr int kListingPageSize = 1000;

/// The body of a listing request for `folder` ("<account>/frames"): its prefix, the page size, `offset`,
/// sorted by name.
QByteArray listingRequestBody(const QString& folder, int offset);

/// Adds the files of one answer page to `into` (folders, entries without a name and names holding "/" are
/// passed over); gives how many entries the page held, files and folders alike, so the caller knows whether
/// another page follows. None when the body is not a JSON array of objects.
std::optional<qsizetype> readListingPage(const QByteArray& body, FolderListing& into);

/// Whether `listed` shows the bucket holding exactly `bytes`: the same size and, when the listing gives an
/// MD5, the same MD5. Without an MD5 it cannot tell, and gives none.
std::optional<bool> listedAs(const ListedFile& listed, const QByteArray& bytes);

}  // namespace corvane::services::sync
