/*
 * Supplies the starting values and small list edits behind the album-type and print-box-type
 * editors. The factories build whole records in memory, and the edit functions change only the
 * lists and ids passed to them by reference, so a result lasts only if the caller saves it. Both
 * type factories take their single size from newAlbumSize, and the lid helpers look at nothing but
 * the first entry of their list.
 */
#include "settings/catalogue/TypeEditorRules.h"

#include "model/Colour.h"

namespace corvane::settings {

QString typeChipTitle(const QString& name) { return name.isEmpty() ? QStringLiteral("Untitled") : name; }

AlbumSize newAlbumSize(double heightInches) {
    AlbumSize size;
    size.widthInches = 8;
    size.heightInches = heightInches;
    size.price = 0;
    return size;
}

AlbumType newAlbumType() {
    AlbumType type;
    type.name = QStringLiteral("New album");
    type.isDefault = false;
    AlbumSize size = newAlbumSize(10);
    // newAlbumSize fixes the width at 8, so the square 10 × 10 start needs this second assignment.
    size.widthInches = 10;
    type.sizes = {size};
    type.coverColours = AlbumColour::builtInAlbumColours();
    type.spineColours = AlbumColour::builtInAlbumColours();
    type.boxColours = AlbumColour::builtInAlbumColours();
    type.ribbonColours = AlbumColour::builtInRibbonColours();
    type.allowPhotoCover = true;
    type.hasSpine = true;
    type.hasRibbon = true;
    type.boxMode = AlbumBoxMode::clear;
    return type;
}

PrintBoxType newPrintBoxType() {
    PrintBoxType type;
    type.name = QStringLiteral("New box");
    type.isDefault = false;
    type.sizes = {newAlbumSize(10)};
    type.logoPath.reset();
    type.logoScale = 0.5;
    type.logoX = 0.5;
    type.logoY = 0.42;
    type.logoAlways = false;
    type.textX = 0.5;
    type.textY = 0.85;
    type.colours = AlbumColour::builtInAlbumColours();
    type.defaultColourID.reset();
    return type;
}

AlbumColour newAlbumColour() {
    AlbumColour colour;
    colour.name = QStringLiteral("New colour");
    colour.hex = QStringLiteral("#CFC9C0");
    colour.material = QStringLiteral("Cloud Leatherette");
    return colour;
}

void toggleDefaultColour(std::optional<QUuid>& defaultID, const QUuid& id) {
    // An absent default equals no id, so it gets set; a different id replaces the old default in
    // one call.
    if (defaultID == id)
        defaultID.reset();
    else
        defaultID = id;
}

void removeColour(std::vector<AlbumColour>& colours, std::optional<QUuid>& defaultID, const QUuid& id,
                  DefaultOnRemove rule) {
    std::erase_if(colours, [&](const AlbumColour& c) { return c.id == id; });
    // This runs even when no colour matched, so with `clear` a default equal to `id` goes although
    // the list had no such colour.
    if (rule == DefaultOnRemove::clear && defaultID == id) defaultID.reset();
}

double lidPreviewAspect(const std::vector<AlbumSize>& sizes) {
    if (sizes.empty()) return 1.3;
    // The floor prevents a division by zero and a negative aspect: 8 wide and 10 high gives 0.8,
    // while 8 wide and 0 high gives 80.
    return sizes.front().widthInches / std::max(sizes.front().heightInches, 0.1);
}

QColor lidPreviewColour(const std::vector<AlbumColour>& colours) {
    if (colours.empty()) return QColor::fromRgbF(0.25f, 0.25f, 0.25f);
    return parseHexColour(colours.front().hex);
}

}  // namespace corvane::settings
