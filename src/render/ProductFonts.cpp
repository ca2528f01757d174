/*
 * Turns typeface names and system designs into fonts from a small bundled set. The family()
 * overloads choose the bundled family, and make(), behind both font() and systemFont(), has
 * registry() load the font files before it builds the font. Loading happens once per process and
 * needs the application object to exist by then. bundledFamilies() triggers it too, while family()
 * and aliasNames() work without it.
 */
#include "render/ProductFonts.h"

#include "platform/Log.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <mutex>
#include <utility>

namespace corvane::productFonts {
namespace {

// The alias table holds pointers to these strings, so they must live as long as it does.
const QString heros = QStringLiteral("TeX Gyre Heros");
const QString termes = QStringLiteral("TeX Gyre Termes");
const QString adventor = QStringLiteral("TeX Gyre Adventor");
const QString pagella = QStringLiteral("TeX Gyre Pagella");
const QString schola = QStringLiteral("TeX Gyre Schola");
const QString cursor = QStringLiteral("TeX Gyre Cursor");
const QString chorus = QStringLiteral("TeX Gyre Chorus");

// Each typeface a layout may name, with the bundled face closest in build and width. The layout designer's
// fifteen names come first; the rest are names that arrive from other computers or the system designs.
const std::array<std::pair<const char*, const QString*>, 28> aliases{{
    {"Helvetica Neue", &heros},
    {"Avenir Next", &adventor},
    {"Futura", &adventor},
    {"Gill Sans", &heros},
    {"Optima", &heros},
    {"Georgia", &schola},
    {"Times New Roman", &termes},
    {"Baskerville", &termes},
    {"Didot", &termes},
    {"Palatino", &pagella},
    {"American Typewriter", &cursor},
    {"Snell Roundhand", &chorus},
    {"Brush Script MT", &chorus},
    {"Marker Felt", &adventor},
    {"Chalkboard SE", &adventor},
    {"Helvetica", &heros},
    {"Arial", &heros},
    {"SF Pro", &heros},
    {"Avenir", &adventor},
    {"Century Gothic", &adventor},
    {"Times", &termes},
    {"New York", &termes},
    {"Palatino Linotype", &pagella},
    {"Book Antiqua", &pagella},
    {"Century Schoolbook", &schola},
    {"Courier", &cursor},
    {"Courier New", &cursor},
    {"Zapf Chancery", &chorus},
}};

// Family names as Qt reports them, each listed once, in the order of the font files' names.
struct Registry {
    QStringList families;
};

const Registry& registry() {
    static Registry loaded;
    static std::once_flag once;
    // Threads that arrive during loading wait for it to finish; afterwards the list is only read,
    // so it needs no lock. The early return also counts as the one run: a first call without an
    // application object leaves the list empty for good.
    std::call_once(once, [] {
        if (!QGuiApplication::instance()) {
            platform::logLine(QStringLiteral("Corvane: productFonts failed: no application object"));
            return;
        }
        const QDir folder(QStringLiteral(":/fonts"));
        for (const QString& file : folder.entryList({QStringLiteral("*.otf")}, QDir::Files, QDir::Name)) {
            const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
            // A negative id means Qt refused the file; it is logged and skipped so that the other
            // faces still load.
            if (id < 0) {
                platform::logLine(QStringLiteral("Corvane: productFonts failed: cannot load %1").arg(file));
                continue;
            }
            // Several files, such as the weights of one family, can report the same name.
            for (const QString& name : QFontDatabase::applicationFontFamilies(id))
                if (!loaded.families.contains(name)) loaded.families.append(name);
        }
    });
    return loaded;
}

QFont make(const QString& family, double size, QFont::Weight weight, bool italic) {
    // Called for its effect: the bundled files must be registered before Qt matches the family
    // name to a face.
    registry();
    QFont font(family);
    // Qt needs a size above 0; a size that is not a number fails the test as well and becomes 1.
    font.setPointSizeF(size > 0 ? size : 1);
    font.setWeight(weight);
    font.setItalic(italic);
    // Unhinted outlines keep widths proportional to the size, so a fitted line fits at every resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

}  // namespace

// Spaces around the name and its case are ignored, so " arial " finds the entry for Arial. Aliases
// are tried first, then the bundled families' own names; an unknown or empty name gets heros, so
// the result is always a bundled family.
QString family(const QString& typefaceName) {
    const QString name = typefaceName.trimmed();
    for (const auto& [alias, bundled] : aliases)
        if (name.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0) return *bundled;
    for (const QString* bundled : {&heros, &termes, &adventor, &pagella, &schola, &cursor, &chorus})
        if (name.compare(*bundled, Qt::CaseInsensitive) == 0) return *bundled;
    return heros;
}

QString family(SystemFontDesign design) {
    switch (design) {
        case SystemFontDesign::standard:
            return heros;
        case SystemFontDesign::serif:
            return termes;
        case SystemFontDesign::rounded:
            return adventor;
        case SystemFontDesign::monospaced:
            return cursor;
    }
    // Reached only by a value that the switch does not name.
    return heros;
}

// Keeps the table's order, so the layout designer's names come first.
QStringList aliasNames() {
    QStringList names;
    for (const auto& [alias, bundled] : aliases) names.append(QLatin1String(alias));
    return names;
}

QStringList bundledFamilies() { return registry().families; }

QFont font(const QString& typefaceName, double size, bool bold, bool italic) {
    return make(family(typefaceName), size, bold ? QFont::Bold : QFont::Normal, italic);
}

QFont systemFont(SystemFontDesign design, double size, QFont::Weight weight, bool italic) {
    return make(family(design), size, weight, italic);
}

}  // namespace corvane::productFonts
