/*
 * Folds the twelve fields that operator== compares into one hash, each step seeding the next, so
 * equal designs get equal hashes.
 */
#include "model/AlbumDesign.h"

#include "model/TextMapHash.h"

namespace corvane {

std::size_t qHash(const AlbumDesign& design, std::size_t seed) {
    seed = qHash(design.typeID, seed);
    seed = qHash(design.sizeID, seed);
    // Named with :: because an int brings no namespace to the lookup and corvane's own qHash hides
    // the global one.
    seed = ::qHash(design.usePhotoCover ? 1 : 0, seed);
    seed = qHash(design.coverImageID, seed);
    seed = qHash(design.coverPlacement, seed);
    seed = qHash(design.coverColourID, seed);
    seed = qHash(design.spineColourID, seed);
    seed = qHash(design.ribbonColourID, seed);
    seed = ::qHash(design.hideRibbon ? 1 : 0, seed);
    seed = qHash(design.boxColourID, seed);
    seed = qHash(design.optionChoices, seed);
    return qHash(design.textValues, seed);
}

}  // namespace corvane
