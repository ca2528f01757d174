// The settings page's frame: the section table, the open/closed flags and their rules, and the page's
// tabs, anchors, counts and save hooks, with a small table of made-up sections standing in for the real
// contents.
#include "StoreFixture.h"
#include "SettingsPageContextFor.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "settings/kit/PageScroll.h"
#include "settings/kit/SectionCard.h"
#include "settings/SectionFlags.h"
#include "settings/kit/SettingsRules.h"
#include "settings/SettingsSections.h"
#include "settings/SettingsView.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "ui/account/AccountControls.h"
#include "ui/section/NoShellRequests.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <set>

namespace corvane::test {
namespace {

using namespace corvane::settings;
using Tab = SettingsTab;

QStringList keysOf(const std::vector<const SettingsSection*>& sections) {
    QStringList keys;
    for (const SettingsSection* section : sections) keys << section->key;
    return keys;
}

/// Every section of the real table as if its content existed.
std::vector<SettingsSection> tableWithAllContent() {
    std::vector<SettingsSection> table = settingsSections();
    for (SettingsSection& section : table) section.content = [](SettingsPageContext&) { return new QWidget; };
    return table;
}

TEST(SettingsSectionTable, everyTabListsItsSectionsInOrder) {
    const std::vector<SettingsSection> table = tableWithAllContent();
    const std::vector<std::pair<Tab, QStringList>> expected = {
        {Tab::general, {"pricing", "payments", "orderPDF", "setup"}},
        {Tab::products,
         {"products", "collections", "frames", "frameOptions", "mounts", "rateCards", "customLayouts", "canvasSizes",
          "digital", "digitalPricing", "album", "printBox", "printSizes"}},
        {Tab::rooms, {"rooms"}},
        {Tab::display, {"measurements", "slideshow", "folios", "review", "colour", "music", "tags", "import"}},
        {Tab::account, {"account", "changelog", "sync", "recycleBin", "feedback"}},
    };
    for (const auto& [tab, keys] : expected) EXPECT_EQ(keysOf(shownSections(table, tab)), keys) << int(tab);

    std::set<QString> unique;
    std::set<int> productGroups;
    for (const SettingsSection& section : table) {
        unique.insert(section.key);
        if (section.tab == Tab::products) productGroups.insert(section.group);
    }
    EXPECT_EQ(unique.size(), 31u);
    EXPECT_EQ(productGroups.size(), 6u);

    // Anchors open the section they belong to, on whichever tab it is.
    const std::vector<std::pair<QString, QString>> anchors = {
        {"introSlides", "slideshow"}, {"tags", "tags"}, {"account", "account"}, {"feedback", "feedback"}};
    for (const auto& [anchor, key] : anchors) {
        ASSERT_NE(sectionWithAnchor(table, anchor), nullptr) << anchor.toStdString();
        EXPECT_EQ(sectionWithAnchor(table, anchor)->key, key);
    }
    EXPECT_EQ(sectionWithAnchor(table, "slideshow"), nullptr);
}

TEST(SettingsSectionTable, aSectionWithoutContentIsNotShown) {
    std::vector<SettingsSection> table = tableWithAllContent();
    for (SettingsSection& section : table)
        if (section.key == "collections" || section.key == "rooms") section.content = nullptr;
    EXPECT_EQ(shownSections(table, Tab::products).size(), 12u);
    EXPECT_TRUE(shownSections(table, Tab::rooms).empty());
    // The anchor of a section without content still names it: its flag is set all the same.
    EXPECT_NE(sectionWithAnchor(settingsSections(), "feedback"), nullptr);
}

TEST(SettingsRules, maxOfDoubles) {
    EXPECT_EQ(maxOfDoubles({}), std::nullopt);
    EXPECT_EQ(maxOfDoubles({3, 7, 2}), 7.0);
    EXPECT_EQ(maxOfDoubles({5}), 5.0);
    EXPECT_EQ(maxOfDoubles({-4, -2, -9}), -2.0);
}

class SettingsFlagsTest : public StoreTest {};

TEST_F(SettingsFlagsTest, aClickLeavesAtMostOneSectionOpenOnAnyTab) {
    const std::vector<SettingsSection>& table = settingsSections();
    SectionFlags flags(prefs(), table);
    const auto open = [&] {
        QStringList keys;
        for (const SettingsSection& section : table)
            if (flags.isExpanded(section.key)) keys << section.key;
        return keys;
    };
    EXPECT_TRUE(open().isEmpty());  // a first launch: all closed

    flags.toggle("tags");
    EXPECT_EQ(open(), QStringList{"tags"});
    flags.toggle("pricing");  // another tab's section: the open one closes
    EXPECT_EQ(open(), QStringList{"pricing"});
    flags.toggle("pricing");  // the open one itself: nothing open
    EXPECT_TRUE(open().isEmpty());
    flags.toggle("pricing");
    EXPECT_EQ(prefs().value("vmv.exp.pricing"), true);

    // Opening by an anchor or by the Rooms tab closes nothing.
    flags.openAnchor("introSlides");
    flags.applyTabRule(Tab::rooms);
    flags.applyTabRule(Tab::display);
    EXPECT_EQ(open(), (QStringList{"pricing", "rooms", "slideshow"}));
    EXPECT_EQ(flags.openAnchor("nowhere"), nullptr);
    EXPECT_EQ(open().size(), 3);

    // The flags outlive the page and the process: a new store over the same file reads them back.
    ASSERT_TRUE(prefs().sync());
    platform::Preferences relaunched(prefs().fileName());
    EXPECT_TRUE(SectionFlags(relaunched, table).isExpanded("slideshow"));
    EXPECT_FALSE(SectionFlags(relaunched, table).isExpanded("tags"));
}

/// Work of a page that must end when the sections leave the screen.
class PageWork : public QObject {
public:
    explicit PageWork(SettingsPage& page) {
        connect(&page, &SettingsView::sectionsLeaving, this, [this] { ++leaves; });
    }
    int leaves = 0;
};

class SettingsPageTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        m_store = makeDocument();
    }
    void TearDown() override {
        m_store.reset();
        StoreTest::TearDown();
    }

