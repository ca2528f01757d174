/*
 * Pins down how an album's XML is read, with small texts put straight into the reading functions
 * and no album file or store behind them. The tests go from the parts to the whole: numbers,
 * pattern matches and attributes first, then the folders, images, names and order lines made of
 * them. Unusable input is expected to fall back to a default or drop out, not to stop the reading.
 * Templates are read before order lines, because readOrderLines takes their map to find each
 * line's photos.
 */
#include "store/proselect/AlbumXml.h"

#include "AlbumFixtures.h"
#include "model/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvane::store::ProSelectImporter {
namespace {

using test::imageElement;
using test::imageList;

using test::q;

// An empty optional and a zero compare as different, so a refused text can't pass for one that
// reads 0. Both limits of a 64-bit integer are read; one past the upper limit is refused, not
// wrapped round.
TEST(AlbumXmlTest, DecimalIntegersAreSignedAsciiDigitsWithinRange) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } rows[] = {
        {"12", 12},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"\xd9\xa1\xd9\xa2", std::nullopt},  // Arabic-Indic digits one, two
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(decimalInteger(q(row.text)), row.value);
    }
}

// The text must be used up whole, so 1.2.3 isn't read as 1.2. 1e999 has the right form but
// overflows a double and is refused like nan and the spelled-out infinities: no number that isn't
// finite gets into a price or a crop.
TEST(AlbumXmlTest, DecimalNumbersAreWholeFiniteCLocaleTexts) {
    const struct {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"12.50", 12.5},
        {"0.5", 0.5},
        {"+0.5", 0.5},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"1e3", 1000},
        {"1.2.3", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0,5", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(decimalNumber(q(row.text)), row.value);
    }
}

TEST(AlbumXmlTest, CaptureGroupsListEveryMatchWithAllGroups) {
    // A group that took no part reads as the empty text; group 0 comes first.
    const auto matches = captureGroups(q("<a( x)?>(\\d)"), q("<a>1 <a x>2"), false);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0], (QStringList{q("<a>1"), QString(), q("1")}));
    EXPECT_EQ(matches[1], (QStringList{q("<a x>2"), q(" x"), q("2")}));

    // A pattern that doesn't compile gives an empty list, the same answer as one that matches
    // nothing.
    EXPECT_TRUE(captureGroups(q("(unclosed"), q("(unclosed"), false).empty());
    // Lazy bodies stop at the first closing tag; the dot crosses a line end only when asked.
    const QString text = q("<i>a\nb</i><i>c</i>");
    // Without the flag the dot stops at the line end inside the first element, so only the one
    // holding c matches.
    EXPECT_EQ(captureGroups(q("<i>(.*?)</i>"), text, false).size(), 1u);
    const auto spanning = captureGroups(q("<i>(.*?)</i>"), text, true);
    ASSERT_EQ(spanning.size(), 2u);
    EXPECT_EQ(spanning[0].value(1), q("a\nb"));
}

TEST(AlbumXmlTest, AttributeValueIsTheFirstPlaceTheNameIsFollowedByEqualsQuote) {
    EXPECT_EQ(attributeValue(q("name"), q("id=\"1\" name=\"IMG_1.jpg\"")), q("IMG_1.jpg"));
    // The attribute's name is also the tail of filename, and that place comes first: the search
    // knows no word boundary.
    EXPECT_EQ(attributeValue(q("name"), q("filename=\"first.jpg\" name=\"second.jpg\"")), q("first.jpg"));
    // An attribute that is present but empty gives an empty text, not the nullopt of one that
    // isn't found.
    EXPECT_EQ(attributeValue(q("name"), q("name=\"\"")), QString());
    EXPECT_EQ(attributeValue(q("name"), q("name = \"spaced\"")), std::nullopt);
    EXPECT_EQ(attributeValue(q("qty"), q("name=\"x\"")), std::nullopt);
}

