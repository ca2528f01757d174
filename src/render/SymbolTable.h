#pragma once
// The symbol names the screens use and the bundled artwork that draws each one. Read-only data.

#include <QLatin1StringView>

#include <span>

namespace corvane {

/// How a symbol is drawn from its outline artwork.
enum class SymbolFill {
    Outline,   ///< as drawn: strokes only
    Solid,     ///< every shape filled ("heart.fill", "play.fill")
    Knockout,  ///< the body shape filled and the other strokes cut out of it ("xmark.circle.fill")
    Body,      ///< the body shape filled, the other strokes drawn over it ("speaker.wave.3.fill")
};

struct SymbolEntry {
    QLatin1StringView name;  ///< the symbol name screens ask for, e.g. "cart.badge.plus"
    QLatin1StringView file;  ///< artwork file name without ".svg"
    SymbolFill fill = SymbolFill::Outline;
    int body = 0;  ///< index of the body shape among the artwork's shapes (Knockout and Body)
};

/// Every mapped symbol, sorted by name.
std::span<const SymbolEntry> symbolTable();

}  // namespace corvane
