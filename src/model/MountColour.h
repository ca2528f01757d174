#pragma once
// A mount-board colour of the studio's catalogue (MountColour) and the five built-in colours.
// Plain value; the settings record holds the studio's list, read on the main thread.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane {

struct MountColour {
    QUuid id = QUuid::createUuid();     ///< required when read
    QString name;                       ///< required when read
    QString fillHex;                    ///< colour text of the board's face; required when read
    std::optional<QString> keylineHex;  ///< colour text of the line round the opening; absent: none

    bool operator==(const MountColour&) const = default;

    /// Black, Black with white keyline, Grey, White, Cream, in this order. Built once per run on first use
    /// (safe from any thread) with fresh random identifiers that then stay the same until the program ends.
    static const std::vector<MountColour>& builtInMountColours();
};

/// "id", "name" and "fillHex" are required (missing, null or of the wrong type fails the colour and whatever
/// holds it); "keylineHex" is optional and written only when present.
void readJson(const json::Reader& r, MountColour& out);
void writeJson(json::Writer& w, const MountColour& value);

}  // namespace corvane
