// The Buy page as the main window shows it: a fresh screen per visit, the panes and their dividers, the
// product area following the state, the strip's filter row and the quick tag from the keyboard.
#include "BuyFrameFixture.h"
#include "buy/frame/BuyCategories.h"
#include "buy/frame/BuyPage.h"
#include "buy/frame/BuyView.h"
#include "buy/frame/PaneDivider.h"
#include "buy/frame/PhotoStrip.h"
#include "buy/frame/ProductArea.h"
#include "ui/photos/PhotoFilterRow.h"
#include "buy/state/DesignSlots.h"
#include "ui/photos/FilterChip.h"
#include "choose/QuickTagPanel.h"
#include "platform/FileChooser.h"
#include "platform/KeyMonitor.h"
#include "platform/Prompter.h"
#include "support/KeyBurst.h"
#include "store/photos/ImageCache.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/NoShellRequests.h"
#include "ui/section/SectionContext.h"
#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using buy::ProductPane;

/// A pane that says which factory made it.
buy::PaneFactory named(const char* name) {
    // Only the pointer is captured, not the text, so the name has to outlive the factory. The
    // string literals passed in SetUp do.
    return [name](const buy::BuyPaneContext&, QWidget* parent) {
        auto* pane = new QWidget(parent);
        pane->setObjectName(QString::fromLatin1(name));
        return pane;
    };
}

// Shows a real BuyPage in a window, with plain named widgets standing in for most of its panes.
// Tests drive it through view() and read which pane came up from its object name.
class BuyViewTest : public BuyFrameTest {
protected:
    void SetUp() override {
        // The order matters from here on: the commands, context, panes and photos are ready before
        // the page is built, because showing the page starts a visit that uses them.
        BuyFrameTest::SetUp();
        for (const auto& [id, title] :
             {std::pair{ui::commands::zoomIn, "Zoom In"}, {ui::commands::zoomOut, "Zoom Out"}})
            commands.declare({id, QString::fromLatin1(title), {}});
        commands.setSignedIn(true);
        commands.setActiveSection(ui::AppSection::buy);
        context = std::make_unique<ui::SectionContext>(
            ui::SectionContext{ui::AppSection::buy, *store, store->photoLibrary(), store->orderBook(),
                               store->catalogue(), store->preferences(), store->audioDuration(), images, prompter,
                               files, [] { return platform::ScreenDirectory::screens(); }, commands, shell});
        panes.photoCompare = named("photoCompare");
        panes.albumDesigner = named("album");
        panes.designsPane = named("designs");
        // A part the panes can reach: a timer stands in for the customer display.
        panes.parts = {[this](const buy::BuyPaneContext&, QObject* parent) { return part = new QTimer(parent); }};
        panes.productCompare = [](const buy::BuyPaneContext& context, QWidget* parent) {
            auto* pane = new QWidget(parent);
            // The pane gets its name only if it can reach the timer through its context. Finding
            // "productCompare" on the screen therefore also proves that parts are made before the
            // panes that ask for them.
            pane->setObjectName(context.part<QTimer>() ? QStringLiteral("productCompare") : QString());
            return pane;
        };
        setPhotos({"a", "b", "c"});
        page = std::make_unique<buy::BuyPage>(*context, panes);
        page->resize(1300, 800);
        page->show();
        // Tests read widths and isVisible(), which mean little until the window is really on the
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override {
        // The page goes first, because it was given the context by reference. Image loads still
        // under way are then waited for before the context and the base fixture's store are torn
        // down.
        page.reset();
        images.waitForLoads();
        context.reset();
        BuyFrameTest::TearDown();
    }
    // The page has a view only while it is shown. After page->hide() this would dereference null,
    // so such tests look at page->view() instead.
    buy::BuyView& view() { return *page->view(); }
    QString shownPane() { return view().productArea()->currentWidget()->objectName(); }

    ImageCache images{50, 64 << 20};
    platform::ScriptedFileChooser files;
    platform::ScriptedPrompter prompter;
    ui::CommandRegistry commands;
    ui::NoShellRequests shell;
    std::unique_ptr<ui::SectionContext> context;
    buy::BuyPanes panes;
    std::unique_ptr<buy::BuyPage> page;
    QPointer<QTimer> part;
};

TEST_F(BuyViewTest, EachVisitStartsAFreshScreenAndLeavingTakesItsKeysAway) {
    // SetUp has already shown the page, so this count includes the visit's own key handler and
    // hiding has to bring it down by one.
    const int handlersBefore = platform::KeyMonitor::instance().handlerCount();
    // A category other than the default is chosen, so that a state carried over to the next visit
    // would be noticed at the end.
    view().state().setCategory(ProductCategory::canvas);
    page->hide();
    EXPECT_EQ(page->view(), nullptr);
    EXPECT_TRUE(part.isNull());  // the visit's parts went with it
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), handlersBefore - 1);
    page->show();
    ASSERT_NE(page->view(), nullptr);
    EXPECT_EQ(view().state().category(), ProductCategory::framed);
}

