// The sign-in gate over the whole shell, with the real account client against a scripted backend and the
// real store: signed out, a menu command, a shortcut and a Folio handed over by a second launch leave the
// store as it was; the sign-in then opens the waiting Folio, and the commands work. (The new-folio link
// waits the same way: FolioCommandsTest.)
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Sidebar.h"
#include "services/AuthManager.h"
#include "services/ScriptedServer.h"
#include "ui/section/MenuCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvane;
using test::httpAnswer;

namespace {

class SignInGateTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gate.setSignedIn(false);
        auth = std::make_unique<services::AuthManager>(test::configFor(server.baseUrl()),
                                                       std::make_unique<services::MemoryTokenStore>(), &prefs());
        folio = std::make_unique<app::FolioCommands>(app::storeFolioOps(store()), gate);
        window = std::make_unique<app::MainWindow>(store(), *folio, app::AppMenuActions{});
        window->contentView()->coverWithAccount(*auth);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(test::finish(auth->restoreSession()));
        ASSERT_FALSE(gate.isOpen());
    }
    void TearDown() override {
        window.reset();
        folio.reset();
        auth.reset();
        ShellTest::TearDown();
    }
    /// A Folio file holding Ann Smith's order, while the store itself is left with a new, empty Folio.
    QString savedFolio() {
        CustomerOrder order;
        order.customerName = QStringLiteral("Ann Smith");
        store().orderBook().setOrders({order});
        const QString path = root() + QStringLiteral("/Client One.cvf");
        EXPECT_TRUE(store().saveFolio(path));
        store().newFolio();
        EXPECT_FALSE(hasAnnsOrder());
        return path;
    }
    bool hasAnnsOrder() {
        for (const CustomerOrder& order : store().orderBook().orders())
            if (order.customerName == QStringLiteral("Ann Smith")) return true;
        return false;
    }
    void signIn() {
        server.script({httpAnswer(200, R"({"access_token":"a","refresh_token":"r","user":{"id":"user-1"}})"),
                       httpAnswer(200, R"([{"id":"user-1","first_name":"Ann","email":"ann@example.test"}])")});
        ASSERT_TRUE(test::finish(auth->signIn(QStringLiteral("ann@example.test"), QStringLiteral("secret1"))));
        ASSERT_TRUE(auth->state().isAuthenticated());
    }

    test::ScriptedServer server;
    std::unique_ptr<services::AuthManager> auth;
    std::unique_ptr<app::FolioCommands> folio;
    std::unique_ptr<app::MainWindow> window;
};

TEST_F(SignInGateTest, SignedOutNothingReachesTheStoreAndTheHandedFolioOpensAfterSignIn) {
    const QString handed = savedFolio();
    ui::CommandRegistry& commands = window->commands();

    // A menu command and two shortcuts.
    commands.action(ui::commands::singleScreen)->trigger();
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_FALSE(store().catalogue().singleScreenOnly());
    EXPECT_TRUE(chooser.openRequests().isEmpty()) << "no open panel before the sign-in";
    EXPECT_FALSE(commands.isEnabled(ui::commands::newFolio));
    EXPECT_TRUE(commands.isEnabled(ui::commands::quit)) << "quitting stays possible";

    // A second launch hands over a Folio file.
    folio->openArguments({handed});
    QCoreApplication::processEvents();  // an open it queued
    EXPECT_FALSE(hasAnnsOrder());
    EXPECT_FALSE(store().currentFolioURL());
    EXPECT_EQ(folio->pendingOpen().url(), handed) << "kept for the sign-in, not lost";
    EXPECT_FALSE(window->contentView()->sidebar()->isEnabled());

    signIn();
    EXPECT_TRUE(gate.isOpen());
    EXPECT_FALSE(folio->pendingOpen().url());
    EXPECT_EQ(store().currentFolioURL(), handed) << "the handed Folio opened once somebody signed in";
    EXPECT_TRUE(hasAnnsOrder());
    EXPECT_TRUE(window->contentView()->sidebar()->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(store().catalogue().singleScreenOnly()) << "the same shortcut works once signed in";

    auth->signOut();
    EXPECT_FALSE(gate.isOpen());
    EXPECT_FALSE(commands.action(ui::commands::singleScreen)->isEnabled());
}

}  // namespace
