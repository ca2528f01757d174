// The sign-in screen: its enabling rule, what it sends, how it follows the account client's busy state
// and messages, the legal sheet, the cover that puts it up and takes it away, and pictures of it for a
// person to look at (written to $CORVANE_GALLERY_DIR, else the temporary folder).
#include "services/AuthManager.h"
#include "services/ScriptedServer.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"
#include "support/TestPaths.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/Sheet.h"
#include "ui/Theme.h"
#include "ui/account/AccountControls.h"
#include "ui/account/AuthCover.h"
#include "ui/account/AuthGateView.h"
#include "ui/account/LegalView.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iostream>

using namespace corvane;
using namespace corvane::ui;
using corvane::services::AuthManager;
using corvane::services::AuthState;
using corvane::test::httpAnswer;

namespace {

using corvane::test::galleryPath;

// Gives each test an account client that talks to a scripted server, with its tokens in memory and
// its preferences under the test's own root. A test either builds an AuthGateView directly on that
// client, which is enough for the form, or calls showWindow() to have the screen put up and taken
// away by the cover.
class AuthScreenTest : public test::IsolatedTest {
protected:
    // The base set-up comes first, before root() is used for the preferences file. The client's
    // base URL is the scripted server's, so what it sends can be read back there.
    void SetUp() override {
        test::IsolatedTest::SetUp();
        applyTheme(*qApp);
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        services::BackendConfig config;
        config.baseUrl = m_server.baseUrl();
        config.publishableKey = "cv_publishable_testkey_0000000000000000000000";
        m_auth = std::make_unique<AuthManager>(config, std::make_unique<services::MemoryTokenStore>(), m_prefs.get());
    }
    // The window goes before the account client because its cover was built on a reference to that
    // client. The base class tears down last, once nothing of the test's own window or client is
    // left.
    void TearDown() override {
        m_window.reset();
        m_auth.reset();
        test::IsolatedTest::TearDown();
    }
    // The token store is new and empty, so restoring a session ends in the state that asks for a
    // sign-in. Under a shown cover this is also the moment its gate comes into being.
    void toNeedsAuth() {
        auto task = m_auth->restoreSession();
        ASSERT_TRUE(test::finish(task));
        ASSERT_EQ(m_auth->state(), AuthState::needsAuth());
    }
    /// A 1100 × 720 main window whose content the cover lies over.
    AuthCover* showWindow() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 720);
        m_window->setAutoFillBackground(true);
        // The window is the cover's parent and deletes it, so tests hold the returned pointer
        // without owning it. The cover has no gate until the account state asks for one, so gate()
        // is null if toNeedsAuth() has not run.
        auto* cover = new AuthCover(*m_auth, m_window.get());
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return cover;
    }
    // Replaces what the field held, then sends real key events, so the text takes the same way
    // into the form as a person's typing. To add to a field instead, the tests call keyClicks()
    // directly.
    void type(QLineEdit* field, const QString& text) {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Meets the whole sign-up rule: both names, an @ in the address, seven password characters and
    // a ticked box. The company is filled although the rule does not ask for it. The box is
    // clicked rather than set, so this counts on a fresh form, in sign-up mode and unticked.
    void fillValidSignUp(AuthGateView& gate) {
        type(gate.firstNameField(), QStringLiteral("Ann"));
        type(gate.lastNameField(), QStringLiteral("Lee"));
        type(gate.companyField(), QStringLiteral("Lee Portrait Studio"));
        type(gate.emailField(), QStringLiteral("ann@leestudio.test"));
        type(gate.passwordField(), QStringLiteral("secret1"));
        QTest::mouseClick(gate.agreementBox(), Qt::LeftButton);
    }
    /// What a form holds.
    struct Form {
        // The tests fill this by position, so the order of the members is part of its use: two
        // neighbouring texts swapped here would still compile and quietly test another form.
        AuthGateMode mode = AuthGateMode::signUp;
        QString first, last, email, company, password;
        bool agreed = false;
    };
    // Goes through the state's setters without any key events, so it serves a bare AuthGateState
    // as well as one behind a view. It sets all of a form's values, so nothing is left over from
    // the form before.
    static void fill(AuthGateState& state, const Form& form) {
        state.setMode(form.mode);
        state.setFirstName(form.first);
        state.setLastName(form.last);
        state.setEmail(form.email);
        state.setCompany(form.company);
        state.setPassword(form.password);
        state.setAgreedToTerms(form.agreed);
    }
    void snapshot(const QString& name) {
        // Lets pending events such as layout and repainting run before the grab. The picture is of
        // m_window, so showWindow() must have been called.
        QTest::qWait(50);
        const QImage image = m_window->grab().toImage();
        const QString path = galleryPath(name);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        std::cout << "sign-in screen picture: " << path.toStdString() << "\n";
    }
    /// Sends the form with the submit button and waits for the account client to take `answer`.
    void submitAnswered(AuthGateView& gate, const QByteArray& answer) {
        // The answer is in place before the click, so it is there when the request arrives. The
        // wait works because a request turns busy on at once: were that to happen later, the wait
        // would end before anything had been sent.
        m_server.script({answer});
        QTest::mouseClick(gate.submitButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !m_auth->busy(); }));
    }
    // Requests count from 0 in the order they arrived, so wait for the request before asking for
    // its body. A body that is not JSON gives an empty object, whose values then read as empty
    // texts.
    QJsonObject sentBody(int index) const {
        return QJsonDocument::fromJson(m_server.requests().at(index).body).object();
    }

    test::ScriptedServer m_server;
    // The account client is given a plain pointer to these preferences, so they are declared
    // before it and thereby destroyed after it.
    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<AuthManager> m_auth;
    // Stays null in tests that build the gate themselves.
    std::unique_ptr<QWidget> m_window;
};

}  // namespace