TEST(AlbumXmlTest, SourceFoldersTakeTheLastSaveInfoPieceWhenItIsAnAbsolutePath) {
    const QString list = imageList(
        {test::folderElement(1, q("vol##Macintosh HD##/Users/ann/Shoot")), test::folderElement(2, q("relative/path")),
         test::folderElement(3, q("/first")), test::folderElement(3, q("x##/second")),
         q("<folder sourceFoldIndex=\"99999999999999999999\" saveInfo=\"/huge\"/>")},
        {});
    const auto folders = readSourceFolders(list);
    // The index 99999999999999999999 doesn't fit 64 bits and lands on 0. Folder 2 has a relative
    // path and is dropped; of the two entries for folder 3 the later one wins.
    const std::map<std::int64_t, QString> expected{{0, q("/huge")}, {1, q("/Users/ann/Shoot")}, {3, q("/second")}};
    EXPECT_EQ(folders, expected);
}

// The rows spell out the fallbacks: set and stored image number are 0 when absent or unusable, the
// source folder is 1. Only Yes with a capital marks a favourite. An unusable crop ratio takes its
// full-frame value (left and top 0, width and height 1), and a crop that ends up as the full
// frame, or only 0.00005 off it, is no crop.
TEST(AlbumXmlTest, ImagesReadNameFavouriteSelectionStoredCopyAndCrop) {
    const struct {
        const char* element;
        bool read;
        bool favourite;
        std::int64_t set, albumImageID, sourceFolder;
        std::optional<CropRect> crop;
    } rows[] = {
        {R"(<image name="a.jpg" Favourite="Yes"><group set="2"/><albumimage id="7"/></image>)",
         true,
         true,
         2,
         7,
         1,
         {}},
        {R"(<image name="b.jpg" Favourite="yes" sourceFoldIndex="3"></image>)", true, false, 0, 0, 3, {}},
        {R"(<image name="c.jpg" sourceFoldIndex="x"><group set="x"/><albumimage id="-1"/></image>)",
         true,
         false,
         0,
         0,
         1,
         {}},
        {R"(<image id="4"></image>)", false, false, 0, 0, 0, {}},
        {R"(<image name=""></image>)", false, false, 0, 0, 0, {}},
        {R"(<image name="d.jpg"><effects cropLeftRatio="0.00005"/></image>)", true, false, 0, 0, 1, {}},
        {R"(<image name="e.jpg"><effects cropWidthRatio="0.5"/></image>)", true, false, 0, 0, 1,
         CropRect{0, 0, 0.5, 1}},
        {R"(<image name="f.jpg"><effects cropTopRatio="abc" cropWidthRatio="0.5" /></image>)", true, false, 0, 0, 1,
         CropRect{0, 0, 0.5, 1}},
        {R"(<image name="g.jpg"><effects cropLeftRatio="nan" cropTopRatio="inf" cropWidthRatio="nan"/></image>)",
         true,
         false,
         0,
         0,
         1,
         {}},
        {R"(<image name="h.jpg"><effects cropLeftRatio="0.1" cropTopRatio="0.2" cropWidthRatio="0.3"
             cropHeightRatio="0.4"/></image>)",
         true, false, 0, 0, 1, CropRect{0.1, 0.2, 0.3, 0.4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element);
        const auto images = readImages(imageList({}, {q(row.element)}));
        // An image with no name, or an empty one, isn't in the list at all, so the other columns
        // of its row don't count.
        ASSERT_EQ(images.size(), row.read ? 1u : 0u);
        if (!row.read) continue;
        EXPECT_EQ(images[0].favourite, row.favourite);
        EXPECT_EQ(images[0].set, row.set);
        EXPECT_EQ(images[0].albumImageID, row.albumImageID);
        EXPECT_EQ(images[0].sourceFolder, row.sourceFolder);
        EXPECT_EQ(images[0].crop, row.crop);
    }
}

