#include "core/ObjectStorage.h"

#include "core/Crypto.h"
#include "core/MultipartUpload.h"
#include "platform/ObjectName.h"

#include <QCryptographicHash>
#include <QIODevice>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace corvane::backend {

enum class BucketAccess {
    OwnFolder,   ///< each account reads, writes and lists only the names in its own first folder
    InsertOnly,  ///< a signed-in account may add an object under a new name; nobody may read, list or replace one
};

struct Bucket {
    const char* name;
    BucketAccess access;
    std::int64_t maxObjectBytes;
};

namespace {

constexpr Bucket kBuckets[] = {
    // Synced studio files: slideshow music (long uncompressed tracks included), room photos, logos, swatches.
    {"velmoraviewer-assets", BucketAccess::OwnFolder, 256 * kMiB},
    // The order PDF of a hand-off to the CRM.
    {"incoming-orders", BucketAccess::InsertOnly, 64 * kMiB},
};

/// Objects up to this size are answered in one piece; larger ones are streamed.
constexpr std::int64_t kWholeAnswerBytes = 256 * kKiB;
constexpr int kDefaultListLimit = 100;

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

/// The refusal of a name in another account's folder, in the words of row security.
Response otherAccount(bool writing) {
    const QString message = writing ? QStringLiteral("new row violates row-level security policy")
                                    : QStringLiteral(
                                          "permission denied: an object name's first folder must be "
                                          "your user id");
    return Response::json(403, QJsonObject{{QStringLiteral("statusCode"), QStringLiteral("403")},
                                           {QStringLiteral("error"), QStringLiteral("Unauthorized")},
                                           {QStringLiteral("code"), QStringLiteral("42501")},
                                           {QStringLiteral("message"), message}});
}

/// The stored name of `key` for the signed-in `who` in an own-folder bucket, or the refusal.
std::expected<QString, Response> ownName(const QString& key, const Identity& who, bool writing) {
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    if (slash > 0 && isUserId(key.left(slash))) {
        // The id in either case, as the hosted deployment's rule compares it; the name is kept as written.
        if (key.left(slash).compare(who.userId, Qt::CaseInsensitive) == 0) return key;
        return std::unexpected(otherAccount(writing));
    }
    return who.userId + QLatin1Char('/') + key;
}

QString etagText(const QString& md5Hex) { return QLatin1Char('"') + md5Hex + QLatin1Char('"'); }

/// The MD5 of what `device` holds, read from its start; it is left at its start again.
std::optional<QByteArray> md5Of(QIODevice& device) {
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&device) || !device.seek(0)) return std::nullopt;
    return md5.result().toHex();
}

/// A stored object read a piece at a time through a connection of its own, whose read transaction holds
/// the version the answer began with until the last piece: a replacement meanwhile is not seen, so an
/// answer never mixes two versions.
class StoredObject : public BodySource {
public:
    StoredObject(std::shared_ptr<Database> reader, std::unique_ptr<Database::Transaction> view,
                 std::unique_ptr<Database::Blob> blob)
        : m_reader(std::move(reader)), m_view(std::move(view)), m_blob(std::move(blob)) {}
    std::int64_t size() const override { return m_blob->size(); }
    std::optional<QByteArray> read(std::int64_t offset, std::int64_t maxBytes) override {
        return m_blob->read(offset, maxBytes);
    }

private:
    // Closed in reverse: the blob, then the transaction, then the connection.
    std::shared_ptr<Database> m_reader;
    std::unique_ptr<Database::Transaction> m_view;
    std::unique_ptr<Database::Blob> m_blob;
};

/// What a listing asks for: {"prefix", "search", "limit", "offset"}, each optional.
struct ListOptions {
    QString prefix;
    QString search;  ///< the start of the names shown, in any letter case
    int limit = kDefaultListLimit;
    int offset = 0;
};

