/*
 * Turns the suppliers' rows into the built-in colour lists, builds the built-in album type from
 * them, answers lookups on colours, options and text fields, and maps these types to and from
 * JSON. Row tables pass through appendRows and fromCatalogueRow into two lists that are built once
 * and then shared; makeBuiltIn copies those lists into the type it returns. In the JSON part each
 * readJson has a writeJson with the same keys, so a key changed in one must change in the other,
 * or saved values are no longer found.
 */
#include "model/AlbumType.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace corvane {

namespace {

// Catalogue rows "hex|name|code|texture", exactly as the suppliers list them.
constexpr std::string_view kCloudLeatheretteRows[] = {
    "#F2F1EE|White|FN100|cloud_40.jpg",
    "#D9DAD8|Light Grey|FN997|cloud_01.jpg",
    "#F2C9CC|Pink|FN414|cloud_03.jpg",
    "#EAD3CC|Powder Pink|FN996|cloud_04.jpg",
    "#D8C7A8|Light Hazel|FN476|cloud_05.jpg",
    "#C7A982|Hazel|FN4916|cloud_06.jpg",
    "#D2D4D5|Ice Grey|FN412|cloud_31.jpg",
    "#C9C3B8|Warm Grey|FN808|cloud_30.jpg",
    "#B8A9A6|Pink Powder Grey|FN919|cloud_36.jpg",
    "#BFB6A2|Sand|FN998|cloud_33.jpg",
    "#9C9088|Light Moka|FN442|cloud_10.jpg",
    "#6F5F52|Moka|FN368|cloud_11.jpg",
    "#8E9286|Green Grey|FN286|cloud_34.jpg",
    "#837A6E|Brown Grey|FN419|cloud_32.jpg",
    "#6E6E6A|Smoke Grey|FN482|cloud_12.jpg",
    "#6B4A38|Chocolate|FN4655|cloud_07.jpg",
    "#5E4634|Brown|FN308|cloud_28.jpg",
    "#4A382C|Dark Brown|FN4654|cloud_29.jpg",
    "#EFD23A|Yellow Citron|FN001|cloud_14.jpg",
    "#F3B937|Sunny Yellow|FN280|cloud_19.jpg",
    "#F0A24A|Light Orange|FN276|cloud_35.jpg",
    "#E8662F|Orange|FN475|cloud_21.jpg",
    "#E0332A|Red Parrot|FN479|cloud_08.jpg",
    "#DD5A52|Red Coral|FN920|cloud_09.jpg",
    "#C8D26A|Light Lime|FN918|cloud_25.jpg",
    "#9DB089|Sage Green|FN279|cloud_18.jpg",
    "#C7A6D0|Lilac|FN141|cloud_38.jpg",
    "#B0A6D8|Light Violet|FN994|cloud_24.jpg",
    "#7A4F9E|Purple|FN4864|cloud_27.jpg",
    "#C8438C|Fuchsia|FN004|cloud_39.jpg",
    "#AEC9E6|Powder Blue|FN966|cloud_02.jpg",
    "#5FA89C|Bluish-Green|FN144|cloud_17.jpg",
    "#9AB84E|Lime|FN704|cloud_22.jpg",
    "#4E8A96|Greenish Blue|FN143|cloud_16.jpg",
    "#4FB39A|Water Green|FN005|cloud_26.jpg",
    "#3E9A5E|Green|FN142|cloud_37.jpg",
    "#3E92C9|Deep Sky Blue|FN003|cloud_15.jpg",
    "#2E5FA8|Blue|FN915|cloud_23.jpg",
    "#1E5A6E|Peacock Blue|FN417|cloud_20.jpg",
    "#1C1C1C|Black|FN02|cloud_13.jpg",
};

// These rows stop after the name, so fromCatalogueRow leaves code and texture empty: such a colour
// shows as "Natural" alone and has no texture file.
constexpr std::string_view kLinenFabricRows[] = {
    "#E7E0CF|Natural",   "#EEE8DA|Ivory",  "#D9CAB1|Beige",    "#CEC0A7|Sand",     "#B8AE9B|Linen Taupe",
    "#D7D5CD|Pale Grey", "#9BA1A1|Slate",  "#A7855F|Tan",      "#5F4C3F|Walnut",   "#B6463F|Red",
    "#4B6EA1|Blue",      "#2F6C4F|Forest", "#6F2D3F|Burgundy", "#2F2D2C|Charcoal",
};

// Four-part rows again, used for the ribbon list only. Their order counts: the first row is what
// resolveColourID falls back to.
constexpr std::string_view kCottonRows[] = {
    "#F2F0EC|White|TC01|cotone_01.jpg",      "#EDE3CB|Cream|TC02|cotone_02.jpg",
    "#D8C7A6|Sand|TC03|cotone_03.jpg",       "#B8A9A6|Pink Powder Grey|TC04|cotone_04.jpg",
    "#9C9088|Light Moka|TC05|cotone_05.jpg", "#6F5F52|Moka|TC06|cotone_06.jpg",
    "#C13A33|Red|TC07|cotone_07.jpg",        "#B9A6CE|Lilac|TC08|cotone_08.jpg",
    "#E59BB4|Pink|TC09|cotone_09.jpg",       "#9DB089|Sage Green|TC10|cotone_10.jpg",
    "#4E9A92|Blue Green|TC11|cotone_11.jpg", "#5A7396|Denim|TC12|cotone_12.jpg",
    "#2E5FA8|Blue|TC13|cotone_13.jpg",       "#3E4044|Anthracite Grey|TC14|cotone_14.jpg",
    "#1C1C1C|Black|TC15|cotone_15.jpg",
};

// Adds to the end of `out` and clears nothing, so several tables can go into one list, each with
// its own material. The view's size is passed along because a string_view does not promise a
// closing null character.
void appendRows(std::vector<AlbumColour>& out, std::span<const std::string_view> rows, const QString& material) {
    for (std::string_view row : rows)
        out.push_back(AlbumColour::fromCatalogueRow(QString::fromUtf8(row.data(), qsizetype(row.size())), material));
}

// Leatherette goes in before linen, so the list opens with White FN100. That is the colour
// resolveColourID gives for this list when no listed colour is preferred; swapping the two calls
// would change it to linen's Natural.
std::vector<AlbumColour> buildAlbumColours() {
    std::vector<AlbumColour> colours;
    appendRows(colours, kCloudLeatheretteRows, QStringLiteral("Cloud Leatherette"));
    appendRows(colours, kLinenFabricRows, QStringLiteral("Linen Fabric"));
    return colours;
}

std::vector<AlbumColour> buildRibbonColours() {
    std::vector<AlbumColour> colours;
    appendRows(colours, kCottonRows, QStringLiteral("Cotton"));
    return colours;
}

// Sets only the two sides, both to the same value: squareSize(8) is 8 by 8 inches. The price and
// id stay as a new AlbumSize has them.
AlbumSize squareSize(double inches) {
    AlbumSize size;
    size.widthInches = inches;
    size.heightInches = inches;
    return size;
}

}  // namespace