// Logging in needs an @ and six password characters; signing up also needs two names that are not
// blank and the ticked box. Spaces count in a password but not as a name, and the company is empty
// even in the rows that pass. Length is counted in characters as a person sees them: a thumb with
// its skin tone takes four UTF-16 units, so left(20) keeps five of the six thumbs, and 20 units
// are still one character short.
TEST_F(AuthScreenTest, EnablingRule) {
    toNeedsAuth();
    const QString six = QStringLiteral("abcdef");
    const struct Row {
        const char* name;
        AuthGateMode mode;
        QString first, last, email, company, password;
        bool agreed, enabled;
    } rows[] = {
        {"log in: @ anywhere and six characters",
         AuthGateMode::logIn,
         {},
         {},
         QStringLiteral("@"),
         {},
         six,
         false,
         true},
        {"log in: no @", AuthGateMode::logIn, {}, {}, QStringLiteral("ann.example.test"), {}, six, false, false},
        {"log in: five characters",
         AuthGateMode::logIn,
         {},
         {},
         QStringLiteral("a@b"),
         {},
         QStringLiteral("abcde"),
         false,
         false},
        {"log in: six spaces count",
         AuthGateMode::logIn,
         {},
         {},
         QStringLiteral("a@b"),
         {},
         QStringLiteral("      "),
         false,
         true},
        {"log in: six characters of twelve units",
         AuthGateMode::logIn,
         {},
         {},
         QStringLiteral("a@b"),
         {},
         QStringLiteral("👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽").left(20),
         false,
         false},
        {"sign up: all valid",
         AuthGateMode::signUp,
         QStringLiteral("Ann"),
         QStringLiteral("Lee"),
         QStringLiteral("a@b"),
         {},
         six,
         true,
         true},
        {"sign up: box unticked",
         AuthGateMode::signUp,
         QStringLiteral("Ann"),
         QStringLiteral("Lee"),
         QStringLiteral("a@b"),
         {},
         six,
         false,
         false},
        {"sign up: first name of blanks",
         AuthGateMode::signUp,
         QStringLiteral(" \t "),
         QStringLiteral("Lee"),
         QStringLiteral("a@b"),
         {},
         six,
         true,
         false},
        {"sign up: last name of blanks",
         AuthGateMode::signUp,
         QStringLiteral("Ann"),
         QStringLiteral("\t"),
         QStringLiteral("a@b"),
         {},
         six,
         true,
         false},
        {"sign up: no @",
         AuthGateMode::signUp,
         QStringLiteral("Ann"),
         QStringLiteral("Lee"),
         QStringLiteral("ab"),
         {},
         six,
         true,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new state for each row, so no row can pass or fail by what an earlier one left behind.
        AuthGateState state(*m_auth);
        fill(state, {row.mode, row.first, row.last, row.email, row.company, row.password, row.agreed});
        // Both answers agree here because no request is running; a busy client is the business of
        // a later test.
        EXPECT_EQ(state.canSubmit(), row.enabled);
        EXPECT_EQ(state.submitEnabled(), row.enabled);
    }
}

TEST_F(AuthScreenTest, AnInvalidFormIsToldOnlyByTheDimmedButton) {
    toNeedsAuth();
    const QString six = QStringLiteral("abcdef");
    const QString ok = QStringLiteral("ann@example.test");
    const QString ann = QStringLiteral("Ann");
    const QString lee = QStringLiteral("Lee");
    const AuthGateMode signUp = AuthGateMode::signUp;
    const AuthGateMode logIn = AuthGateMode::logIn;
    // The first form lacks everything. Each of the others breaks a single condition: a blank first
    // name, no @, five characters, an unticked box, then for logging in no @ and no password.
    const Form invalid[] = {
        {signUp, {}, {}, {}, {}, {}, false},
        {signUp, QStringLiteral(" "), lee, ok, {}, six, true},
        {signUp, ann, lee, QStringLiteral("ann.example.test"), {}, six, true},
        {signUp, ann, lee, ok, {}, QStringLiteral("abcde"), true},
        {signUp, ann, lee, ok, {}, six, false},
        {logIn, {}, {}, QStringLiteral("ann"), {}, six, false},
        {logIn, {}, {}, ok, {}, {}, false},
    };
    AuthCover* cover = showWindow();
    AuthGateView& gate = *cover->gate();
    // The texts the card shows whatever the form holds: header, agreement and footer.
    const auto shownTexts = [&] {
        // Looks at all labels in the gate, so a hint added anywhere, a banner included, would
        // change the list. Sorting makes the comparison independent of the order in which the
        // labels are found.
        QStringList texts;
        for (QLabel* label : gate.findChildren<QLabel*>())
            if (label->isVisibleTo(&gate) && !label->text().isEmpty()) texts << label->text();
        texts.sort();
        return texts;
    };
    // A valid form in each mode gives the texts to compare with; the two modes show different
    // ones. The button is checked first, since a form that was not valid would make a useless
    // yardstick.
    fill(gate.state(), {signUp, ann, lee, ok, {}, six, true});
    ASSERT_TRUE(gate.submitButton()->isEnabled());
    const QStringList validSignUp = shownTexts();
    fill(gate.state(), {logIn, {}, {}, ok, {}, six, false});
    ASSERT_TRUE(gate.submitButton()->isEnabled());
    const QStringList validLogIn = shownTexts();
    for (const Form& form : invalid) {
        SCOPED_TRACE(form.email.toStdString() + " / " + form.password.toStdString());
        fill(gate.state(), form);
        EXPECT_FALSE(gate.submitButton()->isEnabled());
        EXPECT_DOUBLE_EQ(gate.submitButton()->drawnOpacity(), 0.5);
        EXPECT_EQ(shownTexts(), form.mode == signUp ? validSignUp : validLogIn) << "no line tells what is missing";
    }
}

TEST_F(AuthScreenTest, TypingKeepsTheBannersAndOnlyAModeChangeEmptiesThem) {
    toNeedsAuth();
    AuthGateView gate(*m_auth);
    fillValidSignUp(gate);
    const QString created = QStringLiteral("Account created. Check your email to confirm it, then log in.");
    const struct Row {
        const char* name;
        QByteArray answer;
        // The gate is not shown in this test, so isVisible() would be false for any banner.
        // isVisibleTo() asks instead whether the banner would show if the gate did.
        QWidget* banner;
    } rows[] = {
        {"the backend's refusal", httpAnswer(400, R"({"msg":"User already registered"})"), gate.errorBanner()},
        {"the confirmation notice", httpAnswer(200, R"({"id":"u1"})"), gate.infoBanner()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Changes nothing for the first row and comes back from logging in for the second. The
        // form is still valid then: the typing below only lengthens texts, and a change of mode
        // keeps them and the tick.
        gate.state().setMode(AuthGateMode::signUp);
        submitAnswered(gate, row.answer);
        ASSERT_TRUE(row.banner->isVisibleTo(&gate));
        // The person types on (the address corrected, the password for the log-in that follows) and
        // can still read the banner.
        QTest::keyClicks(gate.emailField(), QStringLiteral("x"));
        QTest::keyClicks(gate.passwordField(), QStringLiteral("y"));
        QTest::keyClicks(gate.firstNameField(), QStringLiteral("z"));
        EXPECT_TRUE(row.banner->isVisibleTo(&gate));
        EXPECT_TRUE(m_auth->errorMessage().has_value() || m_auth->infoMessage() == created);
        // The messages must be gone from the account client itself and not merely hidden by the
        // view, so both are looked at.
        gate.state().setMode(AuthGateMode::logIn);
        EXPECT_FALSE(m_auth->errorMessage().has_value());
        EXPECT_FALSE(m_auth->infoMessage().has_value());
        EXPECT_FALSE(row.banner->isVisibleTo(&gate));
    }
}

TEST_F(AuthScreenTest, AMessageBelongsToTheLastRequestOnly) {
    toNeedsAuth();
    AuthGateView gate(*m_auth);
    fillValidSignUp(gate);

    // A refusal goes when the next request starts.
    submitAnswered(gate, httpAnswer(400, R"({"msg":"Unable to validate email address: invalid format"})"));
    EXPECT_TRUE(gate.errorBanner()->isVisibleTo(&gate));

    // A reset notice goes when the next request starts, whatever that one ends with.
    gate.state().setMode(AuthGateMode::logIn);
    QTest::mouseClick(gate.forgotPasswordLink(), Qt::LeftButton);
    // Waits for idle as well as for the notice, because the submit button ignores a click while a
    // request is running and the next step needs that click.
    ASSERT_TRUE(test::waitUntil([&] { return m_auth->infoMessage().has_value() && !m_auth->busy(); }));
    submitAnswered(gate, httpAnswer(500));
    EXPECT_EQ(m_auth->errorMessage(), QStringLiteral("HTTP 500"));
    EXPECT_FALSE(m_auth->infoMessage().has_value());
    EXPECT_FALSE(gate.infoBanner()->isVisibleTo(&gate));

    // Two requests at once: the sign-in started first and answers with an error; the reset started after it
    // is the last request, so only its notice shows, and the screen stays busy until both are done.
    m_server.setHold(true);
    // The server's list keeps the requests of the earlier steps, so the waits below count on from
    // here.
    const int before = int(m_server.requests().size());
    QTest::mouseClick(gate.submitButton(), Qt::LeftButton);
    // The sign-in must have arrived before the reset is sent. The scripted answers are given out
    // in order, and the refusal has to go to the sign-in and the 200 to the reset.
    ASSERT_TRUE(m_server.waitForRequests(before + 1));
    QTest::mouseClick(gate.forgotPasswordLink(), Qt::LeftButton);
    ASSERT_TRUE(m_server.waitForRequests(before + 2));
    EXPECT_FALSE(m_auth->errorMessage().has_value());
    m_server.script({httpAnswer(400, R"({"error_description":"Invalid login credentials"})"), httpAnswer(200)});
    m_server.answerHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !m_auth->busy(); }));
    // The refusal came for the older request, so it is dropped; shown, it would stand beside a
    // notice that answers something else.
    EXPECT_FALSE(m_auth->errorMessage().has_value());
    EXPECT_EQ(m_auth->infoMessage(),
              QStringLiteral("If that email has an account, a password-reset link is on its way."));
}