std::optional<ListOptions> readListOptions(const QByteArray& body) {
    const auto json = parseJson(body);
    if (!json || !json->isObject()) return std::nullopt;
    const QJsonObject o = json->toObject();
    ListOptions out;
    const auto text = [&](const char* key, QString& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        into = v.toString();
        return v.isUndefined() || v.isString();
    };
    const auto count = [&](const char* key, int& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return true;
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > 1e6 || d != std::floor(d)) return false;
        into = int(d);
        return true;
    };
    if (!text("prefix", out.prefix) || !text("search", out.search) || !count("limit", out.limit) ||
        !count("offset", out.offset))
        return std::nullopt;
    return out;
}

/// A listing's entry for a folder: a name and nothing else, as such services show one.
QJsonObject folderEntry(const QString& name) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("id"), QJsonValue()},
            {QStringLiteral("updated_at"), QJsonValue()},
            {QStringLiteral("created_at"), QJsonValue()},
            {QStringLiteral("metadata"), QJsonValue()}};
}

}  // namespace

std::optional<QString> objectKey(const QStringList& segments) {
    if (segments.isEmpty()) return std::nullopt;
    // A decoded segment that holds "/" would name other folders once joined.
    for (const QString& s : segments)
        if (s.contains(QLatin1Char('/'))) return std::nullopt;
    const QString key = segments.join(QLatin1Char('/'));
    if (key.size() > 1024 || !platform::isPlainObjectName(key)) return std::nullopt;
    return key;
}

bool isUserId(const QString& text) {
    if (text.size() != 36) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != QLatin1Char('-') : !std::isxdigit(static_cast<unsigned char>(c.toLatin1()))) return false;
        if (c.unicode() > 0x7f) return false;
    }
    return true;
}

bool ObjectStorage::addedBy(Database& db, const QString& path, const QString& userId) {
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const Bucket* bucket = slash > 0 ? findBucket(path.left(slash)) : nullptr;
    if (!bucket || bucket->access != BucketAccess::InsertOnly) return false;
    auto sender = db.query("SELECT 1 FROM object_senders WHERE bucket = ? AND name = ? AND user_id = ?",
                           path.left(slash), path.mid(slash + 1), userId);
    return sender->step();
}

BodyPolicy ObjectStorage::bodyPolicy(const QStringList& path, bool signedIn) {
    if (path.isEmpty() || path.first() == QLatin1String("authenticated") || path.first() == QLatin1String("list"))
        return {kSmallBodyBytes, false};
    const Bucket* bucket = findBucket(path.first());
    // Every bucket takes objects from signed-in accounts only.
    if (!bucket || !signedIn) return {kSmallBodyBytes, false};
    return {bucket->maxObjectBytes, true};
}

Response ObjectStorage::handle(const Request& request, QStringList path, const Identity& who) {
    const QByteArray& method = request.method;
    if (!path.isEmpty() && path.first() == QLatin1String("list")) {
        if (method != "POST") return storageError(405, "Method Not Allowed", QStringLiteral("Method not allowed"));
        if (path.size() != 2) return storageError(400, "Invalid Request", QStringLiteral("A bucket is required"));
        return list(request, path[1], who);
    }
    const bool authenticatedForm = !path.isEmpty() && path.first() == QLatin1String("authenticated");
    if (authenticatedForm) path.removeFirst();
    if (path.isEmpty()) return storageError(400, "Invalid Request", QStringLiteral("A bucket is required"));
    const Bucket* bucket = findBucket(path.first());
    if (!bucket) return storageError(404, "Bucket not found", QStringLiteral("Bucket not found"));
    const auto key = objectKey(path.mid(1));
    if (!key) return storageError(400, "Invalid Key", QStringLiteral("Invalid object key"));

    const bool upload = method == "POST" || method == "PUT";
    if ((method != "GET" && !upload) || (authenticatedForm && method != "GET"))
        return storageError(405, "Method Not Allowed", QStringLiteral("Method not allowed"));

    if (!who.isUser()) return denied(who, QStringLiteral("This bucket needs a signed-in account"));
    if (bucket->access == BucketAccess::InsertOnly) {
        if (method != "POST") return denied(who, QStringLiteral("Objects in this bucket can only be added"));
        return this->upload(request, *bucket, *key, false, who.userId);
    }
    const auto name = ownName(*key, who, upload);
    if (!name) return name.error();
    if (!upload) return download(*bucket, *name);
    const bool replace = method == "PUT" || request.header("x-upsert").trimmed().toLower() == "true";
    return this->upload(request, *bucket, *name, replace);
}

