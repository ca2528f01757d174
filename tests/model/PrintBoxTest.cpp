// Print-box types and designs: reading defaults, writing, colour resolution, the built-in type, and design
// equality and hashing.
#include "model/PrintBoxDesign.h"
#include "model/PrintBoxType.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <limits>

using namespace corvane;
using corvane::test::keysOf;

namespace {

}  // namespace

// Every key is optional when a type is read, and a missing id is replaced by a new one, not left
// null.
TEST(PrintBoxType, emptyObjectReadsAsDefaults) {
    const auto type = json::parse<PrintBoxType>(QByteArray("{}"));
    ASSERT_TRUE(type);
    EXPECT_FALSE(type->id.isNull());
    EXPECT_EQ(type->name, QStringLiteral("Print box"));
    EXPECT_FALSE(type->isDefault);
    EXPECT_TRUE(type->sizes.empty() && type->options.empty() && type->textFields.empty() && type->colours.empty());
    EXPECT_FALSE(type->logoPath);
    EXPECT_EQ(type->logoScale, 0.5);
    EXPECT_EQ(type->logoX, 0.5);
    EXPECT_EQ(type->logoY, 0.42);
    EXPECT_FALSE(type->logoAlways);
    EXPECT_EQ(type->textX, 0.5);
    EXPECT_EQ(type->textY, 0.85);
    EXPECT_FALSE(type->defaultColourID);
    // Two reads of the same empty object give different identifiers, so a type stored without an
    // id would not keep its identity from one read to the next.
    EXPECT_NE(json::parse<PrintBoxType>(QByteArray("{}"))->id, type->id);

    PrintBoxType fresh;
    // The identifier is generated afresh for each object, so it has to be copied across before the
    // remaining defaults can be compared as a whole.
    fresh.id = type->id;
    EXPECT_EQ(fresh, *type);
}

TEST(PrintBoxType, writingLeavesOutAbsentLogoAndDefaultColour) {
    PrintBoxType type;
    const auto written = json::encode(type);
    ASSERT_TRUE(written);
    // Absent optional values leave their keys out instead of writing null, while empty lists such
    // as sizes are still written. The comparison also fixes the key order.
    EXPECT_EQ(keysOf(*written),
              (std::vector<std::string>{"id", "name", "isDefault", "sizes", "logoScale", "logoX", "logoY", "logoAlways",
                                        "textX", "textY", "options", "textFields", "colours"}));
    const auto back = json::decode<PrintBoxType>(*written);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->logoPath);
    EXPECT_FALSE(back->defaultColourID);
    EXPECT_EQ(*back, type);

    // Starts from the built-in type so that the nested sizes, options, text fields and colours are
    // filled, then sets the optional values and one price before the trip through text.
    PrintBoxType full = PrintBoxType::makeBuiltIn();
    full.logoPath = QStringLiteral("logo.png");
    // Needs at least six built-in colours, and picks one that is not the first, so the stored
    // default differs from the fallback.
    full.defaultColourID = full.colours[5].id;
    full.logoScale = 0.25;
    full.logoAlways = true;
    full.options[0].prices[QStringLiteral("50")] = 30;
    const auto text = json::serialize(full);
    ASSERT_TRUE(text);
    const auto again = json::parse<PrintBoxType>(*text);
    ASSERT_TRUE(again) << again.error().text().toStdString();
    EXPECT_EQ(*again, full);
}

// A value of the wrong kind fails the whole type instead of falling back to the default. The error
// path leads to the exact spot, with list positions counted from zero, as in
// sizes[0].heightInches. A default colour in braces is refused as well, even though only its form
// is wrong.
TEST(PrintBoxType, wrongKindsFail) {
    const char* rows[][2] = {
        {R"({"logoPath":7})", "logoPath"},
        {R"({"logoScale":"half"})", "logoScale"},
        {R"({"logoAlways":0})", "logoAlways"},
        {R"({"sizes":[{"heightInches":[]}]})", "sizes[0].heightInches"},
        {R"({"colours":[{"texture":false}]})", "colours[0].texture"},
        {R"({"defaultColourID":"{00000000-0000-0000-0000-000000000000}"})", "defaultColourID"},
    };
    for (const auto& [text, path] : rows) {
        SCOPED_TRACE(text);
        const auto result = json::parse<PrintBoxType>(QByteArray(text));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().path, path);
    }
    // Infinity cannot be written in JSON text, so the value is built in memory and handed to
    // decode.
    const auto infinite = json::decode<PrintBoxType>(json::Value{{"textY", std::numeric_limits<double>::infinity()}});
    ASSERT_FALSE(infinite);
    EXPECT_EQ(infinite.error().text(), QStringLiteral("textY: number is not finite"));

    PrintBoxType type;
    type.logoX = std::numeric_limits<double>::quiet_NaN();
    const auto written = json::serialize(type);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().path, "logoX");
}