TEST_F(AuthScreenTest, ReturnInTheEmailFieldSubmitsTooWhenTheFormMaySend) {
    toNeedsAuth();
    AuthGateView gate(*m_auth);
    gate.state().setMode(AuthGateMode::logIn);
    type(gate.emailField(), QStringLiteral("ann@example.test"));
    // Return follows the same rule as the button: with the password missing it must send nothing.
    QTest::keyClick(gate.emailField(), Qt::Key_Return);
    // A request starts busy at once, and it stays busy until the request is answered.
    EXPECT_FALSE(m_auth->busy()) << "no password yet";

    type(gate.passwordField(), QStringLiteral("secret1"));
    m_server.script({httpAnswer(400, R"({"error_description":"Invalid login credentials"})")});
    QTest::keyClick(gate.emailField(), Qt::Key_Return);
    ASSERT_TRUE(m_server.waitForRequests(1));
    EXPECT_TRUE(m_server.requests().first().target.startsWith("/auth/v1/token?grant_type=password"));
    ASSERT_TRUE(test::waitUntil([&] { return !m_auth->busy(); }));
    // A single request in all shows that the first Return sent nothing, not even late.
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(AuthScreenTest, SubmitSendsTrimmedTextsAndTheUntouchedPassword) {
    toNeedsAuth();
    AuthGateView gate(*m_auth);
    type(gate.firstNameField(), QStringLiteral(" Ann\t"));
    type(gate.lastNameField(), QStringLiteral("Lee "));
    type(gate.emailField(), QStringLiteral("  ann@example.test "));
    // Six spaces are long enough to pass. Trimmed like the other texts, they would reach the
    // server as an empty password, which the check on the sent body would catch.
    type(gate.passwordField(), QStringLiteral("      "));
    // Valid but unticked: Return in the password field sends nothing.
    EXPECT_FALSE(gate.submitButton()->isEnabled());
    EXPECT_DOUBLE_EQ(gate.submitButton()->drawnOpacity(), 0.5);
    QTest::keyClick(gate.passwordField(), Qt::Key_Return);
    EXPECT_FALSE(m_auth->busy()) << "nothing sent";

    QTest::mouseClick(gate.agreementBox(), Qt::LeftButton);
    EXPECT_TRUE(gate.submitButton()->isEnabled());
    EXPECT_DOUBLE_EQ(gate.submitButton()->drawnOpacity(), 1.0);
    m_server.script({httpAnswer(200, R"({"id":"u1"})")});  // waits for the e-mail confirmation
    QTest::keyClick(gate.passwordField(), Qt::Key_Return);
    ASSERT_TRUE(m_server.waitForRequests(1));
    const QJsonObject body = sentBody(0);
    EXPECT_EQ(body.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.test"));
    EXPECT_EQ(body.value(QStringLiteral("password")).toString(), QStringLiteral("      "));
    const QJsonObject data = body.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("first_name")).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(data.value(QStringLiteral("last_name")).toString(), QStringLiteral("Lee"));
    // A company that was left out and one sent as an empty text both read as empty here, so this
    // holds for either.
    EXPECT_EQ(data.value(QStringLiteral("company")).toString(), QString());
    ASSERT_TRUE(test::waitUntil([&] { return !m_auth->busy(); }));
    EXPECT_EQ(m_server.requests().size(), 1);
    EXPECT_TRUE(gate.infoBanner()->isVisibleTo(&gate));
    EXPECT_EQ(gate.infoLabel()->text(),
              QStringLiteral("Account created. Check your email to confirm it, then log in."));
    EXPECT_EQ(gate.emailField()->text(), QStringLiteral("  ann@example.test "));  // nothing cleared

    // Switching to "Log in" empties the banner and keeps what was typed.
    QTest::mouseClick(gate.modePicker(), Qt::LeftButton, {}, gate.modePicker()->segmentRect(1).center().toPoint());
    EXPECT_EQ(gate.state().mode(), AuthGateMode::logIn);
    EXPECT_FALSE(m_auth->infoMessage().has_value());
    EXPECT_FALSE(gate.infoBanner()->isVisibleTo(&gate));
    EXPECT_EQ(gate.emailField()->text(), QStringLiteral("  ann@example.test "));
    EXPECT_EQ(gate.passwordField()->text(), QStringLiteral("      "));
    EXPECT_EQ(gate.submitButton()->text(), QStringLiteral("Log in"));
    // What the form shows follows the mode: the company belongs to signing up, the reset link to
    // logging in.
    EXPECT_FALSE(gate.companyField()->isVisibleTo(&gate));
    EXPECT_TRUE(gate.forgotPasswordLink()->isVisibleTo(&gate));
}

TEST_F(AuthScreenTest, BusyKeepsFullOpacityAndIgnoresClicks) {
    toNeedsAuth();
    AuthGateView gate(*m_auth);
    gate.state().setMode(AuthGateMode::logIn);
    type(gate.emailField(), QStringLiteral("ann@example.test"));
    type(gate.passwordField(), QStringLiteral("secret1"));
    // Held requests stay unanswered, which keeps the client busy for as long as the checks need.
    m_server.setHold(true);
    QTest::mouseClick(gate.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(m_server.waitForRequests(1));
    EXPECT_TRUE(m_auth->busy());
    EXPECT_TRUE(gate.submitButton()->isBusy());
    // The button is disabled here just as with an invalid form, but drawn differently: full
    // opacity means busy, 0.5 means the form may not be sent.
    EXPECT_FALSE(gate.submitButton()->isEnabled());
    EXPECT_DOUBLE_EQ(gate.submitButton()->drawnOpacity(), 1.0);
    // Neither way of submitting may start a second sign-in. The second request to arrive is
    // therefore the password reset, as its target shows.
    QTest::mouseClick(gate.submitButton(), Qt::LeftButton);
    QTest::keyClick(gate.passwordField(), Qt::Key_Return);
    // A password reset may still start, and is answered by the client.
    QTest::mouseClick(gate.forgotPasswordLink(), Qt::LeftButton);
    ASSERT_TRUE(m_server.waitForRequests(2));
    EXPECT_TRUE(m_server.requests().last().target.startsWith("/auth/v1/recover"));
    // Idle again once both are answered: anything else the clicks had sent would have reached the server.
    m_server.setHold(false);
    m_server.script({httpAnswer(400, R"({"error_description":"Invalid login credentials"})"), httpAnswer(200)});
    m_server.answerHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !m_auth->busy(); }));
    EXPECT_EQ(m_server.requests().size(), 2);
}