// Line ends become a space and other control characters vanish, then the two parts are joined by
// one more space. So a first name ending in a line end stands two spaces before Smith. Trimming
// comes last: an empty part leaves no space at either end.
TEST(AlbumXmlTest, CustomerNameNeedsBothElementsAndIsTrimmedOfSpacesAndTabs) {
    const struct {
        const char* orderList;
        const char* name;
    } rows[] = {
        {"<firstName>Anna</firstName>", ""},
        {"<firstName>Anna</firstName><lastName></lastName>", "Anna"},
        {"<lastName>Smith</lastName><firstName>\t Anna</firstName>", "Anna Smith"},
        {"<firstName></firstName><lastName>Smith\xc2\xa0</lastName>", "Smith"},
        // Line ends and other control characters never reach a name shown on one line.
        {"<firstName>Anna\n</firstName><lastName>Smith</lastName>", "Anna  Smith"},
        {"<firstName></firstName><lastName>\n</lastName>", ""},
        {"<firstName>Waffle\x01</firstName><lastName>\x0bS\xc3\xb6hne\x7f</lastName>", "Waffle  S\xc3\xb6hne"},
        {"<firstName>Waffle&#1;</firstName><lastName>&#x0B;S&#246;hne</lastName>", "Waffle  S\xc3\xb6hne"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.orderList);
        EXPECT_EQ(readCustomerName(q(row.orderList)), q(row.name));
    }
}

TEST(AlbumXmlTest, NamesAndTitlesLongerThanARecordHoldsAreCutToIt) {
    const QString half(60'000, QLatin1Char('a'));
    // The first name takes 60,000 characters and the space one more, so the last name gets what is
    // left of the limit: the joined name is cut, not each part.
    EXPECT_EQ(readCustomerName(q("<firstName>") + half + q("</firstName><lastName>") + half + q("</lastName>")),
              half + u' ' + half.left(json::kLongestText - 60'001));
    const auto lines = readOrderLines(q("<item name=\"") + half + half + q("\"></item>"), {});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].title, (half + half).left(json::kLongestText));
}

// Decoding makes a single pass: an ampersand that comes out of one reference is not read again as
// the start of another.
TEST(AlbumXmlTest, CharacterReferencesAreDecodedOnce) {
    const std::pair<const char*, const char*> rows[] = {
        {"Waffle &amp; S&#246;hne", "Waffle & S\xc3\xb6hne"},
        {"Wall &lt;Trio&gt; &quot;B&apos;s&quot;", "Wall <Trio> \"B's\""},
        {"&#xE9;&#xe9;&#233;&#x1F600;", "\xc3\xa9\xc3\xa9\xc3\xa9\xf0\x9f\x98\x80"},
        {"&amp;lt; &amp;amp;", "&lt; &amp;"},
        // References that name no character stay as written.
        {"&nbsp; &AMP; &#X41; &#; &#x; &#0; &#xD800; &#x110000; &#99999999999; &#12a;", nullptr},
        {"Smith & Co; &amp", nullptr},
        {"&&amp;;", "&&;"},
    };
    for (const auto& [text, decoded] : rows) {
        SCOPED_TRACE(text);
        // A row with a null second text expects its first one back unchanged.
        EXPECT_EQ(decodeCharacterReferences(q(text)), q(decoded ? decoded : text));
    }
}

TEST(AlbumXmlTest, TextsAreDecodedWhereTheyAreRead) {
    const QString images = imageList({test::folderElement(1, q("x##/Users/ann/Smith &amp; Co"))},
                                     {imageElement(q("name=\"Tom &amp; Jerry.jpg\" Favourite=\"&#89;es\""))});
    EXPECT_EQ(readSourceFolders(images).at(1), q("/Users/ann/Smith & Co"));
    const auto photos = readImages(images);
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].name, q("Tom & Jerry.jpg"));
    // Reference 89 is the letter Y, so the mark is compared after decoding.
    EXPECT_TRUE(photos[0].favourite);

    const auto templates = readTemplates(q(R"(<template ID="1"><image name="Tom &amp; Jerry.jpg"/></template>)"));
    const auto lines = readOrderLines(q("<firstName>Waffle</firstName><lastName>&amp; S&#xF6;hne</lastName>"
                                        "<item name=\"Wall &lt;Trio&gt;\x01\" qty=\"2\" template=\"1\"></item>"),
                                      templates);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].title, q("Wall <Trio>"));
    // Photos are found by name, so a template's names must be decoded just as the image list's
    // are.
    EXPECT_EQ(lines[0].imageNames, QStringList{q("Tom & Jerry.jpg")});
    EXPECT_EQ(readCustomerName(q("<firstName>Waffle</firstName><lastName>&amp; S&#xF6;hne</lastName>")),
              q("Waffle & S\xc3\xb6hne"));
}

