// The Buy page as the main window shows it: a fresh screen per visit, the panes and their dividers, the
// product area following the state, the strip's filter row and the quick tag from the keyboard.
#include "buy/screen/BuyFrameFixture.h"
#include "buy/screen/BuyCategories.h"
#include "buy/screen/BuyPage.h"
#include "buy/screen/BuyView.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/framed/DesignActionsPanel.h"
#include "buy/framed/FramedDesigner.h"
#include "support/EventWaits.h"
#include "ui/Button.h"
#include "buy/screen/PaneDivider.h"
#include "buy/strip/PhotoStrip.h"
#include "buy/screen/ProductArea.h"
#include "ui/photos/PhotoFilterRow.h"
#include "buy/state/DesignSlots.h"
#include "ui/photos/FilterChip.h"
#include "choose/QuickTagPanel.h"
#include "platform/FileChooser.h"
#include "platform/KeyMonitor.h"
#include "platform/Prompter.h"
#include "support/KeyBurst.h"
#include "support/KeyTable.h"
#include "support/NamedPhotos.h"
#include "support/SheetKeys.h"
#include "store/photos/ImageCache.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/NoShellRequests.h"
#include "ui/section/SectionCommands.h"
#include "ui/section/SectionContext.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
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
    // The factory keeps the pointer and not the text, so the name has to outlive it, as a string
    // literal does. The parent owns the pane.
    return [name](const buy::BuyPaneContext&, QWidget* parent) {
        auto* pane = new QWidget(parent);
        pane->setObjectName(QString::fromLatin1(name));
        return pane;
    };
}

// Runs a whole Buy page over the fixture's store with scripted dialogs and small named panes in
// place of most designers, so that a test can tell by object name which factory filled the product
// area.
class BuyViewTest : public BuyFrameTest {
protected:
    // The commands, the context, the pane factories and the photos are all in place before the
    // page is made, because showing the page starts a visit that builds its panes from them.
    void SetUp() override {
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
        panes.designers[ProductPane::album] = named("album");
        panes.designsPane = named("designs");
        // A part the panes can reach: a timer stands in for the customer display.
        panes.parts = {[this](const buy::BuyPaneContext&, QObject* parent) { return part = new QTimer(parent); }};
        // The pane gets its name only if the context hands it the timer. A test that finds
        // "productCompare" therefore also proves that a visit's parts reach its panes.
        panes.productCompare = [](const buy::BuyPaneContext& context, QWidget* parent) {
            auto* pane = new QWidget(parent);
            pane->setObjectName(context.part<QTimer>() ? QStringLiteral("productCompare") : QString());
            return pane;
        };
        setPhotos({"a", "b", "c"});
        page = std::make_unique<buy::BuyPage>(*context, panes);
        page->resize(1300, 800);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // The page goes first because it was made over the context and its panes use the store. Image
    // loads still under way are then waited for, and the context and the base's store go last.
    void TearDown() override {
        page.reset();
        images.waitForLoads();
        context.reset();
        BuyFrameTest::TearDown();
    }
    // The page has a view only while it is shown, so this must not be called after the page is
    // hidden.
    buy::BuyView& view() { return *page->view(); }
    /// A new visit with the real framed designer, and the section's commands declared on the page's window.
    void openWithTheFramedDesigner() {
        // The commands are declared before the page so that their actions exist when they are
        // added to it below. The assignment to page destroys the earlier page, so a view or state
        // fetched before this call must be fetched again.
        ui::declareSectionCommands(commands);
        panes.designers[ProductPane::framed] = buy::buyPanes().designers.at(ProductPane::framed);
        page = std::make_unique<buy::BuyPage>(*context, panes);
        // A shortcut fires only through a widget its action belongs to, in the active window. That
        // is why the actions are added to the page and the window is activated and waited for.
        for (const ui::CommandId id : commands.commands()) page->addAction(commands.action(id));
        page->resize(1300, 800);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        QApplication::processEvents();  // the panes made for the visit are shown once the event loop turns
    }
    /// A framed single in an oak frame with photo a: a design Save new design can save.
    void designFramedSingle() {
        FrameStyle oak;
        oak.name = QStringLiteral("Oak");
        oak.widthInchesParsed = 1;
        store->catalogue().setFrames({oak});
        buy::BuyState& shown = view().state();
        FramedDesign single = shown.design().single;
        single.placement.imageID = id(QStringLiteral("a"));
        single.frameID = store->catalogue().frames().front().id;
        shown.editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    }
    // Works for a pane that sits directly in the product area, such as the two comparisons. A
    // designer sits deeper inside the current widget and has to be looked up with findChild.
    QString shownPane() { return view().productArea()->currentWidget()->objectName(); }

    ImageCache images{50, 64 << 20};
    platform::ScriptedFileChooser files;
    platform::ScriptedPrompter prompter;
    ui::CommandRegistry commands;
    ui::NoShellRequests shell;
    std::unique_ptr<ui::SectionContext> context;
    buy::BuyPanes panes;
    std::unique_ptr<buy::BuyPage> page;
    // Becomes null by itself when the timer is destroyed, which is how a test sees that the
    // visit's parts are gone.
    QPointer<QTimer> part;
};

TEST_F(BuyViewTest, EachVisitStartsAFreshScreenAndLeavingTakesItsKeysAway) {
    // Counted while the page is shown, so its own key handler is included and hiding the page must
    // bring the number down by one.
    const int handlersBefore = platform::KeyMonitor::instance().handlerCount();
    view().state().editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
    page->hide();
    EXPECT_EQ(page->view(), nullptr);
    EXPECT_TRUE(part.isNull());  // the visit's parts went with it
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), handlersBefore - 1);
    page->show();
    ASSERT_NE(page->view(), nullptr);
    // The canvas chosen on the earlier visit is gone, and a new visit starts with the framed
    // category.
    EXPECT_EQ(view().state().design().category, ProductCategory::framed);
}

