#pragma once
// How a fitted show gets more slides than it has photos: photos repeated at random places, never beside a copy
// of themselves where the list leaves room. Pure computation on values; the random source is handed in. Any
// thread.

#include "model/ImageItem.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace corvane::slideshow {

/// A uniform random index in 0 … bound − 1 (bound ≥ 1). The product uses the global random generator;
/// tests script the choices.
using RandomIndex = std::function<std::size_t(std::size_t bound)>;
/// The product's random source.
RandomIndex systemRandomIndex();

/// `photos` lengthened to `count` entries. Each added entry is one of the photos, picked with random(number
/// of photos), and goes into one of the places between two neighbours that hold no copy of it (photos with
/// the same id are copies), picked with random(number of such places); when there is no such place it goes
/// at the end. Every such place is equally likely. A count not above the photos' own is the photos
/// unchanged. Memory grows with `count`, time with `count` times its logarithm squared, never with its square.
std::vector<ImageItem> fillWithRepeats(const std::vector<ImageItem>& photos, std::size_t count,
                                       const RandomIndex& random);

}  // namespace corvane::slideshow
