/*
 * Maps a room to and from its JSON record. Both functions must use the same key texts, or a value
 * that was written would not be found when the record is read back.
 */
#include "model/RoomScene.h"

#include "model/Json.h"

namespace corvane {

void readJson(const json::Reader& r, RoomScene& out) {
    r.required("id", out.id)
        .required("name", out.name)
        .required("filename", out.filename)
        .field("pixelsPerInch", out.pixelsPerInch)
        .field("lineMidX", out.lineMidX)
        .field("lineMidY", out.lineMidY);
}

void writeJson(json::Writer& w, const RoomScene& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("filename", value.filename)
        .optional("pixelsPerInch", value.pixelsPerInch)
        .optional("lineMidX", value.lineMidX)
        .optional("lineMidY", value.lineMidY);
}

}  // namespace corvane
