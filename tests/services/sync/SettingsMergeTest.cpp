// The three-way merge of synced settings: a table of the cases for each of the thirteen lists, then the
// list merge, the tombstone union, new tombstones against the base, ageing and removal, and which side's
// version of a changed field or item is kept.
#include "services/sync/SettingsMerge.h"
#include "services/sync/ChangeDates.h"

#include "model/Json.h"
#include "store/core/SyncedLists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace corvane;
using corvane::services::sync::mergeSyncPayload;
using corvane::store::SyncPayload;

namespace {

const Date kNow = Date{800000000.0};

FrameStyle frame(const char* name) {
    FrameStyle f;
    f.name = QString::fromLatin1(name);
    f.swatchPath = f.name + QStringLiteral(".jpg");
    return f;
}

std::vector<QString> frameNames(const SyncPayload& p) {
    std::vector<QString> names;
    for (const FrameStyle& f : p.frames) names.push_back(f.name);
    return names;
}

SyncTombstone tombstone(const QUuid& id, Date deletedAt, std::optional<Date> restoredAt = {},
                        std::optional<Date> purgedAt = {}) {
    SyncTombstone t;
    t.id = id;
    t.deletedAt = deletedAt;
    t.restoredAt = restoredAt;
    t.purgedAt = purgedAt;
    t.collection = QStringLiteral("frames");
    t.name = QStringLiteral("old");
    return t;
}

/// One synced list: how to add an item to it, which key its tombstone carries and the name it gets.
struct ListCase {
    const char* label;
    std::function<QUuid(SyncPayload&)> add;
    std::function<bool(const SyncPayload&, const QUuid&)> holds;
    std::function<void(SyncPayload&, const QUuid&)> remove;
    QString collection;
    QString tombstoneName;
};

template <class List>
bool listHolds(const List& list, const QUuid& id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.id == id; });
}

template <class Item, class Member>
ListCase listCase(const char* label, Member member, const char* collection, QString name,
                  std::function<void(Item&)> fill) {
    auto list = [member](auto& p) -> auto& { return member(p); };
    return ListCase{
        label,
        [list, fill](SyncPayload& p) {
            Item item;
            fill(item);
            list(p).push_back(item);
            return item.id;
        },
        [list](const SyncPayload& p, const QUuid& id) { return listHolds(list(p), id); },
        [list](SyncPayload& p, const QUuid& id) { std::erase_if(list(p), [&](const auto& x) { return x.id == id; }); },
        QString::fromLatin1(collection),
        std::move(name)};
}

// Reads one list of a payload, const or not.
#define LIST(expr) \
    [](auto& p) -> auto& { return expr; }

std::vector<ListCase> everyList() {
    return {
        listCase<FrameStyle>("frames", LIST(p.frames), "frames", QStringLiteral("Oak"),
                             [](FrameStyle& x) { x = frame("Oak"); }),
        listCase<CustomLayout>("customLayouts", LIST(p.customLayouts), "customLayouts", QStringLiteral("Trio"),
                               [](CustomLayout& x) { x.name = QStringLiteral("Trio"); }),
        listCase<RoomScene>("roomScenes", LIST(p.settings.roomScenes), "roomScenes", QStringLiteral("Lounge"),
                            [](RoomScene& x) { x.name = QStringLiteral("Lounge"); }),
        listCase<WelcomeSlide>("welcomeSlides", LIST(p.settings.welcomeSlides), "welcomeSlides",
                               QStringLiteral("Welcome slide"),
                               [](WelcomeSlide& x) { x.name = QStringLiteral("Own name"); }),
        listCase<MusicTrack>("musicTracks", LIST(p.settings.musicTracks), "musicTracks", QStringLiteral("song.mp3"),
                             [](MusicTrack& x) { x.filename = QStringLiteral("song.mp3"); }),
        listCase<TagDef>("tags", LIST(p.settings.tags), "tags", QStringLiteral("Wall"),
                         [](TagDef& x) { x.name = QStringLiteral("Wall"); }),
        listCase<AlbumType>("albumTypes", LIST(p.settings.albumTypes), "albumTypes", QStringLiteral("Flush"),
                            [](AlbumType& x) { x.name = QStringLiteral("Flush"); }),
        listCase<PrintBoxType>("printBoxTypes", LIST(p.settings.printBoxTypes), "printBoxTypes",
                               QStringLiteral("Folio box"),
                               [](PrintBoxType& x) { x.name = QStringLiteral("Folio box"); }),
        listCase<DigitalPriceTier>("digitalPriceTiers", LIST(p.settings.digitalPriceTiers), "digitalPriceTiers",
                                   QStringLiteral("3\u20137 files"),
                                   [](DigitalPriceTier& x) {
                                       x.minQty = 3;
                                       x.maxQty = 7;
                                   }),
        listCase<SizePreset>("printSizes", LIST(p.settings.printSizes), "printSizes", QStringLiteral("11.5\u00D78\""),
                             [](SizePreset& x) {
                                 x.widthInches = 11.5;
                                 x.heightInches = 8;
                             }),
        listCase<SizePreset>("canvasSizes", LIST(p.settings.canvasSizes), "canvasSizes", QStringLiteral("20\u00D716\""),
                             [](SizePreset& x) {
                                 x.widthInches = 20;
                                 x.heightInches = 16;
                             }),
        listCase<AlbumColour>("albumColours", LIST(p.settings.albumColours), "albumColours", QStringLiteral("Oak"),
                              [](AlbumColour& x) { x.name = QStringLiteral("Oak"); }),
        listCase<AlbumColour>("ribbonColours", LIST(p.settings.ribbonColours), "ribbonColours", QStringLiteral("Red"),
                              [](AlbumColour& x) { x.name = QStringLiteral("Red"); }),
    };
}

}  // namespace

