// The main window driven offscreen: notifications switch sections, open the settings page and the sheets;
// menu commands post their notifications; the sidebar's rows and buttons; the single-window rule.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/MainWindow.h"
#include "app/shell/ShellPages.h"
#include "app/shell/Sidebar.h"
#include "app/shell/SidebarControls.h"
#include "app/shell/WindowPolicy.h"
#include "ui/Sheet.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using app::AppSection;
using app::ContentView;
using app::SettingsTab;
using app::ShellSheet;

namespace {

class MainWindowTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        folio = std::make_unique<app::FolioCommands>(recordingOps());
        window = std::make_unique<app::MainWindow>(store(), *folio, app::AppMenuActions{});
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        folio.reset();
        ShellTest::TearDown();
    }
    ContentView& view() { return *window->contentView(); }
    QString pageTitle() {
        auto* page = qobject_cast<app::TitledPage*>(view().detailPage());
        return page ? page->title() : QString();
    }
    QAction* menuAction(const QString& text) {
        for (QAction* menu : window->menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text) return action;
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }
    void post(const QString& name, const QVariant& object = {}, const QVariantMap& info = {}) {
        app::NotificationCenter::instance().post(name, object, info);
    }

    std::unique_ptr<app::FolioCommands> folio;
    std::unique_ptr<app::MainWindow> window;
};

TEST_F(MainWindowTest, LaunchShowsTheShowSectionAndNoSheet) {
    EXPECT_GE(window->minimumWidth(), 1000);
    EXPECT_GE(window->minimumHeight(), 680);
    EXPECT_EQ(view().selection(), AppSection::show);
    EXPECT_FALSE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Show"));
    EXPECT_TRUE(view().sidebar()->isVisible());
    EXPECT_EQ(view().sidebar()->width(), app::Sidebar::kWidth);
    for (ShellSheet s : {ShellSheet::cart, ShellSheet::shortcuts, ShellSheet::help, ShellSheet::onboarding})
        EXPECT_FALSE(view().isSheetShown(s));
    EXPECT_TRUE(view().sidebar()->row(AppSection::show)->isChecked());
}

TEST_F(MainWindowTest, SelectSectionRequestSwitchesButLeavesSettingsInFront) {
    post(app::notes::selectSectionRequested, QVariant::fromValue(AppSection::make));
    EXPECT_EQ(view().selection(), AppSection::make);
    EXPECT_EQ(pageTitle(), QStringLiteral("Make"));

    post(app::notes::selectSectionRequested, QStringLiteral("Buy"));  // a text is not a section
    post(app::notes::selectSectionRequested);
    EXPECT_EQ(view().selection(), AppSection::make);

    post(app::notes::openSettingsRequested);
    post(app::notes::selectSectionRequested, QVariant::fromValue(AppSection::buy));
    EXPECT_EQ(view().selection(), AppSection::buy);
    EXPECT_TRUE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Settings"));
    for (AppSection s : app::allSections) EXPECT_FALSE(view().sidebar()->row(s)->isChecked());

    QTest::mouseClick(view().sidebar()->row(AppSection::buy), Qt::LeftButton);
    EXPECT_FALSE(view().showingSettings());
    EXPECT_EQ(pageTitle(), QStringLiteral("Buy"));
    EXPECT_TRUE(view().sidebar()->row(AppSection::buy)->isChecked());
}

TEST_F(MainWindowTest, OpenSettingsRequestTabAndAnchor) {
    post(app::notes::openSettingsRequested, QVariant::fromValue(SettingsTab::account),
         {{QStringLiteral("scroll"), QStringLiteral("feedback")}});
    EXPECT_TRUE(view().showingSettings());
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Account|feedback"));
    QWidget* page = view().detailPage();
    post(app::notes::openSettingsRequested, QVariant::fromValue(SettingsTab::account),
         {{QStringLiteral("scroll"), QStringLiteral("feedback")}});
    EXPECT_EQ(view().detailPage(), page) << "an identical request keeps the page";

    post(app::notes::openSettingsRequested, 7, {{QStringLiteral("scroll"), 3}});
    EXPECT_EQ(view().settingsTab(), SettingsTab::account);
    EXPECT_FALSE(view().settingsScroll());
    EXPECT_NE(view().detailPage(), page);

    post(app::notes::openSettingsRequested, QVariant::fromValue(SettingsTab::display),
         {{QStringLiteral("scroll"), QStringLiteral("tags")}});
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Display & Presentation|tags"));
}

TEST_F(MainWindowTest, GearAndFeedbackButtons) {
    app::Sidebar& bar = *view().sidebar();
    QTest::mouseClick(bar.feedbackButton(), Qt::LeftButton);
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Account|feedback"));
    EXPECT_FALSE(bar.settingsButton()->isLit());
    QTest::mouseClick(bar.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(view().settingsPageIdentity(), QStringLiteral("Products & Pricing|"));
    EXPECT_TRUE(bar.settingsButton()->isLit());
    QTest::mouseClick(bar.row(AppSection::show), Qt::LeftButton);
    EXPECT_FALSE(bar.settingsButton()->isLit());
    EXPECT_EQ(bar.settingsButton()->toolTip(), QStringLiteral("Settings"));
    EXPECT_EQ(bar.feedbackButton()->toolTip(), QStringLiteral("Send feedback"));
}

TEST_F(MainWindowTest, SheetNotificationsOpenTheirSheets) {
    const std::pair<QString, ShellSheet> rows[] = {
        {app::notes::showCartRequested, ShellSheet::cart},
        {app::notes::showShortcutsRequested, ShellSheet::shortcuts},
        {app::notes::showHelpRequested, ShellSheet::help},
        {app::notes::showWelcomeRequested, ShellSheet::onboarding},
    };
    for (const auto& [name, sheet] : rows) {
        SCOPED_TRACE(name.toStdString());
        post(name);
        EXPECT_TRUE(view().isSheetShown(sheet));
        ASSERT_TRUE(view().sheet(sheet));
        EXPECT_TRUE(view().sheet(sheet)->isOpen());
        view().sheet(sheet)->reject();  // Escape
        EXPECT_FALSE(view().isSheetShown(sheet));
    }
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("vmv.onboarded")));
}

