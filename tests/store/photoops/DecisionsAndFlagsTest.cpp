/*
 * Exercises the photo library's editing calls through a whole document: decisions with their undo,
 * favourite and black-and-white flags, show order, file-name order and tags. An effective edit is
 * expected to replace the photo list once, ask for a save and, for decisions, put one batch on the
 * undo stack; a call that changes nothing should leave no trace. A pending save is a state that
 * lingers, so the tests call settleSave() after their preparations and before the call whose
 * saving they check. Photos are followed by id, because removals and reorders shift their
 * positions.
 */
#include "PhotoOpsFixture.h"

#include "store/photos/CropFiles.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace corvane::test {
namespace {

using DecisionsTest = PhotoOpsTest;

// The photos already stand at yes, so setting yes again is no change, and neither the undo stack
// nor the save state may react.
TEST_F(DecisionsTest, NoChangePushesNothingAndSavesNothing) {
    addPhotos(2);
    settleSave();
    store->photoLibrary().setDecision(Decision::yes, ids());
    EXPECT_EQ(store->undoStack().count(), 0);
    EXPECT_FALSE(store->bucketingStarted());
    EXPECT_FALSE(store->isSavePending());
    EXPECT_FALSE(store->folioDirty());
}

TEST_F(DecisionsTest, EffectiveDecisionRecordsOneBatchAndStartsBucketing) {
    addPhotos(3);
    settleSave();
    const auto id = ids();
    // Replacing the list directly is not an undoable step: the stack holds just 1 batch after the
    // setDecision() below. It gives the third photo a different starting decision, so the undo has
    // to restore each photo's own value.
    store->photoLibrary().setItems([&] {
        auto items = store->photoLibrary().items();
        items[2].decision = Decision::maybe;
        return items;
    }());
    // The list names the first photo twice and ends with an id no photo has; neither may spoil the
    // batch or add a second one.
    store->photoLibrary().setDecision(Decision::no, {id[0], id[0], id[2], QUuid::createUuid()});
    ASSERT_EQ(store->undoStack().count(), 1);
    EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::no);
    EXPECT_EQ(store->photoLibrary().items()[1].decision, Decision::yes);
    EXPECT_TRUE(store->bucketingStarted());
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());

    // One undo restores the whole batch; the photo listed twice goes back to what it had before the call.
    EXPECT_TRUE(store->photoLibrary().undoDecision());
    EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::yes);
    EXPECT_EQ(store->photoLibrary().items()[2].decision, Decision::maybe);
    // With the stack empty, undoDecision() reports false instead of doing something.
    EXPECT_FALSE(store->photoLibrary().undoDecision());
    EXPECT_FALSE(store->undoStack().canRedo()) << "an undone batch cannot be redone";
}

TEST_F(DecisionsTest, UndoKeepsTheNewestHundredBatches) {
    addPhotos(1);
    const QUuid id = ids()[0];
    const Decision cycle[] = {Decision::no, Decision::maybe};
    // Alternating two decisions makes each of the 101 calls a real change. A repeated value would
    // push nothing, and the limit would not be reached.
    for (int i = 0; i < 101; ++i) store->photoLibrary().setDecision(cycle[i % 2], {id});
    EXPECT_EQ(store->undoStack().count(), 100);
    // The 100 undos take back calls 100 down to 1 (counted from 0). Call 0 was dropped from the
    // stack, so the photo ends at the value that call set.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(store->photoLibrary().undoDecision()) << i;
    EXPECT_FALSE(store->photoLibrary().undoDecision());
    // The first call's change (yes → no) is beyond the limit and stays.
    EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::no);
}