TEST_F(AuthScreenTest, ForgotPasswordWithAnEmptyFieldShowsTheClientsMessage) {
    toNeedsAuth();
    AuthGateView gate(*m_auth);
    gate.state().setMode(AuthGateMode::logIn);
    // Put there by hand so that the click has something to clear: the client's complaint about the
    // empty field must replace the older notice, and no request may go out.
    m_auth->setInfoMessage(QStringLiteral("stale notice"));
    QTest::mouseClick(gate.forgotPasswordLink(), Qt::LeftButton);
    EXPECT_EQ(gate.errorLabel()->text(), QStringLiteral("Enter your account email first."));
    EXPECT_TRUE(gate.errorBanner()->isVisibleTo(&gate));
    EXPECT_FALSE(gate.infoBanner()->isVisibleTo(&gate));
    EXPECT_TRUE(m_server.requests().isEmpty());

    // Both messages at once: red above green.
    m_auth->setInfoMessage(QStringLiteral("If that email has an account, a password-reset link is on its way."));
    gate.resize(1100, 720);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    EXPECT_TRUE(gate.errorBanner()->isVisible() && gate.infoBanner()->isVisible());
    // Positions need a real layout, hence the shown gate. Mapping each banner's corner into the
    // gate makes the two comparable whatever their parents are, and the smaller y is the higher
    // one.
    EXPECT_LT(gate.errorBanner()->mapTo(&gate, QPoint()).y(), gate.infoBanner()->mapTo(&gate, QPoint()).y());
}