// ---- AlbumColour -----------------------------------------------------------------------------------------

QString AlbumColour::displayName() const {
    // "White" with code "FN100" gives "White (FN100)"; without a code the brackets are left out
    // too.
    if (code.isEmpty()) return name;
    return name + QStringLiteral(" (") + code + QLatin1Char(')');
}

// The colour stores just the file name, and the swatches folder is joined on at each call, so no
// full path is kept in the colour or its JSON. nullopt tells the caller that there is no texture
// to show, only the hex colour.
std::optional<QString> AlbumColour::textureURL() const {
    if (texture.isEmpty()) return std::nullopt;
    return platform::fileInFolder(platform::DataFolders::albumSwatchesFolder(), texture);
}

// Function-local statics: built on first use, and C++ guarantees one thread builds them while others wait.
const std::vector<AlbumColour>& AlbumColour::builtInAlbumColours() {
    // Callers get a reference to this one const list, so a built-in colour has the same id on each
    // call while the program runs.
    static const std::vector<AlbumColour> colours = buildAlbumColours();
    return colours;
}

const std::vector<AlbumColour>& AlbumColour::builtInRibbonColours() {
    static const std::vector<AlbumColour> colours = buildRibbonColours();
    return colours;
}

// Splits at "|" and takes the parts by position: hex, name, code, texture. A short row is allowed:
// "#E7E0CF|Natural" splits into two parts, so parts 2 and 3 come out as empty strings. Parts after
// the fourth are ignored. The id does not come from the row.
AlbumColour AlbumColour::fromCatalogueRow(const QString& row, const QString& material) {
    const QStringList parts = row.split(QLatin1Char('|'));
    // The bounds check is what lets short rows through, since QStringList::at() must not be called
    // with an index past the end.
    const auto part = [&parts](qsizetype i) { return i < parts.size() ? parts.at(i) : QString(); };
    AlbumColour colour;
    colour.hex = part(0);
    colour.name = part(1);
    colour.code = part(2);
    colour.texture = part(3);
    colour.material = material;
    return colour;
}