TEST(PrintBoxType, resolvedDefaultColourID) {
    // The rows can tell the outcomes apart only if the three colours are created with different
    // identifiers.
    const AlbumColour a, b, c;
    struct Row {
        const char* what;
        std::vector<AlbumColour> colours;
        std::optional<QUuid> preferred;
        std::optional<QUuid> expected;
    };
    // The order of choice is: none when the list is empty, otherwise the preferred colour if it is
    // listed, otherwise the first. With colours a and b and c preferred, the answer is a, so an
    // identifier that is no longer in the list is never returned.
    const Row rows[] = {
        {"one colour beats another default", {a}, b.id, a.id},
        {"listed default", {a, b, c}, c.id, c.id},
        {"unlisted default: first", {a, b}, c.id, a.id},
        {"no default: first", {b, c}, std::nullopt, b.id},
        {"no colours", {}, a.id, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PrintBoxType type;
        type.colours = row.colours;
        type.defaultColourID = row.preferred;
        EXPECT_EQ(type.resolvedDefaultColourID(), row.expected);
    }
}

TEST(PrintBoxType, makeBuiltIn) {
    const PrintBoxType a = PrintBoxType::makeBuiltIn();
    EXPECT_EQ(a.name, QStringLiteral("Print box"));
    EXPECT_TRUE(a.isDefault);
    // The size must be confirmed first, because the loop below indexes three entries in both
    // lists.
    ASSERT_EQ(a.sizes.size(), 3u);
    const std::pair<double, double> sizes[] = {{5, 7}, {8, 10}, {12, 8}};  // the last is 12 wide, 8 high
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.sizes[i].widthInches, sizes[i].first);
        EXPECT_EQ(a.sizes[i].heightInches, sizes[i].second);
        EXPECT_EQ(a.sizes[i].price, 0.0);
    }
    EXPECT_FALSE(a.logoPath);
    EXPECT_EQ(a.logoScale, 0.5);
    EXPECT_EQ(a.logoX, 0.5);
    EXPECT_EQ(a.logoY, 0.42);
    EXPECT_FALSE(a.logoAlways);
    EXPECT_EQ(a.textX, 0.5);
    EXPECT_EQ(a.textY, 0.85);
    ASSERT_EQ(a.options.size(), 1u);
    const AlbumOptionGroup& prints = a.options[0];
    EXPECT_EQ(prints.title, QStringLiteral("Prints included"));
    EXPECT_EQ(prints.entries, (std::vector<QString>{"10", "20", "30", "50"}));
    EXPECT_TRUE(prints.prices.empty());
    EXPECT_TRUE(prints.defaultEntry.isEmpty());
    ASSERT_EQ(a.textFields.size(), 1u);
    EXPECT_EQ(a.textFields[0].title, QStringLiteral("Engraving"));
    EXPECT_FALSE(a.textFields[0].required);
    EXPECT_EQ(a.colours, AlbumColour::builtInAlbumColours());
    EXPECT_FALSE(a.defaultColourID);
    // The built-in type names no default colour, so the answer comes from the fallback to the
    // first entry.
    EXPECT_EQ(a.resolvedDefaultColourID(), a.colours.front().id);

    // No prices, so any choice adds nothing; with no choice made, nothing counts as chosen.
    PrintBoxDesign design;
    // The design has no entry under this group's key yet, and the group's own default entry is
    // empty, so nothing is chosen, not even the first entry.
    EXPECT_FALSE(prints.chosenEntry(design.optionChoices));
    for (const QString& entry : prints.entries) {
        // choiceKey() gives the key under which a design stores its choice for this group. Each
        // pass overwrites the same key, so one choice is held at a time.
        design.optionChoices[prints.choiceKey()] = entry;
        EXPECT_EQ(prints.chosenEntry(design.optionChoices), entry);
        EXPECT_EQ(prints.price(entry), 0.0);
    }

    // A second call yields new identifiers for the type and its own parts, so two built-in types
    // can be edited and referred to separately. The colours come from the shared list and keep
    // theirs, so a colour identifier found in one type also resolves in the other.
    const PrintBoxType b = PrintBoxType::makeBuiltIn();
    EXPECT_NE(a.id, b.id);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(a.sizes[i].id, b.sizes[i].id);
    EXPECT_NE(a.options[0].id, b.options[0].id);
    EXPECT_NE(a.textFields[0].id, b.textFields[0].id);
    EXPECT_EQ(a.colours, b.colours);  // same colours, identifiers included, within the run
}

// Each row changes one field of a default design, and that change alone must alter both equality
// and the hash. A new field in the design needs a new row here, since nothing else in the test
// would notice its absence.
TEST(PrintBoxDesign, newDesignAndEveryFieldCounts) {
    const PrintBoxDesign base;
    EXPECT_FALSE(base.typeID || base.sizeID || base.colourID);
    EXPECT_FALSE(base.showLogo);
    EXPECT_TRUE(base.optionChoices.empty() && base.textValues.empty());

    // Created once and captured by reference, so applying a change twice gives the same value; a
    // new identifier inside each lambda would make the two copies unequal.
    const QUuid id = QUuid::createUuid();
    const std::pair<const char*, std::function<void(PrintBoxDesign&)>> changes[] = {
        {"typeID", [&](PrintBoxDesign& d) { d.typeID = id; }},
        {"sizeID", [&](PrintBoxDesign& d) { d.sizeID = id; }},
        {"colourID", [&](PrintBoxDesign& d) { d.colourID = id; }},
        {"showLogo", [](PrintBoxDesign& d) { d.showLogo = true; }},
        {"optionChoices", [](PrintBoxDesign& d) { d.optionChoices[QStringLiteral("K")] = QStringLiteral("20"); }},
        {"textValues", [](PrintBoxDesign& d) { d.textValues[QStringLiteral("K")] = QStringLiteral("Anna"); }},
    };
    QSet<PrintBoxDesign> seen{base};
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        PrintBoxDesign changed = base, again = base;
        change(changed);
        change(again);
        EXPECT_NE(changed, base);
        // Hashing rules allow unequal values to collide, so this asks for more than a QSet needs:
        // it shows that the changed field really feeds the hash.
        EXPECT_NE(qHash(changed), qHash(base));
        EXPECT_EQ(again, changed);
        // Equal designs must also agree under a seed other than the default, because QSet supplies
        // its own.
        EXPECT_EQ(qHash(again, 3), qHash(changed, 3));
        seen.insert(again);
        seen.insert(changed);
    }
    // Each pair of equal copies adds one entry, so six changes and the base design make 7.
    EXPECT_EQ(seen.size(), qsizetype(std::size(changes)) + 1);
}
