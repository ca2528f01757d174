/*
 * Gathers into one comparable value what the customer display depends on, read from the state in a
 * single pass. Two calls give equal values while nothing relevant has changed, so coarse steps for
 * offsets and widths spare rebuilds. The design slots are copied whatever the category, so a
 * change to a design that is not on show alters the value too.
 */
#include "buy/display/PresentationSignature.h"

#include "buy/preview/RoomWall.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/state/BuyState.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <algorithm>
#include <cmath>

namespace corvane::buy {

PresentationSignature presentationSignature(const BuyState& state) {
    const AppSettings& settings = state.catalogue().settings();
    PresentationSignature s;
    s.category = state.design().category;
    s.framedKind = state.design().framedKind;
    s.single = state.design().single;
    s.singleCustom = state.design().singleCustom;
    s.collage = state.design().collage;
    s.cluster = state.design().cluster;
    s.printDesign = state.design().printDesign;
    s.canvasDesign = state.design().canvasDesign;
    s.artPanel = state.design().artPanel;
    if (state.session().selectedRoom()) s.room = state.session().selectedRoom()->id;
    // An offset of 15 gives 1.875 and so step 1, and 16 gives 2. Truncation sends everything
    // between -8 and 8 to step 0.
    s.roomStepX = std::trunc(state.session().roomOffset().width() * 0.125);
    s.roomStepY = std::trunc(state.session().roomOffset().height() * 0.125);
    s.pinnedCount = state.session().roomPinned().size();
    if (const auto& drag = state.session().pinDrag()) {
        const auto& pinned = state.session().roomPinned();
        const auto dragged = std::ranges::find(pinned, drag->id, &RoomPinnedDesign::id);
        // A drag whose design is no longer pinned leaves the three pin fields at their defaults,
        // as if there were no drag.
        if (dragged != pinned.end()) {
            const QSizeF offset = pinnedDesignOffset(*dragged, drag);
            s.pinDragged = drag->id;
            s.pinStepX = std::trunc(offset.width() * 0.125);
            s.pinStepY = std::trunc(offset.height() * 0.125);
        }
    }
    // A drag that ends inside a step, say at 14 after 8, leaves the step at 1; this value lets the
    // final position through.
    s.roomDragSettled = state.session().roomDragSettled();
    s.roomLiveHidden = state.session().roomLiveHidden();
    s.presenterMode = settings.presenterMode;
    s.actualSizeOverride = state.actualSizeOverride();
    s.previewWidth = std::trunc(state.previewSize().width());
    s.customerScreenWidthInches = settings.customerScreenWidthInches;
    s.presenterMargin = settings.presenterMargin;
    s.album = state.album();
    // Left empty for other categories, so a changed choice of digital files does not refresh them.
    if (s.category == ProductCategory::digital)
        for (const ImageItem& photo : digitalDisplayItems(state.photos(), settings, state.digitalSelection()))
            s.digitalFiles.push_back(photo.id);
    s.printBox = state.printBox();
    s.framed3D = state.framed3D();
    s.album3D = state.album3D();
    return s;
}

}  // namespace corvane::buy
