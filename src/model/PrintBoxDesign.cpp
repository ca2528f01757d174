/*
 * Hashes a print-box design by passing the seed through its fields one after another, each result
 * seeding the next.
 */
#include "model/PrintBoxDesign.h"

#include "model/Placement.h"  // qHash of an optional identifier
#include "model/TextMapHash.h"

namespace corvane {

std::size_t qHash(const PrintBoxDesign& design, std::size_t seed) {
    seed = qHash(design.typeID, seed);
    seed = qHash(design.sizeID, seed);
    seed = qHash(design.colourID, seed);
    // Qualified because the overloads in this namespace hide the global one for a plain int.
    seed = ::qHash(design.showLogo ? 1 : 0, seed);
    seed = qHash(design.optionChoices, seed);
    return qHash(design.textValues, seed);
}

}  // namespace corvane
