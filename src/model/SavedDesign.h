#pragma once
// A design saved to the Buy screen's Designs pane. Until the Buy screen interprets it, the record is kept
// as the JSON object it was read as, and written back unchanged.

#include "model/JsonFwd.h"

#include <memory>

namespace corvane {

/// A JSON object kept whole as it was read. Copies share the object, which is never changed in place
/// (a new one replaces it), so copying a record that holds one costs nothing. Any thread.
class RawJsonObject {
public:
    RawJsonObject();  ///< the empty object
    /// Keeps `object`, which must be a JSON object.
    explicit RawJsonObject(json::Value object);
    const json::Value& value() const { return *m_value; }
    bool operator==(const RawJsonObject& other) const;

private:
    std::shared_ptr<const json::Value> m_value;
};

struct SavedDesign {
    RawJsonObject raw;
    bool operator==(const SavedDesign&) const = default;
};

void readJson(const json::Reader& r, SavedDesign& out);
void writeJson(json::Writer& w, const SavedDesign& value);

}  // namespace corvane
