#include "buy/display/BuyDisplay.h"

#include "buy/preview/DesignPictures.h"
#include "buy/products/AlbumBindings.h"
#include "buy/products/PrintBoxBindings.h"
#include "buy/state/BuyState.h"

namespace corvane::buy {

DisplayPictures designerPictures(BuyState& state) {
    DisplayPictures pictures;
    pictures.design = [&state] { return presentationImage(state); };
    pictures.album = [&state] { return std::unique_ptr<QWidget>(products::makeAlbumDisplayView(state)); };
    pictures.printBox = [&state] { return std::unique_ptr<QWidget>(products::makePrintBoxDisplayView(state)); };
    return pictures;
}

bool showsPhotoCompare(const BuyState& state) { return !state.photoCompare().ids().empty(); }

BuyDisplay::BuyDisplay(BuyState& state, const ui::SectionContext& context, DisplayPictures pictures, QObject* parent)
    : QObject(parent), m_display(state, std::move(pictures)), m_photoCompare(state, context, m_display) {}

void BuyDisplay::appeared() { m_display.screenAppeared(); }

void BuyDisplay::disappeared() {
    m_display.screenDisappeared();
    m_photoCompare.screenDisappeared();
}

}  // namespace corvane::buy
