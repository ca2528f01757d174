// The main window driven offscreen: requests switch sections, open the settings page and the sheets; menu
// commands reach what they name and commands nobody answers are dimmed; the sidebar's rows and buttons;
// the single-window rule.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/MainWindow.h"
#include "app/shell/RunningImport.h"
#include "app/shell/ShellPages.h"
#include "app/shell/Sidebar.h"
#include "app/shell/SidebarControls.h"
#include "app/shell/WindowPolicy.h"
#include "jobs/Job.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "support/NamedPhotos.h"
#include "support/ReadingOrder.h"
#include "ui/Sheet.h"
#include "ui/section/MenuCommands.h"

#include <QApplication>
#include <QDir>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace corvane;
using app::AppSection;
using app::ContentView;
using app::SettingsTab;
using app::ShellSheet;
namespace named_photos = test::named_photos;

namespace {

// Drives the window that the shell fixture opens, through real clicks, key presses and menu
// actions, and reads the outcome back from the view, the preferences, the store and the prompts
// asked. The two helpers here look things up afresh on each call, so they follow a page or an item
// text that changes during a test. Store, preferences and sign-in gate outlive a window, so a test
// can open another one over the same state to play a later launch.
class MainWindowTest : public test::WindowTest {
protected:
    // Gives a null string when the detail page is no titled page, so a comparison with an expected
    // title fails as a plain mismatch instead of a crash.
    QString pageTitle() {
        auto* page = qobject_cast<app::TitledPage*>(view().detailPage());
        return page ? page->title() : QString();
    }
    // Searches one level deep, in menu bar order, for the exact item text, and relies on each
    // entry of the bar having a menu. A miss is recorded as a failure and gives null, so callers
    // assert on the result before they use it.
    QAction* menuAction(const QString& text) {
        for (QAction* menu : window->menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text) return action;
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }
};

TEST_F(MainWindowTest, LaunchShowsTheShowSectionAndNoSheet) {
    EXPECT_GE(window->minimumWidth(), 1000);
    EXPECT_GE(window->minimumHeight(), 680);
    EXPECT_EQ(view().selection(), AppSection::show);
    EXPECT_FALSE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Show"));
    EXPECT_TRUE(view().sidebar()->isVisible());
    EXPECT_EQ(view().sidebar()->width(), app::Sidebar::kWidth);
    // Goes through the whole list of sheets, so a sheet added there is covered at launch too.
    for (ShellSheet s : app::allSheets) EXPECT_FALSE(view().isSheetShown(s));
    EXPECT_TRUE(view().sidebar()->row(AppSection::show)->isChecked());
}

TEST_F(MainWindowTest, SelectSectionRequestSwitchesButLeavesSettingsInFront) {
    view().selectSection(AppSection::make);
    EXPECT_EQ(view().selection(), AppSection::make);
    EXPECT_EQ(pageTitle(), QStringLiteral("Make"));

    view().openSettings(std::nullopt, std::nullopt);
    // Selection and visible page part ways here: the selection moves to Buy while the detail page
    // stays on Settings.
    view().selectSection(AppSection::buy);
    EXPECT_EQ(view().selection(), AppSection::buy);
    EXPECT_TRUE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Settings"));
    // No row may look chosen while settings are in front, not even the one of the current
    // selection.
    for (AppSection s : ui::allSections) EXPECT_FALSE(view().sidebar()->row(s)->isChecked());

    // Buy is already the selection, so this click changes nothing there. It must still close
    // settings, which is where a click on a row differs from selectSection().
    QTest::mouseClick(view().sidebar()->row(AppSection::buy), Qt::LeftButton);
    EXPECT_FALSE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Buy"));
    EXPECT_TRUE(view().sidebar()->row(AppSection::buy)->isChecked());
}

TEST_F(MainWindowTest, SectionShortcutsAndViewItemsSwitchBehindTheSettingsPageUntilTheSidebarClosesIt) {
    // The order is such that each step changes the selection: the window starts on Show, the rows
    // go Buy, Show, Make, Choose, and the second pass goes from Choose back to Buy. Sorted by key,
    // the first step would pass without doing anything.
    const struct Row {
        AppSection section;
        Qt::Key key;
    } rows[] = {{AppSection::buy, Qt::Key_3},
                {AppSection::show, Qt::Key_1},
                {AppSection::make, Qt::Key_4},
                {AppSection::choose, Qt::Key_2}};
    view().openSettings(SettingsTab::display, std::nullopt);
    for (const bool byMenu : {false, true}) {
        for (const Row& row : rows) {
            // The section's raw value is also the text of its item in the View menu, which lets
            // one table serve both passes.
            const QString title = ui::rawValue(row.section);
            SCOPED_TRACE(title.toStdString() + (byMenu ? " from the View menu" : " by its shortcut"));
            if (byMenu) {
                QAction* item = menuAction(title);
                ASSERT_TRUE(item);
                item->trigger();
            } else {
                QTest::keyClick(window.get(), row.key, Qt::ControlModifier);
            }
            EXPECT_EQ(view().selection(), row.section);
            EXPECT_TRUE(view().showingSettings());
            EXPECT_EQ(pageTitle(), QStringLiteral("Settings"));
            // The tab asked for before the loop must survive every switch behind the page.
            EXPECT_EQ(view().settingsTab(), SettingsTab::display);
            for (AppSection s : ui::allSections) EXPECT_FALSE(view().sidebar()->row(s)->isChecked());
        }
    }
    // Closed from the sidebar, the page shows the section chosen last behind it.
    QTest::mouseClick(view().sidebar()->row(AppSection::choose), Qt::LeftButton);
    EXPECT_FALSE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Choose"));
    // With settings closed, the same kind of shortcut changes the visible page and the checked row
    // at once.
    QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(pageTitle(), QStringLiteral("Make"));
    EXPECT_TRUE(view().sidebar()->row(AppSection::make)->isChecked());
}

TEST_F(MainWindowTest, TheTitleNamesTheOpenFolioFile) {
    // Only a final ".cvf" is dropped, in either case: "Smith v2.final.cvf" keeps "Smith v2.final",
    // and "notes.json" stays whole. The name sits between U+2068 and U+2069, which isolate its
    // text direction from the rest of the title. Qt reads "[*]" in a window title as the place of
    // the modified mark, so a name that holds it must have it doubled to be shown as written.
    const struct Row {
        std::optional<QString> path;
        const char* title;
    } rows[] = {
        {std::nullopt, "Corvane View"},
        {QStringLiteral("/photos/Hannah Brooks Order.cvf"), "\u2068Hannah Brooks Order\u2069 \u2014 Corvane View"},
        {QStringLiteral("/photos/SHOUTED.CVF"), "\u2068SHOUTED\u2069 \u2014 Corvane View"},
        {QStringLiteral("/photos/Smith v2.final.cvf"), "\u2068Smith v2.final\u2069 \u2014 Corvane View"},
        {QStringLiteral("/photos/notes.json"), "\u2068notes.json\u2069 \u2014 Corvane View"},
        {QStringLiteral("/photos/Odd [*] name.cvf"), "\u2068Odd [*][*] name\u2069 \u2014 Corvane View"},
        // A name that runs right to left, or turns what follows it around, leaves the application's name after it.
        {QStringLiteral("/photos/Eve \u202Eevil.cvf"), "\u2068Eve \u202Eevil\u2069 \u2014 Corvane View"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(app::windowTitleFor(row.path), QString::fromUtf8(row.title));
        EXPECT_TRUE(
            test::readsInOrder(app::windowTitleFor(row.path), {QStringLiteral("Corvane"), QStringLiteral("View")}));
    }
    // The window follows the open Folio through the store's own operations.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane View"));
    named_photos::set(store(), {QStringLiteral("a")});
    const QString saved = root() + QStringLiteral("/Hannah Brooks.cvf");
    ASSERT_TRUE(store().saveFolio(saved));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("\u2068Hannah Brooks\u2069 \u2014 Corvane View"));
    const QString copy = root() + QStringLiteral("/Order/Hannah Brooks Order.cvf");
    QDir().mkpath(root() + QStringLiteral("/Order"));
    ASSERT_TRUE(store().saveFolio(copy));
    // Saving under another path makes that file the open Folio, so the title moves on to the copy.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("\u2068Hannah Brooks Order\u2069 \u2014 Corvane View"));
    store().newFolio();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane View"));
    // Opens the first file rather than the copy, so the expected title differs both from the empty
    // Folio's and from the last one saved.
    ASSERT_TRUE(store().openFolioPackage(saved));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("\u2068Hannah Brooks\u2069 \u2014 Corvane View"));
    // A new window over an open Folio starts with its name.
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("\u2068Hannah Brooks\u2069 \u2014 Corvane View"));
}