    /// A small table: three display sections (two tall, in two groups, one with a count and an anchor),
    /// one without content, and one account section with a count. Each content is a field, a slider and a
    /// drop-down at its top.
    static std::vector<SettingsSection> smallTable() {
        const auto tall = [](SettingsPageContext&) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->addWidget(new QLabel("content"));
            column->addWidget(new QLineEdit);
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 100);
            slider->setValue(50);
            column->addWidget(slider);
            auto* choice = new QComboBox;
            choice->addItems({"Horizontal", "Vertical", "Diagonal"});
            column->addWidget(choice);
            column->addStretch(1);
            content->setMinimumHeight(700);
            return content;
        };
        const SectionCount tags = [](const store::StudioCatalogue& catalogue) {
            return std::int64_t(catalogue.settings().tags.size());
        };
        return {
            {"music", "Music", "music.note", Tab::display, 0, {}, {}, tall},
            {"slideshow", "Slideshow", "play.rectangle", Tab::display, 0, {}, QString("introSlides"), tall},
            {"colour", "Colour", "circle.lefthalf.filled", Tab::display, 1, {}, {}, nullptr},
            {"tags", "Tags", "tag", Tab::display, 1, tags, QString("tags"), tall},
            {"account", "Account", "person.crop.circle", Tab::account, 0, {}, QString("account"), tall},
            {"rooms", "Room images", "photo.on.rectangle", Tab::rooms, 0, {}, {}, tall},
        };
    }

    std::unique_ptr<SettingsView> page(Tab tab, std::optional<QString> scroll = {}) {
        SettingsPageContext context = settingsPageContextFor(*m_store, m_shell);
        auto view = std::make_unique<SettingsView>(std::move(context), tab, std::move(scroll), smallTable());
        view->resize(900, 600);
        return view;
    }

    /// Shows `view` and lets the timers it starts run: a requested scroll (if any) starts a moment after the
    /// page appears, and glides there.
    static void showAndSettle(SettingsView& view) {
        view.show();
        runTimersDueWithin(std::chrono::milliseconds(450));
    }

    /// The pointer moved over `widget` at `at`: the events a move sends, and the place where the pointer is found
    /// when widgets under it come and go.
    static void pointTo(QWidget* widget, QPoint at) {
        QCursor::setPos(widget->mapToGlobal(at));
        QTest::mouseMove(widget, at);
        QCoreApplication::processEvents();
    }

    static int visibleTop(SettingsView& view, const QString& key) {
        return view.card(key)->mapTo(view.scrollArea()->viewport(), QPoint(0, 0)).y();
    }

    std::unique_ptr<store::FolioDocument> m_store;
    ui::NoShellRequests m_shell;
};

