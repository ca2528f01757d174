#pragma once
// Object storage below "/storage/v1/object/": uploads (POST creates, or replaces with "x-upsert: true";
// PUT replaces; a "multipart/form-data" upload stores its file), downloads (also in the
// "authenticated/<bucket>/…" form), streamed a piece at a time, and the listing of a folder
// ("list/<bucket>"). Objects are blobs in the database, named within their bucket by a checked key, never
// by a file path.
//
// In the assets bucket, as a real service's row security has it, a signed-in account reaches only the
// names whose first folder is its user id (in either letter case): "<user id>/frames/oak.jpg". A name whose
// first folder is another user id is refused (403, code 42501). A name whose first folder is no user id at all (the
// application's names before they carried the account, "frames/oak.jpg") is the caller's own
// "<user id>/frames/oak.jpg", so that such a client keeps working. Made by BackendService for one
// request, on its worker.

#include "core/BackendConfig.h"
#include "core/Database.h"
#include "core/DatabasePool.h"
#include "core/HttpMessage.h"
#include "core/Identity.h"

#include <QStringList>

#include <optional>

namespace corvane::backend {

struct Bucket;

class ObjectStorage {
public:
    ObjectStorage(Database& db, DatabasePool& pool, const BackendConfig& config)
        : m_db(db), m_pool(pool), m_config(config) {}

    /// Answers a request whose path below "/storage/v1/object/" is `path`.
    Response handle(const Request& request, QStringList path, const Identity& who);

    /// Whether `path`, "<bucket>/<object name>", names an object that the account `userId` added to a bucket
    /// where each account only adds objects.
    static bool addedBy(Database& db, const QString& path, const QString& userId);

    /// The body limit of a request to `path` (below "/storage/v1/object/"): an upload takes what the
    /// bucket holds, streamed to disk; a listing, an unknown bucket, and an account bucket when the caller
    /// is not `signedIn` take a small one in memory, as such requests carry little or are refused anyway.
    static BodyPolicy bodyPolicy(const QStringList& path, bool signedIn);

private:
    Response download(const Bucket& bucket, const QString& name);
    /// Stores the body as `name`; `sender`, when given, is recorded as the account that added it.
    Response upload(const Request& request, const Bucket& bucket, const QString& name, bool replace,
                    const QString& sender = {});
    Response list(const Request& request, const QString& bucketName, const Identity& who);

    Database& m_db;
    DatabasePool& m_pool;
    const BackendConfig& m_config;
};

/// The object key made of decoded path segments, or none when it is no plain name, as the hosted
/// deployment's storage rule has it (platform::isPlainObjectName, which the application's uploads keep too): a
/// segment holds "/" or a control character, the key is longer than 1024 characters, or, once look-alike
/// characters are read as what they stand for (a full-width dot as a dot), it holds "\" or a percent escape
/// ("%2e") or a part that is empty, "." or "..".
std::optional<QString> objectKey(const QStringList& segments);

/// Whether `text` is a user id: a UUID in its 8-4-4-4-12 hexadecimal form.
bool isUserId(const QString& text);

}  // namespace corvane::backend