// ---- AlbumOptionGroup, AlbumTextField ----------------------------------------------------------------------

QString AlbumOptionGroup::choiceKey() const { return json::uuidText(id); }

// A choice stored under this group's key wins over defaultEntry, even when it is empty: an empty
// stored choice gives nullopt and does not fall back to the default. The default counts only while
// the map has no entry for the group.
std::optional<QString> AlbumOptionGroup::chosenEntry(const std::map<QString, QString>& optionChoices) const {
    const auto it = optionChoices.find(choiceKey());
    const QString& entry = it != optionChoices.end() ? it->second : defaultEntry;
    if (entry.isEmpty()) return std::nullopt;
    return entry;
}

// An entry without a price of its own costs nothing extra. The lookup uses the entry's exact text,
// so a renamed entry needs its key in `prices` renamed as well.
double AlbumOptionGroup::price(const QString& entry) const {
    const auto it = prices.find(entry);
    return it != prices.end() ? it->second : 0.0;
}

// Made from the id rather than the title, so text typed for a field stays attached to it when the
// title is edited.
QString AlbumTextField::valueKey() const { return json::uuidText(id); }

// ---- AlbumType -------------------------------------------------------------------------------------------

AlbumType AlbumType::makeBuiltIn() {
    // Sets only what differs from a new AlbumType; options, the default colour ids and the
    // remaining switches keep their initial values.
    AlbumType type;
    type.name = QStringLiteral("Go book");
    type.isDefault = true;
    type.sizes = {squareSize(8), squareSize(10), squareSize(12)};
    AlbumTextField title;
    title.title = QStringLiteral("Front cover title");
    type.textFields = {title};
    // Each assignment copies the shared list, so editing this type's colours leaves the built-in
    // lists alone. Cover, spine and box colours are copies of the same list, so one id can be
    // found in all three.
    type.coverColours = AlbumColour::builtInAlbumColours();
    type.spineColours = AlbumColour::builtInAlbumColours();
    type.boxColours = AlbumColour::builtInAlbumColours();
    type.ribbonColours = AlbumColour::builtInRibbonColours();
    type.boxMode = AlbumBoxMode::clear;
    return type;
}

// Settles which colour id to use: none for an empty list, the preferred one if it is listed,
// otherwise the first. With colours A, B and C, preferring B gives B, while preferring an unlisted
// D, or nothing, gives A.
std::optional<QUuid> AlbumType::resolveColourID(const std::optional<QUuid>& preferred,
                                                const std::vector<AlbumColour>& colours) {
    if (colours.empty()) return std::nullopt;
    // With a single colour the preference cannot change the answer, so the search is skipped.
    if (colours.size() == 1) return colours.front().id;
    if (preferred) {
        // A preferred id may belong to a colour that this list does not hold, so it is returned
        // only after it is found here.
        const bool listed =
            std::ranges::any_of(colours, [&preferred](const AlbumColour& c) { return c.id == *preferred; });
        if (listed) return preferred;
    }
    return colours.front().id;
}

// ---- JSON ------------------------------------------------------------------------------------------------