TEST_F(DecisionsTest, UndoOfRemovedPhotosStillSaves) {
    addPhotos(2);
    const auto id = ids();
    store->photoLibrary().setDecision(Decision::maybe, {id[0]});
    store->removeItems({id[0]});
    // Clears the saves asked for by the decision and the removal, so the pending save at the end
    // can only come from the undo.
    settleSave();
    // The batch names only the removed photo. Undo still counts as done, leaves the remaining
    // photo alone and asks for a save.
    EXPECT_TRUE(store->photoLibrary().undoDecision());
    EXPECT_EQ(store->photoLibrary().items().size(), 1u);
    EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::yes);
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(DecisionsTest, FavouriteAndBlackAndWhite) {
    addPhotos(3);
    const auto id = ids();
    settleSave();
    // Unknown ids and an empty list change nothing, so no save may follow.
    store->photoLibrary().toggleFavorite(QUuid::createUuid());
    store->photoLibrary().toggleBlackAndWhite(QUuid::createUuid());
    store->photoLibrary().setBlackAndWhite(true, {});
    EXPECT_FALSE(store->isSavePending());

    store->photoLibrary().toggleFavorite(id[1]);
    store->photoLibrary().toggleBlackAndWhite(id[2]);
    EXPECT_TRUE(store->photoLibrary().items()[1].isFavorite);
    EXPECT_TRUE(store->photoLibrary().items()[2].blackAndWhite);
    EXPECT_TRUE(store->isSavePending());

    settleSave();
    store->photoLibrary().setBlackAndWhite(true, {id[2]});  // already so
    EXPECT_FALSE(store->isSavePending());
    // One photo that really changes is enough for a save, even with another in the list that is
    // already black and white.
    store->photoLibrary().setBlackAndWhite(true, {id[0], id[2]});
    EXPECT_TRUE(store->photoLibrary().items()[0].blackAndWhite);
    EXPECT_FALSE(store->photoLibrary().items()[1].blackAndWhite);
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(DecisionsTest, EveryPhotoOperationIsOneAssignment) {
    addPhotos(4);
    const auto id = ids();
    struct Row {
        const char* what;
        std::function<void(store::FolioDocument&)> operation;
    };
    // The rows run in order on one document and build on each other: the undo needs the decision
    // before it, and the removal comes last because the earlier rows still use the photos it takes
    // away.
    const Row rows[] = {
        {"decision on three",
         [&](auto& s) {
             s.photoLibrary().setDecision(Decision::maybe, {id[0], id[1], id[3]});
         }},
        {"undo of that decision", [&](auto& s) { s.photoLibrary().undoDecision(); }},
        {"black and white on three",
         [&](auto& s) {
             s.photoLibrary().setBlackAndWhite(true, {id[0], id[2], id[3]});
         }},
        {"favourite", [&](auto& s) { s.photoLibrary().toggleFavorite(id[1]); }},
        {"tag", [&](auto& s) { s.photoLibrary().toggleTag(QUuid::createUuid(), id[2]); }},
        {"crop",
         [&](auto& s) {
             store::CropFiles files;
             files.photoID = id[3];
             files.requested = CropRect{0.1, 0.1, 0.5, 0.5};
             s.photoLibrary().commitCrop(files, 640, 480);
         }},
        {"removal of two",
         [&](auto& s) {
             s.removeItems({id[0], id[1]});
         }},
    };
    for (const Row& row : rows) {
        // A fresh spy for each row, so the count starts at 0 and belongs to that operation alone.
        QSignalSpy changed(&store->photoLibrary(), &store::PhotoLibrary::itemsChanged);
        row.operation(*store);
        EXPECT_EQ(changed.count(), 1) << row.what;
    }
    // With the first two photos gone, the cropped one has moved from index 3 to index 1.
    EXPECT_EQ(store->photoLibrary().items()[1].crop, (CropRect{0.1, 0.1, 0.5, 0.5}));
    EXPECT_EQ(store->photoLibrary().items()[1].pixelWidth, 640);
}

TEST_F(DecisionsTest, FilenameCacheFollowsEveryPhotoEdit) {
    addPhotos(2);
    // This first read matters: it lets a sorted list be built before the edit, so the second read
    // would show a stale copy.
    EXPECT_FALSE(store->photoLibrary().itemsByFilename()[0].isFavorite);
    store->photoLibrary().toggleFavorite(ids()[0]);
    EXPECT_TRUE(store->photoLibrary().itemsByFilename()[0].isFavorite);
}

TEST_F(DecisionsTest, FilenameOrderFollowsRenamesMovesAndTies) {
    const auto named = [](std::initializer_list<const char*> names) {
        std::vector<ImageItem> items;
        for (const char* name : names) {
            ImageItem photo;
            photo.filename = QString::fromLatin1(name);
            items.push_back(photo);
        }
        return items;
    };
    const auto order = [&] {
        QStringList names;
        for (const ImageItem& photo : store->photoLibrary().itemsByFilename()) names << photo.filename;
        return names.join(u' ');
    };
    store::PhotoLibrary& photos = store->photoLibrary();
    std::vector<ImageItem> items = named({"IMG_10.jpg", "IMG_2.jpg", "same.jpg", "IMG_1.jpg", "same.jpg"});
    photos.setItems(items);
    // Digits compare as numbers, so IMG_2 comes before IMG_10, which plain text order would turn
    // round.
    EXPECT_EQ(order(), "IMG_1.jpg IMG_2.jpg IMG_10.jpg same.jpg same.jpg");
    EXPECT_EQ(photos.itemsByFilename()[3].id, items[2].id) << "ties keep the list's order";

    // Changes the library's photo but not the local list, which still says yes. The next
    // setItems(items) therefore puts the old decision back; the checks after it look only at ids
    // and names.
    photos.setDecision(Decision::no, {items[1].id});
    EXPECT_EQ(order(), "IMG_1.jpg IMG_2.jpg IMG_10.jpg same.jpg same.jpg");
    EXPECT_EQ(photos.itemsByFilename()[1].decision, Decision::no) << "the edit shows in the kept order";

    std::swap(items[2], items[4]);  // the two same names change places: the ties follow
    photos.setItems(items);
    // After the swap items[2] is the photo that used to be last. Names alone could not show the
    // difference, so ids are compared.
    EXPECT_EQ(photos.itemsByFilename()[3].id, items[2].id);
    EXPECT_EQ(photos.itemsByFilename()[4].id, items[4].id);

    // A rename and a move arrive in one assignment, so the order has to be worked out again from
    // the names and not patched for a single kind of change.
    items[0].filename = QStringLiteral("A.jpg");  // renamed
    std::swap(items[1], items[3]);                // moved
    photos.setItems(items);
    EXPECT_EQ(order(), "A.jpg IMG_1.jpg IMG_2.jpg same.jpg same.jpg");
    items.pop_back();
    photos.setItems(items);
    EXPECT_EQ(order(), "A.jpg IMG_1.jpg IMG_2.jpg same.jpg");
}

TEST_F(DecisionsTest, ShowOrderReadAndMove) {
    addPhotos(4);
    const auto id = ids();  // A B C D
    // Without a show order the photos are read in list order, and an order naming only unknown
    // photos reads the same.
    EXPECT_EQ(store->photoLibrary().shuffledItems(), store->photoLibrary().items());
    store->photoLibrary().setShuffledOrder({QUuid::createUuid()});
    EXPECT_EQ(store->photoLibrary().shuffledItems(), store->photoLibrary().items());

    // A partial order is completed on reading: C and A come first as given, then B and D in list
    // order.
    store->photoLibrary().setShuffledOrder({id[2], id[0]});
    std::vector<QUuid> read;
    for (const auto& p : store->photoLibrary().shuffledItems()) read.push_back(p.id);
    EXPECT_EQ(read, (std::vector<QUuid>{id[2], id[0], id[1], id[3]}));

    store->photoLibrary().setShuffledOrder({});
    settleSave();
    // Moving within an empty order first takes the list order A B C D, then puts D in front of B,
    // and the full order A D B C is stored.
    store->photoLibrary().moveInShowOrder(id[3], id[1]);
    EXPECT_EQ(store->photoLibrary().shuffledOrder(), (std::vector<QUuid>{id[0], id[3], id[1], id[2]}));
    EXPECT_TRUE(store->isSavePending());
    // With an unknown target the photo goes to the end: A D B C becomes D B C A. An unknown photo
    // to move, as below, is ignored.
    store->photoLibrary().moveInShowOrder(id[0], QUuid::createUuid());
    EXPECT_EQ(store->photoLibrary().shuffledOrder(), (std::vector<QUuid>{id[3], id[1], id[2], id[0]}));

    settleSave();
    store->photoLibrary().moveInShowOrder(QUuid::createUuid(), id[0]);
    EXPECT_FALSE(store->isSavePending());
}

TEST_F(DecisionsTest, TagsToggleAndListGlobalFirst) {
    addPhotos(1);
    const QUuid photo = ids()[0];
    TagDef global;
    global.name = QStringLiteral("Print");
    store->catalogue().editSettings([&](AppSettings& s) { s.tags = {global}; });
    const TagDef folio = store->photoLibrary().addFolioTag(QStringLiteral("  Mum  "));
    // The name is kept exactly as given, with the blanks around it.
    EXPECT_EQ(folio.name, QStringLiteral("  Mum  "));
    EXPECT_TRUE(folio.key.isEmpty());
    EXPECT_EQ(store->photoLibrary().folioTags().size(), 1u);

    store->photoLibrary().toggleTag(folio.id, photo);
    store->photoLibrary().toggleTag(global.id, photo);
    // An id that matches no tag is stored all the same, so the photo holds 3 ids, while tags()
    // lists only the 2 it can find.
    store->photoLibrary().toggleTag(QUuid::createUuid(), photo);
    EXPECT_EQ(store->photoLibrary().items()[0].tagIDs.size(), 3u);
    const auto listed = store->photoLibrary().tags(store->photoLibrary().items()[0]);
    ASSERT_EQ(listed.size(), 2u);
    // The global tag leads although it was toggled second: the listing goes by kind of tag, not by
    // the order on the photo.
    EXPECT_EQ(listed[0].id, global.id);
    EXPECT_EQ(listed[1].id, folio.id);

    store->photoLibrary().toggleTag(folio.id, photo);
    EXPECT_EQ(store->photoLibrary().items()[0].tagIDs.size(), 2u);
    // A second toggle removes the id and closes the gap, so the global tag moves up to the front.
    EXPECT_EQ(store->photoLibrary().items()[0].tagIDs[0], global.id);
}

TEST_F(DecisionsTest, FolioTagColourIsTheFirstUnusedOfThePalette) {
    const QStringList palette = {"#E8714C", "#2F6FED", "#2E9E4F", "#D63B30", "#7B3FE4", "#138A8A",
                                 "#C2407F", "#C97A1C", "#3F4FB0", "#0E8F7E", "#8A5A3C", "#556070"};
    struct Row {
        QStringList inUse;
        QString expected;
    };
    // Colours compare without regard to case: lower-case #e8714c uses up the first entry, so with
    // the second also taken the third is chosen. A gap at the front is filled first, and when all
    // 12 are taken the choice starts again at the first.
    const std::vector<Row> rows = {
        {{}, "#E8714C"},
        {{"#e8714c", "#2F6FED"}, "#2E9E4F"},
        {{"#2F6FED"}, "#E8714C"},
        {palette, "#E8714C"},
    };
    for (const Row& row : rows) {
        std::vector<TagDef> globals;
        for (const QString& colour : row.inUse) {
            TagDef tag;
            tag.colorHex = colour;
            globals.push_back(tag);
        }
        store->catalogue().editSettings([&](AppSettings& s) { s.tags = globals; });
        // Removes the tag that the previous row added, whose colour would otherwise count as used
        // in this one.
        store->photoLibrary().setFolioTags({});
        EXPECT_EQ(store->photoLibrary().addFolioTag(QStringLiteral("t")).colorHex, row.expected)
            << row.inUse.join(',').toStdString();
    }
}

}  // namespace
}  // namespace corvane::test
