#pragma once
// The 3D model of an album as the album designer configures it: the block with its page edges, the cover
// (photo, material or colour), an optional spine and ribbon, and the optional presentation box with a solid
// or a clear lid. Album3DDesign is what the designer passes; buildAlbumProduct turns it into the node named
// "product" of the album scene. Sizes are model units: the album's longer side is always 8, only its
// proportions follow the chosen size. Axes: x the album's width (spine on the left), y its thickness, z its
// height on the floor (the cover picture's top edge at −z). Pure functions on the calling thread.

#include "model/AlbumType.h"
#include "model/Placement.h"
#include "render/scene3d/SceneNode.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace corvane {

/// The rebuild key: images by identity (QImage::cacheKey), everything else by value, doubles exactly.
struct Album3DParams {
    std::optional<qint64> coverPhotoID;
    Placement placement;
    bool usePhoto = false;
    QColor coverColour;
    std::optional<qint64> coverTextureID;
    bool showSpine = false;
    QColor spineColour;
    std::optional<qint64> spineTextureID;
    QColor ribbonColour;
    bool showRibbon = false;
    AlbumBoxMode boxMode = AlbumBoxMode::none;
    QColor boxColour;
    std::optional<qint64> boxTextureID;
    double aspect = 1;
    double bwContrast = 1;

    bool operator==(const Album3DParams&) const = default;
};

struct Album3DDesign {
    QImage coverPhoto;  ///< the cover photo's display image; null: none
    Placement coverPlacement;
    bool usePhotoCover = false;  ///< the cover shows the photo rather than the cover material
    QColor coverColour;
    QImage coverTexture;  ///< tiled over the cover; null: the colour
    bool showSpine = false;
    QColor spineColour;
    QImage spineTexture;
    QColor ribbonColour;
    bool showRibbon = false;
    AlbumBoxMode boxMode = AlbumBoxMode::none;
    QColor boxColour;
    QImage boxTexture;
    double aspect = 1;      ///< the album's width ÷ its height
    double bwContrast = 1;  ///< contrast of a black-and-white cover photo

    Album3DParams params() const;
};

/// The sizes every piece is built from.
struct AlbumDimensions {
    double W = 8;     ///< album width: 8 for landscape and square albums, else 8 × max(aspect, 0.4)
    double H = 8;     ///< album height along z: 8 ÷ aspect for landscape albums, else 8
    double T = 0.55;  ///< thickness
    double S = 0;     ///< spine allowance: 0.275 with a spine
    double R = 0;     ///< raise: 0.28 when the album lies in a box
    double BW = 0;    ///< box outer width, W + S + 2.32
    double BL = 0;    ///< box outer length along z, H + 2.32
    double band = 0;  ///< spine band on the cover: 0.72 with a spine

    static AlbumDimensions of(const Album3DDesign& design);
};

/// The cover picture: `photo` placed through `placement` in a cover 1400 pixels wide and 1400 ÷
/// max(aspect, 0.1) high, in black and white with `contrast` when the placement says so. Null when the photo
/// is null.
QImage renderCoverImage(const QImage& photo, const Placement& placement, double aspect, double contrast);

/// `colour` with red, green and blue each multiplied by 1 − amount, opaque; an invalid colour counts as mid
/// grey.
QColor darkened(const QColor& colour, double amount);

/// The box base: a slab with a darker floor and four mitred rim walls, centred on the origin.
SceneNode makeBoxTray(const AlbumDimensions& d, const Album3DDesign& design);
/// The album group: block, optional spine band and roll, and the cover face; centred on the origin in x.
SceneNode makeAlbumBlock(const AlbumDimensions& d, const Album3DDesign& design);
/// The ribbon marker lying on the cover and sticking out over the right edge.
SceneNode makeRibbon(const AlbumDimensions& d, const Album3DDesign& design);
/// The solid lid leaning beside the box.
SceneNode makeSolidLid(const AlbumDimensions& d, const Album3DDesign& design);
/// The clear lid: glass slab on the rim, sheen sheet over it, four corner posts.
SceneNode makeClearLid(const AlbumDimensions& d);

/// The node named "product" for `design`.
SceneNode buildAlbumProduct(const Album3DDesign& design);

}  // namespace corvane
