/*
 * Stores a revision as JSON with both fields required on reading, and accepts a save number only
 * from 0 to the largest 64-bit value.
 */
#include "store/core/FolioRevision.h"

#include "model/Json.h"

#include <limits>

namespace corvane::store {

void readJson(const json::Reader& r, FolioRevision& out) {
    r.required("copyID", out.copyID)
        .requiredWithin("number", out.number, std::int64_t(0), std::numeric_limits<std::int64_t>::max());
}

void writeJson(json::Writer& w, const FolioRevision& value) {
    w.field("copyID", value.copyID).field("number", value.number);
}

}  // namespace corvane::store
