#pragma once
// The typefaces of every product drawing and of the order PDF: the fonts bundled with the program (see
// resources/fonts) behind one alias table, so a typeface name picked on another computer ("Helvetica Neue",
// "Georgia", …) and the platform's system designs (plain, serif, rounded, monospaced) always draw with the
// same bundled face. Fonts are registered on first use; safe on any thread once a QGuiApplication exists.

#include <QFont>
#include <QString>
#include <QStringList>

namespace corvane {

/// The designs of the platform's system font that drawings ask for.
enum class SystemFontDesign { standard, serif, rounded, monospaced };

namespace productFonts {

/// The bundled family that draws `typefaceName`: the alias table (case-insensitive; a bundled family's own
/// name maps to itself); any other name, and an empty one, draws with the family of the standard design.
QString family(const QString& typefaceName);
/// The bundled family of a system design.
QString family(SystemFontDesign design);

/// The typeface names the alias table knows, in table order (the layout designer's list comes first).
QStringList aliasNames();
/// The bundled families, registered; empty when the fonts could not be loaded (logged once).
QStringList bundledFamilies();

/// A font of `typefaceName` (through the alias table) at `size` points, bold and italic as asked. Sizes are
/// points of the drawing: the font is meant for layouts made with ProductText, which set it device-independently.
QFont font(const QString& typefaceName, double size, bool bold = false, bool italic = false);
/// A font of a system design at `size` points and `weight`.
QFont systemFont(SystemFontDesign design, double size, QFont::Weight weight = QFont::Normal, bool italic = false);

}  // namespace productFonts
}  // namespace corvane
