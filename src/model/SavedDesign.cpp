#include "model/SavedDesign.h"

#include "model/Json.h"

namespace corvane {

RawJsonObject::RawJsonObject() : RawJsonObject(json::Value::object()) {}

RawJsonObject::RawJsonObject(json::Value object) : m_value(std::make_shared<const json::Value>(std::move(object))) {}

bool RawJsonObject::operator==(const RawJsonObject& other) const {
    return m_value == other.m_value || *m_value == *other.m_value;
}

void readJson(const json::Reader& r, SavedDesign& out) { out.raw = RawJsonObject(r.object()); }

void writeJson(json::Writer& w, const SavedDesign& value) {
    const json::Value& raw = value.raw.value();
    for (auto it = raw.begin(); it != raw.end(); ++it) w.field(it.key(), it.value());
}

}  // namespace corvane
