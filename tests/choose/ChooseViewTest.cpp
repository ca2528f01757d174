// The Choose page in a window: the empty state, the strip's empty text, the placement toggle and the
// splitter kept across a new page, the zoom commands, clicks on the strip and the grid, keys through the
// application's key monitor, the quick-tag panel, and the reset on leaving. Also writes pictures of the
// screen for a person to look at.
#include "ChooseFixture.h"
#include "ChoosePage.h"
#include "support/DoubleClick.h"
#include "support/EventWaits.h"
#include "ui/photos/FilteredPhotoModel.h"
#include "choose/ChooseMainPane.h"
#include "choose/ChooseView.h"
#include "choose/FilterBar.h"
#include "ui/photos/FilterChip.h"
#include "choose/PhotoCellView.h"
#include "choose/QuickTagPanel.h"
#include "choose/StripHandle.h"
#include "choose/compare/CompareView.h"
#include "support/KeyBurst.h"
#include "support/SheetKeys.h"
#include "ui/Button.h"
#include "ui/CapsuleButton.h"
#include "ui/filters/FilterMenu.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/SectionCommands.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ChooseView;

class ChooseViewTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        m_page = std::make_unique<ChoosePage>(store(), prompter);
    }
    void TearDown() override {
        m_page.reset();
        ChooseTest::TearDown();
    }
    void setPhotosWithPictures(int count) {
        ChoosePage::setPhotosWithPictures(store(), dataRoot() + QStringLiteral("/thumbs"), count);
    }
    ChooseView& open(QSize size = {1100, 720}) {
        ChooseView& view = m_page->open(size);
        page = &view;
        window = m_page->window.get();
        return view;
    }
    void settle() { m_page->settle(); }
    void snapshot(const QString& name) { m_page->snapshot(name); }
    void typeKey(Qt::Key key) { m_page->typeKey(key); }
    QString compared() const { return names(page->controller().compare().ids()); }
    static void clickCell(choose::PhotoCellView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
        ChoosePage::clickCell(view, row, modifiers);
    }
    static QString galleryPath(const QString& name) { return ChoosePage::galleryPath(name); }
    ui::CommandRegistry& commands() { return m_page->commands; }

    QWidget* window = nullptr;
    ChooseView* page = nullptr;

private:
    std::unique_ptr<ChoosePage> m_page;
};

TEST_F(ChooseViewTest, EmptyFolioShowsOnlyTheEmptyState) {
    ChooseView& view = open();
    EXPECT_TRUE(view.showsEmptyState());
    EXPECT_FALSE(view.filterBar()->isVisible());
    snapshot(QStringLiteral("choose-empty.png"));
    setPhotos({"a"});
    EXPECT_FALSE(view.showsEmptyState());
    EXPECT_TRUE(view.filterBar()->isVisible());
}

TEST_F(ChooseViewTest, HiddenPhotosLeaveTheBarAndAnEmptyStrip) {
    setPhotos({"a", "b"});
    ChooseView& view = open();
    ui::PhotoFilter maybe;
    maybe.decision = Decision::maybe;
    view.controller().setFilter(maybe);
    EXPECT_TRUE(view.filterBar()->isVisible());
    EXPECT_TRUE(view.stripEmptyText()->isVisible());
    EXPECT_EQ(view.stripEmptyText()->text(), "No photos in this group");
    EXPECT_EQ(view.filterBar()->bucketChip(Decision::maybe)->count(), 0);
    EXPECT_TRUE(view.filterBar()->bucketChip(Decision::maybe)->isActive());
    QTest::mouseClick(view.filterBar()->bucketChip(Decision::yes), Qt::LeftButton);
    EXPECT_EQ(view.photoModel().rowCount(), 2);
    EXPECT_FALSE(view.stripEmptyText()->isVisible());
}

