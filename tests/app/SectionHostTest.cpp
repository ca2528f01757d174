// The detail area as a host of section pages: each page is built with its context when its section is first
// shown and kept, so its scroll position, selection and half-typed text survive switching to another section
// and to the settings page and back; a page's commands answer only while its section is shown, from the menu
// and the keyboard.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Sidebar.h"
#include "app/shell/SidebarControls.h"
#include "ui/section/MenuCommands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using app::AppSection;

namespace {

/// A stand-in section page: a long list and a text field, answering the zoom commands while shown.
class GridPage : public QWidget {
public:
    // Registers both zoom handlers with the page itself as their owner argument and logs each call
    // in `zooms`, +1 for in and -1 for out, so a test can read which commands arrived and in what
    // order.
    explicit GridPage(const ui::SectionContext& context) : m_context(context) {
        auto* column = new QVBoxLayout(this);
        note = new QLineEdit(this);
        list = new QListWidget(this);
        // Extended selection lets rows 181 and 185 be selected together; a single-selection list
        // would drop the first when the second is selected.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // 300 rows are far more than a 720-pixel-high window can show, so the list has a scroll
        // position worth keeping.
        for (int i = 0; i < 300; ++i) list->addItem(QStringLiteral("Photo %1").arg(i));
        column->addWidget(note);
        column->addWidget(list);
        context.handle(ui::commands::zoomIn, this, [this] { zooms << +1; });
        context.handle(ui::commands::zoomOut, this, [this] { zooms << -1; });
    }
    void askForBuy() { m_context.shell.selectSection(AppSection::buy); }

    QLineEdit* note = nullptr;
    QListWidget* list = nullptr;
    QList<int> zooms;

private:
    // A reference, not a copy: `askForBuy` reads it long after the constructor has returned, so
    // the context must live as long as the page is used.
    const ui::SectionContext& m_context;
};

// Builds a main window with a factory for the `choose` section alone; the factory counts its runs
// and remembers the page it made.
class SectionHostTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        folio = std::make_unique<app::FolioCommands>(recordingOps(), gate);
        app::SectionFactories sections;
        sections[AppSection::choose] = [this](const ui::SectionContext& context) {
            EXPECT_EQ(context.section, AppSection::choose);
            // Compares addresses, so the context must hand the page this very store, seen through
            // its `FolioActions` base, and not another object.
            EXPECT_EQ(&context.folio, static_cast<store::FolioActions*>(&store()));
            ++built;
            return choose = new GridPage(context);
        };
        window = showMainWindow(*folio, sections, QSize(1100, 720));
    }
    // The window goes first because it was built on `folio` and the store; the base class then
    // drops the store.
    void TearDown() override {
        window.reset();
        folio.reset();
        ShellTest::TearDown();
    }
    app::ContentView& view() { return *window->contentView(); }
    void clickRow(AppSection section) { QTest::mouseClick(view().sidebar()->row(section), Qt::LeftButton); }

    std::unique_ptr<app::FolioCommands> folio;
    std::unique_ptr<app::MainWindow> window;
    // Null until the factory first runs, so a test shows the section before using it. The fixture
    // never deletes the page.
    GridPage* choose = nullptr;
    int built = 0;
};

TEST_F(SectionHostTest, APageKeepsItsScrollSelectionAndTextAcrossSwitching) {
    EXPECT_EQ(built, 0) << "a section not yet shown costs the window's start nothing";
    clickRow(AppSection::choose);
    ASSERT_TRUE(choose);
    ASSERT_EQ(view().detailPage(), choose);
    // Puts row 180 at the top, which gives a scroll value above zero and leaves the rows selected
    // next just below it.
    choose->list->scrollToItem(choose->list->item(180), QAbstractItemView::PositionAtTop);
    choose->list->item(181)->setSelected(true);
    choose->list->item(185)->setSelected(true);
    // `NoUpdate` moves the current row without touching the selection; the plain call would select
    // row 185 alone and lose 181.
    choose->list->setCurrentRow(185, QItemSelectionModel::NoUpdate);
    QTest::keyClicks(choose->note, QStringLiteral("Smith family, wall"));
    const int scrolled = choose->list->verticalScrollBar()->value();
    // A rebuilt page would start at 0, so the later comparison proves something only if this value
    // is not 0.
    ASSERT_GT(scrolled, 0);

    clickRow(AppSection::buy);
    EXPECT_NE(view().detailPage(), choose);
    EXPECT_FALSE(choose->isVisible());
    QTest::mouseClick(view().sidebar()->settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(view().showingSettings());
    clickRow(AppSection::choose);

    EXPECT_EQ(built, 1) << "the page is built once, when its section is first shown";
    EXPECT_EQ(view().detailPage(), choose);
    EXPECT_TRUE(choose->isVisible());
    EXPECT_EQ(choose->list->verticalScrollBar()->value(), scrolled);
    QList<int> selected;
    for (const QListWidgetItem* item : choose->list->selectedItems()) selected << choose->list->row(item);
    // `selectedItems` promises no order, so the rows are sorted before they are compared with 181,
    // 185.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{181, 185}));
    EXPECT_EQ(choose->list->currentRow(), 185);
    EXPECT_EQ(choose->note->text(), QStringLiteral("Smith family, wall"));
}

TEST_F(SectionHostTest, ASectionsCommandsAnswerOnlyWhileItIsShown) {
    ui::CommandRegistry& commands = window->commands();
    QAction* zoomIn = commands.action(ui::commands::zoomIn);
    EXPECT_FALSE(zoomIn->isEnabled()) << "Show is up and answers no zoom";

    clickRow(AppSection::choose);
    EXPECT_TRUE(zoomIn->isEnabled());
    zoomIn->trigger();
    // Zooming out goes through the keyboard while zooming in went through the action, so the log
    // +1, -1 shows that both routes reach the page.
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(choose->zooms, (QList<int>{+1, -1}));

    view().openSettings(std::nullopt, std::nullopt);
    EXPECT_FALSE(zoomIn->isEnabled()) << "the settings page stands in front of the grid";
    clickRow(AppSection::buy);
    EXPECT_FALSE(zoomIn->isEnabled());
    // The page still exists here, merely hidden; a count that stays at 2 shows the shortcut did
    // not reach it.
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(choose->zooms.size(), 2);
}

TEST_F(SectionHostTest, APageAsksTheShellThroughItsContext) {
    clickRow(AppSection::choose);
    // The request leaves through the context's shell; both the selection and the sidebar's checked
    // row have to follow it.
    choose->askForBuy();
    EXPECT_EQ(view().selection(), AppSection::buy);
    EXPECT_TRUE(view().sidebar()->row(AppSection::buy)->isChecked());
}

}  // namespace
