#pragma once
// The one lookup of the photos a designer or the customer display lists: those carrying a studio tag
// ("Print", "Digital") and those chosen as digital files, all in file-name order. Main thread.

#include "model/IdHash.h"
#include "model/ImageItem.h"

#include <QSet>
#include <QString>

#include <vector>

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class PhotoLibrary;
}

namespace corvane::buy {

/// The Folio's photos in file-name order that carry the studio tag `name` of `settings` (letter case ignored;
/// tags only the Folio has do not count); none without such a tag.
std::vector<ImageItem> imagesTagged(store::PhotoLibrary& photos, const AppSettings& settings, const QString& name);

/// The Folio's photos in file-name order whose identifiers are in `selection`; identifiers of photos no
/// longer in the Folio are left out.
std::vector<ImageItem> digitalSelectionItems(store::PhotoLibrary& photos, const IdSet& selection);
/// The digital files the customer display shows: the selection's photos, else (none of them in the Folio)
/// the photos tagged "Digital", each list exactly as the digital-files designer shows it.
std::vector<ImageItem> digitalDisplayItems(store::PhotoLibrary& photos, const AppSettings& settings,
                                           const IdSet& selection);

}  // namespace corvane::buy