// For each list: an item new on the other side is appended; an item a person deleted on either side carries its
// deletion record (made by the store, with the list's key, its name and its JSON) and is gone from the result,
// the record with it; an item one side merely lacks, without a record, stays.
TEST(SettingsMergeTest, everySyncedListMergesAddsAndDeletesOnlyByRecord) {
    for (const ListCase& c : everyList()) {
        SCOPED_TRACE(c.label);
        SyncPayload base;
        const QUuid kept = c.add(base);
        const QUuid deletedHere = c.add(base);
        const QUuid deletedThere = c.add(base);
        const QUuid lostHere = c.add(base);
        const QUuid lostThere = c.add(base);
        SyncPayload preferred = base, other = base;
        const QUuid added = c.add(other);
        const auto deleteOn = [&](SyncPayload& side, const QUuid& id) {
            const SyncPayload before = side;
            c.remove(side, id);
            store::addDeletionRecords(side.settings.syncTombstones, store::deletionRecords(before, side, kNow));
        };
        deleteOn(preferred, deletedHere);
        deleteOn(other, deletedThere);
        c.remove(preferred, lostHere);
        c.remove(other, lostThere);

        const SyncPayload result = mergeSyncPayload(other, preferred, base, kNow);
        for (const QUuid& id : {kept, added, lostHere, lostThere}) EXPECT_TRUE(c.holds(result, id));
        EXPECT_FALSE(c.holds(result, deletedHere));
        EXPECT_FALSE(c.holds(result, deletedThere));
        ASSERT_EQ(result.settings.syncTombstones.size(), 2u);
        for (const SyncTombstone& t : result.settings.syncTombstones) {
            EXPECT_TRUE(t.id == deletedHere || t.id == deletedThere);
            EXPECT_EQ(t.collection, c.collection);
            EXPECT_EQ(t.name, c.tombstoneName);
            EXPECT_EQ(t.deletedAt, kNow);
            EXPECT_FALSE(t.restoredAt || t.purgedAt);
            ASSERT_TRUE(t.payload);
            EXPECT_FALSE(json::parseText(*t.payload)->empty());
        }
    }
}