TEST_F(SettingsPageTest, showsTheTabsSectionsWithGapsCountsAndFlags) {
    prefs().setValue("vmv.exp.slideshow", true);
    auto view = page(Tab::display);
    ASSERT_EQ(view->cards().size(), 3u);  // "Colour" has no content yet
    EXPECT_EQ(view->card("colour"), nullptr);
    EXPECT_EQ(view->tabControl()->segments(),
              (QStringList{"General", "Products & Pricing", "Rooms", "Display & Presentation", "Account"}));
    EXPECT_EQ(view->tabControl()->currentIndex(), 3);
    // Groups apart by 12 points; sections of one group only by their own insets.
    view->show();
    const auto gapAbove = [&](const QString& key, const QString& previous) {
        return view->card(key)->y() - view->card(previous)->geometry().bottom() - 1;
    };
    EXPECT_EQ(gapAbove("slideshow", "music"), 0);
    EXPECT_EQ(gapAbove("tags", "slideshow"), 12);

    // Content exists only while open.
    EXPECT_NE(view->card("slideshow")->content(), nullptr);
    EXPECT_EQ(view->card("music")->content(), nullptr);
    EXPECT_EQ(view->card("music")->header()->chevronSymbol(), "chevron.down.circle.fill");
    EXPECT_EQ(view->card("slideshow")->header()->chevronSymbol(), "chevron.up.circle.fill");

    // A click opens one section and closes the other; clicking it again closes it.
    QTest::mouseClick(view->card("music")->header(), Qt::LeftButton);
    EXPECT_NE(view->card("music")->content(), nullptr);
    EXPECT_EQ(view->card("slideshow")->content(), nullptr);
    EXPECT_EQ(prefs().value("vmv.exp.music"), true);
    QTest::mouseClick(view->card("music")->header(), Qt::LeftButton);
    EXPECT_EQ(view->card("music")->content(), nullptr);

    // Counts: none without a list, zero shown, and following the store while closed.
    EXPECT_EQ(view->card("music")->header()->count(), std::nullopt);
    m_store->catalogue().editSettings([](AppSettings& s) { s.tags.clear(); });
    EXPECT_EQ(view->card("tags")->header()->countText(), "0");
    m_store->catalogue().editSettings([](AppSettings& s) { s.tags.push_back(TagDef{}); });
    EXPECT_EQ(view->card("tags")->header()->countText(), "1");

    // A second page sees the same flags at once.
    auto other = page(Tab::display);
    QTest::mouseClick(other->card("tags")->header(), Qt::LeftButton);
    EXPECT_NE(view->card("tags")->content(), nullptr);
}

TEST_F(SettingsPageTest, anAnchorOpensItsSectionAndScrollsItToTheTop) {
    prefs().setValue("vmv.exp.music", true);
    auto view = page(Tab::display, QString("tags"));
    EXPECT_EQ(view->card("tags")->content(), nullptr);  // nothing happens before the page is shown
    showAndSettle(*view);
    // Opened without closing what was open, and brought to the top of the form.
    EXPECT_NE(view->card("tags")->content(), nullptr);
    EXPECT_NE(view->card("music")->content(), nullptr);
    // The glide may start late on a busy machine, and so end after the settle.
    EXPECT_TRUE(test::waitUntil([&] { return visibleTop(*view, "tags") == 0; }));
    EXPECT_GT(view->scrollArea()->verticalScrollBar()->value(), 0);

    // An anchor on another tab sets its flag but finds nothing to scroll to.
    auto elsewhere = page(Tab::display, QString("account"));
    showAndSettle(*elsewhere);
    EXPECT_EQ(prefs().value("vmv.exp.account"), true);
    EXPECT_EQ(elsewhere->scrollArea()->verticalScrollBar()->value(), 0);
    elsewhere->setTab(Tab::account);
    EXPECT_NE(elsewhere->card("account")->content(), nullptr);

    // An anchor no section has changes nothing.
    auto unknown = page(Tab::display, QString("nowhere"));
    showAndSettle(*unknown);
    EXPECT_EQ(unknown->scrollArea()->verticalScrollBar()->value(), 0);
}