TEST_F(ChooseViewTest, FilterBarFollowsTagsFiltersAndTheComparison) {
    setPhotos({"a", "b", "c"});
    ChooseView& view = open();
    choose::FilterBar& bar = *view.filterBar();
    EXPECT_FALSE(bar.tagToggle()->isVisible());
    EXPECT_TRUE(bar.tagChips().empty());
    EXPECT_FALSE(bar.clearButton()->isVisible());
    ui::FilterMenu menu = bar.filterMenu();
    EXPECT_FALSE(menu.isActive());

    const TagDef bride = store().photoLibrary().addFolioTag(QStringLiteral("Bride"));
    editPhoto("a", [&](ImageItem& p) { p.tagIDs = {bride.id}; });
    ASSERT_EQ(bar.tagChips().size(), 1u);
    EXPECT_TRUE(bar.tagToggle()->isVisible());
    EXPECT_EQ(bar.tagChips()[0]->count(), 1);
    QTest::mouseClick(bar.tagChips()[0], Qt::LeftButton);
    EXPECT_EQ(view.photoModel().rowCount(), 1);
    EXPECT_TRUE(bar.tagChips()[0]->isActive());
    menu = bar.filterMenu();
    EXPECT_TRUE(menu.isActive());
    // The menu's rows: favourites, not ordered, the tag, and "Clear filters" while a filter is set.
    QMenu shown;
    menu.fill(shown);
    QStringList titles;
    for (QAction* a : shown.actions()) titles << (a->isSeparator() ? QStringLiteral("---") : a->text());
    EXPECT_EQ(titles, (QStringList{"Favourites (0)", "Not ordered (3)", "---", "Bride (1)", "---", "Clear filters"}));
    shown.actions().last()->trigger();
    EXPECT_TRUE(view.controller().filter().tagFilter.isEmpty());
    EXPECT_EQ(view.controller().filter().decision, Decision::yes);

    clickCell(view.strip(), 0);
    EXPECT_TRUE(bar.clearButton()->isVisible());
    QTest::mouseClick(bar.clearButton(), Qt::LeftButton);
    EXPECT_EQ(compared(), "");
    EXPECT_FALSE(bar.clearButton()->isVisible());
}

