// The plain rules behind the framed designer's panels: print and canvas size keys and the tag lookup, the
// frame entry, the two-line wording and the actions panel's texts.

#include "buy/core/FlatSizes.h"
#include "buy/controls/FrameEntry.h"
#include "buy/controls/LayoutWording.h"
#include "buy/controls/PanelTexts.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::buy;

namespace {

// Takes width before height, in inches, so preset(10, 8) is the landscape entry and preset(8, 10)
// the portrait one.
SizePreset preset(double w, double h) {
    SizePreset p;
    p.widthInches = w;
    p.heightInches = h;
    return p;
}

}  // namespace

TEST(FlatSizes, pickerShowsAnExactPresetInItsOwnOrientation) {
    const std::vector<SizePreset> both{preset(10, 8), preset(8, 10)};
    // With the landscape entry alone, 8 x 10 has to read as custom: the picker does not treat a
    // turned preset as a match.
    const std::vector<SizePreset> one{preset(10, 8)};
    struct Row {
        // Points at the vectors declared above, which have to outlive the rows.
        const std::vector<SizePreset>* presets;
        double w, h;
        bool custom;
    };
    // The match has no tolerance: a width of 10.000001 already counts as custom, and so does the
    // empty size 0 x 0.
    const Row rows[] = {{&both, 8, 10, false},      {&both, 10, 8, false}, {&one, 8, 10, true},
                        {&one, 10.000001, 8, true}, {&one, 10, 8, false},  {&one, 0, 0, true}};
    for (const Row& row : rows) {
        const QString key = selectedSizeKey(*row.presets, row.w, row.h);
        EXPECT_EQ(key == customSizeKey(), row.custom) << row.w << "x" << row.h;
        // The custom key holds no size to read back, so the round trip is checked for preset
        // matches alone.
        if (!row.custom) {
            EXPECT_EQ(sizeForKey(key), QSizeF(row.w, row.h));
        }
    }
    // Every preset entry's key gives back exactly its size, however many decimals.
    const std::vector<SizePreset> odd{preset(11.69, 8.27), preset(1.0 / 3.0, 60)};
    for (const SizePreset& p : odd) {
        EXPECT_EQ(sizeForKey(selectedSizeKey(odd, p.widthInches, p.heightInches)),
                  QSizeF(p.widthInches, p.heightInches));
    }
    // A key needs exactly two finite numbers around one "x". Refused are a missing or third part,
    // letters, infinity, not-a-number and a leading blank.
    for (const char* key : {"custom", "", "10", "10x8x2", "axb", "10xinf", "nanx8", " 10x8"})
        EXPECT_EQ(sizeForKey(QString::fromLatin1(key)), std::nullopt) << key;
}

TEST(FlatSizes, tagsAreFoundByNameIgnoringCaseFirstWins) {
    TagDef other{QUuid::createUuid(), QStringLiteral("Digital"), {}, {}};
    TagDef lower{QUuid::createUuid(), QStringLiteral("print"), {}, {}};
    TagDef upper{QUuid::createUuid(), QStringLiteral("PRINT"), {}, {}};
    // Both "print" and "PRINT" match when case is ignored, so the order of the list decides and
    // the earlier tag's id comes back.
    EXPECT_EQ(tagNamed({other, lower, upper}, QStringLiteral("Print"))->id, lower.id);
    EXPECT_EQ(tagNamed({other}, QStringLiteral("Print")), std::nullopt);
    EXPECT_EQ(tagNamed({}, QStringLiteral("Print")), std::nullopt);
}

TEST(FrameEntry, frameEntryShowsTheMouldingInTheDisplayUnit) {
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.widthInchesParsed = 1.5;
    AppSettings settings;
    // 1.5 inches are 3.81 cm, shown with one decimal as 3.8, and 38.1 mm, shown without decimals
    // as 38.
    const std::pair<LengthUnit, const char*> rows[] = {{LengthUnit::inches, "Oak  \u00B7  1.5in"},
                                                       {LengthUnit::centimetres, "Oak  \u00B7  3.8cm"},
                                                       {LengthUnit::millimetres, "Oak  \u00B7  38mm"}};
    for (const auto& [unit, text] : rows) {
        settings.units = unit;
        EXPECT_EQ(frameEntryTitle(oak, settings), QString::fromUtf8(text));
    }
}

