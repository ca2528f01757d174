// Album catalogue records: reading defaults, writing, failures, the built-in colour lists and album type,
// colour resolution, option pricing and texture locations.
#include "model/AlbumType.h"

#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <future>
#include <limits>
#include <set>

using namespace corvane;
using corvane::test::keysOf;

namespace {

// Parses the text as a T. A failure is recorded with the parser's message but does not stop the
// test: the caller then goes on with a default T, so T needs a default constructor.
template <class T>
T read(const char* text) {
    auto value = json::parse<T>(QByteArray(text));
    EXPECT_TRUE(value) << text << ": " << (value ? std::string() : value.error().text().toStdString());
    return value ? *value : T{};
}

// Keeps the order of the list, so comparing two results checks the sequence of the colours as well
// as their identifiers.
std::vector<QUuid> idsOf(const std::vector<AlbumColour>& colours) {
    std::vector<QUuid> ids;
    for (const auto& c : colours) ids.push_back(c.id);
    return ids;
}

// Only the name is set. Colours made here all look alike, and resolveColourID's rows tell them
// apart by the identifier that each gets on construction.
AlbumColour colour() {
    AlbumColour c;
    c.name = QStringLiteral("Test");
    return c;
}

}  // namespace

// No key is required in any of these records: whatever the object leaves out takes the member's
// default, and a missing identifier is replaced by a new one that is not null.
TEST(AlbumType, emptyObjectsReadAsDefaults) {
    const AlbumType type = read<AlbumType>("{}");
    EXPECT_FALSE(type.id.isNull());
    EXPECT_EQ(type.name, QStringLiteral("Album"));
    EXPECT_FALSE(type.isDefault);
    EXPECT_TRUE(type.sizes.empty() && type.options.empty() && type.textFields.empty());
    EXPECT_TRUE(type.coverColours.empty() && type.spineColours.empty() && type.ribbonColours.empty() &&
                type.boxColours.empty());
    EXPECT_TRUE(type.allowPhotoCover && type.hasSpine && type.hasRibbon);
    EXPECT_EQ(type.boxMode, AlbumBoxMode::clear);
    EXPECT_FALSE(type.defaultCoverColourID || type.defaultSpineColourID || type.defaultRibbonColourID ||
                 type.defaultBoxColourID);
    EXPECT_NE(read<AlbumType>("{}").id, type.id);  // a new identifier per read

    // A new type made without arguments is exactly what {} reads as, identifier aside.
    AlbumType fresh;
    // Equality includes the identifier, so it has to be copied across before the remaining fields
    // can be compared.
    fresh.id = type.id;
    EXPECT_EQ(fresh, type);

    const AlbumColour c = read<AlbumColour>("{}");
    EXPECT_FALSE(c.id.isNull());
    EXPECT_EQ(c.name, QString());
    EXPECT_EQ(c.hex, QStringLiteral("#888888"));
    EXPECT_EQ(c.material, QStringLiteral("Cloud Leatherette"));
    EXPECT_TRUE(c.code.isEmpty() && c.texture.isEmpty());

    const AlbumSize size = read<AlbumSize>("{}");
    EXPECT_EQ(size.widthInches, 8.0);
    EXPECT_EQ(size.heightInches, 8.0);
    EXPECT_EQ(size.price, 0.0);

    const AlbumTextField field = read<AlbumTextField>(R"({"title":"Names"})");
    EXPECT_EQ(field.title, QStringLiteral("Names"));
    EXPECT_FALSE(field.required);

    // An explicit null reads like a missing key and leaves the title empty, whereas a value of the
    // wrong kind is an error.
    const AlbumOptionGroup group = read<AlbumOptionGroup>(R"({"title":null})");
    EXPECT_TRUE(group.title.isEmpty() && group.entries.empty() && group.prices.empty() && group.defaultEntry.isEmpty());
}