TEST_F(SettingsPageTest, theRoomsTabOpensItsSectionAndOtherTabsLeaveTheScreen) {
    auto view = page(Tab::display);
    auto& work = view->pageObject<PageWork>();
    EXPECT_EQ(&view->pageObject<PageWork>(), &work);
    showAndSettle(*view);
    EXPECT_FALSE(prefs().boolValue("vmv.exp.rooms"));

    QTest::mouseClick(view->tabControl(), Qt::LeftButton, {}, view->tabControl()->segmentRect(2).center().toPoint());
    EXPECT_EQ(view->tab(), Tab::rooms);
    EXPECT_EQ(work.leaves, 1);
    ASSERT_EQ(view->cards().size(), 1u);
    EXPECT_NE(view->card("rooms")->content(), nullptr);
    // Collapsed on the tab, it stays collapsed until the tab is chosen again.
    QTest::mouseClick(view->card("rooms")->header(), Qt::LeftButton);
    EXPECT_FALSE(prefs().boolValue("vmv.exp.rooms"));
    view->setTab(Tab::account);
    view->setTab(Tab::rooms);
    EXPECT_TRUE(prefs().boolValue("vmv.exp.rooms"));
    EXPECT_EQ(work.leaves, 3);

    // Opened on the Rooms tab: the appearance applies the same rule.
    prefs().setValue("vmv.exp.rooms", false);
    auto rooms = page(Tab::rooms);
    showAndSettle(*rooms);
    EXPECT_NE(rooms->card("rooms")->content(), nullptr);

    // Leaving the page is the sections leaving too; the page's objects go with it.
    QPointer<PageWork> alive(&work);
    view->hide();
    EXPECT_EQ(work.leaves, 4);
    view.reset();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(SettingsPageTest, aClickedHeaderStaysUnderThePointerAsTheOpenSectionAboveCloses) {
    // Two sections open (as a request to show one leaves them), the one above long.
    prefs().setValue("vmv.exp.music", true);
    prefs().setValue("vmv.exp.tags", true);
    auto view = page(Tab::display);
    showAndSettle(*view);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    // Scrolled down the open section until the next header is near the top, where the person clicks it.
    bar->setValue(visibleTop(*view, "slideshow") - 40);
    const int before = visibleTop(*view, "slideshow");
    ASSERT_EQ(before, 40);
    QTest::mouseClick(view->card("slideshow")->header(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->card("music")->content(), nullptr);
    EXPECT_EQ(view->card("tags")->content(), nullptr);
    EXPECT_NE(view->card("slideshow")->content(), nullptr);
    EXPECT_EQ(visibleTop(*view, "slideshow"), before);
}

TEST_F(SettingsPageTest, theRoomAClickedHeaderNeedsIsGivenBackAsThePageScrolls) {
    // Above: the long section above the clicked header closes while the page is near its top.
    prefs().setValue("vmv.exp.music", true);
    auto view = page(Tab::display);
    showAndSettle(*view);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    const int pageTop = visibleTop(*view, "music");
    bar->setValue(visibleTop(*view, "slideshow") - 500);
    QTest::mouseClick(view->card("slideshow")->header(), Qt::LeftButton);
    ASSERT_EQ(visibleTop(*view, "slideshow"), 500);
    const int room = visibleTop(*view, "music") - pageTop;
    ASSERT_GT(room, 0) << "the page's sections begin lower, after an empty room";
    EXPECT_EQ(bar->value(), 0);
    // Scrolling down takes the sections up through the room, which is not there to scroll back into.
    bar->setValue(100);
    EXPECT_EQ(visibleTop(*view, "slideshow"), 400);
    EXPECT_EQ(bar->value(), 0);
    while (bar->value() < bar->maximum() && visibleTop(*view, "music") > pageTop) bar->setValue(bar->maximum());
    bar->setValue(0);
    EXPECT_EQ(visibleTop(*view, "music"), pageTop) << "the room is gone";

    // Below: the clicked section closes with the page scrolled past where its shorter self lets it stand.
    view->flags().collapseAll();
    prefs().setValue("vmv.exp.tags", true);
    view = page(Tab::display);
    showAndSettle(*view);
    bar = view->scrollArea()->verticalScrollBar();
    bar->setValue(visibleTop(*view, "tags") - 10);
    ASSERT_GT(bar->value(), 0);
    QTest::mouseClick(view->card("tags")->header(), Qt::LeftButton);
    ASSERT_EQ(view->card("tags")->content(), nullptr);
    EXPECT_EQ(visibleTop(*view, "tags"), 10);
    // Scrolling back up, the room below the view goes: the page ends where the view now stands.
    const int scrolled = bar->value();
    bar->setValue(scrolled / 2);
    EXPECT_EQ(bar->maximum(), scrolled / 2);
    bar->setValue(0);
    EXPECT_EQ(bar->maximum(), 0);

    // Another tab starts without room.
    view->flags().collapseAll();
    prefs().setValue("vmv.exp.music", true);
    QCoreApplication::processEvents();
    bar->setValue(visibleTop(*view, "slideshow") - 500);
    QTest::mouseClick(view->card("slideshow")->header(), Qt::LeftButton);
    ASSERT_GT(visibleTop(*view, "music"), pageTop);
    view->setTab(Tab::account);
    view->setTab(Tab::display);
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleTop(*view, "music"), pageTop);
}

TEST_F(SettingsPageTest, theRoomAClickedHeaderNeededGoesWhenThePointerLeavesOrAScrollPushesAgainstIt) {
    // The room is made above (a long section above the header clicked closes near the page's top) or below (the
    // header clicked closes its own section near the page's end); each way of giving it all back, tried on both.
    const auto wheel = [](int degrees) {
        return [degrees](SettingsView& view) {
            QWidget* viewport = view.scrollArea()->viewport();
            const QPoint at = viewport->rect().center();
            QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, degrees * 8), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &turn);
        };
    };
    const auto key = [](Qt::Key pressed) {
        return [pressed](SettingsView& view) { QTest::keyClick(view.scrollArea(), pressed); };
    };
    const struct {
        const char* way;
        bool above;  // where the room is made
        std::function<void(SettingsView&)> act;
    } rows[] = {
        {"the pointer leaves the header", true,
         [](SettingsView& view) {
             pointTo(view.scrollArea()->viewport(),
                     view.scrollArea()->viewport()->rect().bottomRight() - QPoint(20, 20));
         }},
        {"the pointer leaves the header", false,
         [](SettingsView& view) { pointTo(view.scrollArea()->viewport(), QPoint(20, 20)); }},
        {"the wheel turned upwards at the top", true, wheel(15)},
        {"Page Up at the top", true, key(Qt::Key_PageUp)},
        {"the wheel turned downwards at the end", false, wheel(-15)},
        {"Page Down at the end", false, key(Qt::Key_PageDown)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.way) + (row.above ? ", the room above" : ", the room below"));
        prefs().setValue(row.above ? "vmv.exp.music" : "vmv.exp.tags", true);
        std::unique_ptr<SettingsView> shown = page(Tab::display);
        showAndSettle(*shown);
        QApplication::setActiveWindow(shown.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        pointTo(shown->scrollArea()->viewport(), QPoint(1, 1));
        runPostedEvents();
        QScrollBar* bar = shown->scrollArea()->verticalScrollBar();
        const int pageTop = visibleTop(*shown, "music");
        const QString clicked = row.above ? "slideshow" : "tags";
        bar->setValue(visibleTop(*shown, clicked) - (row.above ? 300 : 10));
        const int before = visibleTop(*shown, clicked);
        pointTo(shown->card(clicked)->header(), shown->card(clicked)->header()->rect().center());
        QTest::mouseClick(shown->card(clicked)->header(), Qt::LeftButton);
        ASSERT_EQ(visibleTop(*shown, clicked), before) << "the header stayed under the pointer";
        ASSERT_TRUE(row.above ? visibleTop(*shown, "music") > pageTop : bar->value() > 0) << "room was made";

        row.act(*shown);
        // The page as its sections alone make it, as a page opened now with them shows it: the first one at the
        // top when the view is there, and no view past the last one's end.
        auto fresh = page(Tab::display);
        showAndSettle(*fresh);
        EXPECT_EQ(bar->maximum(), fresh->scrollArea()->verticalScrollBar()->maximum());
        fresh.reset();
        if (bar->value() == 0) {
            EXPECT_EQ(visibleTop(*shown, "music"), pageTop);
        }
        // The wheel goes on scrolling the page as it does everywhere.
        if (bar->maximum() > 0) {
            bar->setValue(bar->maximum());
            wheel(15)(*shown);
            EXPECT_LT(bar->value(), bar->maximum());
        }
        shown.reset();
        SectionFlags(prefs(), smallTable()).collapseAll();
    }
}

