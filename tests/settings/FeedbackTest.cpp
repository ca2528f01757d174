// Sending feedback: the row and request the backend gets and how its answers are judged, and the page's
// feedback form with its sending state, result line and signature.
#include "StoreFixture.h"
#include "SettingsPageContextFor.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "services/Feedback.h"
#include "services/ScriptedServer.h"
#include "settings/kit/SectionCard.h"
#include "support/LocaleScope.h"
#include "settings/SettingsView.h"
#include "settings/sections/FeedbackForm.h"
#include "settings/sections/FeedbackSection.h"
#include "ui/Button.h"
#include "ui/account/AccountControls.h"
#include "ui/section/NoShellRequests.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPromise>

namespace corvane::test {
namespace {

using namespace corvane::settings;
using services::BackendError;
using SendResult = std::expected<void, BackendError>;

// Covers sending feedback at two levels. The first test posts through the real network code to a
// scripted local server and checks the request and how each answer is judged. The form tests put a
// recording sender in place of the network: pressing the button adds the arguments to m_sent and
// leaves a promise open, and answer() later settles it, so the state in between can be checked. A
// send therefore has to come before each answer().
TEST(SendFeedback, postsOneRowAndJudgesTheAnswer) {
    ScriptedServer server;
    QNetworkAccessManager network;
    const services::AppIdentity identity = services::AppIdentity::of("2.4.1", "57");
    struct Row {
        const char* what;
        QByteArray answer;
        std::optional<BackendError> expected;  ///< none: sent
    };
    // A refusal's body becomes the error message. When the body is empty, as in the 503 case,
    // "Send failed" takes its place.
    const Row rows[] = {
        {"created", httpAnswer(201), std::nullopt},
        {"refused with a reason", httpAnswer(400, "bad row", "text/plain"), BackendError{"Feedback", 400, "bad row"}},
        {"refused without one", httpAnswer(503), BackendError{"Feedback", 503, "Send failed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server.script({row.answer});
        const auto sent = services::sendFeedback(network, configFor(server.baseUrl()), "Love it\n", "Ann Smith",
                                                 "ann@example.test", identity);
        // The result is read only after the future has finished, since QFuture::result() blocks
        // while there is none.
        ASSERT_TRUE(finish(sent));
        if (row.expected)
            EXPECT_EQ(sent.result(), SendResult(std::unexpected(*row.expected)));
        else
            EXPECT_TRUE(sent.result().has_value());
    }
    // The three sends had the same input, so the first request speaks for them all.
    const ReceivedRequest& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/rest/v1/app_feedback");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Prefer"), "return=minimal");
    EXPECT_EQ(request.header("apikey"), kTestPublishableKey);
    // Compared byte for byte, so key order and spacing count too. The \n inside the raw string is
    // the JSON escape, a backslash and an n. The middle dot's two UTF-8 bytes need an ordinary
    // literal, because raw strings do not process \x escapes.
    EXPECT_EQ(request.body, QByteArray(R"({"name":"Ann Smith","email":"ann@example.test","message":"Love it\n",)"
                                       R"("app_version":"v2.4.1 (57) )"
                                       "\xC2\xB7"
                                       R"( beta"})"));

    // Nobody listening: a failure all the same.
    const auto refused = services::sendFeedback(network, configFor(QString("http://127.0.0.1:%1").arg(closedPort())),
                                                "x", "", "", identity);
    // A connection that is never made still has to finish the future with an error, or the form
    // would stay in its sending state.
    ASSERT_TRUE(finish(refused));
    EXPECT_FALSE(refused.result().has_value());
}

// Opens the account page with the feedback section showing and a sender the test controls. Nothing
// reaches the network, and each send stays in flight until answer() is called.
class FeedbackFormTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        m_store = makeDocument();
        // Set before the page is made, so that the section starts open. A closed card has no
        // content, and section() would then dereference null.
        prefs().setValue("vmv.exp.feedback", true);
        SettingsPageContext context = settingsPageContextFor(*m_store, m_shell);
        m_page = std::make_unique<SettingsView>(std::move(context), SettingsTab::account, std::nullopt);
        // Each send waits for the test to answer it.
        m_page->pageObject<FeedbackForm>().setSender(
            [this](const QString& message, const QString& name, const QString& email) {
                m_sent << QStringList{message, name, email};
                // Each send replaces the promise, so only the latest one can be answered. Dropping
                // an unfinished QPromise cancels its future, so a test should answer one send
                // before it starts the next.
                m_answer = std::make_unique<QPromise<SendResult>>();
                m_answer->start();
                return m_answer->future();
            });
    }
    void TearDown() override {
        // The page was built on the store, so it goes first.
        m_page.reset();
        m_store.reset();
        StoreTest::TearDown();
    }
    // Looked up on each call rather than kept, because closing the section removes its content and
    // opening it again makes a new one. The section must be open.
    FeedbackSection& section() { return *qobject_cast<FeedbackSection*>(m_page->card("feedback")->content()); }
    // Needs a send before it, since m_answer is null until the sender has run. An empty SendResult
    // means success.
    void answer(SendResult result) {
        m_answer->addResult(result);
        m_answer->finish();
        QCoreApplication::processEvents();  // the answer's continuation, queued
    }

    std::unique_ptr<store::FolioDocument> m_store;
    ui::NoShellRequests m_shell;
    std::unique_ptr<SettingsView> m_page;
    std::unique_ptr<QPromise<SendResult>> m_answer;
    QList<QStringList> m_sent;
};