TEST(AlbumType, writesEveryKeyButAbsentDefaultColours) {
    AlbumType type;
    const auto written = json::encode(type);
    ASSERT_TRUE(written);
    // The comparison is between vectors, so the order of the 14 keys counts too. The four default
    // colour keys are missing because a new type has none of them set; empty lists and false flags
    // are still written.
    const std::vector<std::string> expected{"id",       "name",         "isDefault",    "sizes",
                                            "options",  "textFields",   "coverColours", "allowPhotoCover",
                                            "hasSpine", "spineColours", "hasRibbon",    "ribbonColours",
                                            "boxMode",  "boxColours"};
    EXPECT_EQ(keysOf(*written), expected);
    // Reading the object back without those four keys leaves the defaults unset again, so leaving
    // them out loses nothing.
    const auto back = json::decode<AlbumType>(*written);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, type);

    // The nested records write all their keys even when the values are empty, such as a colour's
    // code and texture.
    const auto colourKeys = json::encode(AlbumColour{});
    ASSERT_TRUE(colourKeys);
    EXPECT_EQ(keysOf(*colourKeys), (std::vector<std::string>{"id", "name", "hex", "material", "code", "texture"}));
    EXPECT_EQ(keysOf(*json::encode(AlbumSize{})),
              (std::vector<std::string>{"id", "widthInches", "heightInches", "price"}));
    EXPECT_EQ(keysOf(*json::encode(AlbumOptionGroup{})),
              (std::vector<std::string>{"id", "title", "entries", "prices", "defaultEntry"}));
    EXPECT_EQ(keysOf(*json::encode(AlbumTextField{})), (std::vector<std::string>{"id", "title", "required"}));
}

// Starts from the built-in type so that the lists are filled, then moves other fields off their
// defaults. A key lost on the way would read back as its default: hasSpine, for example, would
// return as true and break the final comparison.
TEST(AlbumType, roundTripsEveryField) {
    AlbumType type = AlbumType::makeBuiltIn();
    type.name = QStringLiteral("Layflat");
    type.sizes.front().price = 249.5;
    AlbumOptionGroup pages;
    pages.title = QStringLiteral("Pages");
    pages.entries = {QStringLiteral("20"), QStringLiteral("30")};
    pages.prices = {{QStringLiteral("30"), 40.0}};
    pages.defaultEntry = QStringLiteral("20");
    type.options = {pages};
    type.textFields.front().required = true;
    // The cover, spine and box lists hold the same colours, so each default takes a different
    // index (3, 4 and 6). Two defaults swapped in writing or reading would then show up as a
    // difference.
    type.defaultCoverColourID = type.coverColours[3].id;
    type.defaultSpineColourID = type.spineColours[4].id;
    type.defaultRibbonColourID = type.ribbonColours[5].id;
    type.defaultBoxColourID = type.boxColours[6].id;
    type.allowPhotoCover = false;
    type.hasSpine = false;
    type.hasRibbon = false;
    type.boxMode = AlbumBoxMode::solid;

    // This round trip goes through serialized text, while the previous test stays with JSON
    // values.
    const auto text = json::serialize(type);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(json::uuidText(*type.defaultCoverColourID).toUtf8()));  // upper-case UUID text
    const auto back = json::parse<AlbumType>(*text);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, type);
}

