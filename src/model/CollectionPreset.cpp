/*
 * Stores a package as JSON and reads it back; both functions must use the same three key names.
 */
#include "model/CollectionPreset.h"

#include "model/Json.h"

namespace corvane {

void readJson(const json::Reader& r, CollectionPreset& out) {
    r.required("id", out.id).required("name", out.name).required("price", out.price);
}

void writeJson(json::Writer& w, const CollectionPreset& value) {
    w.field("id", value.id).field("name", value.name).field("price", value.price);
}

}  // namespace corvane