TEST_F(BuyViewTest, DividersResizeThePanesAndRememberTheirWidths) {
    Q_EMIT view().photosDivider()->dragMoved(500);
    // No pane can start 40 points below nothing, so 460 after a move of 500 shows that the drag
    // stops at a limit. The width changes during the drag but is stored only when it ends.
    EXPECT_EQ(view().photoStrip()->parentWidget()->width(), 460);
    EXPECT_FALSE(prefs().contains(QStringLiteral("vmv.filmstripWidth")));
    Q_EMIT view().photosDivider()->dragEnded();
    EXPECT_EQ(prefs().value(QStringLiteral("vmv.filmstripWidth")).toDouble(), 460);

    EXPECT_FALSE(view().designsPane()->isVisible());
    buy::ComparedProduct entry;
    // One design is enough to bring up the pane, though comparing products takes two.
    page->designs().setItems({entry});
    EXPECT_TRUE(view().designsPane()->isVisible());
    EXPECT_NE(view().designsPane()->findChild<QWidget*>(QStringLiteral("designs")), nullptr);
    Q_EMIT view().designsDivider()->dragMoved(0.4);
    Q_EMIT view().designsDivider()->dragEnded();
    // A move of less than a point still leaves a whole number for the width.
    EXPECT_EQ(view().designsPane()->width(), 210);
    Q_EMIT view().designsDivider()->dragMoved(-400);
    // The drag is stopped at 150, and that width is in the preferences straight after the move.
    // The photo strip's width waits for dragEnded.
    EXPECT_EQ(prefs().value(QStringLiteral("vmv.buyComparePaneWidth")).toDouble(), 150);
    page->designs().setItems({});
    EXPECT_FALSE(view().designsPane()->isVisible());
    EXPECT_FALSE(view().designsDivider()->isVisible());
}

TEST_F(BuyViewTest, TheProductAreaShowsComparisonsBeforeTheDesigner) {
    buy::BuyState& state = view().state();
    EXPECT_EQ(view().productArea()->shown(), ProductPane::framed);
    // No framed designer here: its row offers the product picker, so another category can be chosen.
    EXPECT_NE(view().productArea()->currentWidget()->findChild<buy::ProductCategoryPicker*>(), nullptr);
    EXPECT_EQ(state.rowWidth(), view().productArea()->width() - 32);  // inside the row's padding
    state.setCategory(ProductCategory::album);
    EXPECT_NE(view().productArea()->currentWidget()->findChild<QWidget*>(QStringLiteral("album")), nullptr);
    state.setShowCompare(true);
    EXPECT_EQ(view().productArea()->shown(), ProductPane::album);  // fewer than two designs to compare
    page->designs().setItems({buy::ComparedProduct{}, buy::ComparedProduct{}});
    EXPECT_EQ(shownPane(), "productCompare");
    // Showing the product comparison is still switched on with two designs present, so this proves
    // that compared photos come before it.
    state.photoCompare().setIDs({id("a")});
    EXPECT_EQ(shownPane(), "photoCompare");
    state.photoCompare().clear();
    // The two designs are still in the list. Switching the comparison off is enough to return to
    // the album, which stayed the chosen category throughout.
    state.setShowCompare(false);
    EXPECT_EQ(view().productArea()->shown(), ProductPane::album);
}