// A decoding error carries the path from the outermost object to the offending value, and one bad
// value anywhere fails the whole type.
TEST(AlbumType, wrongKindsFailWithThePathOfTheKey) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rows hold JSON values instead of text because NaN and infinity cannot be written as JSON
    // text.
    struct Row {
        json::Value value;
        std::string path;
    };
    // Members are joined with dots and array positions count from zero in brackets. In the row
    // with two sizes, the empty first object reads as defaults and the text "8" in the second
    // fails, giving sizes[1].widthInches. A key of the prices map is added to the path like a
    // member name. In the rows with NaN and infinity, the nested braces build an array holding one
    // object.
    const Row rows[] = {
        {json::Value::parse(R"({"boxMode":"Clear"})"), "boxMode"},  // enumeration texts match exactly
        {json::Value::parse(R"({"boxMode":"box"})"), "boxMode"},
        {json::Value::parse(R"({"boxMode":1})"), "boxMode"},
        {json::Value::parse(R"({"name":5})"), "name"},
        {json::Value::parse(R"({"hasSpine":"yes"})"), "hasSpine"},
        {json::Value::parse(R"({"id":"not-a-uuid"})"), "id"},
        {json::Value::parse(R"({"defaultBoxColourID":42})"), "defaultBoxColourID"},
        {json::Value::parse(R"({"sizes":{}})"), "sizes"},
        {json::Value::parse(R"({"sizes":[{},{"widthInches":"8"}]})"), "sizes[1].widthInches"},
        {json::Value{{"sizes", {{{"heightInches", nan}}}}}, "sizes[0].heightInches"},
        {json::Value{{"sizes", {{{"price", -inf}}}}}, "sizes[0].price"},
        {json::Value::parse(R"({"options":[{"prices":{"Gold":"ten"}}]})"), "options[0].prices.Gold"},
        {json::Value::parse(R"({"options":[{"entries":["a",2]}]})"), "options[0].entries[1]"},
        {json::Value::parse(R"({"textFields":[{"required":1}]})"), "textFields[0].required"},
        {json::Value::parse(R"({"coverColours":[{"hex":888888}]})"), "coverColours[0].hex"},
        {json::Value::parse(R"({"ribbonColours":[7]})"), "ribbonColours[0]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value.dump());
        const auto result = json::decode<AlbumType>(row.value);
        // Has to be an ASSERT: if decoding succeeded there would be no error to take the path
        // from.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().path, row.path);
    }

    // Text with an overflowing number does not read at all.
    EXPECT_FALSE(json::parse<AlbumType>(QByteArray(R"({"sizes":[{"price":1e999}]})")));

    // A number that is not finite cannot be written either (it would come back as null and fail later).
    AlbumType type;
    type.sizes.push_back(AlbumSize{});
    type.sizes.back().widthInches = inf;
    const auto written = json::serialize(type);
    ASSERT_FALSE(written);
    // Writing reports the position in the same path form as reading does.
    EXPECT_EQ(written.error().path, "sizes[0].widthInches");
}

TEST(AlbumType, boxModeCases) {
    // The order of the cases is part of what is checked, not just their presence.
    EXPECT_EQ(json::allCases<AlbumBoxMode>(),
              (std::vector{AlbumBoxMode::none, AlbumBoxMode::solid, AlbumBoxMode::clear}));
    // Going through allCases means that a mode added to that list is covered by this round trip
    // without a new row.
    for (auto mode : json::allCases<AlbumBoxMode>()) {
        const auto text = json::encode(mode);
        ASSERT_TRUE(text);
        EXPECT_EQ(json::decode<AlbumBoxMode>(*text).value(), mode);
    }
    // The stored text is the lower-case name, which is why "Clear" with a capital fails in the
    // rows of wrong kinds above.
    EXPECT_EQ(*json::encode(AlbumBoxMode::none), json::Value("none"));
}

// The code follows the name in brackets only when there is one. An empty name gets no special
// treatment, so the separating space stays in front: " (TC01)".
TEST(AlbumColour, displayName) {
    struct Row {
        const char* name;
        const char* code;
        const char* expected;
    };
    const Row rows[] = {{"White", "FN100", "White (FN100)"}, {"Natural", "", "Natural"}, {"", "TC01", " (TC01)"}};
    for (const auto& row : rows) {
        AlbumColour c;
        c.name = QString::fromUtf8(row.name);
        c.code = QString::fromUtf8(row.code);
        EXPECT_EQ(c.displayName(), QString::fromUtf8(row.expected));
    }
}

// A fixture is needed because the swatches folder lies under the data root, which the base class
// provides through dataRoot().
class AlbumColourTexture : public test::IsolatedTest {};

// The location is worked out from the stored name alone: the test creates no image files, yet
// expects a path for every usable name.
TEST_F(AlbumColourTexture, textureLivesInTheSwatchesFolderUnderItsBareName) {
    const QString folder = platform::DataFolders::albumSwatchesFolder();
    struct Row {
        const char* texture;
        std::optional<QString> expected;
    };
    // Expected paths are built from the folder in use, so they hold wherever the data root is.
    // Spaces in a name are kept as they are. The last two rows have no usable file name, since
    // ".." names a folder and nothing follows the slash in "swatches/"; like an empty texture,
    // they give no location.
    const Row rows[] = {
        {"", std::nullopt},
        {"cloud_40.jpg", folder + QStringLiteral("/cloud_40.jpg")},
        {"cotone 01.jpg", folder + QStringLiteral("/cotone 01.jpg")},
        // Stored names never lead out of the folder: only the last component is used.
        {"../../secret.jpg", folder + QStringLiteral("/secret.jpg")},
        {"/etc/passwd", folder + QStringLiteral("/passwd")},
        {"..", std::nullopt},
        {"swatches/", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.texture);
        AlbumColour c;
        c.texture = QString::fromUtf8(row.texture);
        EXPECT_EQ(c.textureURL(), row.expected);
    }
    // Ties the folder used in the rows to this test's own data root.
    EXPECT_TRUE(folder.startsWith(dataRoot()));
}

