/*
 * Holds the customer presentation and the photo comparison together and passes the screen's coming
 * and going on to them.
 */
#include "buy/display/BuyDisplay.h"

#include "buy/state/BuyState.h"

namespace corvane::buy {

bool showsPhotoCompare(const BuyState& state) { return !state.photoCompare().ids().empty(); }

// The comparison is built on m_display, so m_display must stay declared before it.
BuyDisplay::BuyDisplay(BuyState& state, const ui::SectionContext& context, DisplayPictures pictures, QObject* parent)
    : QObject(parent), m_display(state, std::move(pictures)), m_photoCompare(state, context, m_display) {}

void BuyDisplay::appeared() { m_display.screenAppeared(); }

void BuyDisplay::disappeared() {
    m_display.screenDisappeared();
    m_photoCompare.screenDisappeared();
}

}  // namespace corvane::buy
