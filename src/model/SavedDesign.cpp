/*
 * Converts a saved design to and from its JSON record and compares two designs for the pane. The
 * key texts of reader and writer must stay the same.
 */
#include "model/SavedDesign.h"

#include "model/Json.h"

namespace corvane {

// Two designs that differ only in their slots or outer size compare equal, so this cannot detect
// such a change. Prices are compared exactly, without a tolerance.
bool SavedDesign::operator==(const SavedDesign& other) const {
    return id == other.id && imageFile == other.imageFile && title == other.title && sizeText == other.sizeText &&
           price == other.price;
}

void readJson(const json::Reader& r, SavedDesign& out) {
    r.required("id", out.id)
        .required("title", out.title)
        .required("sizeText", out.sizeText)
        .required("price", out.price)
        .required("imageFile", out.imageFile)
        .required("design", out.design)
        .field("outerW", out.outerW)
        .field("outerH", out.outerH);
}

void writeJson(json::Writer& w, const SavedDesign& value) {
    w.field("id", value.id)
        .field("title", value.title)
        .field("sizeText", value.sizeText)
        .field("price", value.price)
        .field("imageFile", value.imageFile)
        .field("design", value.design)
        .optional("outerW", value.outerW)
        .optional("outerH", value.outerH);
}

}  // namespace corvane
