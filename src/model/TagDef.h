#pragma once
// A tag the photographer puts on photos, applied with its key and shown as a chip in its colour. Plain
// value: the studio's tags live in the settings record, a Folio's own tags in the Folio.

#include "model/JsonFwd.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

struct TagDef {
    QUuid id = QUuid::createUuid();
    QString name;
    QString key;                      ///< the keyboard key that applies the tag, such as "d"; empty when none
    std::optional<QString> colorHex;  ///< "#" and six hex digits; absent: no colour of its own

    bool operator==(const TagDef&) const = default;
};

/// Hashes all fields, consistent with operator==.
size_t qHash(const TagDef& tag, size_t seed = 0) noexcept;

// "id", "name" and "key" are required on reading; "colorHex" is optional and written only when present.
void readJson(const json::Reader& r, TagDef& out);
void writeJson(json::Writer& w, const TagDef& value);

}  // namespace corvane
