#include "core/ObjectStorage.h"

#include <QIODevice>

namespace corvane::backend {

namespace {

enum class BucketAccess {
    Account,     ///< each account reads and writes only its own objects
    InsertOnly,  ///< anyone may add an object under a new key; nobody may read or replace one
};

struct Bucket {
    const char* name;
    BucketAccess access;
    std::int64_t maxObjectBytes;
};

constexpr Bucket kBuckets[] = {
    // Synced studio files: slideshow music (long uncompressed tracks included), room photos, logos, swatches.
    {"velmoraviewer-assets", BucketAccess::Account, 256 * kMiB},
    // The order PDF of a hand-off to the CRM.
    {"incoming-orders", BucketAccess::InsertOnly, 64 * kMiB},
};

const Bucket* findBucket(const QString& name) {
    for (const Bucket& b : kBuckets)
        if (name == QLatin1String(b.name)) return &b;
    return nullptr;
}

Response storageError(int status, const char* error, const QString& message) {
    return Response::json(status, QJsonObject{{QStringLiteral("statusCode"), QString::number(status)},
                                              {QStringLiteral("error"), QString::fromLatin1(error)},
                                              {QStringLiteral("message"), message}});
}

Response denied(const Identity& who, const QString& message) {
    return storageError(who.isUser() ? 403 : 401, "Unauthorized", message);
}

}  // namespace

std::optional<QString> objectKey(const QStringList& segments) {
    if (segments.isEmpty()) return std::nullopt;
    for (const QString& s : segments) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) return std::nullopt;
        for (const QChar c : s)
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
    }
    const QString key = segments.join(QLatin1Char('/'));
    if (key.size() > 1024) return std::nullopt;
    return key;
}

BodyPolicy ObjectStorage::bodyPolicy(const QStringList& path, bool signedIn) {
    const bool authenticatedForm = !path.isEmpty() && path.first() == QLatin1String("authenticated");
    const Bucket* bucket =
        path.size() > qsizetype(authenticatedForm) ? findBucket(path[qsizetype(authenticatedForm)]) : nullptr;
    if (!bucket || authenticatedForm || (bucket->access == BucketAccess::Account && !signedIn))
        return {kSmallBodyBytes, false};
    return {bucket->maxObjectBytes, true};
}

Response ObjectStorage::handle(const Request& request, QStringList path, const Identity& who) {
    const bool authenticatedForm = !path.isEmpty() && path.first() == QLatin1String("authenticated");
    if (authenticatedForm) path.removeFirst();
    if (path.isEmpty()) return storageError(400, "Invalid Request", QStringLiteral("A bucket is required"));
    const Bucket* bucket = findBucket(path.first());
    if (!bucket) return storageError(404, "Bucket not found", QStringLiteral("Bucket not found"));
    const auto key = objectKey(path.mid(1));
    if (!key) return storageError(400, "Invalid Key", QStringLiteral("Invalid object key"));

    const QByteArray& method = request.method;
    const bool upload = method == "POST" || method == "PUT";
    if ((method != "GET" && !upload) || (authenticatedForm && method != "GET"))
        return storageError(405, "Method Not Allowed", QStringLiteral("Method not allowed"));

    const QString bucketName = QString::fromLatin1(bucket->name);
    if (bucket->access == BucketAccess::Account && !who.isUser())
        return denied(who, QStringLiteral("This bucket needs a signed-in account"));
    if (bucket->access == BucketAccess::InsertOnly && (method == "GET" || method == "PUT"))
        return denied(who, QStringLiteral("Objects in this bucket can only be added"));
    const QString owner = bucket->access == BucketAccess::Account ? who.userId : QString();

    if (method == "GET") {
        auto row =
            m_db.query("SELECT content_type, data FROM objects WHERE bucket = ? AND owner = ? AND object_key = ?",
                       bucketName, owner, *key);
        if (!row->step()) return storageError(404, "not_found", QStringLiteral("Object not found"));
        return Response::bytes(200, row->text(0).toUtf8(), row->blob(1));
    }

    const bool replace = bucket->access == BucketAccess::Account &&
                         (method == "PUT" || request.header("x-upsert").trimmed().toLower() == "true");
    QByteArray contentType = request.header("content-type").trimmed();
    if (contentType.isEmpty() || contentType.size() > 255) contentType = "application/octet-stream";

    const std::unique_ptr<QIODevice> body = request.openBody();
    if (!body) return storageError(500, "Internal Server Error", QStringLiteral("The upload cannot be read"));

    Database::Transaction tx(m_db);
    auto existing =
        m_db.query("SELECT 1 FROM objects WHERE bucket = ? AND owner = ? AND object_key = ?", bucketName, owner, *key);
    const bool exists = existing->step();
    existing.reset();
    if (exists && !replace) return storageError(409, "Duplicate", QStringLiteral("The resource already exists"));
    // Room for the body first, then the body itself a piece at a time, so no upload is held in memory whole.
    auto stored = m_db.query(
        "INSERT INTO objects (bucket, owner, object_key, content_type, data, updated_at)"
        " VALUES (?, ?, ?, ?, zeroblob(?), ?)"
        " ON CONFLICT (bucket, owner, object_key) DO UPDATE SET content_type = excluded.content_type,"
        " data = excluded.data, updated_at = excluded.updated_at RETURNING rowid",
        bucketName, owner, *key, QString::fromLatin1(contentType), std::int64_t{body->size()}, m_config.now());
    if (!stored->step()) throw DatabaseError("the stored object has no row");
    const std::int64_t rowid = stored->integer(0);
    while (stored->step()) {
    }
    stored.reset();
    m_db.writeBlob("objects", "data", rowid, *body);
    tx.commit();
    return Response::json(200, QJsonObject{{QStringLiteral("Key"), bucketName + QLatin1Char('/') + *key}});
}

}  // namespace corvane::backend
