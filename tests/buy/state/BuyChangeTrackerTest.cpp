/*
 * Checks how the Buy state follows a design edit, a new decision on a photo, a reloaded set of
 * saved designs or a change of customer display mode. The tests write through the state, the photo
 * library or the order book, then read the result with no refresh call in between, so the state
 * has to react during the write. What must give way, such as a cell, a placement or a comparison,
 * depends on the design and session set up earlier, so the order of steps within a test matters.
 */
#include "BuyStateFixture.h"

#include "buy/designs/DesignsPane.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/state/DesignSlots.h"
#include "buy/designs/SavedDesigns.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

// Both helpers copy the library's list, change the copy and pass it whole to setItems, so that
// photos added earlier stay in the list.
class BuyChangeTrackerTest : public BuyStateTest {
protected:
    /// Photos in the store with these decisions.
    std::vector<QUuid> addPhotos(std::initializer_list<Decision> decisions) {
        std::vector<ImageItem> items = store->photoLibrary().items();
        std::vector<QUuid> ids;
        for (Decision d : decisions) {
            ImageItem item;
            item.decision = d;
            items.push_back(item);
            // The id comes with the new item, and the ids follow the order of the decisions, so
            // callers can use the position as an index.
            ids.push_back(item.id);
        }
        store->photoLibrary().setItems(items);
        return ids;
    }
    void decide(const QUuid& id, Decision decision) {
        std::vector<ImageItem> items = store->photoLibrary().items();
        for (ImageItem& item : items)
            if (item.id == id) item.decision = decision;
        store->photoLibrary().setItems(items);
    }
};

TEST_F(BuyChangeTrackerTest, SelectedCellStaysInsideTheDesignShown) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    state->setSelectedCell(3);
    auto cluster = state->design().cluster;
    // The 2x2 layout is set while the collage is still shown, so the switch lands on a cluster
    // whose last cell is 3, counted from zero. A single frame has just cell 0, hence the reset
    // further down.
    cluster.layoutID = QStringLiteral("2x2");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    EXPECT_EQ(state->selectedCell(), 3);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::single; });
    EXPECT_EQ(state->selectedCell(), 0);
}

TEST_F(BuyChangeTrackerTest, PlacedPhotoLeavesTheDesignWhenItsDecisionLeavesTheFilter) {
    const auto ids = addPhotos({Decision::yes, Decision::maybe, Decision::yes});
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    QSignalSpy decisions(state.get(), &BuyState::designPhotoDecisionsChanged);
    for (int i = 0; i < 3; ++i) setCurrentPlacement(*state, i, Placement{ids[std::size_t(i)]});
    EXPECT_EQ(decisions.count(), 3);

    decide(ids[1], Decision::yes);  // placed while Maybe, now Yes: stays
    EXPECT_EQ(currentPlacement(state->design(), 1).imageID, ids[1]);
    // Opening 0 loses its photo as Yes turns to No under the Yes filter. Opening 2 keeps its own:
    // the gap is not closed up.
    decide(ids[0], Decision::no);
    EXPECT_FALSE(currentPlacement(state->design(), 0).imageID);
    EXPECT_EQ(currentPlacement(state->design(), 2).imageID, ids[2]);

    state->session().setPhotoFilter(std::nullopt);  // the strip shows every decision: nothing leaves
    decide(ids[2], Decision::no);
    EXPECT_EQ(currentPlacement(state->design(), 2).imageID, ids[2]);
}

TEST_F(BuyChangeTrackerTest, DesignChangesCarryOldAndNewDesigns) {
    QSignalSpy snapshots(state.get(), &BuyState::designChanged);
    // The selected cell and the crop bar are view settings outside the design, so neither may emit
    // designChanged.
    state->setSelectedCell(0);
    state->setShowCropBar(true);
    EXPECT_EQ(snapshots.count(), 0);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
    ASSERT_EQ(snapshots.count(), 1);
    EXPECT_EQ(snapshots[0][0].value<BuyDesignSnapshot>().category, ProductCategory::framed);
    EXPECT_EQ(snapshots[0][1].value<BuyDesignSnapshot>().category, ProductCategory::canvas);
    // The framed wording is part of the design: a change of it alone is one change too.
    state->editDesign(
        [&](BuyDesignSnapshot& edited) { edited.framedTextValues[QStringLiteral("K")] = QStringLiteral("Ada"); });
    ASSERT_EQ(snapshots.count(), 2);
    EXPECT_TRUE(snapshots[1][0].value<BuyDesignSnapshot>().framedTextValues.empty());
}

