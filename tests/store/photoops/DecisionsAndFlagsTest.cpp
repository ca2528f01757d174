#include "PhotoOpsFixture.h"

#include "store/photos/CropFiles.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace corvane::test {
namespace {

using DecisionsTest = PhotoOpsTest;

TEST_F(DecisionsTest, NoChangePushesNothingAndSavesNothing) {
    addPhotos(2);
    settleSave();
    store->setDecision(Decision::yes, ids());
    EXPECT_EQ(store->decisionUndoStack().count(), 0);
    EXPECT_FALSE(store->bucketingStarted());
    EXPECT_FALSE(store->isSavePending());
    EXPECT_FALSE(store->folioDirty());
}

TEST_F(DecisionsTest, EffectiveDecisionRecordsOneBatchAndStartsBucketing) {
    addPhotos(3);
    settleSave();
    const auto id = ids();
    store->setItems([&] {
        auto items = store->items();
        items[2].decision = Decision::maybe;
        return items;
    }());
    store->setDecision(Decision::no, {id[0], id[0], id[2], QUuid::createUuid()});
    ASSERT_EQ(store->decisionUndoStack().count(), 1);
    EXPECT_EQ(store->items()[0].decision, Decision::no);
    EXPECT_EQ(store->items()[1].decision, Decision::yes);
    EXPECT_TRUE(store->bucketingStarted());
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());

    // One undo restores the whole batch; the photo listed twice goes back to what it had before the call.
    EXPECT_TRUE(store->undoDecision());
    EXPECT_EQ(store->items()[0].decision, Decision::yes);
    EXPECT_EQ(store->items()[2].decision, Decision::maybe);
    EXPECT_FALSE(store->undoDecision());
    EXPECT_FALSE(store->decisionUndoStack().canRedo()) << "an undone batch cannot be redone";
}

