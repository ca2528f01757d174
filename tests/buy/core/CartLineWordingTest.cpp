/*
 * Checks the text builders behind a cart line, from single parts such as a print size or a mount
 * to whole lines of choices and quoted layout wording. Settings, photos and designs' values are
 * built in memory, passed straight to a builder, and the returned string is compared in full,
 * separators included. Measures go in as inches and turn into the studio's unit only in the text.
 * Option choices and wording reach the builders as maps keyed by the text form of a group's or
 * field's id.
 */
#include "buy/core/CartLineWording.h"

#include "model/JsonFwd.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::buy;

namespace {

// Gives the photo a fresh random id, because placements find photos by id; the file name is only
// what gets printed.
ImageItem photo(const char* name) {
    ImageItem item;
    item.id = QUuid::createUuid();
    item.filename = QString::fromUtf8(name);
    return item;
}

QString wording(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST(CartLineWording, sizesAndMountsReadInTheStudiosUnit) {
    AppSettings inches;
    AppSettings cm;
    cm.units = LengthUnit::centimetres;
    // The id of this colour is also looked up in the cm settings below, so default settings must
    // give the fourth mount colour the same id in both objects and name it White. at() throws if
    // the list is shorter.
    const MountColour& white = inches.mountColours.at(3);
    const FrameStyle* noFrame = nullptr;
    FrameStyle inch;
    // The moulding takes its width off both sides: 20 × 16 outside with 1 in of moulding leaves 18
    // × 14 of glass.
    inch.widthInchesOverride = 1;
    FrameStyle hairline;
    // A width this small counts as no moulding, so the glass text stays empty just as it does for
    // a null frame.
    hairline.widthInchesOverride = 0.01;
    FrameStyle wide;
    // Twice 11 in is more than either side of 20 × 16. The glass stops at 0.0 × 0.0 instead of
    // going negative, and the text is still written.
    wide.widthInchesOverride = 11;

    // A print size is given by its longest edge: 4:5 portrait at 10 gives 8 × 10. In centimetres 2
    // in is 5.08, shown as 5.1. A mount of 0 reads "no mount" even with the double flag set, and
    // an unknown or absent colour id leaves the plain word "mount". Joining drops empty parts
    // unless the last argument is false; then an empty last part leaves a trailing separator.
    const struct {
        QString actual;
        const char* expected;
    } rows[] = {
        {printSizeText(inches, QStringLiteral("Print "), FrameAspect::portrait45, 10), "Print 8.0 × 10.0in"},
        {printSizeText(inches, QStringLiteral("Each "), FrameAspect::landscape32, 12), "Each 12.0 × 8.0in"},
        {printSizeText(cm, QStringLiteral("Each "), FrameAspect::square, 10), "Each 25.4 × 25.4cm"},
        {glassText(inches, &inch, {20, 16}), "18.0 × 14.0in glass"},
        {glassText(inches, &hairline, {20, 16}), ""},
        {glassText(inches, noFrame, {20, 16}), ""},
        {glassText(inches, &wide, {20, 16}), "0.0 × 0.0in glass"},
        {mountWording(inches, 0, white.id, true), "no mount"},
        {mountWording(inches, 2, white.id, false), "2.0in White, single mount"},
        {mountWording(cm, 2, white.id, true), "5.1cm White, double mount"},
        {mountWording(inches, 2, QUuid::createUuid(), false), "2.0in mount, single mount"},
        {mountWording(inches, 1.5, std::nullopt, true), "1.5in mount, double mount"},
        {imageCountText(0), "0 images"},
        {imageCountText(1), "1 image"},
        {imageCountText(6), "6 images"},
        {joinLineParts({"20.0 × 16.0in overall", "", "no mount"}), "20.0 × 16.0in overall · no mount"},
        {joinLineParts({"20.0 × 16.0in wall", "no mount", ""}, false), "20.0 × 16.0in wall · no mount · "},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual, QString::fromUtf8(row.expected));
}

// Names come out in the order of the placements, not of the photo list, and a photo placed twice
// is named twice. Empty cells and ids without a photo are skipped without leaving a separator.
TEST(CartLineWording, photoNamesSkipWhatIsNotInTheFolio) {
    const std::vector<ImageItem> photos = {photo("a.jpg"), photo("b.jpg")};
    EXPECT_EQ(placedImageNames(photos, {photos[1].id, std::nullopt, QUuid::createUuid(), photos[0].id, photos[1].id}),
              QStringLiteral("b.jpg, a.jpg, b.jpg"));
    EXPECT_EQ(placedImageNames(photos, {std::nullopt}), QString());
}

TEST(CartLineWording, requiredWordingAndChoiceLines) {
    AppSettings settings;
    AlbumOptionGroup glass;
    glass.title = QStringLiteral("Glass");
    glass.defaultEntry = QStringLiteral("Standard");
    AlbumOptionGroup hanging;
    hanging.title = QStringLiteral("Hanging");
    settings.framedOptions = {glass, hanging};
    const AlbumTextField name{.title = QStringLiteral("Name"), .required = true};
    const AlbumTextField date{.title = QStringLiteral("Date")};
    settings.framedTextFields = {name, date};
    // The settings hold copies of the two fields, but a copy keeps its id, so keys made from the
    // local fields match.
    const QString nameKey = json::uuidText(name.id), dateKey = json::uuidText(date.id);

    // Only spaces and tabs count as blank here. A line break fills a required field, even with
    // nothing else typed, so replacing the check with a general whitespace trim would change these
    // results.
    const struct {
        const char* case_;
        TextMap texts;
        bool filled;
    } gates[] = {
        {"missing", {}, false},
        {"spaces and tabs only", {{nameKey, QStringLiteral(" \t ")}}, false},
        {"a line break only", {{nameKey, QStringLiteral("\n")}}, true},
        {"line breaks between spaces and tabs", {{nameKey, QStringLiteral(" \r\n\t\n ")}}, true},
        {"surrounded by spaces", {{nameKey, QStringLiteral("  Ada ")}}, true},
        {"only the optional one", {{dateKey, QStringLiteral("May")}}, false},
    };
    for (const auto& row : gates) {
        EXPECT_EQ(requiredFramedFieldsFilled(settings, ProductKind::collage, row.texts), row.filled) << row.case_;
        // Wall art asks for no framed wording, so the same texts pass for it even where the
        // collage fails.
        EXPECT_TRUE(requiredFramedFieldsFilled(settings, ProductKind::artPanel, row.texts)) << row.case_;
    }

    // Wording is trimmed at both ends and a blank value gives no line. Glass appears through its
    // default although no choice is stored, while Hanging has neither a choice nor a default and
    // is left out.
    const TextMap texts = {{nameKey, QStringLiteral("  Ada Lovelace\t")}, {dateKey, QStringLiteral("  ")}};
    EXPECT_EQ(framedChoiceLines(settings, ProductKind::single, {}, texts),
              (QStringList{"Glass: Standard", "Name: Ada Lovelace"}));
    const TextMap choices = {{json::uuidText(glass.id), QString()}, {json::uuidText(hanging.id), " Wire "}};
    EXPECT_EQ(framedChoiceLines(settings, ProductKind::cluster, choices, {}), (QStringList{"Hanging:  Wire "}))
        << "none gives no line and a choice is not trimmed";
    EXPECT_TRUE(framedChoiceLines(settings, ProductKind::print, {}, texts).isEmpty());
}

// Lines inside a box are joined with " / " after blank ones are dropped, so "A", "", "B " becomes
// A / B. When no box has text the result is empty, without the "Text:" label.
TEST(CartLineWording, layoutTextSummaryQuotesEachFilledBox) {
    EXPECT_EQ(layoutTextSummary({wording("A\n\nB \n"), wording("C")}), QStringLiteral("Text: “A / B”, “C”"));
    EXPECT_EQ(layoutTextSummary({wording(" \n\t")}), QString());
    EXPECT_EQ(layoutTextSummary({}), QString());
}