TEST_F(BuyViewTest, CatalogueChangesAndDesignRequestsReachTheShownScreen) {
    buy::BuyState& state = view().state();
    store->catalogue().editSettings([](AppSettings& s) { s.hiddenDefaultLayouts = {"collage:2x2"}; });
    // Hiding the layout the collage was using moves the open design to another one, with no new
    // visit.
    EXPECT_EQ(state.collage().layoutID, "1x2");
    shell.openDesign(
        ui::DesignRequest{.imageID = id("b"), .category = ProductCategory::framed, .framedKind = ProductKind::collage});
    // The request is no longer pending right after openDesign, so the shown screen has taken it
    // and a later visit will not open it again.
    EXPECT_FALSE(shell.designRequests().pending());
    EXPECT_EQ(state.framedKind(), ProductKind::collage);
    EXPECT_EQ(buy::currentPlacement(state, 0).imageID, id("b"));
}

TEST_F(BuyViewTest, TheFilterRowAndTheStripFollowEachOther) {
    ui::PhotoFilterRow* header = view().stripHeader();
    EXPECT_TRUE(header->bucketChip(Decision::yes)->isActive());
    EXPECT_FALSE(view().photoStrip()->grid()->showsDecisionBadge());
    // Clicking the chip that is already active clears the filter instead of choosing it again.
    // With mixed decisions in the strip, the badges are needed to tell the photos apart.
    header->bucketChip(Decision::yes)->click();
    EXPECT_FALSE(view().state().photoFilter().has_value());
    EXPECT_TRUE(view().photoStrip()->grid()->showsDecisionBadge());
    header->bucketChip(Decision::maybe)->click();
    EXPECT_EQ(view().state().photoFilter(), Decision::maybe);
    EXPECT_EQ(view().photoStrip()->emptyTitle(), "Nothing here");
    // The chip counts the photos with its decision, not those on show: all three are "yes"
    // although the filter is now "maybe" and the strip is empty.
    EXPECT_EQ(header->bucketChip(Decision::yes)->count(), 3);
    EXPECT_TRUE(header->tagToggle()->isVisible());
    store->catalogue().editSettings([](AppSettings& s) { s.tags.clear(); });
    EXPECT_FALSE(header->tagToggle()->isVisible());  // no tags anywhere
}

TEST_F(BuyViewTest, QTagsTheComparedPhotosThroughThePanel) {
    page->window()->activateWindow();
    view().state().photoCompare().setIDs({id("a"), id("b")});
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    ASSERT_TRUE(view().handleKey(q));
    // Events queued by the key are run before the panel is looked at.
    QCoreApplication::processEvents();
    choose::QuickTagPanel* panel = view().quickTagPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->countLine()->text(), "2 photos selected");
    QTest::keyClicks(panel->field(), QStringLiteral("Family"));
    QTest::keyClick(panel->field(), Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(view().state().quickTagActive());
    EXPECT_EQ(photo("a").tagIDs.size(), 1u);
    // Equal ID lists show that both photos got the same tag. Two tags made separately under one
    // name would have different IDs.
    EXPECT_EQ(photo("b").tagIDs, photo("a").tagIDs);
    EXPECT_TRUE(photo("c").tagIDs.empty());
}

TEST_F(BuyViewTest, EveryKeyTypedFasterThanTheScreenDrawsActsOnThePhotoItLandsOn) {
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    for (const DecisionBurst& burst : kDecisionBursts) {
        // Each burst starts from new photos, so decisions made by the one before cannot leak in.
        // The compared ID is looked up afterwards because the photos have been replaced.
        setPhotos({"a", "b", "c", "d"});
        view().state().photoCompare().setIDs({id("a")});
        typeInOneBurst(QString::fromLatin1(burst.keys));
        // The test lets events run only once the whole burst has been typed. Running them between
        // keys would give the screen time to catch up and hide a key that acts on the wrong photo.
        QCoreApplication::processEvents();
        EXPECT_EQ(burstOutcome(*store), QString::fromLatin1(burst.outcome)) << burst.keys;
        EXPECT_EQ(names(view().state().photoCompare().ids()), QString::fromLatin1(burst.comparedAfter)) << burst.keys;
    }
}

}  // namespace
}  // namespace corvane::test