TEST_F(DecisionsTest, UndoKeepsTheNewestHundredBatches) {
    addPhotos(1);
    const QUuid id = ids()[0];
    const Decision cycle[] = {Decision::no, Decision::maybe};
    for (int i = 0; i < 101; ++i) store->setDecision(cycle[i % 2], {id});
    EXPECT_EQ(store->decisionUndoStack().count(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(store->undoDecision()) << i;
    EXPECT_FALSE(store->undoDecision());
    // The first call's change (yes → no) is beyond the limit and stays.
    EXPECT_EQ(store->items()[0].decision, Decision::no);
}

TEST_F(DecisionsTest, UndoOfRemovedPhotosStillSaves) {
    addPhotos(2);
    const auto id = ids();
    store->setDecision(Decision::maybe, {id[0]});
    store->removeItems({id[0]});
    settleSave();
    EXPECT_TRUE(store->undoDecision());
    EXPECT_EQ(store->items().size(), 1u);
    EXPECT_EQ(store->items()[0].decision, Decision::yes);
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(DecisionsTest, FavouriteAndBlackAndWhite) {
    addPhotos(3);
    const auto id = ids();
    settleSave();
    store->toggleFavorite(QUuid::createUuid());
    store->toggleBlackAndWhite(QUuid::createUuid());
    store->setBlackAndWhite(true, {});
    EXPECT_FALSE(store->isSavePending());

    store->toggleFavorite(id[1]);
    store->toggleBlackAndWhite(id[2]);
    EXPECT_TRUE(store->items()[1].isFavorite);
    EXPECT_TRUE(store->items()[2].blackAndWhite);
    EXPECT_TRUE(store->isSavePending());

    settleSave();
    store->setBlackAndWhite(true, {id[2]});  // already so
    EXPECT_FALSE(store->isSavePending());
    store->setBlackAndWhite(true, {id[0], id[2]});
    EXPECT_TRUE(store->items()[0].blackAndWhite);
    EXPECT_FALSE(store->items()[1].blackAndWhite);
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(DecisionsTest, EveryPhotoOperationIsOneAssignment) {
    addPhotos(4);
    const auto id = ids();
    struct Row {
        const char* what;
        std::function<void(store::ContentStore&)> operation;
    };
    const Row rows[] = {
        {"decision on three",
         [&](auto& s) {
             s.setDecision(Decision::maybe, {id[0], id[1], id[3]});
         }},
        {"undo of that decision", [&](auto& s) { s.undoDecision(); }},
        {"black and white on three",
         [&](auto& s) {
             s.setBlackAndWhite(true, {id[0], id[2], id[3]});
         }},
        {"favourite", [&](auto& s) { s.toggleFavorite(id[1]); }},
        {"tag", [&](auto& s) { s.toggleTag(QUuid::createUuid(), id[2]); }},
        {"crop",
         [&](auto& s) {
             store::CropFiles files;
             files.photoID = id[3];
             files.requested = CropRect{0.1, 0.1, 0.5, 0.5};
             s.commitCrop(files, 640, 480);
         }},
        {"removal of two",
         [&](auto& s) {
             s.removeItems({id[0], id[1]});
         }},
    };
    for (const Row& row : rows) {
        QSignalSpy changed(store.get(), &store::ContentStore::itemsChanged);
        row.operation(*store);
        EXPECT_EQ(changed.count(), 1) << row.what;
    }
    EXPECT_EQ(store->items()[1].crop, (CropRect{0.1, 0.1, 0.5, 0.5}));
    EXPECT_EQ(store->items()[1].pixelWidth, 640);
}

TEST_F(DecisionsTest, FilenameCacheFollowsEveryPhotoEdit) {
    addPhotos(2);
    EXPECT_FALSE(store->itemsByFilename()[0].isFavorite);
    store->toggleFavorite(ids()[0]);
    EXPECT_TRUE(store->itemsByFilename()[0].isFavorite);
}

TEST_F(DecisionsTest, ShowOrderReadAndMove) {
    addPhotos(4);
    const auto id = ids();  // A B C D
    EXPECT_EQ(store->shuffledItems(), store->items());
    store->setShuffledOrder({QUuid::createUuid()});
    EXPECT_EQ(store->shuffledItems(), store->items());

    store->setShuffledOrder({id[2], id[0]});
    std::vector<QUuid> read;
    for (const auto& p : store->shuffledItems()) read.push_back(p.id);
    EXPECT_EQ(read, (std::vector<QUuid>{id[2], id[0], id[1], id[3]}));

    store->setShuffledOrder({});
    settleSave();
    store->moveInShowOrder(id[3], id[1]);
    EXPECT_EQ(store->shuffledOrder(), (std::vector<QUuid>{id[0], id[3], id[1], id[2]}));
    EXPECT_TRUE(store->isSavePending());
    store->moveInShowOrder(id[0], QUuid::createUuid());
    EXPECT_EQ(store->shuffledOrder(), (std::vector<QUuid>{id[3], id[1], id[2], id[0]}));

    settleSave();
    store->moveInShowOrder(QUuid::createUuid(), id[0]);
    EXPECT_FALSE(store->isSavePending());
}

TEST_F(DecisionsTest, TagsToggleAndListGlobalFirst) {
    addPhotos(1);
    const QUuid photo = ids()[0];
    TagDef global;
    global.name = QStringLiteral("Print");
    store->editSettings([&](AppSettings& s) { s.tags = {global}; });
    const TagDef folio = store->addFolioTag(QStringLiteral("  Mum  "));
    EXPECT_EQ(folio.name, QStringLiteral("  Mum  "));
    EXPECT_TRUE(folio.key.isEmpty());
    EXPECT_EQ(store->folioTags().size(), 1u);

    store->toggleTag(folio.id, photo);
    store->toggleTag(global.id, photo);
    store->toggleTag(QUuid::createUuid(), photo);
    EXPECT_EQ(store->items()[0].tagIDs.size(), 3u);
    const auto listed = store->tags(store->items()[0]);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, global.id);
    EXPECT_EQ(listed[1].id, folio.id);

    store->toggleTag(folio.id, photo);
    EXPECT_EQ(store->items()[0].tagIDs.size(), 2u);
    EXPECT_EQ(store->items()[0].tagIDs[0], global.id);
}

TEST_F(DecisionsTest, FolioTagColourIsTheFirstUnusedOfThePalette) {
    const QStringList palette = {"#E8714C", "#2F6FED", "#2E9E4F", "#D63B30", "#7B3FE4", "#138A8A",
                                 "#C2407F", "#C97A1C", "#3F4FB0", "#0E8F7E", "#8A5A3C", "#556070"};
    struct Row {
        QStringList inUse;
        QString expected;
    };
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
        store->editSettings([&](AppSettings& s) { s.tags = globals; });
        store->setFolioTags({});
        EXPECT_EQ(store->addFolioTag(QStringLiteral("t")).colorHex, row.expected) << row.inUse.join(',').toStdString();
    }
}

}  // namespace
}  // namespace corvane::test
