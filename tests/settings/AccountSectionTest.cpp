// The Account and What's new sections of the settings page: the signed-in rows with the real account client
// against a scripted backend, the fixed rows and links, logging out, and the full change log.
#include "StoreFixture.h"
#include "SettingsPageContextFor.h"
#include "model/ChangeLog.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "services/AppIdentity.h"
#include "services/AuthManager.h"
#include "services/ScriptedServer.h"
#include "services/updates/UpdaterManager.h"
#include "settings/kit/SectionCard.h"
#include "settings/SettingsView.h"
#include "settings/sections/AccountSection.h"
#include "ui/ChangeEntryView.h"
#include "ui/Button.h"
#include "ui/Sheet.h"
#include "ui/account/AccountControls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Stands in for the shell around the settings page. Of the eight requests, only showWelcome leaves
// a trace, a counter; the others are accepted and dropped, so a test can see that a link reached
// the shell without any window opening.
class WelcomeCounter : public ui::ShellRequests {
public:
    void selectSection(ui::AppSection) override {}
    void openSettings(std::optional<ui::SettingsTab>, std::optional<QString>) override {}
    void showCart() override {}
    void showWelcome() override { ++welcomes; }
    void showShortcuts() override {}
    void showHelp() override {}
    void openCrop(const ImageItem&) override {}
    void showNotice(const QString&) override {}
    int welcomes = 0;
};

// Wires a real account client to a scripted backend by building it on m_server's base URL, and
// keeps its tokens in memory. The document, client and shell belong to the fixture and outlive the
// pages, which are locals of a test body and so are gone before TearDown runs.
class AccountSectionTest : public StoreTest {
protected:
    // The base set-up comes first, and the document and the client are made on top of it. The
    // client gets the address of the same preferences that prefs() returns, so a test can look
    // there for what the client keeps.
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        m_store = makeDocument();
        m_auth = std::make_unique<services::AuthManager>(configFor(m_server.baseUrl()),
                                                         std::make_unique<services::MemoryTokenStore>(), &prefs());
        prefs().setValue("vmv.exp.account", true);
        prefs().setValue("vmv.exp.changelog", true);
    }
    // Undoes SetUp in reverse. The client was given a pointer to the preferences, so it goes
    // before the base tears down what lies beneath it.
    void TearDown() override {
        m_auth.reset();
        m_store.reset();
        StoreTest::TearDown();
    }

    // Either pointer may be null: without an account client the page still opens, and without an
    // updater the section has no update switch. The view owns neither, so both must outlive it.
    std::unique_ptr<SettingsView> page(services::AuthManager* auth, services::UpdaterManager* updater = nullptr) {
        SettingsPageContext context = settingsPageContextFor(*m_store, m_shell, auth);
        context.updater = updater;
        auto view = std::make_unique<SettingsView>(std::move(context), SettingsTab::account, std::nullopt);
        view->resize(900, 700);
        return view;
    }
    // The view must hold a card keyed "account" whose content is an AccountSection, as the cast is
    // not checked. The reference points into the view and is valid no longer than the view.
    static AccountSection& account(SettingsView& view) {
        return *qobject_cast<AccountSection*>(view.card("account")->content());
    }
    // Takes one profile row as a JSON object. The ASSERT lines end this helper alone, not the test
    // that called it; a failed sign-in therefore shows up again in the rows checked afterwards.
    void signIn(const QByteArray& profileRow) {
        // Answers are queued in the order the client asks: first the session, then the profile as
        // a list of one row, hence the added brackets. The two may carry different ids; the "Sync
        // ID" row shows the one from the profile.
        m_server.script({httpAnswer(200, R"({"access_token":"a","refresh_token":"r","user":{"id":"user-1"}})"),
                         httpAnswer(200, "[" + profileRow + "]")});
        ASSERT_TRUE(finish(m_auth->signIn("ann@example.test", "secret1")));
        ASSERT_TRUE(m_auth->state().isAuthenticated());
    }

    ScriptedServer m_server;
    std::unique_ptr<store::FolioDocument> m_store;
    std::unique_ptr<services::AuthManager> m_auth;
    WelcomeCounter m_shell;
};