// A row is split at the bars into hex, name, code and texture, in that order. The material is not
// part of the row and comes as the second argument.
TEST(AlbumColour, fromCatalogueRow) {
    const AlbumColour full = AlbumColour::fromCatalogueRow(QStringLiteral("#F2F1EE|White|FN100|cloud_40.jpg"),
                                                           QStringLiteral("Cloud Leatherette"));
    EXPECT_EQ(full.hex, QStringLiteral("#F2F1EE"));
    EXPECT_EQ(full.name, QStringLiteral("White"));
    EXPECT_EQ(full.code, QStringLiteral("FN100"));
    EXPECT_EQ(full.texture, QStringLiteral("cloud_40.jpg"));
    EXPECT_EQ(full.material, QStringLiteral("Cloud Leatherette"));

    // Code and texture may be left off the end of a row; they are then empty and the colour is
    // still built.
    const AlbumColour bare =
        AlbumColour::fromCatalogueRow(QStringLiteral("#2F2D2C|Charcoal"), QStringLiteral("Linen Fabric"));
    EXPECT_EQ(bare.name, QStringLiteral("Charcoal"));
    EXPECT_TRUE(bare.code.isEmpty() && bare.texture.isEmpty());
    EXPECT_EQ(bare.material, QStringLiteral("Linen Fabric"));
    EXPECT_NE(bare.id, full.id);
}

// Checks sample entries at the edges of each group first, then the form of every entry. Positions
// matter, so adding or moving a colour means changing the indexes and counts here.
TEST(AlbumColour, builtInLists) {
    const auto& album = AlbumColour::builtInAlbumColours();
    ASSERT_EQ(album.size(), 54u);
    EXPECT_EQ(album[0].name, QStringLiteral("White"));
    EXPECT_EQ(album[0].hex, QStringLiteral("#F2F1EE"));
    EXPECT_EQ(album[0].code, QStringLiteral("FN100"));
    EXPECT_EQ(album[0].texture, QStringLiteral("cloud_40.jpg"));
    EXPECT_EQ(album[0].material, QStringLiteral("Cloud Leatherette"));
    // Index 39 is the last leatherette and 40 the first linen, so these two entries fix the
    // boundary that the loop below relies on.
    EXPECT_EQ(album[39].displayName(), QStringLiteral("Black (FN02)"));
    EXPECT_EQ(album[40].name, QStringLiteral("Natural"));
    EXPECT_EQ(album[40].hex, QStringLiteral("#E7E0CF"));
    EXPECT_EQ(album[40].material, QStringLiteral("Linen Fabric"));
    EXPECT_EQ(album[53].name, QStringLiteral("Charcoal"));
    EXPECT_EQ(album[53].hex, QStringLiteral("#2F2D2C"));

    const auto& ribbon = AlbumColour::builtInRibbonColours();
    ASSERT_EQ(ribbon.size(), 15u);
    EXPECT_EQ(ribbon[0].displayName(), QStringLiteral("White (TC01)"));
    EXPECT_EQ(ribbon[14].displayName(), QStringLiteral("Black (TC15)"));

    // Shape of every row: the first 40 leatherette with code and texture, then 14 plain linen; cotton all
    // with code and texture; well-formed colours; no identifier twice.
    const QRegularExpression hex(QStringLiteral("^#[0-9A-F]{6}$"));
    // One set serves both lists, so an identifier shared between an album colour and a ribbon
    // colour would be noticed as well.
    std::set<QUuid> ids;
    for (std::size_t i = 0; i < album.size(); ++i) {
        SCOPED_TRACE(i);
        const bool leather = i < 40;
        EXPECT_EQ(album[i].material, leather ? QStringLiteral("Cloud Leatherette") : QStringLiteral("Linen Fabric"));
        // Comparing with the flag checks both directions: leatherette rows must have the prefix
        // and linen rows must not.
        EXPECT_EQ(album[i].code.startsWith(QStringLiteral("FN")), leather);
        EXPECT_EQ(album[i].texture.startsWith(QStringLiteral("cloud_")), leather);
        EXPECT_TRUE(leather || (album[i].code.isEmpty() && album[i].texture.isEmpty()));
        EXPECT_TRUE(hex.match(album[i].hex).hasMatch());
        EXPECT_FALSE(album[i].name.isEmpty());
        ids.insert(album[i].id);
    }
    for (const auto& c : ribbon) {
        EXPECT_EQ(c.material, QStringLiteral("Cotton"));
        EXPECT_TRUE(c.code.startsWith(QStringLiteral("TC")) && c.texture.startsWith(QStringLiteral("cotone_")));
        EXPECT_TRUE(hex.match(c.hex).hasMatch());
        ids.insert(c.id);
    }
    // 54 album colours and 15 ribbon colours make 69; a repeated identifier would leave the set
    // smaller.
    EXPECT_EQ(ids.size(), 69u);
}