TEST_F(AuthScreenTest, LegalSheetOpensAndClosesWithTheFormIntact) {
    toNeedsAuth();
    AuthCover* cover = showWindow();
    AuthGateView* gate = cover->gate();
    ASSERT_NE(gate, nullptr);
    type(gate->emailField(), QStringLiteral("ann@example.test"));
    QTest::mouseClick(gate->termsLink(), Qt::LeftButton);
    // The open document is kept in the form's state and the sheet follows it. Closing has to empty
    // both, or the state would go on naming a document that is no longer on screen.
    EXPECT_EQ(gate->state().showingLegal(), LegalDoc::terms);
    ASSERT_NE(gate->legalSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gate->legalSheet()));
    auto* legal = qobject_cast<LegalView*>(gate->legalSheet()->content());
    ASSERT_NE(legal, nullptr);
    EXPECT_EQ(legal->doc(), LegalDoc::terms);
    QTest::mouseClick(legal->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(gate->state().showingLegal().has_value());
    EXPECT_EQ(gate->legalSheet(), nullptr);
    EXPECT_EQ(gate->emailField()->text(), QStringLiteral("ann@example.test"));
    EXPECT_EQ(gate->state().mode(), AuthGateMode::signUp);

    QTest::mouseClick(gate->privacyLink(), Qt::LeftButton);
    ASSERT_NE(gate->legalSheet(), nullptr);
    gate->legalSheet()->reject();  // Escape, or the window's close box
    EXPECT_FALSE(gate->state().showingLegal().has_value());
}