TEST_F(SettingsPageTest, theCardsStandInOnePlaceWhetherThePageScrollsOrNot) {
    auto view = page(Tab::display);
    showAndSettle(*view);
    const auto placeOf = [&](const QString& key) {
        const QWidget* header = view->card(key)->header();
        return QRect(header->mapTo(view.get(), QPoint()), header->size());
    };
    ASSERT_EQ(view->scrollArea()->verticalScrollBar()->maximum(), 0) << "every section closed: nothing to scroll";
    const QRect unscrolled = placeOf("music");
    // Opened, the section makes the page longer than the view.
    QTest::mouseClick(view->card("music")->header(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_GT(view->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(placeOf("music"), unscrolled);
    EXPECT_EQ(placeOf("tags").left(), unscrolled.left());
    EXPECT_EQ(placeOf("tags").width(), unscrolled.width());
}

TEST_F(SettingsPageTest, aSectionThatClosesAroundTheKeyboardFocusHandsItToItsHeader) {
    // The header of "Music" reached with Tab, then Tab again into the field of its content. Each row closes
    // the section in another way; the focus ends on the section's header only when it was in the content.
    struct Row {
        const char* way;
        bool focusInContent;
        std::function<void(SettingsView&)> close;
    };
    const std::vector<Row> rows{
        // As a screen reader presses a header: the button is clicked without the focus moving to it.
        {"its header pressed without taking the focus", true,
         [](SettingsView& view) { view.card("music")->header()->click(); }},
        {"its flag cleared by another page", true,
         [](SettingsView& view) { view.flags().setExpanded("music", false); }},
        {"another section opened with Space on its header", false,
         [](SettingsView& view) {
             view.card("tags")->header()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(view.card("tags")->header(), Qt::Key_Space);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        prefs().setValue("vmv.exp.music", true);
        prefs().setValue("vmv.exp.tags", false);
        auto view = page(Tab::display);
        showAndSettle(*view);
        QApplication::setActiveWindow(view.get());
        SectionHeader* header = view->card("music")->header();
        header->setFocus(Qt::TabFocusReason);
        QTest::keyClick(header, Qt::Key_Tab);
        auto* field = view->card("music")->content()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), field) << "Tab goes from the header into the content";

        row.close(*view);
        ASSERT_EQ(view->card("music")->content(), nullptr);
        QWidget* expected = row.focusInContent ? header : static_cast<QWidget*>(view->card("tags")->header());
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

TEST(PageScroll, aFocusedEditorThatGoesAwayScrollsThePageNowhere) {
    // As when an album type is added while the person types in the editor of the one before: the editor
    // goes, and the focus must not drag the page down to the next field far below.
    PageScroll page;
    auto* canvas = new QWidget;
    auto* column = new QVBoxLayout(canvas);
    auto* editor = new QLineEdit;
    column->addWidget(editor);
    column->addSpacing(2000);
    auto* farBelow = new QLineEdit;
    column->addWidget(farBelow);
    page.setWidget(canvas);
    page.setWidgetResizable(true);
    page.resize(300, 200);
    page.show();
    QApplication::setActiveWindow(&page);
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    editor->hide();
    EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(farBelow->hasFocus());
    EXPECT_TRUE(page.hasFocus());
    // Tab still brings the control it reaches into view.
    QTest::keyClick(&page, Qt::Key_Tab);
    EXPECT_TRUE(farBelow->hasFocus());
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
}

TEST_F(SettingsPageTest, theWheelScrollsThePageOverSlidersAndDropDownsUntilOneIsClicked) {
    prefs().setValue("vmv.exp.music", true);
    auto view = page(Tab::display);
    showAndSettle(*view);
    QApplication::setActiveWindow(view.get());
    QWidget* content = view->card("music")->content();
    auto* slider = content->findChild<QSlider*>();
    auto* choice = content->findChild<QComboBox*>();
    ASSERT_TRUE(slider && choice);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    const auto turnOver = [&](QWidget* control) {
        const QPoint at = control->rect().center();
        QWheelEvent down(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &down);
    };
    for (QWidget* control : {static_cast<QWidget*>(slider), static_cast<QWidget*>(choice)}) {
        SCOPED_TRACE(control->metaObject()->className());
        // Passed over while the page scrolls: the page moves, the control does not, nor does it take the focus.
        EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
        bar->setValue(0);
        turnOver(control);
        EXPECT_GT(bar->value(), 0);
        EXPECT_EQ(slider->value(), 50);
        EXPECT_EQ(choice->currentIndex(), 0);
    }
    // Clicked (or tabbed) to first, the control takes the wheel.
    slider->setFocus(Qt::MouseFocusReason);
    bar->setValue(0);
    turnOver(slider);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_NE(slider->value(), 50);
    choice->setFocus(Qt::TabFocusReason);
    turnOver(choice);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(choice->currentIndex(), 1);
}

TEST_F(SettingsPageTest, aChangeOfTheSettingsIsSavedAndLeavingWritesItAtOnce) {
    auto view = page(Tab::display);
    showAndSettle(*view);
    m_store->flushPendingSave();
    ASSERT_FALSE(m_store->isSavePending());

    // Assigning the same value again is no change.
    m_store->catalogue().setSettings(m_store->catalogue().settings());
    EXPECT_FALSE(m_store->isSavePending());
    // A change from anywhere, not only the page, is saved 0.4 s later.
    m_store->catalogue().editSettings([](AppSettings& s) { s.vatLabel = "GST"; });
    EXPECT_TRUE(m_store->isSavePending());

    // Leaving before the save ran writes it at once.
    view->hide();
    EXPECT_FALSE(m_store->isSavePending());
    const QByteArray globals = readFile(dataRoot() + "/globals.json");
    EXPECT_TRUE(globals.contains("\"vatLabel\":\"GST\"")) << globals.left(200).toStdString();
}

TEST_F(SettingsPageTest, confirmContinueIsTrueOnlyForContinue) {
    platform::ScriptedPrompter prompter;  // the process-wide prompter while it lives, given to the page
    auto view = page(Tab::account);
    prompter.answer("Continue").answer("Cancel").dismiss();
    EXPECT_TRUE(view->confirmContinue("Upload to cloud?", "This overwrites the studio's cloud settings."));
    EXPECT_FALSE(view->confirmContinue("Upload to cloud?", "x"));
    EXPECT_FALSE(view->confirmContinue("Upload to cloud?", "x"));
    ASSERT_EQ(prompter.asked().size(), 3);
    const platform::Prompt& first = prompter.asked().front();
    EXPECT_EQ(first.message, "Upload to cloud?");
    EXPECT_EQ(first.informativeText, "This overwrites the studio's cloud settings.");
    ASSERT_EQ(first.buttons.size(), 2);
    EXPECT_EQ(first.buttons[0].text, "Continue");
    EXPECT_EQ(first.buttons[1].text, "Cancel");
}

}  // namespace
}  // namespace corvane::test