TEST(AlbumColour, builtInListsAreBuiltOnceAcrossThreads) {
    // This is the first use in the process (each test runs in its own), so the threads race to build.
    using Seen = std::pair<const std::vector<AlbumColour>*, const std::vector<AlbumColour>*>;
    // Each result holds the addresses of the two lists, so the threads must have been given the
    // same objects, not merely equal copies.
    std::vector<std::future<Seen>> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(std::async(std::launch::async, [] {
            // The async policy starts each call on a thread of its own. With a deferred policy the
            // calls would run one after another inside get(), and nothing would race.
            return Seen{&AlbumColour::builtInAlbumColours(), &AlbumColour::builtInRibbonColours()};
        }));
    // A future gives up its result only once, so the first is kept here and the loop starts at
    // index 1.
    const Seen first = results.front().get();
    for (std::size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i].get(), first);

    // Later reads in the run give the same colours, identifiers included.
    const auto albumIds = idsOf(AlbumColour::builtInAlbumColours());
    EXPECT_EQ(idsOf(*first.first), albumIds);
    EXPECT_EQ(AlbumColour::builtInRibbonColours(), *first.second);
}

// The built-in type is complete enough to use at once: it has sizes, one text field and all four
// colour lists, with no option groups and every price at zero.
TEST(AlbumType, makeBuiltIn) {
    const AlbumType a = AlbumType::makeBuiltIn();
    EXPECT_EQ(a.name, QStringLiteral("Go book"));
    EXPECT_TRUE(a.isDefault);
    ASSERT_EQ(a.sizes.size(), 3u);
    // The sizes are square, so one number serves as both width and height.
    const double sides[] = {8, 10, 12};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.sizes[i].widthInches, sides[i]);
        EXPECT_EQ(a.sizes[i].heightInches, sides[i]);
        EXPECT_EQ(a.sizes[i].price, 0.0);
    }
    EXPECT_TRUE(a.options.empty());
    ASSERT_EQ(a.textFields.size(), 1u);
    EXPECT_EQ(a.textFields[0].title, QStringLiteral("Front cover title"));
    EXPECT_FALSE(a.textFields[0].required);
    // Colours compare with their identifiers included, so these lines show that the cover, spine
    // and box lists carry the very identifiers of the shared built-in list.
    EXPECT_EQ(a.coverColours, AlbumColour::builtInAlbumColours());
    EXPECT_EQ(a.spineColours, AlbumColour::builtInAlbumColours());
    EXPECT_EQ(a.boxColours, AlbumColour::builtInAlbumColours());
    EXPECT_EQ(a.ribbonColours, AlbumColour::builtInRibbonColours());
    EXPECT_TRUE(a.allowPhotoCover && a.hasSpine && a.hasRibbon);
    EXPECT_EQ(a.boxMode, AlbumBoxMode::clear);
    // No default colour is set; given no preference, resolveColourID falls back to the first
    // colour of a list.
    EXPECT_FALSE(a.defaultCoverColourID || a.defaultSpineColourID || a.defaultRibbonColourID || a.defaultBoxColourID);

    // Every call: new identifiers for the type, its sizes and its text field; the run's colours.
    const AlbumType b = AlbumType::makeBuiltIn();
    EXPECT_NE(a.id, b.id);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(a.sizes[i].id, b.sizes[i].id);
    EXPECT_NE(a.textFields[0].id, b.textFields[0].id);
    // Colour identifiers stay the same from one call to the next, so an identifier taken from one
    // built-in type is also found in the lists of another.
    EXPECT_EQ(idsOf(a.coverColours), idsOf(b.coverColours));
    EXPECT_EQ(idsOf(a.ribbonColours), idsOf(b.ribbonColours));
    // The two types have the same content but are still unequal, because the new identifiers count
    // in the comparison.
    EXPECT_NE(a, b);
}