TEST_F(AuthScreenTest, AnAccountEstablishedUnderTheLegalSheetTakesSheetAndScreenAway) {
    toNeedsAuth();
    AuthCover* cover = showWindow();
    // A QPointer turns null when its object is deleted, so the checks at the end tell a screen
    // that is really gone from one that is only hidden.
    QPointer<AuthGateView> gate = cover->gate();
    ASSERT_TRUE(gate);
    fillValidSignUp(*gate);
    // Signing up uses three answers: one with the tokens, a 201, and the row with the person's
    // name. The log-in in the next test gets by with two, without the 201.
    m_server.script({httpAnswer(200, R"({"access_token":"a","refresh_token":"r","user":{"id":"u1"}})"), httpAnswer(201),
                     httpAnswer(200, R"([{"id":"u1","first_name":"Ann"}])")});
    QTest::mouseClick(gate->termsLink(), Qt::LeftButton);
    QPointer<Sheet> sheet = gate->legalSheet();
    ASSERT_TRUE(sheet);
    // The form went off just before the terms were opened; the account arrives while they are read.
    gate->state().submit();
    ASSERT_TRUE(test::waitUntil([&] { return m_auth->state().isAuthenticated(); }));
    EXPECT_FALSE(gate);
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(cover->isHidden());
}

