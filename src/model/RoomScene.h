#pragma once
// A room photo on which products are shown on the wall at true scale. A plain value held in the studio
// settings' room list; the store keeps it on the main thread.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

struct RoomScene {
    QUuid id = QUuid::createUuid();
    QString name;
    QString filename;  ///< bare file name of the photo in the rooms folder
    /// Image pixels per inch of wall; absent while the room is not calibrated (the room view skips it).
    std::optional<double> pixelsPerInch;
    /// Midpoint of the reference line drawn during calibration, as the calibration sheet records it.
    std::optional<double> lineMidX;
    std::optional<double> lineMidY;

    bool operator==(const RoomScene&) const = default;
};

/// "id", "name" and "filename" are required: a room without them fails to read.
void readJson(const json::Reader& r, RoomScene& out);
void writeJson(json::Writer& w, const RoomScene& value);

}  // namespace corvane