// The list merge over frames: the preferred side wins items both hold, the other side adds only its new
// items, and an item the preferred side deleted since the base is not brought back.
TEST(SettingsMergeTest, listMergeKeepsPreferredItemsAndAppendsNewOnes) {
    const FrameStyle f1 = frame("F1"), f2 = frame("F2"), f3 = frame("F3");
    FrameStyle f2Other = f2;
    f2Other.name = QStringLiteral("F2 other");

    struct Case {
        const char* label;
        std::optional<std::vector<FrameStyle>> base;
        std::vector<FrameStyle> preferred, other;
        std::vector<QString> names;
        size_t tombstones;
        bool recorded = false;  // a side that lacks an item of the base deleted it: it carries the record
    };
    FrameStyle f2Renamed = f2;
    f2Renamed.name = QStringLiteral("F2 renamed");
    const std::vector<Case> cases{
        {"no base: union by id, preferred version", std::nullopt, {f1, f2}, {f2Other, f3}, {"F1", "F2", "F3"}, 0},
        {"deletion on the other side beats an edit", std::vector{f1, f2}, {f1, f2Renamed}, {f1}, {"F1"}, 1, true},
        {"deleted on the preferred side: not re-added", std::vector{f1, f2}, {f1}, {f1, f2}, {"F1"}, 1, true},
        {"missing on the other side without a record: kept",
         std::vector{f1, f2},
         {f1, f2Renamed},
         {f1},
         {"F1", "F2 renamed"},
         0},
        {"missing on the preferred side without a record: taken back",
         std::vector{f1, f2},
         {f1},
         {f1, f2},
         {"F1", "F2"},
         0},
        {"new on the other side: appended", std::vector{f1}, {f1}, {f1, f3}, {"F1", "F3"}, 0},
        {"created and deleted between merges: no record", std::vector{f1}, {f1}, {f1}, {"F1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SyncPayload base, preferred, other;
        preferred.settings = base.settings;
        other.settings = base.settings;
        preferred.frames = c.preferred;
        other.frames = c.other;
        std::optional<SyncPayload> basePayload;
        if (c.base) {
            base.frames = *c.base;
            basePayload = base;
        }
        if (c.recorded)
            for (SyncPayload* side : {&preferred, &other})
                store::addDeletionRecords(side->settings.syncTombstones, store::deletionRecords(base, *side, kNow));
        const SyncPayload result = mergeSyncPayload(other, preferred, basePayload, kNow);
        EXPECT_EQ(frameNames(result), c.names);
        EXPECT_EQ(result.settings.syncTombstones.size(), c.tombstones);
    }
}

// A deletion on one side beats an edit on the other, and the deletion record keeps the newest version either
// side had (what the recycle bin restores), whichever side deleted and whether the record was made now or came
// with one side; a bin emptied since keeps no copy.
TEST(SettingsMergeTest, aDeletedItemKeepsTheNewestVersionEitherSideHad) {
    const Date earlier = kNow.addingSeconds(-3600);
    SyncPayload base;
    base.frames = {frame("F1"), frame("F2")};
    FrameStyle edited = base.frames[1];
    edited.name = QStringLiteral("F2 edited");
    edited.priceUplift = 15;
    // The record the deleting side made at its own merge, from the base's version.
    SyncTombstone madeThere = tombstone(edited.id, earlier);
    madeThere.name = QStringLiteral("F2");
    madeThere.payload = json::serialize(base.frames[1]).value();
    SyncTombstone purged = madeThere;
    purged.purgedAt = earlier.addingSeconds(1);
    purged.payload.reset();

    // The record the deleting side's store made as the person deleted the item.
    SyncTombstone madeNow = madeThere;
    madeNow.deletedAt = kNow;

    struct Case {
        const char* label;
        bool deletedHere;      // else deleted there; the other side holds `edited`
        SyncTombstone record;  // carried by the deleting side
        Date deletedAt;
        std::optional<FrameStyle> kept;  // the copy the record keeps; none: no copy
    };
    const std::vector<Case> cases{
        {"deleted there, edited here", false, madeNow, kNow, edited},
        {"deleted here, edited there", true, madeNow, kNow, edited},
        {"deleted there with its record, edited here", false, madeThere, earlier, edited},
        {"deleted here with its record, edited there", true, madeThere, earlier, edited},
        {"deleted there, the bin emptied since", false, purged, earlier, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SyncPayload deleting = base, editing = base;
        deleting.frames.pop_back();
        deleting.settings.syncTombstones = {c.record};
        editing.frames[1] = edited;
        const SyncPayload& here = c.deletedHere ? deleting : editing;
        const SyncPayload& there = c.deletedHere ? editing : deleting;
        const SyncPayload result = mergeSyncPayload(there, here, base, kNow);
        EXPECT_EQ(frameNames(result), std::vector<QString>{"F1"});
        ASSERT_EQ(result.settings.syncTombstones.size(), 1u);
        const SyncTombstone& t = result.settings.syncTombstones.front();
        EXPECT_EQ(t.deletedAt, c.deletedAt);
        if (!c.kept) {
            EXPECT_EQ(t, purged);
            continue;
        }
        EXPECT_EQ(t.name, c.kept->name);
        ASSERT_TRUE(t.payload);
        const auto restored = json::parse<FrameStyle>(*t.payload);
        ASSERT_TRUE(restored);
        EXPECT_EQ(*restored, *c.kept);
    }
}

// The newer copy reaches the computer that deleted the item: its record and the shared one carry the same
// dates, and the one that changed since the base (the newer copy) wins over the one as the base had it.
TEST(SettingsMergeTest, aRecordChangedSinceTheBaseWinsOverOneWithTheSameDates) {
    SyncTombstone asInBase = tombstone(QUuid::createUuid(), kNow.addingSeconds(-60));
    asInBase.payload = QByteArrayLiteral("{\"priceUplift\":0}");
    SyncTombstone newer = asInBase;
    newer.payload = QByteArrayLiteral("{\"priceUplift\":15}");
    SyncPayload base;
    base.settings.syncTombstones = {asInBase};
    SyncPayload withOld = base, withNew = base;
    withNew.settings.syncTombstones = {newer};
    for (const bool newerIsPreferred : {false, true}) {
        SCOPED_TRACE(newerIsPreferred ? "newer on the preferred side" : "newer on the other side");
        const SyncPayload& here = newerIsPreferred ? withNew : withOld;
        const SyncPayload& there = newerIsPreferred ? withOld : withNew;
        EXPECT_EQ(mergeSyncPayload(there, here, base, kNow).settings.syncTombstones, std::vector<SyncTombstone>{newer});
    }
}

// The tombstone union and the deletion records against the base, one row per rule.
TEST(SettingsMergeTest, tombstonesFromBothSides) {
    const FrameStyle f1 = frame("F1"), f2 = frame("F2");
    const Date earlier = kNow.addingSeconds(-3600);
    const Date later = kNow.addingSeconds(-60);
    const double day = 86400;

    struct Case {
        const char* label;
        bool withBase;  // base holds F1 and F2
        std::vector<FrameStyle> preferred, other;
        std::vector<SyncTombstone> preferredTombstones, otherTombstones;
        std::vector<QString> names;   // frames of the result
        std::vector<Date> deletedAt;  // the result's records, in order
        std::vector<bool> restored;
    };
    const std::vector<Case> cases{
        {"a record in force keeps its earlier date",
         true,
         {f1},
         {f1, f2},
         {tombstone(f2.id, earlier)},
         {},
         {"F1"},
         {earlier},
         {false}},
        {"a restore on the other side beats the deletion",
         false,
         {f1},
         {f1, f2},
         {tombstone(f2.id, earlier)},
         {tombstone(f2.id, earlier, later)},
         {"F1", "F2"},
         {earlier},
         {true}},
        {"a purged record still removes its item",
         false,
         {f1, f2},
         {f1, f2},
         {},
         {tombstone(f2.id, earlier, std::nullopt, later)},
         {"F1"},
         {earlier},
         {false}},
        {"a restored item deleted again: its new record beats the restore",
         true,
         {f1},
         {f1, f2},
         {tombstone(f2.id, kNow)},
         {tombstone(f2.id, earlier, later)},
         {"F1"},
         {kNow},
         {false}},
        {"an item missing on one side, its record restored: kept",
         true,
         {f1},
         {f1, f2},
         {tombstone(f2.id, earlier, later)},
         {},
         {"F1", "F2"},
         {earlier},
         {true}},
        {"equal last events: the other side's record stays",
         false,
         {f1, f2},
         {f1, f2},
         {tombstone(f2.id, later)},
         {tombstone(f2.id, earlier, later)},
         {"F1", "F2"},
         {earlier},
         {true}},
        {"180 days after the last event: still deleting",
         false,
         {f1, f2},
         {f1, f2},
         {tombstone(f2.id, kNow.addingSeconds(-180 * day))},
         {},
         {"F1"},
         {kNow.addingSeconds(-180 * day)},
         {false}},
        {"a second younger: kept",
         false,
         {f1, f2},
         {f1, f2},
         {tombstone(f2.id, kNow.addingSeconds(-180 * day + 1))},
         {},
         {"F1"},
         {kNow.addingSeconds(-180 * day + 1)},
         {false}},
        {"newest deletion first",
         false,
         {f1, f2},
         {f1, f2},
         {tombstone(f1.id, earlier)},
         {tombstone(f2.id, later)},
         {},
         {later, earlier},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SyncPayload base;
        base.frames = {f1, f2};
        SyncPayload preferred = base, other = base;
        preferred.frames = c.preferred;
        other.frames = c.other;
        preferred.settings.syncTombstones = c.preferredTombstones;
        other.settings.syncTombstones = c.otherTombstones;
        const SyncPayload result =
            mergeSyncPayload(other, preferred, c.withBase ? std::optional(base) : std::nullopt, kNow);
        EXPECT_EQ(frameNames(result), c.names);
        std::vector<Date> dates;
        std::vector<bool> restored;
        for (const SyncTombstone& t : result.settings.syncTombstones) {
            dates.push_back(t.deletedAt);
            restored.push_back(t.restoredAt.has_value());
        }
        EXPECT_EQ(dates, c.deletedAt);
        EXPECT_EQ(restored, c.restored);
    }
}

// A record whose last event is 180 days old keeps deleting its item (a computer away for longer still holds it)
// but no longer its copy: it leaves the recycle bin, purged as of its own last event, so that the ageing never
// passes for a newer event than a restore made elsewhere. A second younger, it stays as it was.
TEST(SettingsMergeTest, anAgedRecordKeepsDeletingWithoutItsCopy) {
    const FrameStyle f1 = frame("F1"), f2 = frame("F2");
    const double day = 86400;
    const Date aged = kNow.addingSeconds(-180 * day), young = kNow.addingSeconds(-180 * day + 1);
    SyncPayload base;
    base.frames = {f1, f2};
    for (const Date deletedAt : {aged, young}) {
        SCOPED_TRACE(deletedAt == aged ? "aged" : "a second younger");
        SyncTombstone record = tombstone(f2.id, deletedAt);
        record.payload = QByteArray("{\"name\":\"F2\"}");
        SyncPayload deleted = base, holding = base;
        deleted.frames = {f1};
        deleted.settings.syncTombstones = {record};
        const SyncPayload result = mergeSyncPayload(holding, deleted, base, kNow);
        EXPECT_EQ(frameNames(result), std::vector<QString>{QStringLiteral("F1")});
        ASSERT_EQ(result.settings.syncTombstones.size(), 1u);
        const SyncTombstone& kept = result.settings.syncTombstones.front();
        EXPECT_EQ(kept.lastEventDate(), deletedAt);
        EXPECT_EQ(kept.payload.has_value(), deletedAt == young);
        EXPECT_EQ(kept.purgedAt.has_value(), deletedAt == aged);
    }
    // Restored elsewhere a day after the deletion, before the record aged here: the restore wins.
    SyncTombstone here = tombstone(f2.id, aged), there = tombstone(f2.id, aged, aged.addingSeconds(day));
    SyncPayload deleted = base, restored = base;
    deleted.frames = {f1};
    deleted.settings.syncTombstones = {here};
    restored.settings.syncTombstones = {there};
    const SyncPayload aged1 = mergeSyncPayload(deleted, deleted, base, kNow.addingSeconds(2 * day));
    EXPECT_EQ(frameNames(mergeSyncPayload(restored, aged1, base, kNow.addingSeconds(2 * day))),
              (std::vector<QString>{QStringLiteral("F1"), QStringLiteral("F2")}));
}

// What changed on one side only since the base keeps that side's version, down to the field: a field of the
// settings record, a field of an item of a synced list, a key of a rate card, an item of a list of records
// inside the settings or inside an item (matched by id), a payment method; what both changed keeps the
// preferred side's. Each row edits copies of one base as this computer ("here", the preferred side) and the
// other side ("there") did, and names the edits the result must equal, the deletion records aside.
TEST(SettingsMergeTest, changesMadeOnOneSideOnlyAreKeptFieldByField) {
    using Edit = std::function<void(SyncPayload&)>;
    const auto none = [](SyncPayload&) {};
    const auto both = [](Edit a, Edit b) -> Edit {
        return [=](SyncPayload& p) {
            a(p);
            b(p);
        };
    };
    const auto settings = [](std::function<void(AppSettings&)> change) -> Edit {
        return [=](SyncPayload& p) { change(p.settings); };
    };
    const auto price = [](size_t size, double value) -> Edit {
        return [=](SyncPayload& p) { p.settings.printSizes.at(size).price = value; };
    };
    const auto renameFrame = [](size_t at, const char* name) -> Edit {
        return [=](SyncPayload& p) { p.frames.at(at).name = QString::fromLatin1(name); };
    };
    const auto uplift = [](size_t at, double value) -> Edit {
        return [=](SyncPayload& p) { p.frames.at(at).priceUplift = value; };
    };
    const auto widthOverride = [](std::optional<double> width) -> Edit {
        return [=](SyncPayload& p) { p.frames.at(0).widthInchesOverride = width; };
    };
    const auto autoOff = settings([](AppSettings& s) { s.autoSlideshow = false; });
    const auto currency = [&](const char* code) {
        return settings([=](AppSettings& s) { s.currencyCode = QString::fromLatin1(code); });
    };
    const auto logo = [&](std::optional<QString> path) { return settings([=](AppSettings& s) { s.logoPath = path; }); };
    const auto framedCardOn = settings([](AppSettings& s) { s.framedRateCard.enabled = true; });
    const auto areaRule = settings([](AppSettings& s) { s.framedRateCard.rule = BandRule::area; });
    const PriceBand band40{QUuid::createUuid(), 40, 90};
    const auto addBand = settings([=](AppSettings& s) { s.framedRateCard.bands.push_back(band40); });
    const auto bandPrice = [&](size_t at, double value) {
        return settings([=](AppSettings& s) { s.framedRateCard.bands.at(at).price = value; });
    };
    const auto dropBand = [&](size_t at) {
        return settings(
            [=](AppSettings& s) { s.framedRateCard.bands.erase(s.framedRateCard.bands.begin() + long(at)); });
    };
    const MountColour sage{QUuid::createUuid(), QStringLiteral("Sage"), QStringLiteral("#9DB089"), std::nullopt};
    const MountColour navy{QUuid::createUuid(), QStringLiteral("Navy"), QStringLiteral("#1E2A44"), std::nullopt};
    const auto addMount = [&](MountColour colour) {
        return settings([=](AppSettings& s) { s.mountColours.push_back(colour); });
    };
    const auto collectionPrice = [&](size_t at, double value) {
        return settings([=](AppSettings& s) { s.collections.at(at).price = value; });
    };
    const auto optionOff = [&](size_t at) {
        return settings([=](AppSettings& s) { s.digitalOptions.at(at).enabled = false; });
    };
    const auto albumName = [&](const char* name) {
        return settings([=](AppSettings& s) { s.albumTypes.at(0).name = QString::fromLatin1(name); });
    };
    const AlbumSize tenByTen{QUuid::createUuid(), 10, 10, 45};
    const auto addAlbumSize = settings([=](AppSettings& s) { s.albumTypes.at(0).sizes.push_back(tenByTen); });
    const auto slideDuration = [&](size_t at, double seconds) {
        return settings([=](AppSettings& s) { s.welcomeSlides.at(at).duration = seconds; });
    };
    const auto lastSlideFirst = settings(
        [](AppSettings& s) { std::rotate(s.welcomeSlides.begin(), s.welcomeSlides.end() - 1, s.welcomeSlides.end()); });
    const auto categoryName = [&](const char* category, const char* name) {
        return settings(
            [=](AppSettings& s) { s.productCategoryNames[QString::fromLatin1(category)] = QString::fromLatin1(name); });
    };
    const auto boxEntries = [&](std::vector<QString> entries) {
        return settings([=](AppSettings& s) { s.printBoxTypes.at(0).options.at(0).entries = entries; });
    };
    const auto methods = [&](std::vector<QString> texts) {
        return settings([=](AppSettings& s) { s.paymentMethods = texts; });
    };
    const auto addMethod = [&](const char* text) {
        return settings([=](AppSettings& s) { s.paymentMethods.push_back(QString::fromLatin1(text)); });
    };
    const auto dropMethod = [&](const char* text) {
        return settings([=](AppSettings& s) { std::erase(s.paymentMethods, QString::fromLatin1(text)); });
    };
    // As the store deletes: the item goes, and its deletion record comes.
    const auto deleteFrame = [](size_t at) -> Edit {
        return [=](SyncPayload& p) {
            const SyncPayload before = p;
            p.frames.erase(p.frames.begin() + std::ptrdiff_t(at));
            store::addDeletionRecords(p.settings.syncTombstones, store::deletionRecords(before, p, kNow));
        };
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* label;
        Edit here, there, expected;
        bool withBase = true;
    };
    const std::vector<Case> cases{
        {"a scalar changed there only", none, autoOff, autoOff},
        {"a scalar changed on both sides", currency("USD"), currency("EUR"), currency("USD")},
        {"each side changed another scalar", currency("USD"), autoOff, both(currency("USD"), autoOff)},
        {"a list of texts changed there only", none, methods({QStringLiteral("Cheque")}),
         methods({QStringLiteral("Cheque")})},
        {"a rate card changed there only", none, framedCardOn, framedCardOn},
        {"an optional field cleared there only", none, logo(std::nullopt), logo(std::nullopt)},
        {"an optional field cleared here and changed there", logo(std::nullopt), logo(QStringLiteral("new.png")),
         logo(std::nullopt)},
        {"an item changed there only", none, price(1, 123.45), price(1, 123.45)},
        {"an item changed on both sides", price(1, 5), price(1, 123.45), price(1, 5)},
        {"each side changed another item, in place", price(0, 11), price(1, 123.45),
         both(price(0, 11), price(1, 123.45))},
        {"each side renamed another frame", renameFrame(0, "F1 here"), renameFrame(1, "F2 there"),
         both(renameFrame(0, "F1 here"), renameFrame(1, "F2 there"))},
        {"one frame renamed here, its uplift set there", renameFrame(1, "F2 here"), uplift(1, 15),
         both(renameFrame(1, "F2 here"), uplift(1, 15))},
        {"one frame's uplift set on both sides", both(renameFrame(1, "F2 here"), uplift(1, 5)), uplift(1, 15),
         both(renameFrame(1, "F2 here"), uplift(1, 5))},
        {"a frame's optional width cleared there, its name changed here", renameFrame(0, "F1 here"),
         widthOverride(std::nullopt), both(renameFrame(0, "F1 here"), widthOverride(std::nullopt))},
        {"a band added here, the banding rule changed there", addBand, areaRule, both(addBand, areaRule)},
        {"a band's price changed here, another's there", bandPrice(0, 30), bandPrice(1, 60),
         both(bandPrice(0, 30), bandPrice(1, 60))},
        {"a band changed here and deleted there", bandPrice(0, 30), dropBand(0), dropBand(0)},
        {"a mount colour added on each side", addMount(sage), addMount(navy), both(addMount(sage), addMount(navy))},
        {"each side repriced another collection", collectionPrice(0, 700), collectionPrice(1, 900),
         both(collectionPrice(0, 700), collectionPrice(1, 900))},
        {"each side turned another digital option off", optionOff(0), optionOff(2), both(optionOff(0), optionOff(2))},
        {"an album type renamed here, a size added to it there", albumName("Layflat"), addAlbumSize,
         both(albumName("Layflat"), addAlbumSize)},
        {"slides reordered there, one slide's time changed here", slideDuration(0, 9), lastSlideFirst,
         both(lastSlideFirst, slideDuration(1, 9))},
        {"each side named another category", categoryName("Canvas", "Canvases"), categoryName("Print", "Prints"),
         both(categoryName("Canvas", "Canvases"), categoryName("Print", "Prints"))},
        {"a list of texts inside an item changed on both sides stays one value",
         boxEntries({QStringLiteral("10"), QStringLiteral("15")}),
         boxEntries({QStringLiteral("10"), QStringLiteral("25")}),
         boxEntries({QStringLiteral("10"), QStringLiteral("15")})},
        {"payment methods added and removed on both sides", both(addMethod("Cheque"), dropMethod("Voucher")),
         both(dropMethod("Cash"), addMethod("Bank transfer")),
         both(both(addMethod("Cheque"), dropMethod("Voucher")), both(dropMethod("Cash"), addMethod("Bank transfer")))},
        {"the same payment method added on both sides: once", addMethod("Cheque"), addMethod("Cheque"),
         addMethod("Cheque")},
        {"an item edited there and deleted here", deleteFrame(1), renameFrame(1, "F2 there"), deleteFrame(1)},
        {"what cannot be written there is not taken", currency("USD"),
         both(price(1, nan), settings([=](AppSettings& s) {
                  s.vatRatePercent = nan;
                  s.autoSlideshow = false;
              })),
         currency("USD")},
        {"no base: here stands whole", currency("USD"), both(autoOff, price(1, 123.45)), currency("USD"), false},
        {"no base: an item both hold is here's whole", renameFrame(1, "F2 here"), uplift(1, 15),
         renameFrame(1, "F2 here"), false},
    };
    SyncPayload base;
    base.frames = {frame("F1"), frame("F2")};
    base.frames[0].widthInchesOverride = 1.5;
    base.settings.autoSlideshow = true;
    base.settings.logoPath = QStringLiteral("logo.png");
    base.settings.framedRateCard.bands = {PriceBand{QUuid::createUuid(), 20, 50},
                                          PriceBand{QUuid::createUuid(), 30, 70}};
    base.settings.collections = {CollectionPreset{QUuid::createUuid(), QStringLiteral("Gold"), 500},
                                 CollectionPreset{QUuid::createUuid(), QStringLiteral("Silver"), 300}};
    base.settings.welcomeSlides.resize(3);
    // As text, so that a failure shows the two payloads.
    const auto withoutRecords = [](SyncPayload p) {
        p.settings.syncTombstones.clear();
        return services::sync::syncBytes(p).value_or(QByteArray()).toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SyncPayload here = base, there = base, expected = base;
        c.here(here);
        c.there(there);
        c.expected(expected);
        const SyncPayload result = mergeSyncPayload(there, here, c.withBase ? std::optional(base) : std::nullopt, kNow);
        ASSERT_FALSE(withoutRecords(result).empty());
        EXPECT_EQ(withoutRecords(result), withoutRecords(expected));
    }
}

// A row holding only some of the settings record's keys (a broken client, a hand edit, an older version): each key
// it lacks reads as its built-in value, which is no change of the row's, whichever side the merge prefers, and so
// does an optional key it leaves out (the logo): such a row is no whole record. A key it holds is a change, and a
// whole record that leaves an optional key out unsets it.
TEST(SettingsMergeTest, aKeyTheRowLacksIsNoChange) {
    using services::sync::keysLacked;
    using services::sync::withKeysLackedFrom;
    SyncPayload local;
    local.frames = {frame("Oak")};
    local.settings.vatRatePercent = 12.5;
    local.settings.paymentMethods = {QStringLiteral("Cash")};
    local.settings.roomScenes = {RoomScene{QUuid::createUuid(), QStringLiteral("Lounge"), QStringLiteral("l.jpg")}};
    local.settings.presenterMode = PresenterMode::bestFit;
    local.settings.logoPath = QStringLiteral("logo.png");
    local.settings.defaultFrameID = local.frames.front().id;
    SyncPayload unsetLogo = local;
    unsetLogo.settings.currencyCode = QStringLiteral("USD");
    unsetLogo.settings.logoPath.reset();
    const QJsonObject whole = QJsonDocument::fromJson(*services::sync::syncBytes(unsetLogo)).object();
    const QJsonObject broken{
        {QStringLiteral("settings"), QJsonObject{{QStringLiteral("currencyCode"), QStringLiteral("USD")},
                                                 {QStringLiteral("vatLabel"), QJsonValue::Null}}},
        {QStringLiteral("frames"), QJsonArray()},
        {QStringLiteral("customLayouts"), QJsonArray()}};
    const QJsonObject brokenSettings = broken.value(QStringLiteral("settings")).toObject();
    const std::vector<std::string> lackedByBroken = keysLacked(brokenSettings);
    EXPECT_EQ(std::count(lackedByBroken.begin(), lackedByBroken.end(), "currencyCode"), 0);
    EXPECT_EQ(std::count(lackedByBroken.begin(), lackedByBroken.end(), "vatLabel"), 1)
        << "a null reads as built-in too";
    EXPECT_TRUE(keysLacked(whole.value(QStringLiteral("settings")).toObject()).empty());

    struct Case {
        const char* label;
        QJsonObject data;
        bool logoKept;
    };
    for (const Case& c : {Case{"a row holding only the currency", broken, true},
                          Case{"a whole record without the logo", whole, false}}) {
        SCOPED_TRACE(c.label);
        const auto read = json::parse<SyncPayload>(QJsonDocument(c.data).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(read);
        const SyncPayload row =
            withKeysLackedFrom(*read, {keysLacked(c.data.value(QStringLiteral("settings")).toObject()), {}}, local);
        for (const bool rowPreferred : {true, false}) {
            SCOPED_TRACE(rowPreferred ? "a pull" : "a push");
            const SyncPayload result =
                rowPreferred ? mergeSyncPayload(local, row, local, kNow) : mergeSyncPayload(row, local, local, kNow);
            SyncPayload expected = local;
            expected.settings.currencyCode = QStringLiteral("USD");
            if (!c.logoKept) expected.settings.logoPath.reset();
            EXPECT_EQ(services::sync::syncBytes(result), services::sync::syncBytes(expected));
        }
    }
}

TEST(SettingsMergeTest, syncBytesSortKeysSoEqualPayloadsCompareEqual) {
    SyncPayload p;
    const auto bytes = services::sync::syncBytes(p);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith("{\"customLayouts\":[],\"frames\":[],\"settings\":{"));
    SyncPayload copy = p;
    EXPECT_EQ(services::sync::syncBytes(copy), bytes);
}

// After a row write of unknown fate, what the row holds exactly as the copy the write was made from joins the
// base; what it holds otherwise, or not at all, leaves the base as it was.
TEST(SettingsMergeTest, aConfirmedBaseTakesWhatTheRowHoldsAsTheWriteSentIt) {
    using corvane::services::sync::confirmedBase;
    SyncPayload base;
    base.frames = {frame("Oak"), frame("Ash")};
    base.settings.vatRatePercent = 20;
    base.settings.currencyCode = QStringLiteral("GBP");
    SyncPayload madeFrom = base;
    madeFrom.frames[0].priceUplift = 5;                      // changed, and the row holds it so
    madeFrom.frames[1].priceUplift = 7;                      // changed, the row holds another value
    madeFrom.frames.push_back(frame("Elm"));                 // added, and the row holds it
    madeFrom.frames.push_back(frame("Fir"));                 // added, the row does not hold it
    madeFrom.settings.vatRatePercent = 10;                   // the row holds it
    madeFrom.settings.currencyCode = QStringLiteral("EUR");  // the row holds another value
    SyncPayload row = madeFrom;
    row.frames[1].priceUplift = 9;
    row.frames.pop_back();
    row.frames.push_back(frame("Yew"));  // new in the row
    row.settings.currencyCode = QStringLiteral("USD");

    const std::optional<SyncPayload> confirmed = confirmedBase(base, madeFrom, row);
    ASSERT_TRUE(confirmed);
    ASSERT_EQ(confirmed->frames.size(), 3u);
    EXPECT_EQ(confirmed->frames[0], madeFrom.frames[0]);
    EXPECT_EQ(confirmed->frames[1], base.frames[1]);
    EXPECT_EQ(confirmed->frames[2], madeFrom.frames[2]);
    EXPECT_EQ(confirmed->settings.vatRatePercent, 10);
    EXPECT_EQ(confirmed->settings.currencyCode, QStringLiteral("GBP"));
    EXPECT_EQ(confirmedBase(std::nullopt, madeFrom, row), std::nullopt) << "no base is made from nothing";
}

// A computer that takes the row as it stands (its base set aside, or another computer's "Upload this computer")
// keeps what it changed itself since the view it held: its new items, and its deletions and restores, which are
// edits as much as an addition is. What that view already held is no change of its own and gives way to the row.
TEST(SettingsMergeTest, theRowTakenAsItStandsKeepsThisComputersOwnAdditionsDeletionsAndRestores) {
    using services::sync::rowWithLocalAdditions;
    const FrameStyle oak = frame("Oak"), ash = frame("Ash"), elm = frame("Elm");
    FrameStyle ashChanged = ash;
    ashChanged.priceUplift = 9;
    const Date earlier = kNow.addingSeconds(-3600), later = kNow.addingSeconds(-60);
    struct Case {
        const char* label;
        bool sinceAView;  // whether a view this computer held is given (none: every item of its own is new)
        std::vector<FrameStyle> view, row, local;
        std::vector<SyncTombstone> viewRecords, rowRecords, localRecords;
        std::vector<QString> names;  // frames of the result
        std::vector<bool> restored;  // the result's records, in order
    };
    const std::vector<Case> cases{
        {"an item added here joins the row", true, {oak}, {oak}, {oak, elm}, {}, {}, {}, {"Oak", "Elm"}, {}},
        {"an item deleted here that the row still holds goes, its record kept",
         false,
         {},
         {oak, ash},
         {oak},
         {},
         {},
         {tombstone(ash.id, later)},
         {"Oak"},
         {false}},
        {"an item deleted here goes though the row changed it since",
         true,
         {oak, ash},
         {oak, ashChanged},
         {oak},
         {},
         {},
         {tombstone(ash.id, later)},
         {"Oak"},
         {false}},
        {"an item restored here comes back over the row's older deletion",
         true,
         {oak},
         {oak},
         {oak, ash},
         {tombstone(ash.id, earlier)},
         {tombstone(ash.id, earlier)},
         {tombstone(ash.id, earlier, later)},
         {"Oak", "Ash"},
         {true}},
        {"the row's deletion of an item held here holds",
         true,
         {oak, ash},
         {oak},
         {oak, ash},
         {},
         {tombstone(ash.id, later)},
         {},
         {"Oak"},
         {false}},
        {"a deletion the view held already gives way to a row without it",
         true,
         {oak},
         {oak, ash},
         {oak},
         {tombstone(ash.id, earlier)},
         {},
         {tombstone(ash.id, earlier)},
         {"Oak", "Ash"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SyncPayload view, row, local;
        view.frames = c.view;
        row.frames = c.row;
        local.frames = c.local;
        view.settings.syncTombstones = c.viewRecords;
        row.settings.syncTombstones = c.rowRecords;
        local.settings.syncTombstones = c.localRecords;
        const SyncPayload result = rowWithLocalAdditions(row, local, c.sinceAView ? &view : nullptr);
        EXPECT_EQ(frameNames(result), c.names);
        std::vector<bool> restored;
        for (const SyncTombstone& t : result.settings.syncTombstones) restored.push_back(t.restoredAt.has_value());
        EXPECT_EQ(restored, c.restored);
    }
}

// A first copy's starter mouldings are the studio's of the same starter content, whatever their ids: the studio
// renamed its first and deleted its second; the new computer gave the first an uplift, renamed the second and the
// third and made the third its default. Pushed or pulled, the studio keeps three mouldings under its own ids, each
// with both computers' changes, the deletion holds (its record keeping the newest copy), and the default follows.
TEST(SettingsMergeTest, aFirstCopysStarterItemsAreTheStudiosOfTheSameStarterContent) {
    using services::sync::firstCopyMerge;
    const auto starter = [] {
        std::vector<FrameStyle> frames;
        for (const char* name : {"(01)Brushed_Black", "(02)Brushed_Brown", "(03)Brushed_Oak", "(04)Limed_White"}) {
            FrameStyle f = frame(name);
            f.swatchPath = f.name + QStringLiteral("_42mm.jpg");
            f.widthInchesParsed = 1.6535433070866143;
            frames.push_back(f);
        }
        return frames;
    };
    SyncPayload row;
    row.frames = starter();
    row.settings.defaultFrameID = row.frames[0].id;
    row.frames[0].name = QStringLiteral("Black-A");
    const FrameStyle studiosBrown = row.frames[1];
    SyncPayload withoutBrown = row;
    withoutBrown.frames.erase(withoutBrown.frames.begin() + 1);
    withoutBrown.settings.syncTombstones = store::deletionRecords(row, withoutBrown, kNow.addingSeconds(-60));
    row = withoutBrown;

    SyncPayload startedFrom;
    startedFrom.frames = starter();
    startedFrom.settings.defaultFrameID = startedFrom.frames[0].id;
    SyncPayload copy = startedFrom;
    copy.frames[0].priceUplift = 5;
    copy.frames[1].name = QStringLiteral("Brown-RenamedC");
    copy.frames[2].name = QStringLiteral("Oak-C");
    copy.settings.defaultFrameID = copy.frames[2].id;

    const auto [own, base] = firstCopyMerge(copy, startedFrom, row);
    for (const bool push : {true, false}) {
        SCOPED_TRACE(push ? "pushed" : "pulled");
        const SyncPayload merged =
            push ? mergeSyncPayload(row, own, base, kNow) : mergeSyncPayload(own, row, base, kNow);
        ASSERT_EQ(merged.frames.size(), 3u);
        EXPECT_EQ(frameNames(merged), (std::vector<QString>{QStringLiteral("Black-A"), QStringLiteral("Oak-C"),
                                                            QStringLiteral("(04)Limed_White")}));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(merged.frames[i].id, row.frames[i].id);
        EXPECT_EQ(merged.frames[0].priceUplift, 5);
        EXPECT_EQ(merged.settings.defaultFrameID, row.frames[1].id);
        ASSERT_EQ(merged.settings.syncTombstones.size(), 1u);
        const SyncTombstone& record = merged.settings.syncTombstones.front();
        EXPECT_EQ(record.id, studiosBrown.id);
        EXPECT_FALSE(record.restoredAt);
        EXPECT_EQ(record.name, QStringLiteral("Brown-RenamedC"));
    }
}

// This computer's changes since the base, told apart at a moment (another computer's upload): a field changed after
// it is put back in the copy "as it stood then", one changed before (or undated, when the copy's own date is not
// later) stays; each field of the settings or of an item counts on its own, and the dates outlive a restart.
TEST(SettingsMergeTest, changesAreToldApartByWhenEachFieldChanged) {
    using services::sync::ChangeDates;
    using services::sync::changesAround;
    SyncPayload base;
    base.frames = {frame("Oak")};
    base.settings.vatRatePercent = 20;
    base.settings.slideDuration = 5;
    SyncPayload local = base;
    local.frames.front().name = QStringLiteral("Oak B");
    local.frames.front().priceUplift = 7;
    local.settings.vatRatePercent = 19;
    local.settings.slideDuration = 9;
    const QString oak = QStringLiteral("frames/") + json::uuidText(local.frames.front().id);
    EXPECT_EQ(ChangeDates::changedFields(base, local),
              (std::vector<QString>{QStringLiteral("settings/slideDuration"), QStringLiteral("settings/vatRatePercent"),
                                    oak + QStringLiteral("/name"), oak + QStringLiteral("/priceUplift")}));
    ChangeDates noted;
    noted.note({QStringLiteral("settings/vatRatePercent"), oak + QStringLiteral("/name")}, 1000);
    noted.note({QStringLiteral("settings/slideDuration")}, 3000);
    const ChangeDates dates = ChangeDates::fromText(noted.text());
    ASSERT_EQ(dates, noted);

    struct Case {
        const char* label;
        qint64 undatedAt;  ///< when the uplift, which has no date, counts as changed
        double uplift;     ///< the uplift of the copy as it stood at 2000
    };
    for (const Case& c : {Case{"the copy's own date after", 4000, 0}, Case{"the copy's own date before", 1500, 7}}) {
        SCOPED_TRACE(c.label);
        const auto changes = changesAround(local, base, dates, 2000, c.undatedAt);
        EXPECT_EQ(changes.before.settings.vatRatePercent, 19);
        EXPECT_EQ(changes.before.settings.slideDuration, 5);
        EXPECT_EQ(changes.before.frames.front().name, QStringLiteral("Oak B"));
        EXPECT_EQ(changes.before.frames.front().priceUplift, c.uplift);
        EXPECT_EQ(changes.later.size(), c.uplift == 0 ? 2u : 1u);
        EXPECT_EQ(changes.earlier.size() + changes.later.size(), 4u);
    }
    noted.spend(1000);
    EXPECT_EQ(noted.dateOf(oak + QStringLiteral("/name")), std::nullopt);
    EXPECT_EQ(noted.dateOf(QStringLiteral("settings/slideDuration")), 3000);
}
