/*
 * Maps the token pair to JSON and back under the same two keys; reading requires both to be
 * present.
 */
#include "services/TokenStore.h"

#include "model/Json.h"

namespace corvane::services {

void readJson(const json::Reader& r, SessionTokens& out) {
    r.required("accessToken", out.accessToken).required("refreshToken", out.refreshToken);
}

void writeJson(json::Writer& w, const SessionTokens& v) {
    w.field("accessToken", v.accessToken).field("refreshToken", v.refreshToken);
}

}  // namespace corvane::services
