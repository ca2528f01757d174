/*
 * Reads and writes a photo's record and its optional crop as JSON. The photo's keys may each be
 * missing, while a crop that is present must be complete.
 */
#include "model/ImageItem.h"

#include "model/Json.h"

namespace corvane {

// All four keys are required, so a partial rectangle is refused and never completed with defaults.
// The values are not checked against any range here.
void readJson(const json::Reader& r, CropRect& out) {
    r.required("x", out.x).required("y", out.y).required("w", out.w).required("h", out.h);
}

void writeJson(json::Writer& w, const CropRect& value) {
    w.field("x", value.x).field("y", value.y).field("w", value.w).field("h", value.h);
}

// Without an id key the record cannot be matched by ids saved elsewhere, so the writer always
// includes it.
void readJson(const json::Reader& r, ImageItem& out) {
    r.field("id", out.id)
        .field("filename", out.filename)
        .field("originalPath", out.originalPath)
        .field("displayPath", out.displayPath)
        .field("thumbnailPath", out.thumbnailPath)
        .field("decision", out.decision)
        .field("isFavorite", out.isFavorite)
        .field("pixelWidth", out.pixelWidth)
        .field("pixelHeight", out.pixelHeight)
        .field("tagIDs", out.tagIDs)
        .field("blackAndWhite", out.blackAndWhite)
        .field("crop", out.crop);
}

// The crop is written only when present, so an uncropped photo reads back without one and not with
// an empty rectangle.
void writeJson(json::Writer& w, const ImageItem& value) {
    w.field("id", value.id)
        .field("filename", value.filename)
        .field("originalPath", value.originalPath)
        .field("displayPath", value.displayPath)
        .field("thumbnailPath", value.thumbnailPath)
        .field("decision", value.decision)
        .field("isFavorite", value.isFavorite)
        .field("pixelWidth", value.pixelWidth)
        .field("pixelHeight", value.pixelHeight)
        .field("tagIDs", value.tagIDs)
        .field("blackAndWhite", value.blackAndWhite)
        .optional("crop", value.crop);
}

}  // namespace corvane