// A preference wins only if the list contains it; otherwise the first colour is taken, and an
// empty list gives no colour even when there is a preference.
TEST(AlbumType, resolveColourID) {
    const std::vector<AlbumColour> one{colour()};
    // All three share the name "Test", so only the identifier can decide which one is returned.
    const std::vector<AlbumColour> three{colour(), colour(), colour()};
    const QUuid unlisted = QUuid::createUuid();
    struct Row {
        const char* what;
        std::optional<QUuid> preferred;
        const std::vector<AlbumColour>* list;
        std::optional<QUuid> expected;
    };
    const std::vector<AlbumColour> none;
    // The listed preference is the third colour, not the first, so that row cannot pass by way of
    // the fallback. The lists are held by pointer and have to outlive the rows.
    const Row rows[] = {
        {"one colour, unlisted preference", unlisted, &one, one[0].id},
        {"one colour, no preference", std::nullopt, &one, one[0].id},
        {"three colours, listed preference", three[2].id, &three, three[2].id},
        {"three colours, unlisted preference", unlisted, &three, three[0].id},
        {"three colours, no preference", std::nullopt, &three, three[0].id},
        {"no colours, a preference", unlisted, &none, std::nullopt},
        {"no colours, no preference", std::nullopt, &none, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AlbumType::resolveColourID(row.preferred, *row.list), row.expected);
    }
}

// Choices map a group's key to the text of the chosen entry. The group looks up its own key, falls
// back to its default entry, and gives no entry if that is empty too.
TEST(AlbumOptionGroup, chosenEntryAndPrice) {
    AlbumOptionGroup group;
    group.entries = {QStringLiteral("Matt"), QStringLiteral("Gloss"), QStringLiteral("Silk")};
    group.prices = {{QStringLiteral("Gloss"), 25.0}};
    group.defaultEntry = QStringLiteral("Matt");
    // The copy keeps the group's identifier and so its key; only the default entry differs.
    AlbumOptionGroup noDefault = group;
    noDefault.defaultEntry.clear();
    const std::map<QString, QString> noChoice;
    // Holds a priced entry under a key that is not this group's, so a lookup that ignored the key
    // would return "Gloss" and 25 instead of "Matt" and 0.
    const std::map<QString, QString> other{{json::uuidText(QUuid::createUuid()), QStringLiteral("Gloss")}};
    const std::map<QString, QString> gloss{{group.choiceKey(), QStringLiteral("Gloss")}};
    const std::map<QString, QString> silk{{group.choiceKey(), QStringLiteral("Silk")}};

    struct Row {
        const char* what;
        const AlbumOptionGroup* group;
        const std::map<QString, QString>* choices;
        std::optional<QString> entry;
        double price;
    };
    // Only "Gloss" is priced. "Matt" and "Silk" are valid entries missing from the price map, and
    // they cost 0 instead of causing an error.
    const Row rows[] = {
        {"no key: the default entry", &group, &noChoice, QStringLiteral("Matt"), 0},
        {"another group's key only", &group, &other, QStringLiteral("Matt"), 0},
        {"own choice, priced", &group, &gloss, QStringLiteral("Gloss"), 25},
        {"own choice, missing from prices", &group, &silk, QStringLiteral("Silk"), 0},
        {"no key, no default", &noDefault, &noChoice, std::nullopt, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto entry = row.group->chosenEntry(*row.choices);
        EXPECT_EQ(entry, row.entry);
        // Without an entry there is nothing to look up, so the row's price is compared with 0 and
        // price() is not called.
        EXPECT_EQ(entry ? row.group->price(*entry) : 0.0, row.price);
    }
    // The key is the identifier's stored text: upper-case, no braces.
    EXPECT_EQ(group.choiceKey(), group.id.toString(QUuid::WithoutBraces).toUpper());
}
