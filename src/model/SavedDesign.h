#pragma once
// A design kept in the Buy screen's Designs pane, as the open Folio stores it under "savedDesigns": its
// title, size text and price as shown, the file name of its picture, its outer size and the design slots
// to restore it from. A plain value; any thread.

#include "model/BuyDesignSnapshot.h"
#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

struct SavedDesign {
    QUuid id = QUuid::createUuid();  ///< the same as the Designs-pane entry it came from
    QString title;
    QString sizeText;  ///< as shown, in the user's unit
    double price = 0;
    QString imageFile;  ///< bare name in the data folder's "designs" folder; empty: no picture
    BuyDesignSnapshot design;
    std::optional<double> outerW;  ///< inches
    std::optional<double> outerH;

    /// Identity and what the pane shows: id, imageFile, title, sizeText and price. The design and the outer
    /// size take no part.
    bool operator==(const SavedDesign& other) const;
};

/// "id", "title", "sizeText", "price", "imageFile" and "design" are required; "outerW" and "outerH" are
/// written only when present.
void readJson(const json::Reader& r, SavedDesign& out);
void writeJson(json::Writer& w, const SavedDesign& value);

}  // namespace corvane