TEST_F(MainWindowTest, AWindowGoingWithASheetUpIsNotTheSheetsCloseAction) {
    post(app::notes::showWelcomeRequested);
    ASSERT_TRUE(view().isSheetShown(ShellSheet::onboarding));
    window.reset();
    EXPECT_FALSE(prefs().contains(QStringLiteral("vmv.onboarded")));
}

TEST_F(MainWindowTest, OpenFolioRequestOpensTheParkedFolio) {
    folio->openDocuments({QUrl::fromLocalFile(QStringLiteral("/tmp/handed.cvf"))});
    EXPECT_EQ(opsCalled, QStringList{QStringLiteral("open:/tmp/handed.cvf")});
}

TEST_F(MainWindowTest, MenuCommandsPostTheirNotifications) {
    struct Row {
        QString item;
        QString name;
        QVariant object;
    };
    const Row rows[] = {
        {QStringLiteral("Show"), app::notes::selectSectionRequested, QVariant::fromValue(AppSection::show)},
        {QStringLiteral("Choose"), app::notes::selectSectionRequested, QVariant::fromValue(AppSection::choose)},
        {QStringLiteral("Buy"), app::notes::selectSectionRequested, QVariant::fromValue(AppSection::buy)},
        {QStringLiteral("Make"), app::notes::selectSectionRequested, QVariant::fromValue(AppSection::make)},
        {QStringLiteral("Zoom Thumbnails +"), app::notes::zoomThumbnailsRequested, 1},
        {QStringLiteral("Zoom Thumbnails \u2212"), app::notes::zoomThumbnailsRequested, -1},
        {QStringLiteral("View Cart"), app::notes::showCartRequested, {}},
        {QStringLiteral("Import Images\u2026"), app::notes::importImagesRequested, {}},
        {QStringLiteral("Import from ProSelect\u2026"), app::notes::importProSelectRequested, {}},
        {QStringLiteral("Settings\u2026"), app::notes::openSettingsRequested, {}},
        {QStringLiteral("Keyboard Shortcuts"), app::notes::showShortcutsRequested, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item.toStdString());
        posted.clear();
        objects.clear();
        QAction* action = menuAction(row.item);
        ASSERT_TRUE(action);
        action->trigger();
        ASSERT_EQ(posted, QStringList{row.name});
        EXPECT_EQ(objects[0], row.object);
        view().closeSheet(ShellSheet::cart);
        view().closeSheet(ShellSheet::shortcuts);
    }
    EXPECT_EQ(menuAction(QStringLiteral("Make"))->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+4"));
    EXPECT_EQ(menuAction(QStringLiteral("View Cart"))->shortcut().toString(QKeySequence::PortableText),
              QStringLiteral("Ctrl+Shift+C"));
    EXPECT_TRUE(menuAction(QStringLiteral("Import from ProSelect\u2026"))->shortcut().isEmpty());
}

TEST_F(MainWindowTest, ScreenAndWatermarkItems) {
    QAction* watermark = menuAction(QStringLiteral("Show Watermark"));
    ASSERT_TRUE(watermark);
    EXPECT_FALSE(watermark->isChecked());
    watermark->trigger();
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("watermarkOn")));

    QAction* screen = menuAction(QStringLiteral("1 Screen Only"));
    ASSERT_TRUE(screen);
    screen->trigger();
    EXPECT_TRUE(store().singleScreenOnly());
    EXPECT_EQ(screen->text(), QStringLiteral("Use 2nd Screen Display"));
    screen->trigger();
    EXPECT_FALSE(store().singleScreenOnly());
}

TEST_F(MainWindowTest, SaveStatusFollowsTheLastSave) {
    QLabel* status = view().sidebar()->saveStatusLabel();
    EXPECT_EQ(status->text(), QStringLiteral("Not saved"));
    EXPECT_EQ(status->toolTip(), QStringLiteral("This Folio hasn't been saved yet"));
    store().setLastSavedAt(Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9))));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Saved: ")));
    EXPECT_FALSE(status->text().contains(QStringLiteral("2026")));
    EXPECT_TRUE(status->toolTip().startsWith(QStringLiteral("Folio last saved at ")));
}

TEST_F(MainWindowTest, ClosingAskedToKeepRunningKeepsTheWindow) {
    addUnsavedPhoto();
    prompter.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    prompter.answer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, SecondMainWindowIsClosedAndTheFirstKept) {
    app::MainWindow second(store(), *folio, app::AppMenuActions{});
    second.show();
    EXPECT_EQ(app::WindowPolicy::mainContentWindows().size(), 2);
    app::WindowPolicy::enforceSingleMainWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(prompter.asked().isEmpty()) << "a surplus window closes without the quit prompt";
    app::WindowPolicy::enforceSingleMainWindow();  // one window: nothing changes
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
