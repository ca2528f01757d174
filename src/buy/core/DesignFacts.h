#pragma once
// What the current design of a design value (BuyDesignSnapshot) is, read against the catalogue and the
// Folio's photos (DesignSources): its frame and mount, its custom layout and wording boxes, its placements,
// its cluster's geometry, and the writers that change the current design's fields in a value (its openings,
// size as hung and content are the resolved design's, buy/core/ProductDesign.h). Every designer of the Buy screen reads
// the current design through these. Plain functions over values; any thread.

#include "buy/core/CurrentDesign.h"
#include "buy/core/ProductDesign.h"
#include "model/AppSettings.h"
#include "model/CollageDesign.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/MountColour.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::buy {

// ---- the current slot's design ----------------------------------------------------------------------
const FlatDesign& currentFlatDesign(const BuyDesignSnapshot& design);
void setCurrentFlatDesign(BuyDesignSnapshot& design, FlatDesign flat);
/// The placement of opening `cell` of the current design; the empty placement beyond a layout's list. A
/// plain single frame, a print and a canvas answer their one placement for every cell.
Placement currentPlacement(const BuyDesignSnapshot& design, int cell);
/// Stores `placement` as given in opening `cell` of the current design (a layout's list grows with empty
/// placements up to it; a one-opening design stores it whatever the cell). Clamping is the caller's.
void setCurrentPlacement(BuyDesignSnapshot& design, int cell, const Placement& placement);

// ---- frame and layout -------------------------------------------------------------------------------
/// The frame of the current design among `frames`; none for print, canvas and wall art, or an unknown frame.
std::optional<FrameStyle> currentFrameStyle(const BuyDesignSnapshot& design, const std::vector<FrameStyle>& frames);
/// The moulding width of that frame, 0 without one.
double currentFrameWidth(const BuyDesignSnapshot& design, const std::vector<FrameStyle>& frames);
/// The stored custom layout the design of `kind` names; none for print and canvas.
std::optional<CustomLayout> activeCustomLayout(const BuyDesignSnapshot& design,
                                               const std::vector<CustomLayout>& layouts, ProductKind kind);
bool currentDesignUsesCustomLayout(const BuyDesignSnapshot& design);
/// The text boxes of the layout slot's custom layout.
std::vector<LayoutText> layoutTextBoxes(const BuyDesignSnapshot& design, const std::vector<CustomLayout>& layouts);
/// The layout slot's wording of `box`, trimmed; empty when the box has none.
QString layoutTextValue(const CollageDesign& design, const LayoutText& box);

// ---- the cluster's size -----------------------------------------------------------------------------
/// The cluster's geometry with the current frame's width.
DesignGeometry clusterOuterSize(const BuyDesignSnapshot& design, const DesignSources& sources);
double clusterLargestPhoto(const BuyDesignSnapshot& design, const DesignSources& sources);
/// Sets the cluster's photo size (built-in grid) or overall size (custom layout); unchanged when the custom
/// layout it names is gone or has no openings.
void setClusterLargestPhoto(BuyDesignSnapshot& design, double inches, const DesignSources& sources);

// ---- frame and mount fields of the current framed design (`framedDesignField`) ----------------------
// For print, canvas and wall art they read none / false / 0 and writes change nothing.
std::optional<QUuid> currentFrameID(const BuyDesignSnapshot& design);
void setCurrentFrameID(BuyDesignSnapshot& design, std::optional<QUuid> id);
std::optional<QUuid> currentMountColourID(const BuyDesignSnapshot& design);
void setCurrentMountColourID(BuyDesignSnapshot& design, std::optional<QUuid> id);
bool currentDoubleMount(const BuyDesignSnapshot& design);
double currentMountInches(const BuyDesignSnapshot& design);
void setCurrentMountInches(BuyDesignSnapshot& design, double inches);
MountMode mountMode(const BuyDesignSnapshot& design);
/// none clears the mount; single and double put in kDefaultMountInches when it is 0; a cluster loses its
/// per-frame mounts.
void setMountMode(BuyDesignSnapshot& design, MountMode mode);
/// The settings' default frame, else the first frame.
std::optional<FrameStyle> defaultFrameStyle(const AppSettings& settings, const std::vector<FrameStyle>& frames);
/// The settings' default mount colour, else the first.
std::optional<MountColour> defaultMountColour(const AppSettings& settings);
/// The current design's mount colour among `colours`, else the first of them; none when there are none.
std::optional<MountColour> currentMountColour(const BuyDesignSnapshot& design, const std::vector<MountColour>& colours);

// ---- photos -----------------------------------------------------------------------------------------
/// The current design's placed photos in placement order (twice when placed twice).
std::vector<QUuid> placedImageIDs(const BuyDesignSnapshot& design);
/// The photo is placed in the current design.
bool placesImage(const BuyDesignSnapshot& design, const QUuid& id);

}  // namespace corvane::buy