TEST_F(AuthScreenTest, TheCoverFollowsTheAccountState) {
    AuthCover* cover = showWindow();
    // No session has been restored yet, so the cover shows that it is loading and has no form to
    // offer.
    EXPECT_TRUE(cover->isLoadingShown());
    EXPECT_EQ(cover->gate(), nullptr);
    EXPECT_EQ(cover->geometry(), m_window->rect());

    toNeedsAuth();
    ASSERT_NE(cover->gate(), nullptr);
    EXPECT_FALSE(cover->isLoadingShown());
    // Good only until the sign-in succeeds, when the cover deletes this gate; after that the gate
    // has to be asked for again.
    AuthGateView* first = cover->gate();
    type(first->emailField(), QStringLiteral("ann@example.test"));
    first->state().setMode(AuthGateMode::logIn);

    // Signed in: the screen goes. Signed out again: a fresh one, in sign-up mode with empty fields.
    m_server.script({httpAnswer(200, R"({"access_token":"a","refresh_token":"r","user":{"id":"u1"}})"),
                     httpAnswer(200, R"([{"id":"u1","first_name":"Ann"}])")});
    type(first->passwordField(), QStringLiteral("secret1"));
    QTest::keyClick(first->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return m_auth->state().isAuthenticated(); }));
    EXPECT_EQ(cover->gate(), nullptr);
    EXPECT_TRUE(cover->isHidden());

    m_auth->signOut();
    // The new gate is there as soon as signOut() returns, with no wait. Its mode tells it from the
    // old one, which was left in log-in mode.
    ASSERT_NE(cover->gate(), nullptr);
    EXPECT_FALSE(cover->isHidden());
    EXPECT_EQ(cover->gate()->state().mode(), AuthGateMode::signUp);
    EXPECT_TRUE(cover->gate()->emailField()->text().isEmpty());

    m_window->resize(900, 640);
    // The cover takes its new size from the window's resize, which may arrive with a later event,
    // so this waits rather than compares at once.
    EXPECT_TRUE(test::waitUntil([&] { return cover->geometry() == QRect(0, 0, 900, 640); }));
    EXPECT_EQ(cover->geometry(), m_window->rect());
    EXPECT_EQ(cover->gate()->geometry(), cover->rect());
}

