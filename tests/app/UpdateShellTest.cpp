// What the main window shows of updates: the notice's texts and buttons by policy, the notice over the
// window against a scripted release row, the sidebar's badge from a scripted feed, and "Check for Updates…".
#include "ShellFixture.h"
#include "../services/ScriptedServer.h"

#include "app/shell/Sidebar.h"
#include "app/shell/updates/UpdateBadge.h"
#include "app/shell/updates/UpdateNotice.h"
#include "app/shell/updates/UpdateOverlay.h"
#include "app/shell/updates/UpdateShell.h"
#include "services/updates/UpdateChecker.h"
#include "services/updates/UpdaterManager.h"
#include "support/EventWaits.h"
#include "ui/Button.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/MenuCommands.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::app;

namespace {

// The version is fixed at 2.4, so a row's texts vary by policy and message alone. Leaving out the
// url keeps downloadURL unset, the case in which the notice offers no Download button.
services::UpdateInfo release(bool forced, std::optional<QString> url, std::optional<QString> message = {}) {
    services::UpdateInfo info{QStringLiteral("2.4"), std::nullopt, std::move(message), forced};
    if (url) info.downloadURL = QUrl(*url);
    return info;
}

// Each test calls attach() first, since the updater, the window and the checker don't exist before
// it. Afterwards view(), overlay() and badge() can be used.
class UpdateShellTest : public test::WindowTest {
protected:
    // The order matters: the menu action calls through the updater, and attachUpdates() needs both
    // the updater and the opened window. The same feed goes to the manager and to attachUpdates().
    // Without one, the manager answers a check by pointing to the package manager.
    void attach(std::optional<QUrl> feed = std::nullopt) {
        services::UpdaterManager::Hooks hooks;
        // The hooks record what would otherwise reach the desktop: activations are counted and
        // addresses collected. Returning true from openUrl tells the manager that the page did
        // open.
        hooks.activate = [this] { ++activated; };
        hooks.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        hooks.report = [](const QString&, const QString&, const QString&) {};
        updater = std::make_unique<services::UpdaterManager>(prefs(), feed, QStringLiteral("0"), std::move(hooks));
        app::AppMenuActions actions;
        actions.checkForUpdates = [this] { updater->checkForUpdates(); };
        openWindow(actions);
        checker = &attachUpdates(view(), *updater, clients, test::configFor(server.baseUrl()), feed);
    }
    // This is a search among the view's children that gives null when there is none, so the tests
    // assert it before they use it.
    UpdateOverlay* overlay() { return view().findChild<UpdateOverlay*>(); }
    UpdateBadge* badge() { return view().sidebar()->findChild<UpdateBadge*>(); }
    // Scripts one answer, waits for the check to finish and then runs the event loop once, so that
    // the overlay has taken up the result when the caller looks at it. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    void runReleaseCheck(const QByteArray& row) {
        server.script({test::httpAnswer(200, row)});
        ASSERT_TRUE(test::finish(clients.checkReleasePolicy()));
        QApplication::processEvents();
    }
    // A point five pixels in from the corner lies on the backdrop, clear of the notice and its
    // buttons.
    void clickBackdrop() { QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(5, 5)); }

    test::ScriptedServer server;
    std::unique_ptr<services::UpdaterManager> updater;
    services::UpdateChecker* checker = nullptr;
    StartupClients clients;
    int activated = 0;
    QList<QUrl> opened;
};

}  // namespace