TEST_F(AccountSectionTest, showsTheSignedInAccountAndLogsOut) {
    auto view = page(m_auth.get());
    // Rows read as "label|value". The version is taken from AppIdentity, so a new release does not
    // break the expectation.
    const QString version = "Version|" + services::AppIdentity::current().versionLabel();
    EXPECT_EQ(account(*view).rowTexts(), QStringList{version});  // signed out: no profile rows

    // The rows follow the account while shown; empty names show the e-mail, an empty company no row.
    signIn(R"({"id":"6F1C2B7E-0000-4000-8000-000000000001","email":"ann@example.test","company":""})");
    EXPECT_EQ(account(*view).rowTexts(), (QStringList{"Name|ann@example.test", "Email|ann@example.test",
                                                      "Sync ID|6F1C2B7E-0000-4000-8000-000000000001", version}));
    EXPECT_TRUE(account(*view).syncIDLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Logging out ends the session on the backend as well.
    m_server.script({httpAnswer(204, {})});
    // Counted before the click, so that the wait below ends on the logout request and not on those
    // left from signing in.
    const int sent = int(m_server.requests().size());
    QTest::mouseClick(account(*view).logOutButton(), Qt::LeftButton);
    // Checked before waiting for the backend: the local session, the stored profile and the rows
    // are gone without its answer.
    EXPECT_EQ(m_auth->state().kind, services::AuthState::Kind::needsAuth);
    EXPECT_FALSE(prefs().contains("vmv.auth.profile"));
    EXPECT_EQ(account(*view).rowTexts(), QStringList{version});
    // Stops the test if the request never comes, since last() would then be an earlier request.
    ASSERT_TRUE(m_server.waitForRequests(sent + 1));
    EXPECT_EQ(m_server.requests().last().target, "/auth/v1/logout?scope=local");

    // A new page shows a full profile at once.
    signIn(R"({"id":"user-1","first_name":"Ann","last_name":"Smith","email":"ann@example.test",)"
           R"("company":"North Light"})");
    // This view is built after the sign-in, so its rows come from the state found at construction,
    // not from a change seen while shown. First and last name are joined by a space, and the
    // company now gets its row.
    auto again = page(m_auth.get());
    EXPECT_EQ(account(*again).rowTexts(), (QStringList{"Name|Ann Smith", "Email|ann@example.test",
                                                       "Company|North Light", "Sync ID|user-1", version}));
}

TEST_F(AccountSectionTest, linksOpenTheLegalSheetAndTheWelcomeGuide) {
    auto view = page(nullptr);
    view->show();
    const QList<ui::LinkButton*> links = account(*view).links();
    // The links are read by index below, so a wrong count must end the test here.
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0]->text(), "Privacy Policy");
    EXPECT_EQ(links[1]->text(), "Terms of Use");
    EXPECT_EQ(links[2]->text(), "Show welcome guide");

    links[1]->click();
    EXPECT_EQ(view->showingLegal(), ui::LegalDoc::terms);
    ASSERT_NE(view->legalSheet(), nullptr);
    EXPECT_TRUE(view->legalSheet()->isOpen());
    view->legalSheet()->close();
    // The view's own record of the open document is cleared by closing the sheet, so the two
    // cannot disagree.
    EXPECT_EQ(view->showingLegal(), std::nullopt);

    links[2]->click();
    EXPECT_EQ(m_shell.welcomes, 1);
    // Without an account client "Log out" does nothing.
    account(*view).logOutButton()->click();
}

TEST_F(AccountSectionTest, whatsNewListsTheWholeChangeLog) {
    auto view = page(nullptr);
    SectionCard* changelog = view->card("changelog");
    ASSERT_NE(changelog, nullptr);
    // Compared with changeLog() itself and not with a number, so adding an entry needs no change
    // here.
    EXPECT_EQ(changelog->header()->count(), std::int64_t(changeLog().size()));
    EXPECT_EQ(changelog->content()->findChildren<ui::ChangeEntryView*>().size(), qsizetype(changeLog().size()));
}

TEST_F(AccountSectionTest, installUpdatesAutomaticallyTurnsOnlyTheDownloadsOff) {
    // Declared before the view, so it is destroyed after it; the page keeps using it until then.
    services::UpdaterManager updater(prefs(), std::nullopt, QStringLiteral("1.0"), {});
    auto view = page(m_auth.get(), &updater);
    QCheckBox* toggle = account(*view).autoUpdateSwitch();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), QStringLiteral("Install updates automatically"));
    EXPECT_TRUE(toggle->isChecked());  // switched on once per installation

    toggle->click();
    EXPECT_FALSE(updater.automaticDownloads());
    EXPECT_TRUE(updater.automaticChecks());
    // The second page reads the state back from the updater. It is a temporary that lives to the
    // end of this statement, long enough for the switch to be read.
    EXPECT_FALSE(account(*page(m_auth.get(), &updater)).autoUpdateSwitch()->isChecked());

    EXPECT_FALSE(account(*page(m_auth.get())).autoUpdateSwitch());  // no updater, no switch
}

}  // namespace
}  // namespace corvane::test