Response ObjectStorage::download(const Bucket& bucket, const QString& name) {
    const char* lookup = "SELECT rowid, content_type, etag, size FROM objects WHERE bucket = ? AND name = ?";
    const QString bucketName = QString::fromLatin1(bucket.name);
    const Response notFound = storageError(404, "not_found", QStringLiteral("Object not found"));
    auto row = m_db.query(lookup, bucketName, name);
    if (!row->step()) return notFound;
    if (row->integer(3) <= kWholeAnswerBytes) {
        Response whole = Response::bytes(200, row->text(1).toUtf8(),
                                         m_db.readBlob("objects", "data", row->integer(0), 0, row->integer(3)));
        whole.headers.append({"ETag", etagText(row->text(2)).toLatin1()});
        return whole;
    }
    row.reset();

    // A large one is streamed from the version a connection of its own sees from here on.
    std::shared_ptr<Database> reader = m_pool.openReader();
    if (!reader) {
        Response busy = storageError(503, "Service Unavailable",
                                     QStringLiteral("Too many downloads are under way; try again shortly."));
        busy.headers.append({QByteArray("Retry-After"), QByteArray("1")});
        return busy;
    }
    auto view = std::make_unique<Database::Transaction>(*reader, true);
    auto pinned = reader->query(lookup, bucketName, name);
    if (!pinned->step()) return notFound;
    const QByteArray contentType = pinned->text(1).toUtf8();
    const QByteArray etag = etagText(pinned->text(2)).toLatin1();
    auto blob = reader->openBlob("objects", "data", pinned->integer(0));
    pinned.reset();
    Response streamed = Response::streamed(
        200, contentType, std::make_shared<StoredObject>(std::move(reader), std::move(view), std::move(blob)));
    streamed.headers.append({"ETag", etag});
    return streamed;
}

Response ObjectStorage::upload(const Request& request, const Bucket& bucket, const QString& name, bool replace,
                               const QString& sender) {
    const std::unique_ptr<QIODevice> body = request.openBody();
    if (!body) return storageError(500, "Internal Server Error", QStringLiteral("The upload cannot be read"));
    QIODevice* content = body.get();
    QByteArray contentType = request.header("content-type").trimmed();
    std::optional<QByteArray> md5;
    UploadedFile part;
    if (const auto boundary = formDataBoundary(contentType)) {
        // A form upload stores the file it carries, not the form around it.
        auto extracted = extractUploadedFile(*body, *boundary, m_config.spoolDir());
        if (!extracted && extracted.error() == MultipartError::NoFile)
            return storageError(415, "Unsupported Media Type", QStringLiteral("The form holds no file"));
        if (!extracted) return storageError(400, "Invalid Request", QStringLiteral("The multipart body is malformed"));
        part = std::move(*extracted);
        content = part.file.get();
        contentType = part.contentType;
        md5 = part.md5Hex;
    } else if (contentType.toLower().startsWith("multipart/")) {
        return storageError(415, "Unsupported Media Type",
                            QStringLiteral("Only multipart/form-data uploads are understood"));
    } else {
        md5 = md5Of(*body);
    }
    if (!md5) return storageError(500, "Internal Server Error", QStringLiteral("The upload cannot be read"));
    if (contentType.isEmpty() || contentType.size() > 255) contentType = "application/octet-stream";

    const QString bucketName = QString::fromLatin1(bucket.name);
    Database::Transaction tx(m_db);
    auto existing = m_db.query("SELECT 1 FROM objects WHERE bucket = ? AND name = ?", bucketName, name);
    const bool exists = existing->step();
    existing.reset();
    if (exists && !replace) return storageError(409, "Duplicate", QStringLiteral("The resource already exists"));
    // Room for the content first, then the content itself a piece at a time, so no upload is held in
    // memory whole. A replaced object keeps its id and creation time.
    const std::int64_t now = m_config.now();
    auto stored = m_db.query(
        "INSERT INTO objects (bucket, name, id, content_type, size, etag, created_at, updated_at, data)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, zeroblob(?))"
        " ON CONFLICT (bucket, name) DO UPDATE SET content_type = excluded.content_type, size = excluded.size,"
        " etag = excluded.etag, updated_at = excluded.updated_at, data = excluded.data RETURNING rowid, id",
        bucketName, name, randomUuid(), QString::fromLatin1(contentType), std::int64_t{content->size()},
        QString::fromLatin1(*md5), now, now, std::int64_t{content->size()});
    if (!stored->step()) throw DatabaseError("the stored object has no row");
    const std::int64_t rowid = stored->integer(0);
    const QString id = stored->text(1);
    while (stored->step()) {
    }
    stored.reset();
    m_db.writeBlob("objects", "data", rowid, *content);
    if (!sender.isEmpty())
        m_db.run("INSERT OR REPLACE INTO object_senders (bucket, name, user_id) VALUES (?, ?, ?)", bucketName, name,
                 sender);
    tx.commit();
    return Response::json(
        200, QJsonObject{{QStringLiteral("Key"), bucketName + QLatin1Char('/') + name}, {QStringLiteral("Id"), id}});
}