// The pictures are compared with nothing. What can fail here is the card's and the sheet's
// measurements, a step on the way, or the saving of a file.
TEST_F(AuthScreenTest, Pictures) {
    toNeedsAuth();
    AuthCover* cover = showWindow();
    AuthGateView* gate = cover->gate();
    ASSERT_NE(gate, nullptr);
    const QMargins margins = gate->card()->body()->contentsMargins();
    // The 420 is the width left for the form inside the card, so the body's margins are taken off
    // first.
    EXPECT_EQ(gate->card()->width() - margins.left() - margins.right(), 420);
    EXPECT_TRUE(gate->card()->geometry().intersects(gate->rect()));
    snapshot(QStringLiteral("signin-create-account-empty.png"));

    fillValidSignUp(*gate);
    snapshot(QStringLiteral("signin-create-account-filled.png"));

    gate->state().setMode(AuthGateMode::logIn);
    // Set after the change of mode, which would have emptied them.
    m_auth->setErrorMessage(QStringLiteral("Invalid login credentials"));
    m_auth->setInfoMessage(QStringLiteral("If that email has an account, a password-reset link is on its way."));
    snapshot(QStringLiteral("signin-log-in-messages.png"));

    m_auth->setErrorMessage(std::nullopt);
    m_auth->setInfoMessage(std::nullopt);
    // Without the hold the answer might come before the picture of the busy button is taken.
    m_server.setHold(true);
    QTest::mouseClick(gate->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(m_server.waitForRequests(1));
    snapshot(QStringLiteral("signin-log-in-busy.png"));

    QTest::mouseClick(gate->modePicker(), Qt::LeftButton, {}, gate->modePicker()->segmentRect(0).center().toPoint());
    QTest::mouseClick(gate->privacyLink(), Qt::LeftButton);
    ASSERT_NE(gate->legalSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gate->legalSheet()));
    // The sheet is a window of its own and does not appear in a grab of the main window, so it is
    // grabbed by itself. The sign-in is still held at this point and stays unanswered when
    // TearDown() takes the window and the client away.
    const QImage sheet = gate->legalSheet()->grab().toImage();
    EXPECT_EQ(gate->legalSheet()->content()->size(), QSize(560, 620));
    ASSERT_TRUE(sheet.save(galleryPath(QStringLiteral("signin-privacy-sheet.png"))));
}
