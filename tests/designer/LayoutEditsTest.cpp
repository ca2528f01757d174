/*
 * Checks the edits a layout designer makes to a CustomLayout, along with its save rule, its
 * pricing and the repair of damaged layouts. Box positions and sizes are fractions of the canvas,
 * so the expected values mix canvas proportions with limits that keep a box on it. A test builds a
 * layout with layoutWith or lockedLayout, passes it to free functions that mostly change it in
 * place and find a box by its id, then reads back cells and texts. When a layout is opened,
 * sanitizedForEditing counts repaired boxes, cutToWallSize reports what it removed, and
 * openingNote turns both results into the message.
 */
#include "DesignerTestLayouts.h"

#include "designer/model/LayoutEdits.h"
#include "designer/model/LayoutPricing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace corvane;
using namespace corvane::designer;
using namespace corvane::designer::testing;

// On a 3:2 canvas a fraction of the width is 1.5 times as long as the same fraction of the height,
// so a 2:3 box needs w = (2/3) × h / 1.5. With h held at 0.7 that gives w ≈ 0.311, which is why
// the width is worked out again after the height meets its limit.
TEST(AddBox, sizesByTheRealProportionAndCascades) {
    CustomLayout layout = layoutWith(3, 2, {});
    addBox(layout, CellShape::rounded, 2, 3);
    const LayoutCell& portrait = layout.cells[0];
    EXPECT_DOUBLE_EQ(portrait.h, 0.7) << "1.5 × 0.32 / (2/3) = 0.72 is above 0.7";
    EXPECT_NEAR(portrait.w, (2.0 / 3) * 0.7 / 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(portrait.x, 0.05);
    EXPECT_DOUBLE_EQ(portrait.y, 0.05);
    EXPECT_EQ(portrait.shape, CellShape::rounded);
    EXPECT_FALSE(portrait.mountInches);
    // Starts at 1 because the portrait box is already there, so the layout ends with nine boxes,
    // at indexes 0 to 8.
    for (int i = 1; i < 9; ++i) addBox(layout, CellShape::rectangle, 1, 1);
    const struct {
        std::size_t index;
        double offset;
    } rows[] = {{1, 0.10}, {6, 0.35}, {7, 0.40}, {8, 0.40}};
    // Each box lies 0.05 further in than the one before: index 6 gives 0.05 + 6 × 0.05 = 0.35.
    // Index 8 would reach 0.45 but stays at 0.40, the same spot as index 7.
    for (const auto& r : rows) EXPECT_NEAR(layout.cells[r.index].x, r.offset, 1e-12) << "box " << r.index + 1;
}

TEST(AddText, aNewTextBoxHasTheDefaultSizeAndStyleAtItsCascadeSpot) {
    // n text boxes already there, each added in turn, on a portrait canvas whose first photo box lies where the
    // add menu put it: the new one goes to s = min(n × 0.04, 0.3) + 0.1 whatever lies there, 0.4 × 0.12.
    const struct {
        int n;
        // The offset grows until 0.04 × n passes 0.3. Seven boxes give 0.28 + 0.1 = 0.38, while
        // eight would give 0.42 and are held at 0.4, as are twenty.
        double s;
    } rows[] = {{0, 0.1}, {1, 0.14}, {5, 0.3}, {7, 0.38}, {8, 0.4}, {20, 0.4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        // A fresh layout for every row, since the spot depends on how many text boxes are already
        // there.
        CustomLayout layout = layoutWith(2, 3, {});
        layout.kind = ProductKind::collage;
        addBox(layout, CellShape::rectangle, 4, 5);
        for (int i = 0; i < row.n; ++i) addText(layout);
        // The returned id must be that of the box appended last, so a caller can select the new
        // box without searching for it.
        const QUuid id = addText(layout);
        ASSERT_EQ(layout.texts.size(), std::size_t(row.n + 1));
        const LayoutText& made = layout.texts.back();
        EXPECT_EQ(made.id, id);
        EXPECT_NEAR(made.x, std::min(row.s, 0.55), 1e-12);
        EXPECT_NEAR(made.y, std::min(row.s, 0.7), 1e-12);
        EXPECT_DOUBLE_EQ(made.w, 0.4);
        EXPECT_DOUBLE_EQ(made.h, 0.12);
        EXPECT_EQ(std::tuple(made.fontName, made.sizeFraction, made.sizeFraction2, made.colorHex, made.alignment,
                             made.bold, made.italic, made.lines, made.placeholder),
                  std::tuple(QStringLiteral("Helvetica Neue"), 0.06, 0.04, QStringLiteral("#000000"), TextAlign::center,
                             false, false, 2, QStringLiteral("Your text")));
    }
    // The photo box under the first text box's spot stays where it was.
    CustomLayout layout = layoutWith(2, 3, {});
    addBox(layout, CellShape::rectangle, 4, 5);
    // A copy, not a reference, so the comparison below sees the box as it was before the text was
    // added.
    const LayoutCell box = layout.cells[0];
    addText(layout);
    // The text box starts at (0.1, 0.1) and the photo box at (0.05, 0.05), so they overlap. Adding
    // text must neither avoid the photo box nor push it aside.
    EXPECT_TRUE(layout.texts[0].rect().intersects(box.rect()));
    EXPECT_EQ(layout.cells, std::vector<LayoutCell>{box});
}

TEST(Selection, duplicateAndDeleteBoxesAndTexts) {
    // A box touching the right edge: 0.98 + 0.02 = 1. The copy is shifted by 0.04, which shows in
    // y (0.5 to 0.54), but x has no room left to move.
    CustomLayout layout = layoutWith(1, 1, {{0.98, 0.5, 0.02, 0.2}});
    const QUuid boxID = layout.cells[0].id;
    const auto copy = duplicateBox(layout, boxID);
    ASSERT_TRUE(copy);
    EXPECT_EQ(layout.cells.back().id, *copy);
    EXPECT_DOUBLE_EQ(layout.cells.back().x, 0.98) << "1 − w is the limit";
    EXPECT_NEAR(layout.cells.back().y, 0.54, 1e-12);
    const QUuid textID = addText(layout);
    // The same function serves both kinds of box: the id decides whether a photo box or a text box
    // is copied.
    const auto textCopy = duplicateBox(layout, textID);
    ASSERT_TRUE(textCopy);
    EXPECT_EQ(layout.texts.size(), 2u);
    // An id found in neither list gives an empty optional and adds nothing.
    EXPECT_FALSE(duplicateBox(layout, QUuid::createUuid()));
    // Deletes the two originals by id. One box of each kind remains, so the copies must carry ids
    // of their own.
    deleteBox(layout, textID);
    deleteBox(layout, boxID);
    EXPECT_EQ(layout.cells.size(), 1u);
    EXPECT_EQ(layout.texts.size(), 1u);
}

TEST(CircleShape, becomesSquareInRealSize) {
    // From x = 0.6 only 0.4 of the width is left, so the 0.5 wide box shrinks. On a 2:1 canvas a
    // width of 0.4 is as long as a height of 0.8, which makes the sides equal in real size.
    CustomLayout open = layoutWith(2, 1, {{0.6, 0, 0.5, 0.3, 4, 3}});
    setCellShape(open, open.cells[0].id, CellShape::circle);
    EXPECT_NEAR(open.cells[0].w, 0.4, 1e-12);
    EXPECT_NEAR(open.cells[0].h, 0.8, 1e-12);
    // The proportion was 4:3 and has to become square together with the box.
    EXPECT_DOUBLE_EQ(open.cells[0].aspectW, 1);
    setCellShape(open, open.cells[0].id, CellShape::oval);
    EXPECT_NEAR(open.cells[0].w, 0.4, 1e-12) << "leaving the circle changes only the shape";

    // The box is 0.8 × 40 = 32 inches wide on a 40 × 20 inch canvas, so the side becomes 20
    // inches. That is 20 / 40 = 0.5 of the width. In height it would be the full 1, but the box
    // starts at y = 0.1 and is cut to 0.9.
    CustomLayout locked = lockedLayout(40, 20, {{0.1, 0.1, 0.8, 0.2}});
    setCellShape(locked, locked.cells[0].id, CellShape::circle);
    EXPECT_DOUBLE_EQ(locked.cells[0].aspectW, 20) << "the side is the smallest of 32, 40 and 20 inches";
    EXPECT_DOUBLE_EQ(locked.cells[0].w, 0.5);
    EXPECT_DOUBLE_EQ(locked.cells[0].h, 0.9) << "1 − y";
}

// A typed length is divided by the canvas side to get the fraction, and aspectW keeps the length
// in inches. Limits on the fraction do not reach aspectW: 50 inches on a 10 inch canvas gives w =
// 1 but aspectW = 50.
TEST(ExactSize, typedLengthsBecomeFractionsOfTheLockedCanvas) {
    const struct {
        const char* name;
        double canvasW, canvasH;
        BoxSpec box;
        // The lengths handed over are inches, so the metric rows convert first: 20.32 / 2.54 = 8
        // inches, and 8 / 16 = 0.5 of the canvas.
        double widthIn, heightIn;
        // Of the position only x is checked, because no row gives a box that would stick out at
        // the bottom.
        double x, w, h, aspectW;
    } rows[] = {
        {"20.32 × 25.4 cm on 16 × 16 in", 16, 16, {0, 0, 0.1, 0.1}, 20.32 / 2.54, 25.4 / 2.54, 0, 0.5, 0.625, 8},
        {"1 × 1 mm is raised to 0.1 inch (then to the 0.02 fraction)",
         16,
         16,
         {0, 0, 0.1, 0.1},
         1 / 25.4,
         1 / 25.4,
         0,
         0.02,
         0.02,
         0.1},
        {"a box that would stick out moves left", 10, 10, {0.8, 0, 0.1, 0.1}, 5, 1, 0.5, 0.5, 0.1, 5},
        {"a box that fits keeps its place", 10, 10, {0.2, 0, 0.1, 0.1}, 5, 1, 0.2, 0.5, 0.1, 5},
        {"0.1 inch on 40 inches is raised to 0.02", 40, 10, {0, 0, 0.1, 0.1}, 0.1, 1, 0, 0.02, 0.1, 0.1},
        {"a canvas below 1 inch divides by 1", 0.5, 10, {0, 0, 0.5, 0.1}, 0.25, 1, 0, 0.25, 0.1, 0.25},
        {"larger than the canvas fills it at 0", 10, 10, {0.3, 0, 0.1, 0.1}, 50, 1, 0, 1, 0.1, 50},
    };
    for (const auto& r : rows) {
        CustomLayout layout = lockedLayout(r.canvasW, r.canvasH, {r.box});
        applyBoxSize(layout, layout.cells[0].id, r.widthIn, r.heightIn);
        const LayoutCell& c = layout.cells[0];
        EXPECT_NEAR(c.x, r.x, 1e-12) << r.name;
        EXPECT_NEAR(c.w, r.w, 1e-12) << r.name;
        EXPECT_NEAR(c.h, r.h, 1e-12) << r.name;
        EXPECT_NEAR(c.aspectW, r.aspectW, 1e-12) << r.name;
    }
    // Five of ten inches is 0.5, so a box at x = 0.8 has to move left to 1 − 0.5 = 0.5. Setting
    // one side still moves the box when it no longer fits.
    CustomLayout one = lockedLayout(10, 10, {{0.8, 0.3, 0.1, 0.1}});
    setExactWidthInches(one, one.cells[0].id, 5);
    EXPECT_DOUBLE_EQ(one.cells[0].x, 0.5);
    EXPECT_DOUBLE_EQ(one.cells[0].h, 0.1) << "one field writes one side";
    EXPECT_DOUBLE_EQ(exactWidthInches(one, one.cells[0].id), 5);
    // Asking for the size of an unknown box gives 0 and does not fail.
    EXPECT_DOUBLE_EQ(exactHeightInches(one, QUuid::createUuid()), 0);
    const CustomLayout before = one;
    applyBoxSize(one, QUuid::createUuid(), 2, 2);
    EXPECT_EQ(one, before) << "an unknown box changes nothing";
}

// mountInches is optional: empty means the layout's default applies, while a stored 0 is the box's
// own choice of no mount. Code that treated 0 as unset would give such a box the default of 2
// inches.
TEST(Mounts, ownMountOrTheDefault) {
    CustomLayout layout = layoutWith(1, 1, {{0, 0, 0.5, 0.5}});
    layout.defaultMountInches = 2;
    const QUuid id = layout.cells[0].id;
    EXPECT_DOUBLE_EQ(cellMountInches(layout, id), 2);
    setCellMountInches(layout, id, 1.5 / 2.54);
    EXPECT_NEAR(*layout.cells[0].mountInches, 0.5906, 1e-4);
    // A negative width is stored as 0 and not as an empty value, so the box does not fall back to
    // the default.
    setCellMountInches(layout, id, -2);
    EXPECT_DOUBLE_EQ(*layout.cells[0].mountInches, 0);
    useDefaultMount(layout, id);
    EXPECT_FALSE(layout.cells[0].mountInches);
    // An unknown id also gets the default, as a box without its own mount does.
    EXPECT_DOUBLE_EQ(cellMountInches(layout, QUuid::createUuid()), 2);
    // Text that is not a usable number can arrive as NaN, which passes ordinary less-than checks
    // because every comparison with it is false. It has to come out as 0.
    EXPECT_DOUBLE_EQ(mountFromTyped(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Saving needs a name with something other than blanks in it and at least one box, photo or text.
// Spaces, tabs and no-break spaces count as blanks; a line break does not, so a plain trim of all
// white space would fail the last row.
TEST(SaveRule, needsABoxAndANameThatIsNotBlank) {
    const struct {
        const char* name;
        QString layoutName;
        bool withBox;
        bool withText;
        bool canSave;
    } rows[] = {
        {"three spaces", QStringLiteral("   "), true, false, false},
        {"tabs and a no-break space", QStringLiteral("\t\u00A0"), true, false, false},
        {"a word with spaces around it", QStringLiteral(" Wall "), true, false, true},
        {"a text box is enough", QStringLiteral("Name"), false, true, true},
        {"no box and no text", QStringLiteral("Name"), false, false, false},
        {"a line break is not a blank", QStringLiteral("\n"), true, false, true},
    };
    for (const auto& r : rows) {
        CustomLayout layout = layoutWith(1, 1, {});
        layout.name = r.layoutName;
        if (r.withBox) addBox(layout, CellShape::rectangle, 1, 1);
        if (r.withText) addText(layout);
        EXPECT_EQ(canSave(layout), r.canSave) << r.name;
    }
    // Only a count of 1 takes the singular; 0 takes the plural.
    EXPECT_EQ(cellCountText(0), QStringLiteral("0 cells"));
    EXPECT_EQ(cellCountText(1), QStringLiteral("1 cell"));
    EXPECT_EQ(cellCountText(5), QStringLiteral("5 cells"));
}

// A size that is zero, negative or not a number becomes 0.05, and one above 1 becomes 1. Position
// follows from the size: a box 0.3 wide at x = 5 is moved to 1 − 0.3 = 0.7.
TEST(DamagedLayouts, areBroughtBackOntoTheCanvas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        BoxSpec box;
        QRectF expected;
    } rows[] = {
        {"zero size", {0.2, 0.2, 0, 0.3}, {0.2, 0.2, 0.05, 0.3}},
        {"negative size and position", {-0.5, 0.1, -1, 0.3}, {0, 0.1, 0.05, 0.3}},
        {"not a number", {nan, 0.1, 0.3, nan}, {0, 0.1, 0.3, 0.05}},
        {"wholly beyond the right edge", {5, 0.1, 0.3, 0.3}, {0.7, 0.1, 0.3, 0.3}},
        {"larger than the canvas", {0, 0, 3, 0.3}, {0, 0, 1, 0.3}},
    };
    for (const auto& r : rows) {
        auto [layout, repaired] = sanitizedForEditing(layoutWith(1, 1, {r.box}));
        // Counts boxes, not corrected values: the second row needs both a new x and a new width
        // and still counts once.
        EXPECT_EQ(repaired, 1) << r.name;
        EXPECT_EQ(layout.cells[0].rect(), r.expected) << r.name;
    }
    // This box ends at 0.6 + 0.5 = 1.1, yet part of it lies on the canvas, so it can still be used
    // and is not counted.
    const CustomLayout sound = layoutWith(1, 1, {{0.6, 0.1, 0.5, 0.3}});
    const auto [kept, none] = sanitizedForEditing(sound);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(kept, sound) << "a box that only sticks out past the far edge stays as the designer left it";
    // The rectangle is fine here, but a proportion with a zero side cannot be used to size
    // anything, so the box counts as repaired.
    auto [zeroAspect, fixed] = sanitizedForEditing(layoutWith(1, 1, {{0, 0, 0.3, 0.3, 0, 2}}));
    EXPECT_EQ(fixed, 1);
    EXPECT_DOUBLE_EQ(zeroAspect.cells[0].aspectW, 1);
}

/// `count` photo boxes in a grid, `texts` text boxes, and `prompt` as the first text box's prompt.
CustomLayout manyBoxes(std::size_t count, std::size_t texts = 0, const QString& prompt = QStringLiteral("Your text")) {
    CustomLayout layout = layoutWith(1, 1, {});
    // Box 250 goes to x = 0.50, y = 0.02. The grid has 100 × 100 places and starts again after
    // 10,000 boxes, so larger counts stack boxes but keep them on the canvas.
    for (std::size_t i = 0; i < count; ++i)
        layout.cells.push_back(cellAt({double(i % 100) / 100, double(i / 100 % 100) / 100, 0.01, 0.01}));
    // Put straight into the list and not through addText, so the boxes share one spot and the
    // count is free of any rule addText applies.
    for (std::size_t i = 0; i < texts; ++i) layout.texts.push_back(newTextBox(0.1, 0.1, 0.4, 0.12));
    if (!layout.texts.empty()) layout.texts[0].placeholder = prompt;
    return layout;
}

TEST(DamagedLayouts, beyondWhatAWallHoldsAreCut) {
    // Ten thousand characters of one grapheme each take two UTF-16 units: the cut counts characters.
    const QString accented = QStringLiteral("e\u0301").repeated(kMaxTextBoxCharacters);
    const struct {
        const char* name;
        CustomLayout layout;
        std::size_t cells, texts;
        // Length in UTF-16 units, as QString::size counts, so 10,000 accented characters are
        // 20,000 here. A value of −1 marks the row without a text box, and 9 is the length of
        // "Your text".
        qsizetype promptLength;
        LayoutCut cut;
    } rows[] = {
        {"within the bounds", manyBoxes(500, 500, accented), 500, 500, accented.size(), {}},
        {"100,000 photo boxes", manyBoxes(100'000), 500, 0, -1, {99'500, 0, 0}},
        {"one text box too many", manyBoxes(3, 501), 3, 500, 9, {0, 1, 0}},
        {"a 1 MB prompt",
         manyBoxes(1, 1, QStringLiteral("Henderson ").repeated(100'000)),
         1,
         1,
         kMaxTextBoxCharacters,
         {0, 0, 1}},
        {"a prompt one character too long", manyBoxes(1, 1, accented + u'x'), 1, 1, accented.size(), {0, 0, 1}},
    };
    for (const auto& r : rows) {
        // Works on a copy because the row's own layout is compared with the result below.
        CustomLayout layout = r.layout;
        const LayoutCut cut = cutToWallSize(layout);
        EXPECT_EQ(cut.photoBoxes, r.cut.photoBoxes) << r.name;
        EXPECT_EQ(cut.textBoxes, r.cut.textBoxes) << r.name;
        EXPECT_EQ(cut.shortenedTexts, r.cut.shortenedTexts) << r.name;
        // Has to stop the test on a mismatch: the comparison below reads as many boxes from the
        // original as the cut layout has, and the prompt check reads texts[0].
        ASSERT_EQ(layout.cells.size(), r.cells) << r.name;
        ASSERT_EQ(layout.texts.size(), r.texts) << r.name;
        EXPECT_TRUE(std::equal(layout.cells.begin(), layout.cells.end(), r.layout.cells.begin()))
            << r.name << ": the first boxes are kept as they were";
        if (r.promptLength >= 0) {
            EXPECT_EQ(layout.texts[0].placeholder.size(), r.promptLength) << r.name;
        }
        if (!cut.any()) {
            EXPECT_EQ(layout, r.layout) << r.name;
        }
    }
    // Font name and colour have the same limit as the prompt. Both are too long in this one text
    // box, and it still counts as one shortened text.
    CustomLayout longFont = manyBoxes(0, 1);
    longFont.texts[0].fontName = QString(20'000, u'F');
    longFont.texts[0].colorHex = QString(20'000, u'#');
    EXPECT_EQ(cutToWallSize(longFont).shortenedTexts, 1u);
    EXPECT_EQ(longFont.texts[0].fontName.size(), kMaxTextBoxCharacters);
    EXPECT_EQ(longFont.texts[0].colorHex.size(), kMaxTextBoxCharacters);
}

// The cut comes before the repair in the note, and parts with a count of 0 are left out. With
// nothing to report the note is empty, without even the closing sentence, so a caller can test for
// an empty string.
TEST(DamagedLayouts, theOpeningNoteSaysWhatWasCutAndRepaired) {
    const struct {
        int repaired;
        LayoutCut cut;
        const char* note;  // before the closing sentence every note ends with
    } rows[] = {
        {0, {}, ""},
        {2, {}, "2 box(es) of this layout had no usable size or lay off the canvas; they were put back on it."},
        {0,
         {99'500, 0, 0},
         "This layout holds more than a wall can: 99,500 photo boxes after the first 500 were left out."},
        {1,
         {1, 1, 1},
         "This layout holds more than a wall can: 1 photo box after the first 500 was left out; 1 text box after the "
         "first 500 was left out; the text of 1 text box was cut to 10,000 characters. 1 box(es) of this layout had no "
         "usable size or lay off the canvas; they were put back on it."},
        {0,
         {0, 0, 3},
         "This layout holds more than a wall can: the text of 3 text boxes was cut to 10,000 characters."},
    };
    for (const auto& r : rows) {
        const QString note = QString::fromUtf8(r.note);
        EXPECT_EQ(openingNote(r.repaired, r.cut),
                  note.isEmpty()
                      ? note
                      : note + QStringLiteral(" Save keeps the repair, Cancel leaves the stored layout as it was."));
    }
}

TEST(LayoutPricing, modesSummaryAndBands) {
    const struct {
        double price;
        // The number is written with at most six significant digits, so 49.5 keeps its fraction,
        // and 1234567 is rounded and switches to an exponent. A price of 0 shows the word "Price"
        // instead.
        const char* summary;
    } prices[] = {{0, "Price"}, {45, "45"}, {49.5, "49.5"}, {1234567, "1.23457e+06"}};
    for (const auto& r : prices) {
        CustomLayout layout = layoutWith(1, 1, {});
        layout.price = r.price;
        EXPECT_EQ(pricingSummary(layout), QString::fromLatin1(r.summary));
    }
    CustomLayout locked = lockedLayout(20, 30, {});
    locked.price = 60;
    // Switching to bands clears the fixed price and adds a first row. On a locked canvas its limit
    // is the longer side, 30 of 20 × 30 inches; an open canvas has no inches to go by and starts
    // at 24.
    setPricingMode(locked, PricingMode::bands);
    ASSERT_EQ(locked.priceBands.size(), 1u);
    EXPECT_DOUBLE_EQ(locked.priceBands[0].upTo, 30);
    EXPECT_DOUBLE_EQ(locked.price, 0);
    EXPECT_EQ(pricingSummary(locked), QStringLiteral("Priced by size (1)"));

    CustomLayout open = layoutWith(1, 1, {});
    setPricingMode(open, PricingMode::bands);
    EXPECT_DOUBLE_EQ(open.priceBands[0].upTo, 24);
    open.priceBands[0].upTo = 24;
    addPriceBand(open);
    // Makes the last row smaller than the first. A rule of last row + 8 would give 24, a limit
    // that already exists, while the largest limit gives 24 + 8 = 32.
    open.priceBands[1].upTo = 16;
    addPriceBand(open);
    EXPECT_DOUBLE_EQ(open.priceBands[2].upTo, 32) << "the largest limit + 8, appended after the 16 row";
    removePriceBand(open, open.priceBands[1].id);
    EXPECT_EQ(open.priceBands.size(), 2u);
    // Leaving the bands removes their rows. The mode is derived from price and rows, so with a
    // price of 0 and no rows it reads as none, although fixed was chosen.
    setPricingMode(open, PricingMode::fixed);
    EXPECT_TRUE(open.priceBands.empty());
    EXPECT_EQ(derivedPricingMode(open), PricingMode::none) << "fixed at 0 counts as unpriced";
    EXPECT_EQ(pricingModeFromLabel(QStringLiteral("By size")), PricingMode::bands);
    // Labels are matched with their exact case, and an unknown label gives an empty optional.
    EXPECT_FALSE(pricingModeFromLabel(QStringLiteral("by size")));
}