// Changing the Folio while a design is in progress must clear everything that refers to the old
// photos: the placed photo, the digital selection, the comparison and the current design. Add to
// Cart must then be unable to make a line from what is left.
TEST_F(BuyViewTest, AnotherFolioStartsTheDesignsAfreshAndAddToCartMakesNoLineOfTheOldOne) {
    const QString emptyFolio = root() + QStringLiteral("/Empty.cvf");
    // The empty Folio is saved before the rounds start, so that the second row has a package to
    // open.
    store->newFolio();
    ASSERT_TRUE(store->saveFolio(emptyFolio));
    const struct {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"a new Folio", [this] { store->newFolio(); }},
        {"another Folio opened", [&] { ASSERT_TRUE(store->openFolioPackage(emptyFolio)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each round fills the Folio again because the change in the round before left it without
        // photos.
        setPhotos({"a", "b"});
        openWithTheFramedDesigner();
        designFramedSingle();
        // Fetched only after the new page is open, since that page has a state of its own.
        buy::BuyState& shown = view().state();
        shown.setDigitalSelection({id("b")});
        shown.photoCompare().setIDs({id("b")});
        auto* actions = page->findChild<buy::DesignActionsPanel*>();
        ASSERT_NE(actions, nullptr);
        // Adding to the cart also saves the design. The size check below makes sure there is
        // something for the change of Folio to clear away.
        actions->addToCartButton()->click();
        ASSERT_EQ(store->orderBook().savedDesigns().size(), 1u);

        row.change();
        // The pane's updates: queued, then delayed.
        QCoreApplication::processEvents();
        // The first turn of the event loop delivers the queued updates, which can start the
        // delayed one. The wait lasts until none is pending, and the turn after it delivers what
        // that update queued in its turn.
        ASSERT_TRUE(waitUntil([&] { return !shown.autoUpdatePending(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.design().single.placement.imageID, std::nullopt) << "no photo of the old Folio";
        EXPECT_EQ(shown.design().single.frameID, store->catalogue().frames().front().id) << "the catalogue's defaults";
        EXPECT_TRUE(shown.digitalSelection().isEmpty());
        EXPECT_TRUE(shown.photoCompare().ids().empty());
        EXPECT_FALSE(shown.currentDesignID());
        EXPECT_FALSE(actions->addToCartButton()->isEnabled());
        // Qt ignores a click on a disabled button, so this press must leave the cart and the saved
        // designs empty.
        actions->addToCartButton()->click();
        EXPECT_TRUE(store->orderBook().activeOrder().cart.empty()) << "no phantom line";
        EXPECT_TRUE(store->orderBook().savedDesigns().empty()) << "no empty card in the Designs pane";
    }
}

// The key goes through the same command as the sheet's Save new design row. It is tried in four
// situations: nothing to save, a complete design, the designer covered by the photo comparison,
// and another section active. Only the second saves, so the count goes from 0 to 1 and stays
// there.
TEST_F(BuyViewTest, CtrlESavesTheDesignOnlyWhileTheDesignerShowsAndCouldSave) {
    openWithTheFramedDesigner();
    const auto pressCtrlE = [this] { QTest::keyClick(page.get(), Qt::Key_E, Qt::ControlModifier); };

    pressCtrlE();
    EXPECT_TRUE(store->orderBook().savedDesigns().empty()) << "nothing to save: Save is dimmed, and so is the key";
    EXPECT_FALSE(commands.isEnabled(ui::commands::buySaveDesign));

    designFramedSingle();
    ASSERT_TRUE(commands.isEnabled(ui::commands::buySaveDesign));
    pressCtrlE();
    EXPECT_EQ(store->orderBook().savedDesigns().size(), 1u);

    // The photo comparison covers the designer: its Save cannot be clicked, so the key does nothing.
    view().state().photoCompare().setIDs({id(QStringLiteral("a"))});
    // Asserted first, because the unchanged count below proves nothing unless the comparison
    // really covers the designer.
    ASSERT_EQ(shownPane(), "photoCompare");
    pressCtrlE();
    EXPECT_EQ(store->orderBook().savedDesigns().size(), 1u);
    // The comparison is cleared so that the active section is the only thing left that can stop
    // the key.
    view().state().photoCompare().clear();

    // Elsewhere than Buy the key is not Buy's.
    commands.setActiveSection(ui::AppSection::choose);
    pressCtrlE();
    EXPECT_EQ(store->orderBook().savedDesigns().size(), 1u);
}

// Runs through the Buy card of the shortcuts sheet and presses what each row advertises, so the
// sheet cannot promise a key that does nothing. After each press one fact is read, and the facts
// are joined with "|" and compared with the row's trace.
TEST_F(BuyViewTest, EveryBuyRowOfTheShortcutsSheetActsInTheRunningScreen) {
    openWithTheFramedDesigner();
    designFramedSingle();
    buy::BuyState& shown = view().state();
    const auto on = [](bool yes) { return yes ? QStringLiteral("on") : QStringLiteral("off"); };
    // Photo a is left out because the bucket row starts at b and never reaches it.
    const auto letters = [this] {
        QString all;
        for (const char* name : {"b", "c", "d"}) {
            const Decision d = photo(QString::fromLatin1(name)).decision;
            all += d == Decision::yes ? QLatin1Char('y') : d == Decision::maybe ? QLatin1Char('m') : QLatin1Char('n');
        }
        return all;
    };
    const auto comparedNow = [&] { return names(shown.photoCompare().ids()); };
    // What each row's keys leave, one fact after each press, from photo b alone among a, b, c and d (Save
    // new design from the designer, which the comparison would cover).
    const struct {
        ui::CommandId id;
        // In the bucket row each press decides the compared photo and moves on to the next. From
        // b, the first press keeps yes and goes to c, "c/yyy"; the second makes c a maybe and goes
        // to d, "d/ymy"; the third makes d a no and, with no photo after it, leaves nothing
        // compared, "/ymn".
        std::function<QString()> fact;
        const char* trace;
        bool fromB = true;
    } expected[] = {
        {ui::commands::buyCompareClick, comparedNow, "b d"},
        {ui::commands::buyRangeClick, comparedNow, "b c d"},
        {ui::commands::buyCompareAll, comparedNow, "a b c d"},
        {ui::commands::buyDeselectAll, comparedNow, ""},
        {ui::commands::buySaveDesign, [this] { return QString::number(store->orderBook().savedDesigns().size()); }, "1",
         false},
        {ui::commands::buyBucket, [&] { return comparedNow() + QLatin1Char('/') + letters(); }, "c/yyy|d/ymy|/ymn"},
        {ui::commands::buyZoom, [&] { return QString::number(shown.photoCompare().zoom()); }, "1.5|1"},
        {ui::commands::buyFavourite, [&] { return on(photo(QStringLiteral("b")).isFavorite); }, "on"},
        {ui::commands::buyBlackAndWhite, [&] { return on(photo(QStringLiteral("b")).blackAndWhite); }, "on"},
        {ui::commands::buyLeaveComparison, comparedNow, ""},
    };
    // The cart's arrows are pressed in the running cart, over a line on the customer display
    // (CartLineRowTest): the cart is a window of its own.
    auto rows = sheetRows(commands, ui::ShortcutCard::buy);
    std::erase_if(rows, [](const auto& row) { return row.first == ui::commands::cartStepDisplay; });
    // The table must match the sheet in number and order. A row added to the sheet's Buy card
    // fails here until it has its own entry above.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [id, caps] = rows[i];
        SCOPED_TRACE(id.toString().toStdString());
        ASSERT_EQ(id, expected[i].id);
        // Photos, saved designs and comparison are reset in each round, so that no row depends on
        // what an earlier one left behind.
        setPhotos({"a", "b", "c", "d"});
        store->orderBook().editSavedDesigns({});
        shown.photoCompare().clear();
        if (id == ui::commands::buySaveDesign) {
            // The design shows this round's photo a: the one placed before is gone from the Folio.
            FramedDesign single = shown.design().single;
            single.placement.imageID = photo(QStringLiteral("a")).id;
            shown.editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
        }
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        buy::PhotoStripGrid* strip = view().photoStrip()->grid();
        // Rows count from 0, so row 1 is photo b and row 3 is photo d. A Shift click on d after
        // the plain click on b thus gives "b c d", and a Ctrl click gives "b d".
        const auto click = [strip](int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(strip->viewport(), Qt::LeftButton, modifiers, strip->squareOf(row).center());
            QApplication::processEvents();
        };
        // The plain click leaves b compared alone. The save row goes without it because the
        // comparison would cover the designer whose Save it needs.
        if (expected[i].fromB) click(1, {});
        const QString trace = pressSheetRow(
            caps, page.get(), [&](Qt::KeyboardModifiers modifiers) { click(3, modifiers); }, expected[i].fact);
        EXPECT_EQ(trace.toStdString(), expected[i].trace);
    }
}

// The two dividers save at different moments. The photos width reaches the preferences only when
// the drag ends, while the designs width is already there after a move.
TEST_F(BuyViewTest, DividersResizeThePanesAndRememberTheirWidths) {
    // The argument is the distance dragged, not a width: 500 points to the right would pass the
    // upper limit, so the pane stops at 460.
    Q_EMIT view().photosDivider()->dragMoved(500);
    EXPECT_EQ(view().photoStrip()->parentWidget()->width(), 460);
    EXPECT_FALSE(prefs().contains(QStringLiteral("vmv.filmstripWidth")));
    Q_EMIT view().photosDivider()->dragEnded();
    EXPECT_EQ(prefs().value(QStringLiteral("vmv.filmstripWidth")).toDouble(), 460);

    // The Designs pane keeps its place from the start; its list shows while there are saved designs.
    const auto list = [this] { return view().designsPane()->findChild<QWidget*>(QStringLiteral("designs")); };
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(view().designsPane()->isVisible());
    EXPECT_TRUE(view().designsDivider()->isVisible());
    EXPECT_FALSE(list()->isVisible());
    // An empty design is enough here, since the list's visibility depends on whether there are
    // saved designs and not on what they hold.
    store->orderBook().editSavedDesigns({SavedDesign{}});
    EXPECT_TRUE(list()->isVisible());
    // Less than half a point is rounded away, so the pane stays at 210.
    Q_EMIT view().designsDivider()->dragMoved(0.4);
    Q_EMIT view().designsDivider()->dragEnded();
    EXPECT_EQ(view().designsPane()->width(), 210);
    // Dragging 400 points to the left stops at the lower limit of 150, which is read from the
    // preferences without an end of the drag.
    Q_EMIT view().designsDivider()->dragMoved(-400);
    EXPECT_EQ(prefs().value(QStringLiteral("vmv.buyComparePaneWidth")).toDouble(), 150);
    store->orderBook().editSavedDesigns({});
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(view().designsPane()->isVisible());
    EXPECT_TRUE(view().designsDivider()->isVisible());
}

// A width from the preferences is limited as well, so 500 is shown as 460. While a drag is under
// way its own width wins: 460 - 160 = 300 holds against a saved 100, and only after the drag has
// ended is a saved 150 followed again.
TEST_F(BuyViewTest, StripWidthFollowsItsPreferenceUnlessDragged) {
    buy::BuyState& state = view().state();
    prefs().setValue(QStringLiteral("vmv.filmstripWidth"), 500.0);
    EXPECT_EQ(state.photosWidth(), 460);
    Q_EMIT view().photosDivider()->dragMoved(-160);  // the drag begins at 460
    EXPECT_EQ(state.photosWidth(), 300);
    state.setSavedPhotosWidth(100);
    EXPECT_EQ(state.photosWidth(), 300);
    Q_EMIT view().photosDivider()->dragEnded();
    state.setSavedPhotosWidth(150);
    EXPECT_EQ(state.photosWidth(), 150);
}

// Three layers compete for the product area: the photo comparison comes first, then the product
// comparison, then the category's designer. The area follows each change of the state or the order
// book without being told to refresh.
TEST_F(BuyViewTest, TheProductAreaShowsComparisonsBeforeTheDesigner) {
    buy::BuyState& state = view().state();
    EXPECT_EQ(view().productArea()->shown(), ProductPane::framed);
    // No framed designer here: its row offers the product picker, so another category can be chosen.
    EXPECT_NE(view().productArea()->currentWidget()->findChild<buy::ProductCategoryPicker*>(), nullptr);
    EXPECT_EQ(state.rowWidth(), view().productArea()->width() - 32);  // inside the row's padding
    state.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    EXPECT_NE(view().productArea()->currentWidget()->findChild<QWidget*>(QStringLiteral("album")), nullptr);
    state.session().setShowCompare(true);
    EXPECT_EQ(view().productArea()->shown(), ProductPane::album);  // fewer than two designs to compare
    // The wish to compare was already set, so the second saved design is all it takes for the
    // product comparison to appear.
    store->orderBook().editSavedDesigns({SavedDesign{}, SavedDesign{}});
    EXPECT_EQ(shownPane(), "productCompare");
    // The product comparison is still asked for here, which shows that the photo comparison takes
    // precedence over it.
    state.photoCompare().setIDs({id("a")});
    EXPECT_EQ(shownPane(), "photoCompare");
    state.photoCompare().clear();
    state.session().setShowCompare(false);
    EXPECT_EQ(view().productArea()->shown(), ProductPane::album);
}

TEST_F(BuyViewTest, EachCategoryShowsItsDesignerAndTheWallCategoriesShareTheFramedPane) {
    // The factories are handed over when a page is made, so the page is made again after these two
    // are added.
    panes.designers[ProductPane::printBox] = named("printBox");
    panes.designers[ProductPane::digital] = named("digital");
    page = std::make_unique<buy::BuyPage>(*context, panes);
    page->show();
    const struct {
        ProductCategory category;
        ProductPane pane;
        const char* designer;  // the named pane found in the area; none for the framed pane
    } rows[] = {
        {ProductCategory::framed, ProductPane::framed, nullptr},
        {ProductCategory::print, ProductPane::framed, nullptr},
        {ProductCategory::canvas, ProductPane::framed, nullptr},
        {ProductCategory::artPanel, ProductPane::framed, nullptr},
        {ProductCategory::album, ProductPane::album, "album"},
        {ProductCategory::printBox, ProductPane::printBox, "printBox"},
        {ProductCategory::digital, ProductPane::digital, "digital"},
    };
    buy::ProductArea* area = view().productArea();
    // Holds the pane of the first framed row. Comparing pointers shows that the later wall
    // categories reuse that very widget and do not build another like it.
    QWidget* framedPane = nullptr;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(json::rawValue(row.category)));
        view().state().editDesign([&](BuyDesignSnapshot& edited) { edited.category = row.category; });
        EXPECT_EQ(area->shown(), row.pane);
        if (row.designer) {
            EXPECT_NE(area->currentWidget()->findChild<QWidget*>(QString::fromLatin1(row.designer)), nullptr);
            continue;
        }
        // Made once: print, canvas and wall art come back to the framed category's pane.
        if (!framedPane) framedPane = area->currentWidget();
        EXPECT_EQ(area->currentWidget(), framedPane);
    }
}

TEST_F(BuyViewTest, TheCardsAndTheProductSwitchStandStillAcrossProductsAtEveryWidth) {
    // Every product the switch offers, the framed kinds among them.
    const struct {
        const char* name;
        ProductCategory category;
        // Matters only to the framed category. The others carry single so that every row sets the
        // whole choice and none inherits a kind from the row before.
        ProductKind framedKind;
    } products[] = {
        {"framed single", ProductCategory::framed, ProductKind::single},
        {"framed collage", ProductCategory::framed, ProductKind::collage},
        {"framed cluster", ProductCategory::framed, ProductKind::cluster},
        {"print", ProductCategory::print, ProductKind::single},
        {"canvas", ProductCategory::canvas, ProductKind::single},
        {"wall art", ProductCategory::artPanel, ProductKind::single},
        {"album", ProductCategory::album, ProductKind::single},
        {"print box", ProductCategory::printBox, ProductKind::single},
        {"digital", ProductCategory::digital, ProductKind::single},
    };
    // The page's size: 1080 × 778 and 800 × 658 are what the window gives it at the size it opens with and at
    // its smallest, 0 × 0 the smallest the page allows with every product. At each, both cards stand at one
    // rectangle each whatever product is shown: a card whose content would need more (a longer note, the
    // digital products on one line) gives way inside the width the designers share.
    const QSize sizes[] = {QSize(1280, 800), QSize(1080, 778), QSize(1160, 740), QSize(1000, 680),
                           QSize(900, 640),  QSize(800, 658),  QSize()};
    // Global coordinates are needed because the cards of different designers have different
    // parents, so their local positions could not be compared.
    const auto globalRect = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    // Rectangles are compared as text so that a failure prints the numbers: a page at the origin
    // reads "0,0 1080x778".
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    // The cards of the designer shown: its options card on the left, its actions or cart card on the right.
    const auto shownCards = [this]() -> std::pair<QWidget*, QWidget*> {
        for (auto* framed : view().findChildren<buy::FramedDesigner*>())
            if (framed->isVisibleTo(page.get())) return {framed->optionsPanel(), framed->actionsPanel()};
        for (auto* row : view().findChildren<buy::DesignerBottomRow*>())
            if (row->isVisibleTo(page.get())) return {row->left(), row->right()};
        return {nullptr, nullptr};
    };
    const auto shownPicker = [this]() -> QWidget* {
        for (auto* picker : view().findChildren<buy::ProductCategoryPicker*>())
            if (picker->isVisibleTo(page.get())) return picker;
        return nullptr;
    };
    const auto settle = [] {
        // One turn is not enough, because a layout handled in one turn can post further layout
        // requests for the next.
        for (int turn = 0; turn < 20; ++turn) QApplication::processEvents();
    };
    const auto choose = [this, &settle](const auto& product) {
        view().state().editDesign([&](BuyDesignSnapshot& edited) {
            edited.category = product.category;
            edited.framedKind = product.framedKind;
        });
        settle();
    };
    for (const QSize& size : sizes) {
        // A new page for each size, so that designers shown at an earlier size cannot have
        // influenced this one.
        page = std::make_unique<buy::BuyPage>(*context, buy::buyPanes());
        page->show();
        settle();
        // The least size is asked for twice: in a narrower row the digital products take two lines each, so the
        // page's least height follows its width.
        for (int pass = 0; pass < 2; ++pass) {
            // The default QSize at the end of the list counts as empty and stands for the least
            // size the page itself reports, the larger of its hint and its set minimum in each
            // direction.
            page->resize(size.isEmpty() ? page->minimumSizeHint().expandedTo(page->minimumSize()) : size);
            settle();
        }
        // Every designer tells its whole least size before it is first shown, so the page never grows when one is;
        // and the page fits the window's smallest: nothing in it is squeezed below what it needs.
        const QSize least = page->minimumSizeHint();
        if (!size.isEmpty()) {
            // Qt does not shrink a widget below its minimum, so a page that needed more room than
            // this would come out larger than asked and fail here.
            EXPECT_EQ(text(page->rect()), text(QRect(QPoint(), size))) << "the page's size";
        }
        SCOPED_TRACE(QStringLiteral("page %1x%2, row %3")
                         .arg(page->width())
                         .arg(page->height())
                         .arg(view().state().rowWidth())
                         .toStdString());
        struct Places {
            QRect options, picker, actions;
        };
        std::optional<Places> first;
        for (const auto& product : products) {
            SCOPED_TRACE(product.name);
            choose(product);
            const auto [left, right] = shownCards();
            QWidget* picker = shownPicker();
            ASSERT_TRUE(left && right && picker);
            EXPECT_EQ(text(QRect(QPoint(), page->minimumSizeHint())), text(QRect(QPoint(), least)))
                << "the page's least size";
            // Neither card is narrower than what it holds.
            EXPECT_GE(left->width(), left->minimumSizeHint().width());
            EXPECT_GE(right->width(), right->minimumSizeHint().width());
            const QRect options = globalRect(left);
            // The right card as drawn: neither kind of it keeps room for a shadow of its own.
            const QRect actions = globalRect(right);
            // The first product, the framed single, sets the places that the other eight are
            // measured against. The reference starts afresh for each page size.
            if (!first) first = Places{options, globalRect(picker), actions};
            EXPECT_EQ(text(options), text(first->options)) << "the options card";
            EXPECT_EQ(text(globalRect(picker)), text(first->picker)) << "the product switch";
            EXPECT_EQ(text(actions), text(first->actions)) << "the right card";
        }
    }
}

// The product area must not change its place or size when a product with smaller needs is chosen.
// Otherwise going from framed to print would move everything beside it.
TEST_F(BuyViewTest, TheProductAreaKeepsTheRoomOfTheWidestFramedKindWhicheverIsShown) {
    // A long frame name: the framed kinds' options need more room than those of a print, which shares their pane.
    FrameStyle walnut;
    walnut.name = QStringLiteral("Hand-finished walnut with a gilded inner slip");
    walnut.widthInchesParsed = 1.5;
    // The catalogue gets its long frame name before the page is made, so the panes take it into
    // account from their first layout.
    store->catalogue().setFrames({walnut});
    page = std::make_unique<buy::BuyPage>(*context, buy::buyPanes());
    page->show();
    page->resize(800, 658);
    const auto choose = [this](ProductCategory category) {
        view().state().editDesign([&](BuyDesignSnapshot& edited) { edited.category = category; });
        for (int turn = 0; turn < 20; ++turn) QApplication::processEvents();
    };
    const auto area = [this] {
        const QWidget* shown = view().productArea();
        const QRect r(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    choose(ProductCategory::framed);
    const std::string framed = area();
    // Ends with framed again, so the way back is checked as well as the way out.
    for (const ProductCategory category : {ProductCategory::print, ProductCategory::album, ProductCategory::framed}) {
        choose(category);
        EXPECT_EQ(area(), framed) << int(category);
    }
}

// Changes made outside the screen must reach a visit already in progress: a layout hidden in the
// settings and a request to design a photo. Neither needs the page to be opened again.
TEST_F(BuyViewTest, CatalogueChangesAndDesignRequestsReachTheShownScreen) {
    buy::BuyState& state = view().state();
    // Only 2x2 is hidden here, so the collage falls back to 1x2.
    store->catalogue().editSettings([](AppSettings& s) { s.hiddenDefaultLayouts = {"collage:2x2"}; });
    EXPECT_EQ(state.design().collage.layoutID, "1x2");
    shell.openDesign(
        ui::DesignRequest{.imageID = id("b"), .category = ProductCategory::framed, .framedKind = ProductKind::collage});
    // The running screen takes the request at once. One still pending could be carried out a
    // second time on a later visit.
    EXPECT_FALSE(shell.designRequests().pending());
    EXPECT_EQ(state.design().framedKind, ProductKind::collage);
    EXPECT_EQ(buy::currentPlacement(state.design(), 0).imageID, id("b"));
}

// The row's chips set the filter in the session and the strip follows it. A click on the active
// chip switches the filter off instead of choosing it again.
TEST_F(BuyViewTest, TheFilterRowAndTheStripFollowEachOther) {
    ui::PhotoFilterRow* header = view().stripHeader();
    EXPECT_TRUE(header->bucketChip(Decision::yes)->isActive());
    EXPECT_FALSE(view().photoStrip()->grid()->showsDecisionBadge());
    header->bucketChip(Decision::yes)->click();
    EXPECT_FALSE(view().state().session().photoFilter().has_value());
    // Without a filter the strip mixes photos of different decisions, so each square has to show
    // its own. Under the yes filter the badge would say the same on every photo.
    EXPECT_TRUE(view().photoStrip()->grid()->showsDecisionBadge());
    header->bucketChip(Decision::maybe)->click();
    // All three photos are yes, so the maybe filter leaves the strip empty. The yes chip still
    // counts 3, because the counts do not depend on the chosen filter.
    EXPECT_EQ(view().state().session().photoFilter(), Decision::maybe);
    EXPECT_EQ(view().photoStrip()->emptyTitle(), "Nothing here");
    EXPECT_EQ(header->bucketChip(Decision::yes)->count(), 3);
    EXPECT_TRUE(header->tagToggle()->isVisible());
    store->catalogue().editSettings([](AppSettings& s) { s.tags.clear(); });
    EXPECT_FALSE(header->tagToggle()->isVisible());  // no tags anywhere
}

// Follows a quick tag from the key to the photos: Q opens the panel for the compared photos, the
// typed name is confirmed with Return, and the panel closes and ends the quick tag state.
TEST_F(BuyViewTest, QTagsTheComparedPhotosThroughThePanel) {
    page->window()->activateWindow();
    view().state().photoCompare().setIDs({id("a"), id("b")});
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    ASSERT_TRUE(view().handleKey(q));
    // The key only asks for the panel, which is shown once the event loop has turned.
    QCoreApplication::processEvents();
    choose::QuickTagPanel* panel = view().quickTagPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->countLine()->text(), "2 photos selected");
    QTest::keyClicks(panel->field(), QStringLiteral("Family"));
    QTest::keyClick(panel->field(), Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(view().state().session().quickTagActive());
    EXPECT_EQ(photo("a").tagIDs.size(), 1u);
    // Both photos must carry the same tag id, so one tag was used for both and not one of the same
    // name for each.
    EXPECT_EQ(photo("b").tagIDs, photo("a").tagIDs);
    EXPECT_TRUE(photo("c").tagIDs.empty());
}

// Every burst is typed before the event loop gets a turn, so each key has to act on the photo the
// key before it moved to, even though the strip has not been drawn again. The bursts and their
// outcomes come from a shared table.
TEST_F(BuyViewTest, EveryKeyTypedFasterThanTheScreenDrawsActsOnThePhotoItLandsOn) {
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    for (const DecisionBurst& burst : kDecisionBursts) {
        // Each burst needs undecided-by-others photos and a alone compared, since the one before
        // has changed both the decisions and the comparison.
        setPhotos({"a", "b", "c", "d"});
        view().state().photoCompare().setIDs({id("a")});
        typeInOneBurst(QString::fromLatin1(burst.keys));
        QCoreApplication::processEvents();
        EXPECT_EQ(burstOutcome(*store), QString::fromLatin1(burst.outcome)) << burst.keys;
        EXPECT_EQ(names(view().state().photoCompare().ids()), QString::fromLatin1(burst.comparedAfter)) << burst.keys;
    }
}

// Every key of the running Buy screen, as a table: each command's keys and the presses next to them (other
// modifiers, typed into a text field, in another window, held down), what each changes and whether the press
// went on to the widget with the focus.
class BuyKeyTableTest : public BuyViewTest {
protected:
    /// The studio has one tag, Travel, on the key T.
    void SetUp() override {
        // The base opens a page first, and the tag is set afterwards. The assignment replaces all
        // the studio's tags, so T is the one letter that tags and a letter such as J must be
        // passed on.
        BuyViewTest::SetUp();
        TagDef travel;
        travel.name = QStringLiteral("Travel");
        travel.key = QStringLiteral("T");
        store->catalogue().editSettings([&](AppSettings& s) { s.tags = {travel}; });
    }
    /// A fresh visit over photos a, b, c and d (all yes), standing as `state` says: the photos it names
    /// compared; "current b" b as the current photo; "placed a" a in the framed opening; "designs" the
    /// product comparison shown.
    QWidget* prepare(const QString& state) {
        // The photos come before the page, because the visit starts when the page is shown and
        // each new set has new ids.
        setPhotos({"a", "b", "c", "d"});
        page = std::make_unique<buy::BuyPage>(*context, panes);
        page->resize(1300, 800);
        page->show();
        buy::BuyState& shown = view().state();
        if (state == QLatin1String("current b")) {
            shown.session().setSelectedPhotoID(id("b"));
        } else if (state == QLatin1String("placed a")) {
            Placement placed;
            placed.imageID = id("a");
            buy::setCurrentPlacement(shown, 0, placed);
        } else if (state == QLatin1String("designs")) {
            shown.session().setShowCompare(true);
        } else {
            // Any other text is read as a list of photo names: "a c" compares these two, and ""
            // compares none.
            shown.photoCompare().setIDs(named_photos::ids(*store, state));
        }
        QApplication::processEvents();
        return page.get();
    }
    // One "name=value" text for each thing a key could change. The table rows name just the facts
    // that differ after the press, so a key that also changed something unexpected shows up too.
    QStringList facts() {
        buy::BuyState& shown = view().state();
        QString decisions;
        QStringList favourites, blackAndWhite, travelled;
        for (const char* name : {"a", "b", "c", "d"}) {
            const ImageItem& p = photo(QString::fromLatin1(name));
            // The decision's number picks the letter, which needs its values to be 0 to 3 in this
            // order.
            decisions += QLatin1Char("?ymn"[int(p.decision)]);
            if (p.isFavorite) favourites << QString::fromLatin1(name);
            if (p.blackAndWhite) blackAndWhite << QString::fromLatin1(name);
            // Any tag counts. That is enough here, since Travel is the only tag the studio has.
            if (!p.tagIDs.empty()) travelled << QString::fromLatin1(name);
        }
        const auto on = [](bool yes) { return yes ? QStringLiteral("on") : QStringLiteral("off"); };
        return {QStringLiteral("compared=") + names(shown.photoCompare().ids()),
                QStringLiteral("decisions=") + decisions,
                QStringLiteral("favourites=") + favourites.join(QLatin1Char(' ')),
                QStringLiteral("bw=") + blackAndWhite.join(QLatin1Char(' ')),
                QStringLiteral("tagged=") + travelled.join(QLatin1Char(' ')),
                QStringLiteral("zoom=") + QString::number(shown.photoCompare().zoom()),
                QStringLiteral("quickTag=") + on(shown.session().quickTagActive()),
                QStringLiteral("designs=") + on(shown.session().showCompare()),
                QStringLiteral("openingBw=") + on(buy::currentPlacement(shown.design(), 0).blackAndWhite)};
    }
    KeyScreen screen() {
        return {[this](const QString& state) { return prepare(state); }, [this] { return facts(); }};
    }
};

using namespace keys;

// Each row gives a name, the state to prepare, the key, its modifiers, where it is typed, whether
// it is held down, and the outcome. With one photo compared a bucket key also moves on: b is
// already yes, so 1 changes only the comparison, "compared=c". With two compared it decides both
// and stays. "taken" alone means the key was used but changed nothing, as when zooming out at 1.
TEST_F(BuyKeyTableTest, ComparingDecidingAndZoom) {
    expectKeyTable(
        screen(),
        {
            {"compare all", "", Qt::Key_A, ctrl, here, false, "taken: compared=a b c d"},
            {"compare all, held", "", Qt::Key_A, ctrl, here, true, "taken: compared=a b c d"},
            {"compare all with Shift", "", Qt::Key_A, ctrl | shift, here, false, "taken: compared=a b c d"},
            {"compare all with Alt", "", Qt::Key_A, ctrl | alt, here, false, "passed"},
            {"compare all in a field", "", Qt::Key_A, ctrl, field, false, "passed"},
            {"compare all in another window", "", Qt::Key_A, ctrl, elsewhere, false, "passed"},
            {"deselect all", "a c", Qt::Key_D, ctrl, here, false, "taken: compared="},
            {"deselect all with Shift: single screen's", "a c", Qt::Key_D, ctrl | shift, here, false, "passed"},
            {"deselect all with Meta", "a c", Qt::Key_D, ctrl | meta, here, false, "passed"},
            {"D alone", "a c", Qt::Key_D, {}, here, false, "passed"},
            {"bucket 2 on the current photo", "current b", Qt::Key_2, {}, here, false, "taken: decisions=ymyy"},
            {"bucket 1 on one", "b", Qt::Key_1, {}, here, false, "taken: compared=c"},
            {"bucket 2 on one", "b", Qt::Key_2, {}, here, false, "taken: compared=c decisions=ymyy"},
            {"bucket 2 on one, held", "b", Qt::Key_2, {}, here, true, "taken: compared=c decisions=ymyy"},
            {"bucket 3 on two", "a c", Qt::Key_3, {}, here, false, "taken: decisions=nyny"},
            {"bucket with nothing to act on", "", Qt::Key_1, {}, here, false, "passed"},
            {"bucket with Shift (!)", "b", Qt::Key_Exclam, shift, here, false, "passed"},
            {"bucket with Ctrl: a section's", "b", Qt::Key_1, ctrl, here, false, "passed"},
            {"bucket with Alt", "b", Qt::Key_1, alt, here, false, "passed"},
            {"bucket in a field", "b", Qt::Key_1, {}, field, false, "passed"},
            {"bucket in another window", "b", Qt::Key_1, {}, elsewhere, false, "passed"},
            {"zoom in (+)", "a c", Qt::Key_Plus, shift, here, false, "taken: zoom=1.5"},
            {"zoom in (=)", "a c", Qt::Key_Equal, {}, here, false, "taken: zoom=1.5"},
            {"zoom out", "a c", Qt::Key_Minus, {}, here, false, "taken"},
            {"zoom to fit", "b", Qt::Key_0, {}, here, false, "taken"},
            {"zoom with nothing compared", "current b", Qt::Key_Plus, shift, here, false, "passed"},
            {"zoom with Ctrl: the thumbnails'", "a c", Qt::Key_Equal, ctrl, here, false, "passed"},
            {"zoom in a field", "a c", Qt::Key_Minus, {}, field, false, "passed"},
            {"down", "b", Qt::Key_Down, {}, here, false, "passed"},
        });
}

// Escape is the exception among these keys: it is taken in a text field, in another window and
// with Ctrl, as long as there is a comparison to close. The others are passed on in a field or
// with Ctrl, so that typing and the menu's shortcuts keep working. V changes the compared photos
// if there are any, and otherwise the opening's placement.
TEST_F(BuyKeyTableTest, MarksTagsAndEscape) {
    expectKeyTable(
        screen(),
        {
            {"favourite", "a c", Qt::Key_F, {}, here, false, "taken: favourites=a c"},
            {"favourite with Shift", "current b", Qt::Key_F, shift, here, false, "taken: favourites=b"},
            {"favourite with Ctrl", "a c", Qt::Key_F, ctrl, here, false, "passed"},
            {"favourite with Meta", "a c", Qt::Key_F, meta, here, false, "passed"},
            {"favourite with nothing to act on", "", Qt::Key_F, {}, here, false, "passed"},
            {"favourite in a field", "a c", Qt::Key_F, {}, field, false, "passed"},
            {"black and white", "a c", Qt::Key_V, {}, here, false, "taken: bw=a c"},
            {"black and white of the opening", "placed a", Qt::Key_V, {}, here, false, "taken: openingBw=on"},
            {"black and white of an empty opening", "", Qt::Key_V, {}, here, false, "passed"},
            {"black and white with Ctrl", "a c", Qt::Key_V, ctrl, here, false, "passed"},
            {"black and white in a field", "a c", Qt::Key_V, {}, field, false, "passed"},
            {"quick tag", "a c", Qt::Key_Q, {}, here, false, "taken: quickTag=on"},
            {"quick tag on the current photo", "current b", Qt::Key_Q, {}, here, false, "taken: quickTag=on"},
            {"quick tag with nothing to act on", "", Qt::Key_Q, {}, here, false, "passed"},
            {"quick tag with Ctrl: quitting's", "a c", Qt::Key_Q, ctrl, here, false, "passed"},
            {"a tag's key", "a c", Qt::Key_T, {}, here, false, "taken: tagged=a c"},
            {"a tag's key with Shift", "current b", Qt::Key_T, shift, here, false, "taken: tagged=b"},
            {"a letter no tag has", "a c", Qt::Key_J, {}, here, false, "passed"},
            {"undo: Edit's", "a c", Qt::Key_Z, ctrl, here, false, "passed"},
            {"escape", "a c", Qt::Key_Escape, {}, here, false, "taken: compared="},
            {"escape, held", "b", Qt::Key_Escape, {}, here, true, "taken: compared="},
            {"escape over the product comparison", "designs", Qt::Key_Escape, {}, here, false, "taken: designs=off"},
            {"escape with Ctrl", "a c", Qt::Key_Escape, ctrl, here, false, "taken: compared="},
            {"escape in a field", "a c", Qt::Key_Escape, {}, field, false, "taken: compared="},
            {"escape in another window", "a c", Qt::Key_Escape, {}, elsewhere, false, "taken: compared="},
            {"escape with nothing compared", "current b", Qt::Key_Escape, {}, here, false, "passed"},
        });
}

}  // namespace
}  // namespace corvane::test
