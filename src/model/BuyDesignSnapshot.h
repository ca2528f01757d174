#pragma once
// BuyDesignSnapshot: a full copy of the Buy screen's framed and flat design slots (the category and framed
// kind that were showing, the seven designs, and the framed option choices and wording that go with them),
// from which a saved design is restored. A plain value; the initial designs of the Buy screen are its
// defaults. Any thread.

#include "model/CollageDesign.h"
#include "model/FramedDesign.h"
#include "model/JsonFwd.h"
#include "model/ProductCategory.h"

#include <QString>

#include <cstddef>
#include <map>

namespace corvane {

/// The Buy screen's designs as they start on each visit; also the defaults of a snapshot's missing keys.
namespace initialdesigns {
FramedDesign single();
CollageDesign collage();  ///< also singleCustom
ClusterDesign cluster();
FlatDesign printDesign();
FlatDesign canvasDesign();
CollageDesign artPanel();
}  // namespace initialdesigns

struct BuyDesignSnapshot {
    ProductCategory category = ProductCategory::framed;
    ProductKind framedKind = ProductKind::single;
    FramedDesign single = initialdesigns::single();
    CollageDesign singleCustom = initialdesigns::collage();
    CollageDesign collage = initialdesigns::collage();
    ClusterDesign cluster = initialdesigns::cluster();
    FlatDesign printDesign = initialdesigns::printDesign();
    FlatDesign canvasDesign = initialdesigns::canvasDesign();
    CollageDesign artPanel = initialdesigns::artPanel();
    /// The framed option choice per option group and the wording per wording field, keyed as the Buy screen
    /// keeps them; empty: the groups' default choices and no wording.
    std::map<QString, QString> framedOptionChoices;
    std::map<QString, QString> framedTextValues;

    bool operator==(const BuyDesignSnapshot&) const = default;
};

/// The choices and wording draw nothing and take no part (equal snapshots still hash alike), so a hash kept
/// for a picture stays valid while only they change.
std::size_t qHash(const BuyDesignSnapshot& value, std::size_t seed = 0);

/// Every key optional (absent or null: the default above); a present key that fails to read fails the record.
void readJson(const json::Reader& r, BuyDesignSnapshot& out);
/// Always writes the nine design keys; "framedOptionChoices" and "framedTextValues" only when not empty, so
/// a snapshot without them is written as before they were kept.
void writeJson(json::Writer& w, const BuyDesignSnapshot& value);

}  // namespace corvane
