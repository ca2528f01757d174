#pragma once
// The words of a frame entry in the frame picker. Plain function of the model, used on the main thread.

#include "model/AppSettings.h"
#include "model/FrameStyle.h"

#include <QString>

namespace corvane::buy {

/// A frame entry: the frame's name, two spaces, a middle dot, two spaces and its moulding width in the
/// display unit ("Oak  ·  1.5in").
QString frameEntryTitle(const FrameStyle& frame, const AppSettings& settings);

}  // namespace corvane::buy
