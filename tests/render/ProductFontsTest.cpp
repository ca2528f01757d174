// The product typefaces: every name the studio can pick draws with a bundled face, and text stays plain.
#include "render/ProductFonts.h"
#include "render/ProductText.h"

#include <gtest/gtest.h>

#include <QFontInfo>

using namespace corvane;

TEST(ProductFonts, everyNameDrawsWithABundledFace) {
    // These seven families are the targets the name mapping relies on; if one is missing, the
    // names mapped to it have no face to draw with.
    const QStringList bundled = productFonts::bundledFamilies();
    for (const char* family : {"TeX Gyre Heros", "TeX Gyre Termes", "TeX Gyre Adventor", "TeX Gyre Pagella",
                               "TeX Gyre Schola", "TeX Gyre Cursor", "TeX Gyre Chorus"})
        EXPECT_TRUE(bundled.contains(QLatin1String(family))) << family;

    const QStringList designerNames{"Helvetica Neue",
                                    "Avenir Next",
                                    "Futura",
                                    "Gill Sans",
                                    "Optima",
                                    "Georgia",
                                    "Times New Roman",
                                    "Baskerville",
                                    "Didot",
                                    "Palatino",
                                    "American Typewriter",
                                    "Snell Roundhand",
                                    "Brush Script MT",
                                    "Marker Felt",
                                    "Chalkboard SE"};
    // The first fifteen names and their order are fixed here. Names after them may be added
    // without breaking this check, but the loop below tests those as well.
    EXPECT_EQ(productFonts::aliasNames().mid(0, 15), designerNames);
    for (const QString& name : productFonts::aliasNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString family = productFonts::family(name);
        EXPECT_TRUE(bundled.contains(family));
        // QFont keeps the name that was asked for, while QFontInfo reports the face that was
        // matched. Comparing the latter exposes a silent substitution.
        EXPECT_EQ(QFontInfo(productFonts::font(name, 20)).family(), family);  // the face really resolves
    }
    // The lookup ignores case and surrounding spaces, as "georgia" and " Palatino " show. A
    // bundled family's own name maps to itself, and an unknown name such as "Comic Sans MS" falls
    // back to TeX Gyre Heros.
    struct Row {
        const char* name;
        const char* family;
    } rows[] = {{"Helvetica Neue", "TeX Gyre Heros"},
                {"georgia", "TeX Gyre Schola"},
                {" Palatino ", "TeX Gyre Pagella"},
                {"Snell Roundhand", "TeX Gyre Chorus"},
                {"TeX Gyre Termes", "TeX Gyre Termes"},
                {"Comic Sans MS", "TeX Gyre Heros"},
                {"", "TeX Gyre Heros"}};
    for (const Row& row : rows)
        EXPECT_EQ(productFonts::family(QString::fromUtf8(row.name)), QLatin1String(row.family)) << row.name;
    // The overload for system designs does not go through the name list: serif and standard each
    // have their own fixed family.
    EXPECT_EQ(productFonts::family(SystemFontDesign::serif), QStringLiteral("TeX Gyre Termes"));
    EXPECT_EQ(productFonts::family(SystemFontDesign::standard), QStringLiteral("TeX Gyre Heros"));

    // The two flags ask for bold and italic together, and both are checked on the matched font
    // rather than on the request.
    const QFont boldItalic = productFonts::font(QStringLiteral("Georgia"), 12, true, true);
    EXPECT_TRUE(QFontInfo(boldItalic).bold());
    EXPECT_TRUE(QFontInfo(boldItalic).italic());
}

TEST(ProductFonts, widthsAreProportionalToTheSizeAndTextIsPlain) {
    const QFont small = productFonts::font(QStringLiteral("Helvetica Neue"), 10);
    const QFont large = productFonts::font(QStringLiteral("Helvetica Neue"), 40);
    const QString text = QStringLiteral("Summer in Cornwall");
    // Going from 10 to 40 points must widen the line four times. This holds only while glyph
    // widths are not rounded to whole pixels at each size, so a layout keeps its line breaks when
    // it is scaled.
    EXPECT_NEAR(productText::lineWidth(text, large), 4 * productText::lineWidth(text, small), 0.05);
    // Markup is shown as it is typed.
    const TextBlock::Line line = productText::fittedLine(QStringLiteral("<i>Hi</i>"), small, 1000, 0.3);
    EXPECT_EQ(line.text, QStringLiteral("<i>Hi</i>"));
    // If the tags were interpreted, the line would be about as wide as "Hi" alone. The seven tag
    // characters make it more than twice that, and the limit of 1000 is far too wide to cause any
    // shrinking.
    EXPECT_GT(line.rect.width(), 2 * productText::lineWidth(QStringLiteral("Hi"), small));
}