void readJson(const json::Reader& r, AlbumColour& out) {
    // The id is read back with the rest because resolveColourID compares ids, never names or hex
    // values.
    r.field("id", out.id)
        .field("name", out.name)
        .field("hex", out.hex)
        .field("material", out.material)
        .field("code", out.code)
        .field("texture", out.texture);
}

// `texture` is written as the bare file name; textureURL() adds the folder when the colour is
// used.
void writeJson(json::Writer& w, const AlbumColour& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("hex", value.hex)
        .field("material", value.material)
        .field("code", value.code)
        .field("texture", value.texture);
}

void readJson(const json::Reader& r, AlbumSize& out) {
    r.field("id", out.id)
        .field("widthInches", out.widthInches)
        .field("heightInches", out.heightInches)
        .field("price", out.price);
}

void writeJson(json::Writer& w, const AlbumSize& value) {
    w.field("id", value.id)
        .field("widthInches", value.widthInches)
        .field("heightInches", value.heightInches)
        .field("price", value.price);
}

// `prices` is keyed by the text of the entries, so the two fields have to be read from matching
// data for price() to find anything.
void readJson(const json::Reader& r, AlbumOptionGroup& out) {
    r.field("id", out.id)
        .field("title", out.title)
        .field("entries", out.entries)
        .field("prices", out.prices)
        .field("defaultEntry", out.defaultEntry);
}

// The id has to survive saving: choiceKey() is derived from it, and chosenEntry() would miss
// choices stored under the old key if it changed.
void writeJson(json::Writer& w, const AlbumOptionGroup& value) {
    w.field("id", value.id)
        .field("title", value.title)
        .field("entries", value.entries)
        .field("prices", value.prices)
        .field("defaultEntry", value.defaultEntry);
}

void readJson(const json::Reader& r, AlbumTextField& out) {
    r.field("id", out.id).field("title", out.title).field("required", out.required);
}

// As with option groups, the id is the part that valueKey() depends on; title and required can
// change without losing typed text.
void writeJson(json::Writer& w, const AlbumTextField& value) {
    w.field("id", value.id).field("title", value.title).field("required", value.required);
}

// The lists of sizes, options, text fields and colours hold the types whose readers stand above,
// so a field added to one of those belongs in its own pair of functions, not here.
void readJson(const json::Reader& r, AlbumType& out) {
    r.field("id", out.id)
        .field("name", out.name)
        .field("isDefault", out.isDefault)
        .field("sizes", out.sizes)
        .field("options", out.options)
        .field("textFields", out.textFields)
        .field("coverColours", out.coverColours)
        .field("defaultCoverColourID", out.defaultCoverColourID)
        .field("allowPhotoCover", out.allowPhotoCover)
        .field("hasSpine", out.hasSpine)
        .field("spineColours", out.spineColours)
        .field("defaultSpineColourID", out.defaultSpineColourID)
        .field("hasRibbon", out.hasRibbon)
        .field("ribbonColours", out.ribbonColours)
        .field("defaultRibbonColourID", out.defaultRibbonColourID)
        .field("boxMode", out.boxMode)
        .field("boxColours", out.boxColours)
        .field("defaultBoxColourID", out.defaultBoxColourID);
}

// The four default colour ids are written with optional() though readJson takes them with field();
// another default id of this kind needs the same two calls.
void writeJson(json::Writer& w, const AlbumType& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("isDefault", value.isDefault)
        .field("sizes", value.sizes)
        .field("options", value.options)
        .field("textFields", value.textFields)
        .field("coverColours", value.coverColours)
        .optional("defaultCoverColourID", value.defaultCoverColourID)
        .field("allowPhotoCover", value.allowPhotoCover)
        .field("hasSpine", value.hasSpine)
        .field("spineColours", value.spineColours)
        .optional("defaultSpineColourID", value.defaultSpineColourID)
        .field("hasRibbon", value.hasRibbon)
        .field("ribbonColours", value.ribbonColours)
        .optional("defaultRibbonColourID", value.defaultRibbonColourID)
        .field("boxMode", value.boxMode)
        .field("boxColours", value.boxColours)
        .optional("defaultBoxColourID", value.defaultBoxColourID);
}

}  // namespace corvane
