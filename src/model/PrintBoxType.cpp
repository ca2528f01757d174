/*
 * Builds the ready-made print-box type, picks a type's starting colour and maps a type to and from
 * JSON. The ready-made type is assembled from default-constructed album records with a few fields
 * filled in, and its starting colour is left open for the shared album rule to resolve. The reader
 * and writer name the same fifteen keys, so a key changed in one must be changed in the other.
 */
#include "model/PrintBoxType.h"

#include "model/Json.h"

namespace corvane {

namespace {

// The rest of AlbumSize keeps its defaults, its identifier among them.
AlbumSize boxSize(double width, double height) {
    AlbumSize size;
    size.widthInches = width;
    size.heightInches = height;
    return size;
}

}  // namespace

std::optional<QUuid> PrintBoxType::resolvedDefaultColourID() const {
    return AlbumType::resolveColourID(defaultColourID, colours);
}

PrintBoxType PrintBoxType::makeBuiltIn() {
    PrintBoxType type;
    type.name = QStringLiteral("Print box");
    type.isDefault = true;
    // Width by height: the last size is a landscape box.
    type.sizes = {boxSize(5, 7), boxSize(8, 10), boxSize(12, 8)};
    AlbumOptionGroup prints;
    prints.title = QStringLiteral("Prints included");
    prints.entries = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("50")};
    type.options = {prints};
    AlbumTextField engraving;
    engraving.title = QStringLiteral("Engraving");
    type.textFields = {engraving};
    // Only the list is filled: defaultColourID stays absent, so resolvedDefaultColourID() hands
    // the album rule no preferred colour for this type.
    type.colours = AlbumColour::builtInAlbumColours();
    return type;
}

void readJson(const json::Reader& r, PrintBoxType& out) {
    r.field("id", out.id)
        .field("name", out.name)
        .field("isDefault", out.isDefault)
        .field("sizes", out.sizes)
        .field("logoPath", out.logoPath)
        .field("logoScale", out.logoScale)
        .field("logoX", out.logoX)
        .field("logoY", out.logoY)
        .field("logoAlways", out.logoAlways)
        .field("textX", out.textX)
        .field("textY", out.textY)
        .field("options", out.options)
        .field("textFields", out.textFields)
        .field("colours", out.colours)
        .field("defaultColourID", out.defaultColourID);
}

void writeJson(json::Writer& w, const PrintBoxType& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("isDefault", value.isDefault)
        .field("sizes", value.sizes)
        .optional("logoPath", value.logoPath)
        .field("logoScale", value.logoScale)
        .field("logoX", value.logoX)
        .field("logoY", value.logoY)
        .field("logoAlways", value.logoAlways)
        .field("textX", value.textX)
        .field("textY", value.textY)
        .field("options", value.options)
        .field("textFields", value.textFields)
        .field("colours", value.colours)
        .optional("defaultColourID", value.defaultColourID);
}

}  // namespace corvane