TEST_F(FeedbackFormTest, sendsTheTrimmedTextAndTellsHowItWent) {
    // Spaces and tabs are trimmed before the text is judged, so this counts as nothing to send.
    section().editor()->setPlainText(" \t ");
    EXPECT_FALSE(section().sendButton()->isEnabled());
    section().editor()->setPlainText("\t Crop is great \n ");
    ASSERT_TRUE(section().sendButton()->isEnabled());

    section().sendButton()->click();
    // Unsigned (nobody signed in); spaces and tabs trimmed, the line break kept.
    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_EQ(m_sent[0], (QStringList{"Crop is great \n", "", ""}));
    // The button stays off while a send is in flight, so a second press cannot post the message
    // twice.
    EXPECT_FALSE(section().sendButton()->isEnabled());
    EXPECT_FALSE(section().spinner()->isHidden());
    EXPECT_TRUE(section().resultLabel()->isHidden());

    answer(std::unexpected(BackendError{"Feedback", 500, "Send failed"}));
    EXPECT_EQ(section().resultLabel()->text(), "Couldn't send right now \u2014 please try again.");
    // A failure leaves the text as typed, with the outer spaces the sent copy lost, ready for
    // another try.
    EXPECT_EQ(section().editor()->toPlainText(), "\t Crop is great \n ");
    EXPECT_TRUE(section().sendButton()->isEnabled());

    // Pressing again clears the old line first; success empties the editor.
    section().sendButton()->click();
    EXPECT_TRUE(section().resultLabel()->isHidden());
    answer({});
    EXPECT_EQ(section().resultLabel()->text(), "Thanks! Your feedback was sent.");
    EXPECT_EQ(section().editor()->toPlainText(), "");
    EXPECT_FALSE(section().sendButton()->isEnabled());
    EXPECT_TRUE(section().spinner()->isHidden());
}

// The feedback table stores at most 100,000 characters as the database counts them (code points: an emoji
// beyond the first plane is one, though two UTF-16 units). A longer message is not sent, and the section says by
// how much it is over; the text stays as typed.
TEST_F(FeedbackFormTest, takesNoMoreThanTheFeedbackTableStores) {
    const QString emoji = QStringLiteral("\U0001F600");
    // Exactly at the limit in code points: limit - 1 letters and one emoji. In UTF-16 units it is
    // limit + 1, so a check on QString::size() would wrongly refuse it.
    const QString whole = QString(services::kFeedbackMessageLimit - 1, u'a') + emoji;
    const struct Row {
        const char* what;
        QString text;
        const char* notice;  ///< none: it can be sent
    } rows[] = {
        {"at the bound", whole, nullptr},
        {"at the bound, with spaces and tabs around it", " \t" + whole + "\t ", nullptr},
        {"one over", whole + u'b',
         "This is 1 character longer than feedback can hold (100,000). Shorten it to send it."},
        {"two emoji over", whole + emoji + emoji,
         "This is 2 characters longer than feedback can hold (100,000). Shorten it to send it."},
    };
    // Fixes the digit grouping, so that the expected "100,000" has its comma on a machine with any
    // locale.
    const test::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        section().editor()->setPlainText(row.text);
        EXPECT_EQ(section().sendButton()->isEnabled(), !row.notice);
        EXPECT_EQ(section().lengthLabel()->isHidden(), !row.notice);
        if (row.notice) {
            EXPECT_EQ(section().lengthLabel()->text().toStdString(), row.notice);
        }
        // Clicking a disabled QPushButton-style button does nothing, so the rows over the limit
        // add no entry to m_sent.
        section().sendButton()->click();
        EXPECT_EQ(m_sent.size(), row.notice ? 0 : 1);
        if (!row.notice) {
            // Taking the entry out leaves m_sent empty for the next row. The length is the limit
            // for the padded row too, which shows that trimming comes before counting.
            EXPECT_EQ(services::feedbackMessageLength(m_sent.takeFirst().first()), services::kFeedbackMessageLimit);
            // Answered with a failure on purpose: success would empty the editor and break the
            // check below. Some answer is needed, or the next row would find the form still
            // sending.
            answer(std::unexpected(BackendError{"Feedback", 500, "Send failed"}));
        }
        EXPECT_EQ(section().editor()->toPlainText(), row.text) << "nothing typed is lost";
    }
}

TEST_F(FeedbackFormTest, typedTextOutlastsTheSectionClosing) {
    section().editor()->setPlainText("\n");  // a line break alone is something to send
    EXPECT_TRUE(section().sendButton()->isEnabled());
    m_page->flags().toggle("feedback");
    // The editor is gone along with the content, so the text that comes back must have been held
    // outside the section's widgets.
    EXPECT_EQ(m_page->card("feedback")->content(), nullptr);
    m_page->flags().toggle("feedback");
    EXPECT_EQ(section().editor()->toPlainText(), "\n");
}

}  // namespace
}  // namespace corvane::test
