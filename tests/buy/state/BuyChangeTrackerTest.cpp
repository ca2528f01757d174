#include "BuyStateFixture.h"

#include "buy/state/DesignSlots.h"
#include "buy/state/SavedDesigns.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

class BuyChangeTrackerTest : public BuyStateTest {
protected:
    /// Photos in the store with these decisions.
    std::vector<QUuid> addPhotos(std::initializer_list<Decision> decisions) {
        std::vector<ImageItem> items = store->items();
        std::vector<QUuid> ids;
        for (Decision d : decisions) {
            ImageItem item;
            item.decision = d;
            items.push_back(item);
            ids.push_back(item.id);
        }
        store->setItems(items);
        return ids;
    }
    void decide(const QUuid& id, Decision decision) {
        std::vector<ImageItem> items = store->items();
        for (ImageItem& item : items)
            if (item.id == id) item.decision = decision;
        store->setItems(items);
    }
};

TEST_F(BuyChangeTrackerTest, SelectedCellStaysInsideTheDesignShown) {
    state->setFramedKind(ProductKind::collage);
    state->setSelectedCell(3);
    auto cluster = state->cluster();
    cluster.layoutID = QStringLiteral("2x2");
    state->setCluster(cluster);
    state->setFramedKind(ProductKind::cluster);
    EXPECT_EQ(state->selectedCell(), 3);
    state->setFramedKind(ProductKind::single);
    EXPECT_EQ(state->selectedCell(), 0);
}

TEST_F(BuyChangeTrackerTest, PlacedPhotoLeavesTheDesignWhenItsDecisionLeavesTheFilter) {
    const auto ids = addPhotos({Decision::yes, Decision::maybe, Decision::yes});
    state->setFramedKind(ProductKind::collage);
    QSignalSpy decisions(state.get(), &BuyState::designPhotoDecisionsChanged);
    for (int i = 0; i < 3; ++i) setCurrentPlacement(*state, i, Placement{ids[std::size_t(i)]});
    EXPECT_EQ(decisions.count(), 3);

    decide(ids[1], Decision::yes);  // placed while Maybe, now Yes: stays
    EXPECT_EQ(currentPlacement(*state, 1).imageID, ids[1]);
    decide(ids[0], Decision::no);
    EXPECT_FALSE(currentPlacement(*state, 0).imageID);
    EXPECT_EQ(currentPlacement(*state, 2).imageID, ids[2]);

    state->setPhotoFilter(std::nullopt);  // the strip shows every decision: nothing leaves
    decide(ids[2], Decision::no);
    EXPECT_EQ(currentPlacement(*state, 2).imageID, ids[2]);
}

TEST_F(BuyChangeTrackerTest, SnapshotChangesCarryOldAndNewDesigns) {
    QSignalSpy snapshots(state.get(), &BuyState::designSnapshotChanged);
    state->setSelectedCell(0);
    state->setShowCropBar(true);
    EXPECT_EQ(snapshots.count(), 0);
    state->setCategory(ProductCategory::canvas);
    ASSERT_EQ(snapshots.count(), 1);
    EXPECT_EQ(snapshots[0][0].value<BuyDesignSnapshot>().category, ProductCategory::framed);
    EXPECT_EQ(snapshots[0][1].value<BuyDesignSnapshot>().category, ProductCategory::canvas);
}

TEST_F(BuyChangeTrackerTest, ReloadedDesignsRefillThePaneAndEndTheComparison) {
    QDir().mkpath(platform::DataFolders::designsFolder());
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(platform::DataFolders::designsFolder() + QStringLiteral("/design-A.png")));
    SavedDesign shown;
    shown.title = QStringLiteral("Shown");
    shown.imageFile = QStringLiteral("design-A.png");
    shown.design.category = ProductCategory::canvas;
    SavedDesign missing = shown;
    missing.id = QUuid::createUuid();
    missing.imageFile = QStringLiteral("design-gone.png");
    SavedDesign unnamed = shown;
    unnamed.id = QUuid::createUuid();
    unnamed.imageFile.clear();
    store->setSavedDesigns({missing, shown, unnamed});
    state->setCompareSelection({shown.id});
    state->setCurrentDesignID(shown.id);
    state->setShowCompare(true);

    store->setDesignsReloadToken(store->designsReloadToken() + 1);
    ASSERT_EQ(designsPane->items().size(), 1u);
    const ComparedProduct& item = designsPane->items()[0];
    EXPECT_EQ(item.id, shown.id);
    EXPECT_EQ(item.design.category, ProductCategory::canvas);
    EXPECT_EQ(item.image.size(), QSize(8, 8));
    EXPECT_TRUE(state->compareSelection().isEmpty());
    EXPECT_FALSE(state->currentDesignID());
    EXPECT_FALSE(state->showCompare());
    EXPECT_EQ(store->savedDesigns().size(), 3u);  // not shown, still kept

    // The pane written back keeps what the record held, and the Folio is saved soon.
    persistSavedDesigns(*state);
    ASSERT_EQ(store->savedDesigns().size(), 1u);
    EXPECT_EQ(store->savedDesigns()[0], shown);
    EXPECT_EQ(store->savedDesigns()[0].design, shown.design);
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(BuyChangeTrackerTest, StripWidthFollowsItsPreferenceUnlessDragged) {
    prefs().setValue(QStringLiteral("vmv.filmstripWidth"), 500.0);
    EXPECT_EQ(state->photosWidth(), 460);
    state->setPhotosDragAnchor(300);
    state->setSavedPhotosWidth(100);
    EXPECT_EQ(state->photosWidth(), 460);

    state->setCustomerDisplayModeRaw(QStringLiteral("on"));
    state->setActualSizeOverride(true);
    state->setCustomerDisplayModeRaw(QStringLiteral("pinned"));
    EXPECT_TRUE(state->actualSizeOverride());
    state->setCustomerDisplayModeRaw(QStringLiteral("off"));
    EXPECT_FALSE(state->actualSizeOverride());
}

}  // namespace
}  // namespace corvane::test
