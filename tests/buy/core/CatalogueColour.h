#pragma once
// A colour of the studio's album and print-box catalogue for tests: a name, a swatch and, when given, the
// supplier's code.

#include "model/AlbumType.h"

namespace corvane::buy {

inline AlbumColour catalogueColour(const char* name, const char* hex = "#112233", const char* code = "") {
    AlbumColour c;
    c.name = QString::fromUtf8(name);
    c.hex = QString::fromUtf8(hex);
    c.code = QString::fromUtf8(code);
    return c;
}

}  // namespace corvane::buy
