// The updater of a Linux install: its settings once per installation, the user's check against a scripted
// feed with the answers it gives and the lines it logs, and the download page it will open.
#include "services/updates/UpdaterManager.h"
#include "../ScriptedServer.h"
#include "../TricklingServer.h"
#include "services/updates/UpdateFeed.h"
#include "support/EventWaits.h"

#include "platform/Log.h"
#include "platform/Prompter.h"
#include "support/TestEnvironment.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;

namespace {

// Drives an UpdaterManager with its outside effects replaced by recorders: the hooks count
// activations and collect opened pages and reported lines, while a scripted prompter answers the
// dialogs. A test builds the manager, with a feed address or without one, starts a check and then
// compares the dialogs, pages and lines. Checks against a feed run asynchronously, so a test waits
// on canCheckForUpdates before it reads the outcome or starts another. The preferences belong to
// the fixture and are shared by the managers made in one test, which lets a second manager stand
// for a relaunch.
class UpdaterManagerTest : public test::IsolatedTest {
protected:
    // The hooks capture the fixture, so a manager must not outlive it; the tests keep theirs in
    // local variables.
    UpdaterManager::Hooks hooks() {
        UpdaterManager::Hooks h;
        h.activate = [this] { ++activated; };
        h.openUrl = [this](const QUrl& url) {
            opened << url;
            // Reports success as if a browser had opened, which openDownloadPage passes on to its
            // caller.
            return true;
        };
        // Kind and context are checked right here for each reported line, so the tests need to
        // compare only the messages.
        h.report = [this](const QString& kind, const QString& message, const QString& context) {
            EXPECT_EQ(kind, QStringLiteral("error"));
            EXPECT_TRUE(context.isEmpty());
            lines << message;
        };
        return h;
    }
    // The running version is fixed at 2.0: a feed offering 2.1 has an update, and one offering 2.0
    // has none.
    std::unique_ptr<UpdaterManager> manager(std::optional<QUrl> feed = std::nullopt) {
        return std::make_unique<UpdaterManager>(prefs(), feed, QStringLiteral("2.0"), hooks());
    }
    // Created on first use and then reused, so what one manager stores is there for the next.
    platform::Preferences& prefs() {
        if (!m_prefs) m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        return *m_prefs;
    }
    static QByteArray feedOf(const QByteArray& version, const QByteArray& link) {
        return test::httpAnswer(200,
                                "<rss><item><corvane:shortVersionString>" + version +
                                    "</corvane:shortVersionString><link>" + link + "</link></item></rss>",
                                "application/rss+xml");
    }

    int activated = 0;
    QList<QUrl> opened;
    QStringList lines;

private:
    std::unique_ptr<platform::Preferences> m_prefs;
};

}  // namespace

// The first manager finds no marker in the preferences, switches both settings on and writes the
// marker.
TEST_F(UpdaterManagerTest, SwitchesAutomaticUpdatesOnOnceAndKeepsTheChoiceAfterwards) {
    auto first = manager();
    EXPECT_TRUE(first->automaticChecks());
    EXPECT_TRUE(first->automaticDownloads());
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("vmv.autoUpdateConfigured")));

    first->setAutomaticDownloads(false);
    EXPECT_FALSE(first->automaticDownloads());
    EXPECT_TRUE(first->automaticChecks());

    // With the marker present the defaults are not applied again. If they were, the download
    // setting turned off above would come back on.
    auto relaunched = manager();
    EXPECT_FALSE(relaunched->automaticDownloads());
    EXPECT_TRUE(relaunched->automaticChecks());
}

TEST_F(UpdaterManagerTest, TheUsersCheckTellsWhatTheFeedOffers) {
    test::ScriptedServer server;
    const QUrl feed(server.baseUrl() + QStringLiteral("/appcast.xml"));
    auto updater = manager(feed);
    platform::ScriptedPrompter prompter;
    // One answer per dialog, in the order of the three checks; the first accepts the download and
    // the others dismiss a notice.
    prompter.answer(QStringLiteral("Download update")).answer(QStringLiteral("OK")).answer(QStringLiteral("OK"));
    // Against the running 2.0 these are a newer version, an equal one and a server error.
    server.script({feedOf("2.1", "https://corvaneview.com/download"), feedOf("2.0", "https://corvaneview.com/download"),
                   test::httpAnswer(500, "garbage", "text/plain")});

    for (int i = 0; i < 3; ++i) {
        updater->checkForUpdates();
        // The check is still under way when the call returns. Without the wait that follows, the
        // next round would be told that a check is already running.
        EXPECT_FALSE(updater->canCheckForUpdates());
        ASSERT_TRUE(test::waitUntil([&] { return updater->canCheckForUpdates(); }));
    }
    EXPECT_EQ(activated, 3);
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("A new version of Corvane View is available"));
    // Only the accepted offer opens a page, although the second feed carries the same link.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://corvaneview.com/download"))}));
    EXPECT_EQ(prompter.asked()[1].message, QStringLiteral("No update available"));
    EXPECT_EQ(prompter.asked()[2].message, QStringLiteral("Couldn't check for updates"));
    // The first check adds two lines, the second one and the third two, which makes five: finding
    // nothing newer is a normal end and is not reported beyond its start.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("Updater: user check started"), QStringLiteral("Updater: found 2.1 (2.1)"),
                           QStringLiteral("Updater: user check started"), QStringLiteral("Updater: user check started"),
                           QStringLiteral("Updater: check ended without update: The update feed could not be read.")}));
}

