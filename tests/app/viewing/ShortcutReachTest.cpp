// Every menu shortcut reaches its command from each screen of the window while a text field of that screen holds
// the keyboard: Show, Choose, Buy, Make, the settings page and the cart sheet. In front of the cart sheet, as in
// front of any sheet, only the commands that act on nothing it covers (Quit, the help page) are reached; the
// others wait until it closes, as their menu items do.
#include "SectionPages.h"
#include "ShellFixture.h"
#include "cart/CartView.h"
#include "settings/SettingsPageFactory.h"
#include "ui/Sheet.h"
#include "support/EventWaits.h"
#include "ui/section/MenuCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace corvane::test {
namespace {

using app::AppSection;

class ShortcutReachTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        prefs().setValue(QStringLiteral("vmv.onboarded"), true);
        // The settings page opens with a section that has text fields.
        prefs().setValue(QStringLiteral("vmv.exp.pricing"), true);
        app::FolioFileOps ops = app::storeFolioOps(store());
        ops.finishSession = [] {};
        m_folio = std::make_unique<app::FolioCommands>(std::move(ops), gate);
        app::AppMenuActions actions;
        actions.quit = [] {};
        actions.checkForUpdates = [] {};
        actions.openWebPage = [](const QString&) { return true; };
        m_window = std::make_unique<app::MainWindow>(store(), *m_folio, actions, everySectionPage());
        m_window->resize(1280, 800);
        m_window->contentView()->setCartFactory(&cart::makeCartView);
        m_window->contentView()->setSettingsFactory(settings::settingsPageFactory(nullptr));
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // What reaches a command is counted instead of run: nothing is quit, opened or switched.
        ui::CommandRegistry& registry = m_window->commands();
        for (ui::CommandId id : registry.commands()) {
            QAction* action = registry.action(id);
            QObject::disconnect(action, &QAction::triggered, &registry, nullptr);
            QObject::connect(action, &QAction::triggered, action, [this, id] { ++m_reached[id]; });
        }
    }
    void TearDown() override {
        m_window.reset();
        m_folio.reset();
        ShellTest::TearDown();
    }

    /// Gives the keyboard to the first text field that can be typed into in the active window, else to the
    /// window; whether it was a text field.
    static bool focusATextField() {
        QWidget* front = QApplication::activeWindow();
        EXPECT_NE(front, nullptr);
        if (!front) return false;
        for (QLineEdit* field : front->findChildren<QLineEdit*>()) {
            if (field->isVisible() && field->isEnabled() && !field->isReadOnly() && field->window() == front) {
                field->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
                EXPECT_EQ(QApplication::focusWidget(), field);
                return true;
            }
        }
        front->setFocus(Qt::MouseFocusReason);
        return false;
    }
    /// Three photos in the Folio, so that Choose and Buy show them.
    void importPhotos() {
        const QString shoot = root() + QStringLiteral("/shoot");
        QDir().mkpath(shoot);
        for (int i = 1; i <= 3; ++i) {
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(i * 60, 120, 200));
            ASSERT_TRUE(photo.save(shoot + QStringLiteral("/IMG_%1.jpg").arg(i), "JPG"));
        }
        // Named first, as a client known before the shoot is imported: no onboarding sheet comes up.
        store().orderBook().setActiveCustomerName(QStringLiteral("Hannah Brooks"));
        store().photoLibrary().importPhotos({shoot});
        ASSERT_TRUE(waitUntil(
            [&] { return !store().photoLibrary().isImportRunning() && store().photoLibrary().items().size() == 3; }));
    }

    std::unique_ptr<app::FolioCommands> m_folio;
    std::unique_ptr<app::MainWindow> m_window;
    std::map<ui::CommandId, int> m_reached;
};

TEST_F(ShortcutReachTest, everyShortcutReachesItsCommandFromEveryScreen) {
    namespace cmd = ui::commands;
    app::ContentView& view = *m_window->contentView();
    const ui::CommandRegistry& registry = m_window->commands();
    const struct Screen {
        const char* name;
        std::function<void()> show;
        bool sheet;
    } screens[] = {
        {"Show", [&] { view.selectSection(AppSection::show); }, false},
        {"Choose", [&] { view.selectSection(AppSection::choose); }, false},
        {"Buy", [&] { view.selectSection(AppSection::buy); }, false},
        {"Make", [&] { view.selectSection(AppSection::make); }, false},
        {"Settings", [&] { view.openSettings(ui::SettingsTab::general, std::nullopt); }, false},
        {"Cart", [&] { view.showCart(); }, true},
    };
    importPhotos();
    int quits = 0;
    QStringList typed;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.show();
        QApplication::processEvents();
        if (screen.sheet) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(view.sheet(app::ShellSheet::cart)));
        }
        if (focusATextField()) typed.append(QString::fromLatin1(screen.name));
        QStringList lost, stray;
        for (ui::CommandId id : registry.commands()) {
            const ui::CommandSpec& spec = *registry.spec(id);
            if (spec.shortcut.isEmpty() || spec.binding != ui::KeyBinding::shortcut) continue;
            // Answered here, and not the text field's own undo and redo.
            const bool pastSheets = id == cmd::quit || id == cmd::helpPage;
            const bool expected =
                registry.isEnabled(id) && (!screen.sheet || pastSheets) && !(id == cmd::undo || id == cmd::redo);
            m_reached.clear();
            const QKeyCombination chord = spec.shortcut[0];
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            QTest::keyClick(target, chord.key(), chord.keyboardModifiers());
            if (m_reached[id] != (expected ? 1 : 0)) (expected ? lost : stray).append(spec.title);
            quits += id == cmd::quit ? m_reached[id] : 0;
        }
        EXPECT_EQ(lost.join(", ").toStdString(), "") << "shortcuts that did not reach their command";
        EXPECT_EQ(stray.join(", ").toStdString(), "") << "shortcuts that reached a command they should not";
    }
    EXPECT_EQ(quits, 6) << "Ctrl+Q quits from every screen";
    EXPECT_EQ(typed.join(", ").toStdString(), "Make, Settings, Cart") << "the screens with a text field typed in";
}

}  // namespace
}  // namespace corvane::test