Response ObjectStorage::list(const Request& request, const QString& bucketName, const Identity& who) {
    const Bucket* bucket = findBucket(bucketName);
    if (!bucket) return storageError(404, "Bucket not found", QStringLiteral("Bucket not found"));
    if (bucket->access != BucketAccess::OwnFolder || !who.isUser())
        return denied(who, QStringLiteral("Objects in this bucket cannot be listed"));
    const auto options = readListOptions(request.body);
    if (!options)
        return storageError(400, "Invalid Request",
                            QStringLiteral("The body must be an object with a text \"prefix\" and whole numbers "
                                           "\"limit\" and \"offset\""));

    // The folder listed: the prefix as a folder ("<user id>/frames" and "<user id>/frames/" alike). The
    // bucket's top lists the caller's own folder and nothing else.
    QString folder = options->prefix;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    QString scanned = who.userId + QLatin1Char('/');
    if (!folder.isEmpty()) {
        const auto name = ownName(folder, who, false);
        if (!name) return name.error();
        folder = scanned = *name;
    }
    QString end = scanned;
    end.back() = QLatin1Char('0');  // the first text after every name that begins with `scanned`

    struct Entry {
        QString name;
        QJsonObject json;
    };
    QList<Entry> entries;
    auto rows = m_db.query(
        "SELECT name, id, content_type, size, etag, created_at, updated_at FROM objects"
        " WHERE bucket = ? AND name >= ? AND name < ? ORDER BY name",
        bucketName, scanned, end);
    while (rows->step()) {
        const QString rest = rows->text(0).mid(folder.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            const QString child = rest.left(slash);
            if (entries.isEmpty() || entries.back().name != child ||
                !entries.back().json.value(QStringLiteral("id")).isNull())
                entries.append({child, folderEntry(child)});
            continue;
        }
        const std::int64_t size = rows->integer(3);
        const QString updated = isoTime(rows->integer(6));
        const QJsonObject metadata{{QStringLiteral("eTag"), etagText(rows->text(4))},
                                   {QStringLiteral("size"), qint64(size)},
                                   {QStringLiteral("mimetype"), rows->text(2)},
                                   {QStringLiteral("lastModified"), updated},
                                   {QStringLiteral("contentLength"), qint64(size)}};
        entries.append({rest,
                        {{QStringLiteral("name"), rest},
                         {QStringLiteral("id"), rows->text(1)},
                         {QStringLiteral("updated_at"), updated},
                         {QStringLiteral("created_at"), isoTime(rows->integer(5))},
                         {QStringLiteral("metadata"), metadata}}});
    }
    entries.removeIf([&](const Entry& e) { return !e.name.startsWith(options->search, Qt::CaseInsensitive); });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    QJsonArray out;
    for (qsizetype i = options->offset; i < entries.size() && out.size() < options->limit; ++i)
        out.append(entries[i].json);
    return Response::json(200, out);
}

}  // namespace corvane::backend
