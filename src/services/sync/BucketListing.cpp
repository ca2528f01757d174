/*
 * Builds the request for one page of a bucket folder, folds each answer page into a hash of files
 * by name, and judges from one entry of that hash whether the bucket holds given bytes. Pages add
 * up in the same listing, and the count each returns moves the offset on. ETags become bare
 * lower-case hex on reading, so the later comparison is plain equality.
 */
#include "services/sync/BucketListing.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::services::sync {

namespace {

/// The MD5 an ETag names: `"<32 hex digits>"`, quotes optional. Anything else (the ETag of an upload sent in
/// parts, "<hex>-<parts>") names none.
QByteArray md5OfEtag(QString etag) {
    etag = etag.trimmed();
    // A weak ETag vouches for equivalent content, not identical bytes, so it gives no MD5.
    if (etag.startsWith(QLatin1String("W/"))) return {};
    // The size check keeps a lone quote from serving as both the opening and the closing one.
    if (etag.size() >= 2 && etag.startsWith(QLatin1Char('"')) && etag.endsWith(QLatin1Char('"')))
        etag = etag.mid(1, etag.size() - 2);
    if (etag.size() != 32) return {};
    for (const QChar c : etag)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) return {};
    return etag.toLower().toLatin1();
}

}  // namespace

QByteArray listingRequestBody(const QString& folder, int offset) {
    const QJsonObject body{
        {QStringLiteral("prefix"), folder},
        {QStringLiteral("limit"), kListingPageSize},
        {QStringLiteral("offset"), offset},
        {QStringLiteral("sortBy"), QJsonObject{{QStringLiteral("column"), QStringLiteral("name")},
                                               {QStringLiteral("order"), QStringLiteral("asc")}}},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::optional<qsizetype> readListingPage(const QByteArray& body, FolderListing& into) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isArray()) return std::nullopt;
    const QJsonArray entries = doc.array();
    // The whole page is checked before the first insert, so a refused page leaves `into` as it
    // was.
    for (const QJsonValue& value : entries)
        if (!value.isObject()) return std::nullopt;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(QStringLiteral("name")).toString();
        // A folder has no metadata; a file has at least that.
        const QJsonValue metadata = entry.value(QStringLiteral("metadata"));
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || !metadata.isObject()) continue;
        const QJsonObject meta = metadata.toObject();
        ListedFile file;
        const QJsonValue size = meta.value(QStringLiteral("size"));
        // A missing or negative size stays -1, which `listedAs` skips.
        if (size.isDouble() && size.toDouble() >= 0) file.size = qint64(size.toDouble());
        file.md5 = md5OfEtag(meta.value(QStringLiteral("eTag")).toString());
        into.insert(name, file);
    }
    // A page of 1000 entries with 3 folders adds at most 997 files yet returns 1000, the step to
    // the next offset.
    return entries.size();
}

std::optional<bool> listedAs(const ListedFile& listed, const QByteArray& bytes) {
    // A differing size settles it even where no MD5 was given.
    if (listed.size >= 0 && listed.size != bytes.size()) return false;
    if (listed.md5.isEmpty()) return std::nullopt;
    return listed.md5 == QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

}  // namespace corvane::services::sync
