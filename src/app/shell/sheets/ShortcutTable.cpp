#include "app/shell/sheets/ShortcutTable.h"

#include "ui/TagColour.h"
#include "ui/Tokens.h"

namespace corvane::app {

namespace {

ShortcutRow row(QStringList keys, const char* desc) { return {std::move(keys), QString::fromUtf8(desc)}; }

const QString& ctrl() { return kControlCap; }
const QString shift = QStringLiteral("\u21E7");
const QString minus = QStringLiteral("\u2212");
const QString click = QStringLiteral("Click");

std::vector<ShortcutGroup> makeGroups() {
    const auto k = [](const char* key) { return QString::fromUtf8(key); };
    // One row per line, as the sheet lists them.
    // clang-format off
    return {
        {QStringLiteral("General"),
         QStringLiteral("command"),
         {row({ctrl(), k("N")}, "New Folio"),
          row({ctrl(), k("O")}, "Open Folio\u2026"),
          row({ctrl(), k("S")}, "Save Folio"),
          row({shift, ctrl(), k("S")}, "Save Folio As\u2026"),
          row({ctrl(), k("I")}, "Import images"),
          row({ctrl(), k(",")}, "Settings"),
          row({shift, ctrl(), k("C")}, "View Cart (from anywhere)"),
          row({ctrl(), k("/")}, "This shortcuts list")}},
        {QStringLiteral("Switch section"),
         QStringLiteral("square.grid.2x2"),
         {row({ctrl(), k("1")}, "Show"),
          row({ctrl(), k("2")}, "Choose"),
          row({ctrl(), k("3")}, "Buy"),
          row({ctrl(), k("4")}, "Make"),
          row({ctrl(), k("+")}, "Larger thumbnails (Choose / Buy)"),
          row({ctrl(), minus}, "Smaller thumbnails (Choose / Buy)")}},
        {QStringLiteral("Choose"),
         QStringLiteral("checklist"),
         {row({ctrl(), click}, "Add / remove a photo from the comparison"),
          row({shift, click}, "Highlight a range"),
          row({ctrl(), k("A")}, "Select all visible"),
          row({ctrl(), k("D")}, "Deselect all"),
          row({k("\u2190"), k("\u2192")}, "Step through photos (single-photo review)"),
          row({k("1"), k("2"), k("3")}, "Bucket Yes / Maybe / No"),
          row({k("+"), minus}, "Zoom the enlarged photo (0 = fit \u00B7 drag to pan)"),
          row({k("F")}, "Favourite"),
          row({k("V")}, "Black & white"),
          row({k("Q")}, "Quick-tag the selected photos"),
          row({k("\u232B")}, "Remove the selected photos from the folio"),
          row({k("Esc")}, "Stop presenting on the customer screen")}},
        {QStringLiteral("Buy"),
         QStringLiteral("cart"),
         {row({ctrl(), click}, "Compare photos side by side"),
          row({shift, click}, "Compare a range of photos"),
          row({ctrl(), k("A")}, "Compare all visible photos"),
          row({ctrl(), k("D")}, "Deselect all"),
          row({ctrl(), k("E")}, "Save new design"),
          row({k("1"), k("2"), k("3")}, "Bucket the selected photo Yes / Maybe / No"),
          row({k("+"), minus}, "Zoom the enlarged photo (0 = fit \u00B7 drag to pan)"),
          row({k("F")}, "Favourite the selected photo"),
          row({k("V")}, "Black & white the selected photo"),
          row({k("\u2191"), k("\u2193")}, "Step the customer display through the cart"),
          row({k("Esc")}, "Leave the side-by-side comparison")}},
    };
    // clang-format on
}

}  // namespace

const std::vector<ShortcutGroup>& shortcutGroups() {
    static const std::vector<ShortcutGroup> groups = makeGroups();
    return groups;
}

std::vector<TagShortcut> tagShortcuts(const std::vector<TagDef>& tags) {
    std::vector<TagShortcut> rows;
    for (const TagDef& tag : tags) {
        if (tag.key.isEmpty()) continue;
        rows.push_back({tag.id, tag.key.toUpper(), ui::tagColour(tag), tag.name});
    }
    return rows;
}

}  // namespace corvane::app