TEST_F(ChooseViewTest, PlacementAndSplitterAreKeptForTheNextPage) {
    setPhotos({"a", "b"});
    ChooseView& view = open();
    EXPECT_EQ(view.strip()->placement(), choose::PhotoCellView::Placement::left);
    EXPECT_EQ(view.filterBar()->placementToggle()->toolTip(), "Filmstrip: left — click to move it to the bottom");
    // Dragging the band 500 points right shows and stores 460.
    choose::StripHandle* handle = view.stripHandle();
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(5, 0));
    EXPECT_DOUBLE_EQ(view.stripSize(), 220);  // under 10 points: no drag yet
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(500, 0)),
                     handle->mapToGlobal(QPointF(start + QPoint(500, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    EXPECT_DOUBLE_EQ(view.stripSize(), 460);
    EXPECT_DOUBLE_EQ(prefs().doubleValue(choose::prefkeys::stripLeftW, 220), 220);  // written once, at the end
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(500, 0));
    EXPECT_DOUBLE_EQ(prefs().doubleValue(choose::prefkeys::stripLeftW), 460);

    QTest::mouseClick(view.filterBar()->placementToggle(), Qt::LeftButton);
    EXPECT_EQ(prefs().stringValue(choose::prefkeys::stripMode), "bottom");
    EXPECT_EQ(view.strip()->placement(), choose::PhotoCellView::Placement::bottom);
    EXPECT_DOUBLE_EQ(view.stripSize(), 104);

    ChooseView& again = open();
    EXPECT_EQ(again.strip()->placement(), choose::PhotoCellView::Placement::bottom);
    EXPECT_EQ(again.filterBar()->placementToggle()->toolTip(), "Filmstrip: bottom — click to move it to the left");
    EXPECT_DOUBLE_EQ(again.preferences().stripLeftW, 460);
}

TEST_F(ChooseViewTest, ZoomCommandsResizeTheStripWhileShown) {
    setPhotos({"a"});
    ChooseView& view = open();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(commands().trigger(ui::commands::zoomIn));
    EXPECT_DOUBLE_EQ(view.strip()->thumbSide(), 108);
    EXPECT_DOUBLE_EQ(prefs().doubleValue(choose::prefkeys::stripThumb), 108);
    for (int i = 0; i < 10; ++i) commands().trigger(ui::commands::zoomOut);
    EXPECT_DOUBLE_EQ(view.strip()->thumbSide(), 44);
}

TEST_F(ChooseViewTest, ClicksOnTheStripAndTheGrid) {
    setPhotos({"a", "b", "c", "d"});
    ChooseView& view = open();
    EXPECT_TRUE(view.showsGrid());
    // A click on a grid cell's name selects the photo.
    const choose::CellGeometry cell = view.grid()->geometryOf(1);
    QTest::mouseClick(view.grid()->viewport(), Qt::LeftButton, {}, cell.name.center().toPoint());
    EXPECT_EQ(compared(), "b");
    EXPECT_FALSE(view.showsGrid());
    clickCell(view.strip(), 3, Qt::ShiftModifier);
    EXPECT_EQ(compared(), "b c d");
    clickCell(view.strip(), 0, Qt::ControlModifier);
    EXPECT_EQ(compared(), "b c d a");
    // A click on the name under a strip cell selects nothing.
    QTest::mouseClick(view.strip()->viewport(), Qt::LeftButton, {},
                      view.strip()->geometryOf(0).name.center().toPoint());
    EXPECT_EQ(compared(), "b c d a");
    clickCell(view.strip(), 2);
    EXPECT_EQ(compared(), "c");
    // With nothing compared, a click beside the grid's cells clears the anchor.
    view.controller().clearComparison();
    clickCell(view.strip(), 1);
    view.controller().compare().clear();
    QTest::mouseClick(view.grid()->viewport(), Qt::LeftButton, {},
                      QPoint(view.grid()->viewport()->width() - 2, view.grid()->viewport()->height() - 2));
    EXPECT_EQ(view.controller().selectionAnchor(), std::nullopt);
}

TEST_F(ChooseViewTest, TheComparisonInThePaneNarrowsOnADoubleClickAndClearsBesideThePhotos) {
    setPhotosWithPictures(4);
    ChooseView& view = open();
    clickCell(view.strip(), 0);
    clickCell(view.strip(), 1, Qt::ControlModifier);
    clickCell(view.strip(), 2, Qt::ControlModifier);
    ASSERT_FALSE(view.showsGrid());
    auto* compared = qobject_cast<choose::CompareView*>(view.mainPane()->compareView());
    ASSERT_NE(compared, nullptr);
    EXPECT_EQ(compared->config().background, choose::ChooseMainPane::compareTint());
    settle();
    const std::vector<choose::CompareSlot> slots = compared->slots();
    ASSERT_GE(slots.size(), 3u);
    doubleClick(compared, slots[1].frame.center().toPoint());
    // Past the double-click time: the first click never acts as a click of its own.
    runTimersDueWithin(std::chrono::milliseconds(QApplication::doubleClickInterval()));
    EXPECT_TRUE(page->controller().compare().highlighted().empty());
    EXPECT_EQ(page->controller().compare().ids(), std::vector<QUuid>{store().photoLibrary().items()[1].id});
    EXPECT_EQ(page->controller().selectionAnchor(), store().photoLibrary().items()[1].id);
    ASSERT_TRUE(view.mainPane()->backButton()->isVisible());

    const choose::CompareSlot alone = compared->slots().at(0);
    QTest::mouseClick(compared, Qt::LeftButton, {}, QPoint(int(alone.frame.center().x()), int(alone.slot.top()) + 2));
    EXPECT_TRUE(page->controller().compare().ids().empty());
    EXPECT_TRUE(view.showsGrid());
    EXPECT_TRUE(view.mainPane()->backButton()->isVisible()) << "the history stays over the grid";
}

TEST_F(ChooseViewTest, KeysReachTheScreenThroughTheMonitorAndQuickTagTakesTyping) {
    setPhotos({"a", "b", "c"});
    ChooseView& view = open();
    clickCell(view.strip(), 0);
    typeKey(Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(compared(), "b");
    typeKey(Qt::Key_Q);
    QApplication::processEvents();
    ASSERT_TRUE(view.quickTagPanel()->isVisible());
    EXPECT_EQ(view.quickTagPanel()->countLine()->text(), "1 photo selected");
    EXPECT_TRUE(view.quickTagPanel()->field()->hasFocus());
    EXPECT_FALSE(view.quickTagPanel()->tagButton()->isEnabled());
    QTest::keyClicks(view.quickTagPanel()->field(), QStringLiteral("3 Bride"));
    EXPECT_TRUE(view.quickTagPanel()->tagButton()->isEnabled());
    EXPECT_EQ(photo("b").decision, Decision::yes);  // "3" was typed, not decided
    QTest::keyClick(view.quickTagPanel()->field(), Qt::Key_Return);
    EXPECT_FALSE(view.quickTagPanel()->isVisible());
    ASSERT_EQ(store().photoLibrary().folioTags().size(), 1u);
    EXPECT_EQ(photo("b").tagIDs, std::vector<QUuid>{store().photoLibrary().folioTags()[0].id});
    // Escape in the panel closes it without a change; a click on the backdrop too.
    typeKey(Qt::Key_Q);
    QApplication::processEvents();
    QTest::keyClicks(view.quickTagPanel()->field(), QStringLiteral("x"));
    QTest::keyClick(view.quickTagPanel()->field(), Qt::Key_Escape);
    EXPECT_FALSE(view.quickTagPanel()->isVisible());
    typeKey(Qt::Key_Q);
    QApplication::processEvents();
    QTest::mouseClick(view.quickTagPanel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(view.quickTagPanel()->isVisible());
    EXPECT_EQ(store().photoLibrary().folioTags().size(), 1u);
}

TEST_F(ChooseViewTest, EveryChooseRowOfTheShortcutsSheetActsInTheRunningScreen) {
    ui::declareSectionCommands(commands());
    qsizetype askedBefore = 0;
    const auto yes = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const auto letter = [this](const char* name) {
        const Decision d = photo(QString::fromLatin1(name)).decision;
        return d == Decision::yes     ? QStringLiteral("y")
               : d == Decision::maybe ? QStringLiteral("m")
                                      : QStringLiteral("n");
    };
    // What each row's keys leave, one fact after each press, from photo b alone among a, b, c and d.
    const struct {
        ui::CommandId id;
        std::function<QString()> fact;
        const char* trace;
    } expected[] = {
        {ui::commands::chooseCompareClick, [this] { return compared(); }, "b d"},
        {ui::commands::chooseRangeClick, [this] { return compared(); }, "b c d"},
        {ui::commands::chooseSelectAll, [this] { return compared(); }, "a b c d"},
        {ui::commands::chooseDeselectAll, [this] { return compared(); }, ""},
        {ui::commands::chooseStep, [this] { return compared(); }, "a|b"},
        {ui::commands::chooseBucket,
         [&] { return compared() + QLatin1Char('/') + letter("b") + letter("c") + letter("d"); }, "c/yyy|d/ymy|/ymn"},
        {ui::commands::chooseZoom, [this] { return QString::number(page->controller().compare().zoom()); }, "1.5|1"},
        {ui::commands::chooseFavourite, [&] { return yes(photo(QStringLiteral("b")).isFavorite); }, "on"},
        {ui::commands::chooseBlackAndWhite, [&] { return yes(photo(QStringLiteral("b")).blackAndWhite); }, "on"},
        {ui::commands::chooseQuickTag, [&] { return yes(page->quickTagPanel()->isVisible()); }, "on"},
        {ui::commands::chooseRemove, [&] { return QString::number(prompter.asked().size() - askedBefore); }, "1"},
        {ui::commands::chooseStopPresenting, [this] { return compared(); }, ""},
    };
    const auto rows = sheetRows(commands(), ui::ShortcutCard::choose);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [id, caps] = rows[i];
        SCOPED_TRACE(id.toString().toStdString());
        ASSERT_EQ(id, expected[i].id);
        setPhotos({"a", "b", "c", "d"});
        askedBefore = prompter.asked().size();
        ChooseView& view = open();
        clickCell(view.strip(), 1);
        const QString trace = pressSheetRow(
            caps, window, [&](Qt::KeyboardModifiers modifiers) { clickCell(view.strip(), 3, modifiers); },
            expected[i].fact);
        EXPECT_EQ(trace.toStdString(), expected[i].trace);
    }
}

TEST_F(ChooseViewTest, EveryKeyTypedFasterThanTheScreenDrawsActsOnThePhotoItLandsOn) {
    for (const DecisionBurst& burst : kDecisionBursts) {
        setPhotos({"a", "b", "c", "d"});
        ChooseView& view = open();
        clickCell(view.strip(), 0);
        ASSERT_EQ(compared(), "a");
        typeInOneBurst(QString::fromLatin1(burst.keys));
        settle();
        EXPECT_EQ(burstOutcome(store()), QString::fromLatin1(burst.outcome)) << burst.keys;
        EXPECT_EQ(compared(), QString::fromLatin1(burst.comparedAfter)) << burst.keys;
    }
}

TEST_F(ChooseViewTest, LeavingTheSectionResetsTheScreenButKeepsThePreferences) {
    setPhotos({"a", "b"});
    ChooseView& view = open();
    view.toggleStripPlacement();
    clickCell(view.strip(), 0);
    ui::PhotoFilter maybe;
    maybe.decision = Decision::maybe;
    view.controller().setFilter(maybe);
    view.hide();
    EXPECT_EQ(view.controller().filter(), ui::PhotoFilter{});
    EXPECT_EQ(compared(), "");
    // Keys go elsewhere while the page is hidden.
    page->controller().compare().setIDs({id("a")});
    typeKey(Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(compared(), "a");
    view.show();
    EXPECT_TRUE(view.preferences().stripAtBottom());
}

TEST_F(ChooseViewTest, Pictures) {
    setPhotosWithPictures(40);
    const TagDef bride = ChoosePage::markPhotos(store(), 5);
    std::vector<ImageItem> items = store().photoLibrary().items();
    items[7].decision = Decision::maybe;
    store().photoLibrary().setItems(items);
    ChooseView& view = open({1200, 760});
    snapshot(QStringLiteral("choose-grid-left.png"));
    clickCell(view.strip(), 1);
    clickCell(view.strip(), 2, Qt::ControlModifier);
    clickCell(view.strip(), 5, Qt::ControlModifier);
    snapshot(QStringLiteral("choose-compared-left.png"));
    ui::PhotoFilter tagged;
    tagged.tagFilter = {bride.id};
    tagged.favoritesOnly = false;
    view.controller().setFilter(tagged);
    snapshot(QStringLiteral("choose-filter-on.png"));
    view.filterBar()->filterMenuButton()->openMenu();
    settle();
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->grab().save(galleryPath(QStringLiteral("choose-filter-menu.png"))));
    menu->close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    view.controller().setFilter({});
    view.toggleStripPlacement();
    clickCell(view.strip(), 1);
    clickCell(view.strip(), 4, Qt::ShiftModifier);
    snapshot(QStringLiteral("choose-strip-bottom.png"));
    typeKey(Qt::Key_Q);
    QApplication::processEvents();
    QTest::keyClicks(view.quickTagPanel()->field(), QStringLiteral("Bouquet"));
    snapshot(QStringLiteral("choose-quick-tag.png"));
    EXPECT_TRUE(view.quickTagPanel()->isVisible());
    view.toggleStripPlacement();
}

}  // namespace
}  // namespace corvane::test