TEST_F(MainWindowTest, TheLaunchAfterAQuitDuringAnImportTellsWhatItBroughtIn) {
    // The last session quit while an import of 96 photos had brought in 3 of them.
    {
        // Lives only in this block, which plays the last session; what the next window tells must
        // come from what was recorded before the block ended.
        app::RunningImport running;
        running.setStore(&store());
        // An import's job that works until it is cancelled, 96 files in its range.
        const auto job = jobs::start(
            &store(),
            [](jobs::Job& self) {
                while (!self.isCanceled()) QThread::msleep(1);
            },
            [] {});
        // The numbers of the message come from here: the range 0 to 96 gives "of the 96", and the
        // three photos added once the job is in the library give the "3".
        job->setRange(0, 96);
        store().photoLibrary().setImportJob(job);
        named_photos::set(store(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // Called while the job still runs, as in a quit during an import. The cancel that follows
        // ends the worker's loop, which would otherwise go on sleeping and checking without end.
        running.stopForQuit();
        job->cancel();
        job->finish();
    }
    // The launch played here is not the first one, so the welcome counts as seen already.
    prefs().setValue(QStringLiteral("vmv.onboarded"), true);
    // Signed out before the window opens, so that starting the working life finds nobody to tell
    // and has to hold the message back.
    gate.setSignedIn(false);
    openWindow();
    view().startWorkingLife(nullptr);
    EXPECT_TRUE(prompter.asked().isEmpty()) << "told once somebody is signed in, over the viewing";
    // The sign-in itself brings the held message up; nothing else is called between this and the
    // check.
    gate.setSignedIn(true);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("The last import was stopped"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("3 of the 96 photos chosen were imported before Corvane View quit. Import the same photos "
                             "again to add the rest: those already in this viewing are skipped."));

    // Told once: not at the next sign-in, nor at the next launch.
    gate.setSignedIn(false);
    // A second change from signed out to signed in would repeat the message if the window still
    // held it; the new window after it would repeat it if the record were still stored.
    gate.setSignedIn(true);
    openWindow();
    view().startWorkingLife(nullptr);
    EXPECT_EQ(prompter.asked().size(), 1);
}

TEST_F(MainWindowTest, OpenSettingsRequestTabAndAnchor) {
    view().openSettings(SettingsTab::account, QStringLiteral("feedback"));
    EXPECT_TRUE(view().showingSettings());
    // The identity is the tab's title and the anchor joined by "|", with nothing after the bar
    // when there is no anchor. It tells whether a request asks for the page already shown.
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Account|feedback"));
    // Kept for its address only. Once a different request has been made the page may be gone, so
    // it is compared and not used.
    QWidget* page = view().detailPage();
    view().openSettings(SettingsTab::account, QStringLiteral("feedback"));
    EXPECT_EQ(view().detailPage(), page) << "an identical request keeps the page";

    view().openSettings(std::nullopt, std::nullopt);  // the Settings command: last tab, no anchor
    EXPECT_EQ(view().settingsTab(), SettingsTab::account);
    EXPECT_FALSE(view().settingsScroll());
    // The tab is the same, but "Account|feedback" has become "Account|", and that difference alone
    // calls for a new page.
    EXPECT_NE(view().detailPage(), page);

    view().openSettings(SettingsTab::display, QStringLiteral("tags"));
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Display & Presentation|tags"));
}

TEST_F(MainWindowTest, GearAndFeedbackButtons) {
    app::Sidebar& bar = *view().sidebar();
    QTest::mouseClick(bar.feedbackButton(), Qt::LeftButton);
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Account|feedback"));
    // The feedback button leads into settings as well, yet the gear stays unlit: it lights for its
    // own way in, not for every settings page.
    EXPECT_FALSE(bar.settingsButton()->isLit());
    QTest::mouseClick(bar.settingsButton(), Qt::LeftButton);
    // The gear goes to Products & Pricing although Account was the last tab, unlike a request
    // without a tab, which returns to the last one.
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Products & Pricing|"));
    EXPECT_TRUE(bar.settingsButton()->isLit());
    QTest::mouseClick(bar.row(AppSection::show), Qt::LeftButton);
    EXPECT_FALSE(bar.settingsButton()->isLit());
    EXPECT_EQ(bar.settingsButton()->toolTip(), QStringLiteral("Settings"));
    EXPECT_EQ(bar.feedbackButton()->toolTip(), QStringLiteral("Send feedback"));
}

TEST_F(MainWindowTest, SheetRequestsOpenTheirSheets) {
    // Pointers to the view's request methods, each beside the sheet it must open, so that one loop
    // checks opening and closing alike for all of them.
    const std::pair<void (ContentView::*)(), ShellSheet> rows[] = {
        {&ContentView::showCart, ShellSheet::cart},
        {&ContentView::showShortcuts, ShellSheet::shortcuts},
        {&ContentView::showHelp, ShellSheet::help},
        {&ContentView::showWelcome, ShellSheet::onboarding},
    };
    for (const auto& [request, sheet] : rows) {
        SCOPED_TRACE(int(sheet));
        (view().*request)();
        EXPECT_TRUE(view().isSheetShown(sheet));
        ASSERT_TRUE(view().sheet(sheet));
        EXPECT_TRUE(view().sheet(sheet)->isOpen());
        // The sheet is dismissed on its own side, not through closeSheet(), so the view has to
        // notice the closing to report it as no longer shown.
        view().sheet(sheet)->reject();
        EXPECT_FALSE(view().isSheetShown(sheet));
    }
    // Only the welcome sheet's own buttons mark it seen.
    EXPECT_FALSE(prefs().contains(QStringLiteral("vmv.onboarded")));
}

TEST_F(MainWindowTest, AWindowGoingWithASheetUpIsNotTheSheetsCloseAction) {
    view().showWelcome();
    ASSERT_TRUE(view().isSheetShown(ShellSheet::onboarding));
    // Destroys the window with the welcome sheet still open. Teardown must not run what the sheet
    // does when its user closes it, or the welcome would be marked as seen.
    window.reset();
    EXPECT_FALSE(prefs().contains(QStringLiteral("vmv.onboarded")));
}

TEST_F(MainWindowTest, OpenFolioRequestOpensTheParkedFolio) {
    folio->openDocuments({QUrl::fromLocalFile(QStringLiteral("/tmp/handed.cvf"))});
    // Comparing the whole list also proves that the file is opened once and that no other
    // operation runs.
    EXPECT_EQ(opsCalled, QStringList{QStringLiteral("open:/tmp/handed.cvf")});
}

TEST_F(MainWindowTest, MenuCommandsReachWhatTheyNameAndUnansweredOnesAreDimmed) {
    // Each predicate is read after its item was triggered. Choose comes first and Show last
    // because the window starts on Show: at the top of the table, Show would pass without its item
    // doing anything.
    const struct Row {
        QString item;
        std::function<bool()> reached;
    } rows[] = {
        {QStringLiteral("Choose"), [&] { return view().selection() == AppSection::choose; }},
        {QStringLiteral("Make"), [&] { return view().selection() == AppSection::make; }},
        {QStringLiteral("View Cart"), [&] { return view().isSheetShown(ShellSheet::cart); }},
        {QStringLiteral("Keyboard Shortcuts"), [&] { return view().isSheetShown(ShellSheet::shortcuts); }},
        {QStringLiteral("Settings\u2026"), [&] { return view().showingSettings(); }},
        {QStringLiteral("Show"), [&] { return view().selection() == AppSection::show; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item.toStdString());
        QAction* action = menuAction(row.item);
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(row.reached());
        // Both sheets are closed after every row, whether or not that row opened one, so that no
        // sheet stays up over the next command.
        view().closeSheet(ShellSheet::cart);
        view().closeSheet(ShellSheet::shortcuts);
    }
    // Nothing answers these yet (the Show screen, the thumbnail grids, the updater).
    for (const QString& item : {QStringLiteral("Import Images\u2026"), QStringLiteral("Zoom Thumbnails +"),
                                QStringLiteral("Zoom Thumbnails \u2212"), QStringLiteral("Check for Updates\u2026")}) {
        SCOPED_TRACE(item.toStdString());
        ASSERT_TRUE(menuAction(item));
        EXPECT_FALSE(menuAction(item)->isEnabled());
    }
    // The portable form spells a shortcut the same way on every platform and in every language, so
    // it can be compared with fixed text.
    EXPECT_EQ(menuAction(QStringLiteral("Make"))->shortcut().toString(QKeySequence::PortableText),
              QStringLiteral("Ctrl+4"));
    EXPECT_EQ(menuAction(QStringLiteral("View Cart"))->shortcut().toString(QKeySequence::PortableText),
              QStringLiteral("Ctrl+Shift+C"));
    EXPECT_EQ(menuAction(QStringLiteral("Import Images\u2026"))->shortcut().toString(QKeySequence::PortableText),
              QStringLiteral("Ctrl+I"));
    EXPECT_TRUE(menuAction(QStringLiteral("Import from ProSelect\u2026"))->shortcut().isEmpty());
}

TEST_F(MainWindowTest, EditUndoTakesBackTheLastDecisionBatchFromTheMenuOrCtrlZ) {
    named_photos::set(store(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QAction* undo = menuAction(QStringLiteral("Undo"));
    QAction* redo = menuAction(QStringLiteral("Redo"));
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(redo->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+Shift+Z"));
    // Putting the photos in is no decision, so there is nothing to undo yet.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Writes one letter per photo in library order, with the decision's numeric value as index
    // into "?ymn": 1 gives y, 2 gives m, 3 gives n. Reordering the enum would break this text.
    const auto decisions = [&] {
        QString text;
        for (const ImageItem& photo : store().photoLibrary().items())
            text += QLatin1Char("?ymn"[static_cast<int>(photo.decision)]);
        return text;
    };
    // Two calls make two batches, a and b together and then c. Undo takes them back last first:
    // "nnm" becomes "nny" and then "yyy", which is one batch for each pass of the loop below.
    store().photoLibrary().setDecision(Decision::no, named_photos::ids(store(), QStringLiteral("a b")));
    store().photoLibrary().setDecision(Decision::maybe, named_photos::ids(store(), QStringLiteral("c")));
    EXPECT_EQ(decisions(), QStringLiteral("nnm"));
    EXPECT_TRUE(undo->isEnabled());

    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "from the Edit menu" : "by Ctrl+Z");
        if (byMenu)
            undo->trigger();
        else
            QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        // An undone batch is dropped, not kept for redo: Redo stays dimmed and Ctrl+Shift+Z changes nothing.
        EXPECT_FALSE(redo->isEnabled());
        // If this brought c's batch back in the first pass, the second undo would take c again and
        // leave a and b at "nn".
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(decisions(), QStringLiteral("yyy"));
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainWindowTest, EveryCommandIsAnsweredOrDimmed) {
    ui::CommandRegistry& registry = window->commands();
    // Guards the loops below, which would pass without checking anything if the registry were
    // empty.
    ASSERT_GE(registry.commands().size(), 20);
    for (const bool signedIn : {true, false}) {
        gate.setSignedIn(signedIn);
        for (const ui::CommandId id : registry.commands()) {
            SCOPED_TRACE(id.toString().toStdString());
            QAction* action = registry.action(id);
            EXPECT_EQ(action->isEnabled(), registry.isEnabled(id));
            // Only the dimmed commands are triggered, so no command really runs in this sweep. The
            // rule goes one way: an enabled command must have an answer, while an answered one may
            // still be dimmed.
            if (action->isEnabled()) {
                EXPECT_TRUE(registry.isAnswered(id));
            } else {
                // A dimmed item does nothing, however it is reached.
                EXPECT_FALSE(registry.trigger(id));
            }
        }
    }
}

TEST_F(MainWindowTest, HelpWithoutABrowserSaysWhereTheHelpIs) {
    QStringList opened;
    app::AppMenuActions actions;
    // Returning false stands for a desktop on which no browser could be opened; the address is
    // noted first to show that it was tried.
    actions.openWebPage = [&](const QString& url) {
        opened << url;
        return false;
    };
    // A window of its own, because the menu actions are handed over at construction. It shares
    // store and Folio with the fixture's window and is driven through its own registry without
    // being shown.
    app::MainWindow helped(store(), *folio, actions);
    // The trigger counts as answered even though the page did not open, since the prompt takes the
    // browser's place.
    ASSERT_TRUE(helped.commands().trigger(ui::commands::helpPage));
    EXPECT_EQ(opened, QStringList{app::kHelpPageUrl});
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Corvane View Help"));
    EXPECT_TRUE(prompter.asked()[0].informativeText.contains(app::kHelpPageUrl));
}

TEST_F(MainWindowTest, ScreenAndWatermarkItems) {
    QAction* watermark = menuAction(QStringLiteral("Show Watermark"));
    ASSERT_TRUE(watermark);
    EXPECT_FALSE(watermark->isChecked());
    watermark->trigger();
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("watermarkOn")));

    QAction* screen = menuAction(QStringLiteral("1 Screen Only"));
    ASSERT_TRUE(screen);
    // The item's text changes with the state, so the pointer is kept: a second lookup by "1 Screen
    // Only" would find nothing at this point.
    screen->trigger();
    EXPECT_TRUE(store().catalogue().singleScreenOnly());
    EXPECT_EQ(screen->text(), QStringLiteral("Use 2nd Screen Display"));
    screen->trigger();
    EXPECT_FALSE(store().catalogue().singleScreenOnly());
}

TEST_F(MainWindowTest, SaveStatusFollowsTheLastSave) {
    // The same label is read before and after the save time is set, so it must be updated in
    // place.
    QLabel* status = view().sidebar()->saveStatusLabel();
    EXPECT_EQ(status->text(), QStringLiteral("Not saved"));
    EXPECT_EQ(status->toolTip(), QStringLiteral("This Folio hasn't been saved yet"));
    store().setLastSavedAt(Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9))));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Saved: ")));
    // The label leaves out the year of the save time, which is set to 2026 just above.
    EXPECT_FALSE(status->text().contains(QStringLiteral("2026")));
    EXPECT_TRUE(status->toolTip().startsWith(QStringLiteral("Folio last saved at ")));
}

TEST_F(MainWindowTest, ClosingAskedToKeepRunningKeepsTheWindow) {
    // Without unsaved work the close would have nothing to ask about. Each answer is set before
    // the close that uses it, because the prompt is answered within that call.
    addUnsavedPhoto();
    prompter.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    prompter.answer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, SecondMainWindowIsClosedAndTheFirstKept) {
    // Lives on the stack, so the policy may close this window but must not delete it.
    app::MainWindow second(store(), *folio, app::AppMenuActions{});
    second.show();
    // Both windows have to be counted first; otherwise the policy would have no surplus to close
    // and the checks below would say nothing about it.
    EXPECT_EQ(app::WindowPolicy::mainContentWindows().size(), 2);
    app::WindowPolicy::enforceSingleMainWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(prompter.asked().isEmpty()) << "a surplus window closes without the quit prompt";
    app::WindowPolicy::enforceSingleMainWindow();  // one window: nothing changes
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