TEST(AlbumXmlTest, OrderLinesReadTitleQuantityPriceAndTheirTemplatesPhotos) {
    const QString templates = q(R"(<templates>
        <template kind="wall" ID="10"><image name="a.jpg"/><image name="b.jpg"/><image name="a.jpg"/></template>
        <template ID="11"><image name="old.jpg"/></template>
        <template ID="11">
          <image name="c.jpg"/></template>
        </templates>)");
    const auto byID = readTemplates(templates);
    // A photo named twice in a template counts once, at its first place. A later template with the
    // same ID replaces the earlier one whole.
    EXPECT_EQ(byID.at(q("10")), (QStringList{q("a.jpg"), q("b.jpg")}));
    EXPECT_EQ(byID.at(q("11")), QStringList{q("c.jpg")});

    const QString orderList = q(R"(<order>
        <item name="Canvas 20x30" qty="2" template="10"><Price currency="GBP" price="12.50"/></item>
        <item qty="x" template="11"><Price price="1.2.3"/></item>
        <item name="Zero" qty="0" template="99"></item>
        <item name="Minus" qty="-2">
        </item>
        <item name="Beyond" qty="1000001"><Price price="1000000000000.5"/></item>
        <item name="Most" qty="-1000000"><Price price="1000000000000"/></item>
      </order>)");
    const auto lines = readOrderLines(orderList, byID);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].title, q("Canvas 20x30"));
    EXPECT_EQ(lines[0].qty, 2);
    EXPECT_EQ(lines[0].price, 12.5);
    EXPECT_EQ(lines[0].imageNames, (QStringList{q("a.jpg"), q("b.jpg")}));
    // Only the template of this line is usable: the title falls back to a stock one, the quantity
    // to 1 and the price to 0. The 0 and -2 of the next two lines are readable numbers and stay.
    EXPECT_EQ(lines[1].title, q("ProSelect item"));
    EXPECT_EQ(lines[1].qty, 1);
    EXPECT_EQ(lines[1].price, 0);
    EXPECT_EQ(lines[1].imageNames, QStringList{q("c.jpg")});
    EXPECT_EQ(lines[2].qty, 0);
    EXPECT_TRUE(lines[2].imageNames.isEmpty());
    EXPECT_EQ(lines[3].qty, -2);
    EXPECT_TRUE(lines[3].imageNames.isEmpty());
    // Beyond what a studio can mean: as if the album gave none.
    EXPECT_EQ(lines[4].qty, 1);
    EXPECT_EQ(lines[4].price, 0);
    // The limits themselves still count: a million either way for the quantity, 1e12 for the
    // price. The line before is just past both, with 1000001 and 1000000000000.5.
    EXPECT_EQ(lines[5].qty, -1000000);
    EXPECT_EQ(lines[5].price, 1e12);
}

TEST(AlbumXmlTest, UnclosedElementsInALargeListEndWithoutMatches) {
    // Thousands of opening tags that never close: the lazy searches must finish, not crash.
    QString hostile = q("<album>");
    for (int i = 0; i < 20000; ++i) hostile += q("<image name=\"x.jpg\"><item name=\"y\"><b>");
    // No element is complete, so the answer is an empty list and not 20,000 photos taken from
    // their opening tags.
    EXPECT_TRUE(readImages(hostile).empty());
    EXPECT_TRUE(readOrderLines(hostile, {}).empty());
}

}  // namespace
}  // namespace corvane::store::ProSelectImporter
