/*
 * Hashes a tag and converts it to and from its JSON record.
 */
#include "model/TagDef.h"

#include "model/Json.h"

#include <QHash>

namespace corvane {

size_t qHash(const TagDef& tag, size_t seed) noexcept {
    // Hashing has_value() as well gives an absent colour and an empty text different input, as
    // operator== also tells them apart.
    return qHashMulti(seed, tag.id, tag.name, tag.key, tag.colorHex.has_value(), tag.colorHex.value_or(QString()));
}

void readJson(const json::Reader& r, TagDef& out) {
    r.required("id", out.id).required("name", out.name).required("key", out.key).field("colorHex", out.colorHex);
}

void writeJson(json::Writer& w, const TagDef& value) {
    w.field("id", value.id).field("name", value.name).field("key", value.key).optional("colorHex", value.colorHex);
}

}  // namespace corvane
