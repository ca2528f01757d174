// What the Choose screen shows: the four filter tests over photos in file-name order (tags combine with
// AND, not-ordered hides nothing without orders), and the bar's counts, which ignore every filter.
#include "ui/photos/PhotoFilter.h"
#include "model/IdHash.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using ui::PhotoFilter;

// These random ids are made before kPhotos because globals in one file are initialised in the
// order they are written, and the photos below copy them into their tags.
const QUuid kPrint = QUuid::createUuid(), kAlbum = QUuid::createUuid(), kWall = QUuid::createUuid();

// The id stays as ImageItem makes it. kOrderedBD picks photos out by id, so the ids must differ
// from photo to photo.
ImageItem photo(const char* name, Decision decision, bool favourite = false, std::vector<QUuid> tags = {}) {
    ImageItem p;
    p.filename = QString::fromLatin1(name);
    p.decision = decision;
    p.isFavorite = favourite;
    p.tagIDs = std::move(tags);
    return p;
}

/// In file-name order already, as the store hands them over.
const std::vector<ImageItem> kPhotos{
    photo("a", Decision::yes, true, {kPrint}),         photo("b", Decision::yes, false, {kPrint, kAlbum, kWall}),
    photo("c", Decision::maybe, true, {kAlbum}),       photo("d", Decision::no),
    photo("e", Decision::yes, true, {kAlbum, kPrint}), photo("f", Decision::undecided),
};
// One ordered photo inside the Yes bucket (b) and one outside it (d). Under the starting filter
// only b can drop out, turning "a b e" into "a e".
const IdSet kOrderedBD{kPhotos[1].id, kPhotos[3].id};

// Names are joined in the order filteredPhotos returns them, so a wrong order fails as surely as a
// wrong photo. No photos give an empty string.
QString shown(const ui::PhotoFilter& filter, const IdSet& ordered) {
    QStringList names;
    for (const ImageItem& p : ui::filteredPhotos(kPhotos, filter, ordered)) names << p.filename;
    return names.join(QLatin1Char(' '));
}

TEST(ChooseFilterTest, PredicateTable) {
    struct Case {
        const char* name;
        ui::PhotoFilter filter;
        IdSet ordered;
        const char* shown;
    };
    // A filter starts with its decision at yes, so rows that leave the decision out are still
    // limited to a, b and e. That is why "one tag" gives "b e" although c, a maybe, carries kAlbum
    // too.
    const std::vector<Case> cases{
        {"the start: the Yes bucket", {}, {}, "a b e"},
        {"maybe", {.decision = Decision::maybe}, {}, "c"},
        {"no decision filter lets every decision pass", {.decision = std::nullopt}, {}, "a b c d e f"},
        {"favourites of yes", {.favoritesOnly = true}, {}, "a e"},
        {"not ordered without orders hides nothing", {.notOrderedOnly = true}, {}, "a b e"},
        {"not ordered hides the ordered", {.notOrderedOnly = true}, kOrderedBD, "a e"},
        {"one tag", {.tagFilter = {kAlbum}}, {}, "b e"},
        {"two tags must both be there", {.tagFilter = {kAlbum, kPrint}}, {}, "b e"},
        {"three tags", {.tagFilter = {kAlbum, kPrint, kWall}}, {}, "b"},
        {"a tag nobody has", {.tagFilter = {QUuid::createUuid()}}, {}, ""},
        {"all four together",
         {.decision = Decision::yes, .favoritesOnly = true, .notOrderedOnly = true, .tagFilter = {kPrint}},
         kOrderedBD,
         "a e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.filter, c.ordered), QString::fromLatin1(c.shown));
    }
}

TEST(ChooseFilterTest, CountsIgnoreEveryFilter) {
    // The seventh photo is a maybe, not a favourite and not ordered. Besides testing the repeated
    // tag, it raises maybe to 2 (c and g).
    ImageItem twice = photo("g", Decision::maybe, false, {kWall, kWall});
    std::vector<ImageItem> items = kPhotos;
    items.push_back(twice);
    const ui::PhotoCounts counts = ui::countPhotos(items, kOrderedBD);
    EXPECT_EQ(counts.bucket(Decision::yes), 3);
    EXPECT_EQ(counts.bucket(Decision::maybe), 2);
    EXPECT_EQ(counts.bucket(Decision::no), 1);
    EXPECT_EQ(counts.favourites, 3);
    // Seven photos less the ordered b and d. The undecided f counts here, though it is in none of
    // the three buckets checked above.
    EXPECT_EQ(counts.notOrdered, 5);
    EXPECT_EQ(counts.tag(kPrint), 3);
    EXPECT_EQ(counts.tag(kAlbum), 3);
    EXPECT_EQ(counts.tag(kWall), 2);  // a tag named twice on one photo counts that photo once
    EXPECT_EQ(counts.tag(QUuid::createUuid()), 0);
}

}  // namespace
}  // namespace corvane::test