TEST(LayoutWording, twoLineBoxesStoreOneText) {
    struct Row {
        const char* stored;
        // Counts from zero, so 0 and 1 are the two boxes and 5 is out of range.
        int line;
        const char* typed;
        const char* result;
    };
    const Row rows[] = {
        {"", 1, "Smith", "\nSmith"},    // line 2 alone keeps an empty line 1
        {"The\nSmiths", 1, "", "The"},  // clearing line 2 leaves no line feed
        {"a\nb\nc", 0, "A", "A\nb"},    // a third line is dropped on any edit
        {"a", 0, "x\ny", "x y"},        // typed line feeds become blanks
        {"a\nb", 5, "z", "a\nb"},       // no such line: unchanged
    };
    for (const Row& row : rows)
        EXPECT_EQ(withWordingLine(QString::fromLatin1(row.stored), QString::fromLatin1(row.typed), row.line),
                  QString::fromLatin1(row.result))
            << row.stored;
    // Reading a line leaves the stored text alone, so the second of three lines can still be read;
    // the third is lost at the first edit.
    EXPECT_EQ(wordingLine(QStringLiteral("a\nb\nc"), 1), QStringLiteral("b"));
    // A missing line reads as empty. QString treats null and empty as equal, so the check accepts
    // either.
    EXPECT_EQ(wordingLine(QStringLiteral("a"), 1), QString());
}

TEST(PanelTexts, hintAndGlass) {
    // No word of a layout button the screen does not have.
    EXPECT_EQ(placementHint(ProductKind::single, true),
              QStringLiteral("Drag photos onto the cell(s) \u00B7 type the wording below \u00B7 edit the layout with "
                             "the \u270E button."));
    // The flag changes the hint of a single frame. For the canvas below, setting it makes no
    // difference and the text stays the one for prints.
    EXPECT_EQ(placementHint(ProductKind::single, false), placementHint(ProductKind::print, false));
    EXPECT_EQ(placementHint(ProductKind::canvas, true), placementHint(ProductKind::print, false));
    EXPECT_EQ(placementHint(ProductKind::cluster, false),
              QStringLiteral("Drag photos from the left onto the cells in the preview \u00B7 click one to crop it."));

    FrameStyle frame;
    frame.widthInchesParsed = 1.25;
    const QSizeF outer(20.5, 24.5);
    // The moulding is taken off on both sides: 20.5 - 2 x 1.25 = 18 and 24.5 - 2 x 1.25 = 22.
    EXPECT_EQ(glassSize(ProductCategory::framed, ProductKind::single, &frame, outer), QSizeF(18, 22));
    // A glass size needs the framed category, the single kind and a frame. This line and the next
    // two each break at least one of these conditions.
    EXPECT_EQ(glassSize(ProductCategory::framed, ProductKind::cluster, &frame, outer), std::nullopt);
    EXPECT_EQ(glassSize(ProductCategory::framed, ProductKind::collage, nullptr, outer), std::nullopt);
    EXPECT_EQ(glassSize(ProductCategory::artPanel, ProductKind::single, &frame, outer), std::nullopt);
    // 2 - 2.5 would be negative, so each side stops at 0. The result is still a size, not an
    // absent value.
    EXPECT_EQ(glassSize(ProductCategory::framed, ProductKind::single, &frame, QSizeF(2, 2)), QSizeF(0, 0));
    // A moulding this thin does not count as a frame: the answer is absent instead of 20.48 x
    // 24.48.
    frame.widthInchesParsed = 0.01;
    EXPECT_EQ(glassSize(ProductCategory::framed, ProductKind::single, &frame, outer), std::nullopt);
}
