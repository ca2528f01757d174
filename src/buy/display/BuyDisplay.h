#pragma once
// Everything the Buy screen puts on the customer display, in one object the Buy page makes with the screen's
// state: the product presentation (CustomerDisplay) and the photo comparison (PhotoCompare), with the
// screen's coming and going. The page and the designers place the controls and views built on them:
//
//   DisplayModeButton, ActualSizeButton        the designers' preview toolbars
//   RoomButton, RoomBanner                     the framed and flat preview's toolbar and top edge
//   PhotoCompareOverlay                        the product area while showsPhotoCompare()
//   ProductComparePane                         the product area while showsProductCompare()
//
// Owned by the Buy page; made after the state and dropped before it; main thread.

#include "buy/display/CustomerDisplay.h"
#include "buy/display/PhotoCompare.h"
#include "buy/display/ProductCompare.h"

#include <QObject>

namespace corvane::ui {
struct SectionContext;
}

namespace corvane::buy {

class BuyState;

/// Whether the product area shows the photo comparison: photos are compared. (Else showsProductCompare.)
bool showsPhotoCompare(const BuyState& state);

class BuyDisplay : public QObject {
    Q_OBJECT
public:
    /// `state` and `context` must outlive it; `pictures` are what the display shows per category (the
    /// entries' designerPictures, or a test's own).
    BuyDisplay(BuyState& state, const ui::SectionContext& context, DisplayPictures pictures, QObject* parent = nullptr);

    CustomerDisplay& customerDisplay() { return m_display; }
    PhotoCompare& photoCompare() { return m_photoCompare; }

    /// The Buy screen came up: a pinned display comes back.
    void appeared();
    /// The Buy screen goes: both displays go, and mode "on" becomes "off".
    void disappeared();

private:
    CustomerDisplay m_display;
    PhotoCompare m_photoCompare;
};

}  // namespace corvane::buy