TEST_F(UpdaterManagerTest, ASecondRequestWhileCheckingIsAnsweredWithoutASecondCheck) {
    test::ScriptedServer server;
    // The held answer keeps the first check open for as long as the test needs.
    server.setHold(true);
    auto updater = manager(QUrl(server.baseUrl() + QStringLiteral("/appcast.xml")));
    platform::ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("OK"));
    updater->checkForUpdates();
    ASSERT_TRUE(server.waitForRequests(1));
    updater->checkForUpdates();
    // Asserted without waiting, because the second request is answered inside the call itself.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Already checking for updates"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("Corvane View is checking for (or downloading) an update right now. Give it a moment "
                             "\u2014 if an update is ready you'll be asked to install it."));
    EXPECT_EQ(lines.last(), QStringLiteral("Updater: user check while session in progress"));
    // The second call got its dialog without sending anything to the server.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdaterManagerTest, WithoutAFeedTheCheckSendsThePersonToThePackageManagerAndLogsNothing) {
    auto updater = manager();
    platform::ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("OK")).answer(QStringLiteral("OK"));
    // No wait is needed between the rounds: without a feed there is nothing to fetch, and each
    // call ends with its dialog.
    for (int i = 0; i < 2; ++i) updater->checkForUpdates();
    EXPECT_EQ(activated, 2);
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Updates come from your package manager"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("This copy of Corvane View is updated by the system's package manager (or whoever "
                             "installed it). Check for a newer version there."));
    // Having no feed is a normal way to be installed, so the dialog must not look like a failure.
    EXPECT_NE(prompter.asked()[0].style, platform::PromptStyle::Warning);
    EXPECT_EQ(lines, QStringList()) << "no row goes to the backend's error table";
    EXPECT_TRUE(updater->canCheckForUpdates());
}

TEST_F(UpdaterManagerTest, AHugeOrEndlessFeedEndsTheCheckWithoutReadingItAll) {
    using Answer = test::TricklingServer::Answer;
    // A usable version and page come first, so a reader that stopped at the first match would
    // offer 2.1. The test expects an error instead, which shows that the size limit rules over
    // what was already received.
    const QByteArray item =
        "<rss><item><corvane:shortVersionString>2.1</corvane:shortVersionString>"
        "<link>https://corvaneview.com/download</link></item>";
    Answer huge;  // the version at its start, then 500 MB of release notes
    huge.contentType = "application/rss+xml";
    huge.prefix = item;
    huge.suffix = "</rss>";
    huge.length = 500LL * 1024 * 1024;
    huge.chunk = 64 * 1024;
    Answer endless = huge;
    // A negative length stands for a body without an end, so here the client has to be the one
    // that stops.
    endless.length = -1;
    for (const auto& [name, answer] : {std::pair{"500 MB", huge}, std::pair{"endless", endless}}) {
        SCOPED_TRACE(name);
        test::TricklingServer server([&](const QByteArray&, const QByteArray&) { return answer; });
        auto updater = manager(QUrl(server.baseUrl() + QStringLiteral("/appcast.xml")));
        platform::ScriptedPrompter prompter;
        prompter.answer(QStringLiteral("OK"));
        // The lines belong to the fixture and would otherwise carry over from the first round.
        lines.clear();
        updater->checkForUpdates();
        ASSERT_TRUE(test::waitUntil([&] { return updater->canCheckForUpdates(); })) << "the check ended";
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Couldn't check for updates"));
        EXPECT_EQ(prompter.asked()[0].informativeText, QStringLiteral("The answer is larger than 1 MB"));
        EXPECT_EQ(lines.last(), QStringLiteral("Updater: check ended without update: The answer is larger than 1 MB"));
        // The client has to close the connection itself; ending the check while the download ran
        // on would not be enough.
        EXPECT_TRUE(test::waitUntil([&] { return server.hangUps() == 1; }));
        // The bound is far above the 1 MB limit because the server can push data into network
        // buffers before it notices the hang-up, yet far below the 500 MB on offer.
        EXPECT_LT(server.bodyBytesSent(), 64LL * 1024 * 1024);
    }
}

TEST(UpdateFeedFetch, AFeedThatTricklesOnEndsAtTheDeadline) {
    test::TricklingServer::Answer trickle;
    trickle.prefix = "<rss><item>";
    // Data keeps coming every 50 ms, so a limit on silence would not end this fetch; the 500 ms
    // must cover the whole answer, about ten such intervals.
    trickle.interval = std::chrono::milliseconds(50);
    test::TricklingServer server([&](const QByteArray&, const QByteArray&) { return trickle; });
    QNetworkAccessManager network;
    auto task =
        fetchFeed(network, QUrl(server.baseUrl() + QStringLiteral("/appcast.xml")), std::chrono::milliseconds(500));
    ASSERT_TRUE(test::finish(task));
    // Stops the test here if a value came back, since there would be no error to read below.
    ASSERT_FALSE(task.result().has_value());
    EXPECT_EQ(task.result().error(), QStringLiteral("The answer did not arrive within 0.5 seconds"));
}

TEST_F(UpdaterManagerTest, OpensOnlyHttpsDownloadPages) {
    auto updater = manager();
    platform::LogCapture log;
    EXPECT_TRUE(updater->openDownloadPage(QUrl(QStringLiteral("https://corvaneview.com/download"))));
    for (const char* refused : {"http://corvaneview.com/download", "file:///usr/bin/xterm", "javascript:alert(1)"})
        EXPECT_FALSE(updater->openDownloadPage(QUrl(QString::fromLatin1(refused)))) << refused;
    // The refused addresses never reached the openUrl hook; the one page is the https address.
    EXPECT_EQ(opened.size(), 1);
    // One line for each of the three refusals, and none for the page that was opened.
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: download page refused (not https): ")));
}