TEST_F(BuyChangeTrackerTest, ReloadedDesignsRefillThePaneAndEndTheComparison) {
    const QString designs = platform::DataFolders::designsFolder() + QLatin1Char('/');
    QDir().mkpath(designs);
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(designs + QStringLiteral("design-A.png")));
    SavedDesign shown;
    shown.title = QStringLiteral("Shown");
    shown.imageFile = QStringLiteral("design-A.png");
    shown.design.category = ProductCategory::canvas;
    shown.outerW = 20;
    shown.outerH = 20;
    // Records whose picture cannot be read: missing, not a file, not a picture, not named. Each keeps its
    // place, drawn again from its design; one whose design draws nothing shows a placeholder of its shape.
    const auto unreadable = [&](const char* file) {
        // The copies keep the design and size of the readable record, so their redrawn pictures
        // can be compared with each other; the new id keeps the records apart.
        SavedDesign record = shown;
        record.id = QUuid::createUuid();
        record.imageFile = QString::fromUtf8(file);
        return record;
    };
    const SavedDesign missing = unreadable("design-gone.png");
    const SavedDesign folder = unreadable("design-folder.png");
    QDir().mkpath(designs + folder.imageFile);
    const SavedDesign junk = unreadable("design-junk.png");
    writeFile(designs + junk.imageFile, "not a picture");
    const SavedDesign unnamed = unreadable("");
    SavedDesign empty = unreadable("design-empty.png");
    empty.design.category = ProductCategory::print;
    empty.design.printDesign.widthInches = 0;
    empty.design.printDesign.heightInches = 0;
    empty.outerW = 6;
    empty.outerH = 4;
    // The readable record sits second, between unreadable ones, so a pane that drops or regroups
    // records fails the check of ids by position.
    const std::vector<SavedDesign> records = {missing, shown, folder, junk, unnamed, empty};
    // Gives the reload something to end: a compare selection, a current design and an open
    // comparison.
    state->session().setCompareSelection({shown.id});
    state->setCurrentDesignID(shown.id);
    state->session().setShowCompare(true);
    const BuyDesignSnapshot onScreen = state->design();

    store->orderBook().setSavedDesigns(records);
    const std::vector<ComparedProduct> items = shownDesigns(*state);
    ASSERT_EQ(items.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].imageFile.toStdString());
        EXPECT_EQ(items[i].id, records[i].id);
        EXPECT_EQ(savedDesign(*state, items[i].id)->design, records[i].design);
        EXPECT_FALSE(items[i].image.isNull());
    }
    EXPECT_EQ(items[1].image.size(), QSize(8, 8)) << "a readable picture is shown as it is";
    for (std::size_t i : {2, 3, 4}) EXPECT_EQ(items[i].image, items[0].image) << "the same design, drawn again";
    // The longer side is 900, so 6 by 4 gives 900 by 600. The device-independent size keeps the
    // check the same at other pixel ratios.
    EXPECT_EQ(items[5].image.deviceIndependentSize().toSize(), QSize(900, 600)) << "a placeholder of its shape";
    const QImage redrawn = items[0].image;
    EXPECT_EQ(state->design(), onScreen) << "the design on screen stays as it was";
    EXPECT_TRUE(state->session().compareSelection().isEmpty());
    EXPECT_FALSE(state->currentDesignID());
    EXPECT_FALSE(state->session().showCompare());
    EXPECT_FALSE(QFileInfo::exists(designs + missing.imageFile)) << "loading writes no picture";

    // Showing the records keeps every one as it was; the pane's own edit ends nothing, and one that leaves every
    // record as it was leaves the Folio unchanged.
    state->setCurrentDesignID(shown.id);
    // Cleared here so that the last check speaks for the empty edit alone, not for the records
    // loaded above.
    store->setFolioDirty(false);
    editSavedDesigns(*state, [](std::vector<SavedDesign>&) {});
    EXPECT_EQ(state->currentDesignID(), shown.id);
    EXPECT_EQ(store->orderBook().savedDesigns(), records);
    EXPECT_EQ(json::serialize(store->orderBook().savedDesigns()).value(), json::serialize(records).value());
    EXPECT_FALSE(store->folioDirty());

    // The picture drawn again is the one the pane draws when the design is saved from the screen.
    state->applyDesignSnapshot(missing.design);
    // The state now holds the design of the missing record, so drawing it at the pane's side
    // length must match the earlier picture pixel for pixel.
    EXPECT_EQ(redrawn, renderDesignSnapshot(designPictureSource(*state), kPanePictureSide));
}

TEST_F(BuyChangeTrackerTest, TrueSizeViewEndsWithTheCustomerDisplay) {
    state->setCustomerDisplayModeRaw(QStringLiteral("on"));
    // Set while the display is on. Going from on to pinned keeps the override, and off clears it.
    state->setActualSizeOverride(true);
    state->setCustomerDisplayModeRaw(QStringLiteral("pinned"));
    EXPECT_TRUE(state->actualSizeOverride());
    state->setCustomerDisplayModeRaw(QStringLiteral("off"));
    EXPECT_FALSE(state->actualSizeOverride());
}

}  // namespace
}  // namespace corvane::test
