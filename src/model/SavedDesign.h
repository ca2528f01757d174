#pragma once
// A design saved to the Buy screen's Designs pane. Until the Buy screen interprets it, the record is kept
// as the JSON object it was read as, and written back unchanged.

#include "model/Json.h"

namespace corvane {

struct SavedDesign {
    json::Value raw = json::Value::object();
    bool operator==(const SavedDesign&) const = default;
};

inline void readJson(const json::Reader& r, SavedDesign& out) { out.raw = r.object(); }
inline void writeJson(json::Writer& w, const SavedDesign& value) {
    for (auto it = value.raw.begin(); it != value.raw.end(); ++it) w.field(it.key(), it.value());
}

}  // namespace corvane
