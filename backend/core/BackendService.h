#pragma once
// The whole backend behind one call: checks the publishable API key of every request, works out who
// the caller is from the bearer token, and hands the request to authentication, tables or storage.
// Owned by BackendServer; server thread only.

#include "core/AuthService.h"
#include "core/BackendConfig.h"
#include "core/Database.h"
#include "core/HttpMessage.h"
#include "core/ObjectStorage.h"
#include "core/RestTables.h"

namespace corvane::backend {

class BackendService {
public:
    BackendService(Database& db, const BackendConfig& config);

    /// The answer to `request`. Never throws: a database failure is a 500 answer.
    Response handle(const Request& request);

    /// How much body the request whose head is `head` may carry: what its route takes (a table's row, an
    /// object of a bucket, an account request). A request that is refused whatever its body (no valid
    /// API key, an account bucket without a signed-in caller) may carry only a small one.
    BodyPolicy bodyPolicy(const Request& head) const;

    RestTables& tables() { return m_tables; }

private:
    Response route(const Request& request);

    const BackendConfig& m_config;
    AuthService m_auth;
    RestTables m_tables;
    ObjectStorage m_storage;
};

}  // namespace corvane::backend
