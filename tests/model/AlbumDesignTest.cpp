// The album design kept by the Buy screen: its starting values, and equality and hashing over every field.
#include "model/AlbumDesign.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

using namespace corvane;

// A design made without arguments has no type, size, colours or cover image chosen, yet already
// asks for a photo cover. The identifiers are optionals, so the checks ask whether one is present,
// not whether it is null.
TEST(AlbumDesign, newDesign) {
    const AlbumDesign design;
    EXPECT_FALSE(design.typeID || design.sizeID || design.coverImageID);
    EXPECT_TRUE(design.usePhotoCover);
    // Both sides of this comparison use the placement's own defaults and would change together, so
    // the next two lines pin the absent image and the zoom of 1.0 separately.
    EXPECT_EQ(design.coverPlacement, Placement{});
    EXPECT_FALSE(design.coverPlacement.imageID);
    EXPECT_EQ(design.coverPlacement.zoom, 1.0);
    EXPECT_FALSE(design.coverColourID || design.spineColourID || design.ribbonColourID || design.boxColourID);
    EXPECT_FALSE(design.hideRibbon);
    EXPECT_TRUE(design.optionChoices.empty() && design.textValues.empty());
}

TEST(AlbumDesign, everyFieldCountsForEqualityAndHash) {
    const QUuid id = QUuid::createUuid();
    // One row per change, each applied to a fresh copy of the base. The test cannot discover
    // fields by itself, so a field added to the design needs a row here.
    const std::pair<const char*, std::function<void(AlbumDesign&)>> changes[] = {
        {"typeID", [&](AlbumDesign& d) { d.typeID = id; }},
        {"sizeID", [&](AlbumDesign& d) { d.sizeID = id; }},
        {"usePhotoCover", [](AlbumDesign& d) { d.usePhotoCover = false; }},
        {"coverImageID", [&](AlbumDesign& d) { d.coverImageID = id; }},
        {"coverPlacement", [](AlbumDesign& d) { d.coverPlacement.offsetX = 0.1; }},
        {"coverPlacement b/w", [](AlbumDesign& d) { d.coverPlacement.blackAndWhite = true; }},
        {"coverColourID", [&](AlbumDesign& d) { d.coverColourID = id; }},
        {"spineColourID", [&](AlbumDesign& d) { d.spineColourID = id; }},
        {"ribbonColourID", [&](AlbumDesign& d) { d.ribbonColourID = id; }},
        {"hideRibbon", [](AlbumDesign& d) { d.hideRibbon = true; }},
        {"boxColourID", [&](AlbumDesign& d) { d.boxColourID = id; }},
        {"optionChoices", [](AlbumDesign& d) { d.optionChoices[QStringLiteral("K")] = QStringLiteral("Gloss"); }},
        {"textValues", [](AlbumDesign& d) { d.textValues[QStringLiteral("K")] = QStringLiteral("Anna"); }},
    };
    const AlbumDesign base;
    QSet<AlbumDesign> seen{base};
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        AlbumDesign changed = base;
        change(changed);
        EXPECT_NE(changed, base);
        // Unequal values may legally share a hash, so this asks for more than QSet needs: it shows
        // that the changed field feeds the hash.
        EXPECT_NE(qHash(changed), qHash(base));

        // The same change made on a second copy has to give an equal design and, under a non-zero
        // seed as well, an equal hash.
        AlbumDesign again = base;
        change(again);
        EXPECT_EQ(again, changed);
        EXPECT_EQ(qHash(again, 7), qHash(changed, 7));
        seen.insert(changed);
        seen.insert(again);
    }
    // Thirteen rows and the base make 14 members, although each changed design went in twice.
    // Seven rows store the same identifier in different fields, so those designs must also differ
    // from one another.
    EXPECT_EQ(seen.size(), qsizetype(std::size(changes)) + 1);

    // A text moved from the option choices to the text values is a different design.
    AlbumDesign a, b;
    a.optionChoices[QStringLiteral("K")] = QStringLiteral("V");
    b.textValues[QStringLiteral("K")] = QStringLiteral("V");
    EXPECT_NE(a, b);
    // Each design holds the same single pair in one map and nothing in the other, so the hash has
    // to depend on which map the pair is in.
    EXPECT_NE(qHash(a), qHash(b));
}
