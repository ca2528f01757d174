#pragma once
// Object storage below "/storage/v1/object/": uploads (POST creates, or replaces with "x-upsert: true";
// PUT replaces) and downloads (also in the "authenticated/<bucket>/…" form). Objects are blobs in the
// database, addressed by bucket, owning account and a checked key, never by a file path; an upload is
// copied in from its spooled file piece by piece. Owned by BackendService; server thread only.

#include "core/BackendConfig.h"
#include "core/Database.h"
#include "core/HttpMessage.h"
#include "core/Identity.h"

#include <QStringList>

#include <optional>

namespace corvane::backend {

class ObjectStorage {
public:
    ObjectStorage(Database& db, const BackendConfig& config) : m_db(db), m_config(config) {}

    /// Answers a request whose path below "/storage/v1/object/" is `path`.
    Response handle(const Request& request, QStringList path, const Identity& who);

    /// The body limit of an upload to `path` (below "/storage/v1/object/"): what the bucket holds, streamed
    /// to disk; a small one in memory for an unknown bucket, and for an account bucket when the caller is
    /// not `signedIn`, as such uploads are refused anyway.
    static BodyPolicy bodyPolicy(const QStringList& path, bool signedIn);

private:
    Database& m_db;
    const BackendConfig& m_config;
};

/// The object key made of decoded path segments, or none when a segment is empty, "." or "..", holds
/// "/", "\" or a control character, or the key is longer than 1024 characters.
std::optional<QString> objectKey(const QStringList& segments);

}  // namespace corvane::backend