// The four rows cross forced with a present or absent download address. Forced decides title,
// symbol, opacity, Later and Quit, while the address decides Download alone.
TEST(UpdateNoticeTest, TextsAndButtonsFollowThePolicy) {
    const services::AppIdentity identity = services::AppIdentity::of(QStringLiteral("2.3"), QStringLiteral("57"));
    const QString page = QStringLiteral("https://corvaneview.com/download");
    const struct Row {
        const char* name;
        services::UpdateInfo info;
        QString title, message, symbol;
        double backdrop;
        bool later, download, quit;
    } rows[] = {
        {"optional without a message", release(false, page), QStringLiteral("Update available"),
         QStringLiteral("Version 2.4 is available."), QStringLiteral("arrow.down.circle.fill"), 0.4, true, true, false},
        {"required with a message", release(true, page, QStringLiteral("Please update.")),
         QStringLiteral("Update required"), QStringLiteral("Please update."),
         QStringLiteral("exclamationmark.triangle.fill"), 0.62, false, true, true},
        {"required without a download address", release(true, std::nullopt), QStringLiteral("Update required"),
         QStringLiteral("Version 2.4 is available."), QStringLiteral("exclamationmark.triangle.fill"), 0.62, false,
         false, true},
        {"optional without a download address", release(false, std::nullopt), QStringLiteral("Update available"),
         QStringLiteral("Version 2.4 is available."), QStringLiteral("arrow.down.circle.fill"), 0.4, true, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const UpdateNotice notice = updateNotice(row.info, identity);
        EXPECT_EQ(notice.title, row.title);
        EXPECT_EQ(notice.message, row.message);
        EXPECT_EQ(notice.symbol, row.symbol);
        EXPECT_EQ(notice.backdropOpacity, row.backdrop);
        EXPECT_EQ(notice.canDismiss, !row.info.forced);
        // Comparing the three flags as one tuple makes a failure show the whole set of buttons at
        // once.
        EXPECT_EQ(std::tuple(notice.showsLater, notice.showsDownload, notice.showsQuit),
                  std::tuple(row.later, row.download, row.quit));
        EXPECT_EQ(notice.versionLine, QStringLiteral("You're on v2.3 (57) \u00b7 beta"));
    }
}

// Three release rows follow one another on the same overlay, so this also covers a required notice
// turning into an optional one and a dismissed notice coming back for a newer version.
TEST_F(UpdateShellTest, ARequiredUpdateStaysAndAnOptionalOneIsPutOff) {
    attach();
    ASSERT_TRUE(overlay());
    EXPECT_FALSE(overlay()->isVisible());

    // The min_version field is what makes this update required. The next row offers the same 2.4
    // without it and gets Later instead of Quit.
    runReleaseCheck(R"([{"latest_version":"2.4","min_version":"2.0","download_url":"https://corvaneview.com/dl"}])");
    ASSERT_TRUE(overlay()->isVisible());
    // isVisibleTo() asks whether the button itself is hidden within the overlay, whatever the
    // state of the window around it.
    EXPECT_FALSE(overlay()->laterButton()->isVisibleTo(overlay()));
    EXPECT_TRUE(overlay()->quitButton()->isVisibleTo(overlay()));
    // Neither the backdrop nor Download may put a required notice away. The single entry in opened
    // also shows that the backdrop click opens no page.
    clickBackdrop();
    overlay()->downloadButton()->click();
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://corvaneview.com/dl"))}));

    runReleaseCheck(R"([{"latest_version":"2.4","download_url":"https://corvaneview.com/dl"}])");
    ASSERT_TRUE(overlay()->isVisible());
    EXPECT_TRUE(overlay()->laterButton()->isVisibleTo(overlay()));
    EXPECT_FALSE(overlay()->quitButton()->isVisibleTo(overlay()));
    clickBackdrop();
    // The state is cleared at once, but the widget stays visible until its fade ends. That is why
    // info() is checked directly and isVisible() is waited for.
    EXPECT_EQ(checker->update(), std::nullopt);
    EXPECT_EQ(overlay()->info(), std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return !overlay()->isVisible(); }));  // once faded out

    // Download update opens the page and puts an optional notice away.
    runReleaseCheck(R"([{"latest_version":"2.5","download_url":"https://corvaneview.com/dl"}])");
    overlay()->downloadButton()->click();
    EXPECT_EQ(overlay()->info(), std::nullopt);
    // One address comes from the required notice and one from this click. The optional 2.4 was
    // dismissed without opening anything.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(UpdateShellTest, TheBadgeShowsTheFeedsNewerVersionAndStartsACheck) {
    attach(QUrl(server.baseUrl() + QStringLiteral("/appcast.xml")));
    ASSERT_TRUE(badge());
    EXPECT_FALSE(badge()->isVisibleTo(view().sidebar()));

    server.script({test::httpAnswer(200, "<corvane:shortVersionString>2.1</corvane:shortVersionString>")});
    ASSERT_TRUE(test::finish(clients.checkUpdateFeed()));
    EXPECT_TRUE(badge()->isVisibleTo(view().sidebar()));
    EXPECT_EQ(badge()->toolTip(), QStringLiteral("A new version (v2.1) is available \u2014 click to update"));

    // While the check runs the badge is dimmed; its answer comes from the feed.
    server.setHold(true);
    // The answer is queued before the click because the prompt comes up on its own once the feed
    // has answered.
    prompter.answer(QStringLiteral("Later"));
    badge()->click();
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(badge()->isEnabled());
    // The count includes the earlier checkUpdateFeed() request, so the second one belongs to the
    // click. Waiting for it makes sure there is a held request to answer below.
    ASSERT_TRUE(server.waitForRequests(2));
    // The hold ends and the answer is scripted before answerHeld(), so the waiting request
    // receives the 2.1 feed.
    server.setHold(false);
    server.script({test::httpAnswer(200, "<corvane:shortVersionString>2.1</corvane:shortVersionString>")});
    server.answerHeld();
    ASSERT_TRUE(test::waitUntil([&] { return badge()->isEnabled(); }));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("A new version of Corvane View is available"));
}

TEST_F(UpdateShellTest, CheckForUpdatesIsNeverDimmedAndAlwaysAnswered) {
    attach();
    QAction* item = window->commands().action(ui::commands::checkForUpdates);
    ASSERT_TRUE(item);
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        gate.setSignedIn(signedIn);
        EXPECT_TRUE(item->isEnabled());
        prompter.answer(QStringLiteral("OK"));
        // The prompter keeps its list across both passes, so each pass compares with the count it
        // started from.
        const qsizetype before = prompter.asked().size();
        // The prompt is expected as soon as trigger() returns: with no feed there is no request to
        // wait for.
        item->trigger();
        ASSERT_EQ(prompter.asked().size(), before + 1);
        // Without a feed, the package manager is where updates come from.
        EXPECT_EQ(prompter.asked().last().message, QStringLiteral("Updates come from your package manager"));
    }
}
