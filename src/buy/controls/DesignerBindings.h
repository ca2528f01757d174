#pragma once
// The album and print-box designers' reach into the Buy screen's state that the product rules (which work on
// plain values) leave to the screens: the current types and the drawings' render context. Main thread.

#include "model/AlbumType.h"
#include "model/PrintBoxType.h"
#include "render/RenderContext.h"

namespace corvane::buy {

class BuyState;

AlbumType currentAlbumType(const BuyState& state);
PrintBoxType currentPrintBoxType(const BuyState& state);
/// The drawings' black-and-white contrast from the studio's settings.
RenderContext designerRenderContext(const BuyState& state);

}  // namespace corvane::buy
