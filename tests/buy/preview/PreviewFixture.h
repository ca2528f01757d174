#pragma once
// The Buy preview tests' setting: a Buy screen state over a store in a private data folder, with photos whose
// display copies are real files, and frames whose swatches are.

#include "buy/state/BuyStateFixture.h"
#include "model/FrameStyle.h"

#include <QImage>
#include <QUuid>

namespace corvane::test {

class PreviewTest : public BuyStateTest {
protected:
    /// A photo of the Folio whose display copy is `picture`; `decision` and `blackAndWhite` as given.
    QUuid addPhoto(const QImage& picture, bool blackAndWhite = false, Decision decision = Decision::yes);
    /// A photo of `width` × `height` pixels whose display copy is a made-up landscape.
    QUuid addPhotoOfSize(int width, int height);
    /// A moulding `widthInches` wide with a swatch file in the frames folder.
    QUuid addFrame(double widthInches, bool noTileMirror = false);
};

}  // namespace corvane::test
