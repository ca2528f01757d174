#pragma once
// Colour text of the catalogue: "#" and six hexadecimal digits for red, green and blue ("#1A1A1A").
// Pure functions, safe on any thread.

#include <QColor>
#include <QString>

namespace corvane {

/// The colour of a colour text, always sRGB and fully opaque; never fails.
/// "#" and space characters are trimmed from both ends (only those, only at the ends). The rest is scanned
/// as a hexadecimal number the way a text scanner does it: leading white space skipped, an optional "0x"
/// prefix, digits of either case up to the first non-digit, 0 when there is none. Unless exactly six
/// characters remain after trimming, the result is the grey of white level 0.5, whatever the scan read;
/// otherwise red, green and blue are bits 16-23, 8-15 and 0-7 of the value, each divided by 255.
/// So "12GG34" is blue 18/255, "GGGGGG" is black and "#FFF" is the grey.
QColor parseHexColour(const QString& text);

/// "#RRGGBB" (upper-case) of a colour converted to sRGB; an invalid colour counts as white. Each component
/// is multiplied by 255 and rounded with halves away from zero (0.5 gives 128, "80"), then held to 0...255.
QString hexColourString(const QColor& colour);

/// The same text for components given as doubles (0 to 1; outside that range they are held to it, and a
/// NaN counts as 0).
QString hexColourString(double red, double green, double blue);

}  // namespace corvane
