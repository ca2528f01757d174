#pragma once
// The rules of the catalogue editors on the Products & Pricing tab, apart from their widgets: an option
// group's entries, prices and default; the bands of a rate card; the product types the Buy designer offers,
// their order and names, and the built-in layouts it hides; new mount colours and text fields. Each works
// on a record the caller then writes back to the catalogue in one settings assignment. Plain functions, any
// thread.

#include "model/AppSettings.h"
#include "model/GridLayout.h"

#include <QString>

namespace corvane::settings {

// ---- option groups -------------------------------------------------------------------------------------
/// Appends `typed`, trimmed of spaces and tabs, to the group's entries; false (nothing changed) when that is
/// empty or already an entry (exact text). A new entry has no price and is not the default.
bool addOptionEntry(AlbumOptionGroup& group, const QString& typed);
/// Removes every entry equal to `entry`, its price, and the default when it was the default.
void removeOptionEntry(AlbumOptionGroup& group, const QString& entry);
/// Makes `entry` the default, or clears the default when it already is.
void toggleDefaultEntry(AlbumOptionGroup& group, const QString& entry);
/// Stores `price` under `entry`; exactly 0 removes the key (prices never hold 0). Any other finite value is
/// stored as typed, negative ones included; a value that is not finite changes nothing.
void setOptionEntryPrice(AlbumOptionGroup& group, const QString& entry, double price);
/// "New option", no entries: what "Add option" appends.
AlbumOptionGroup newOptionGroup();
/// "New field", not required: what "Add text field" appends.
AlbumTextField newTextField();

// ---- rate cards ----------------------------------------------------------------------------------------
/// The band "Add band" appends: a new id, price 0, bound 16 on a card without bands, else the largest bound
/// plus 8. Appended at the end: bands are never sorted.
PriceBand nextPriceBand(const RateCard& card);
/// Removes every band with `bandID`.
void removePriceBand(RateCard& card, const QUuid& bandID);

// ---- product types -------------------------------------------------------------------------------------
/// Swaps the type at `position` of the shown order with its neighbour `step` away (-1 up, +1 down) and
/// stores the whole shown list, all seven raw values, as `productOrder`. False (nothing changed) when either
/// position lies outside the list.
bool moveProductCategory(AppSettings& settings, int position, int step);
/// Turns a type on (appended unless listed) or off (every entry of its raw value removed). Turning off is
/// refused, returning false, while the list holds fewer than two entries, whatever they name.
bool setProductCategoryEnabled(AppSettings& settings, ProductCategory category, bool enabled);
/// A name that is empty once spaces and tabs are trimmed removes the type's custom name; any other text is
/// stored as typed.
void setProductCategoryName(AppSettings& settings, ProductCategory category, const QString& typed);
/// The key of a built-in layout: the kind's prefix ("collage:", "cluster:", "artPanel:") and the layout's id.
QString builtInLayoutKey(const QString& prefix, const GridLayout& layout);
/// Shows (every entry of `key` removed) or hides (`key` appended unless listed) a built-in layout.
void setBuiltInLayoutVisible(AppSettings& settings, const QString& key, bool visible);

// ---- mounts --------------------------------------------------------------------------------------------
/// "New mount", white "#FFFFFF", no keyline, a new id.
MountColour newMountColour();
/// The keyline of the "Keyline" box: on is white "#FFFFFF", off is none.
std::optional<QString> keylineFor(bool on);

// ---- frame mouldings -----------------------------------------------------------------------------------
/// "0 frames", "1 frame", "2 frames".
QString frameCountText(std::int64_t count);

}  // namespace corvane::settings
