// Alerts and panels: the scripted fakes answer as scripted and record what was asked; the widget alert
// answers clicks, Return and Escape as the prompt's roles say; dismissals never pick an action.
#include "platform/FileChooser.h"
#include "platform/Log.h"
#include "platform/Prompter.h"
#include "ui/AlertDialog.h"
#include "ui/Button.h"
#include "ui/WidgetFileChooser.h"
#include "ui/WidgetPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane::platform;

namespace {

// The tests below expect answers as indexes into this list: 0 is Save, 1 is Don't Save and 2 is
// Cancel.
Prompt savePrompt() {
    return Prompt{QStringLiteral("Save the current Folio?"),
                  QStringLiteral("You have unsaved photo and cart work. Save it before opening this Folio?"),
                  {{QStringLiteral("Save"), PromptRole::Default},
                   {QStringLiteral("Don't Save"), PromptRole::Normal},
                   {QStringLiteral("Cancel"), PromptRole::Cancel}}};
}

}  // namespace

// Checks the rule twice for a row: on the prompt itself, and through a prompter that has no answer
// scripted.
TEST(DialogServicesTest, DismissalAnswersTheCancelButtonNeverAnAction) {
    struct Row {
        const char* what;
        QList<PromptButton> buttons;
        int dismiss;
    };
    // The role decides, not the position: Cancel is found at index 2 as well as at 0. A lone
    // button is its own dismissal even with the Default role, while two buttons without a Cancel
    // give -1, which is no button at all.
    const Row rows[] = {
        {"no buttons: the implied OK", {}, 0},
        {"one button", {{QStringLiteral("Close"), PromptRole::Default}}, 0},
        {"cancel last", savePrompt().buttons, 2},
        {"cancel first",
         {{QStringLiteral("Keep"), PromptRole::Cancel}, {QStringLiteral("Remove"), PromptRole::Destructive}},
         0},
        {"no cancel among two",
         {{QStringLiteral("A"), PromptRole::Default}, {QStringLiteral("B"), PromptRole::Normal}},
         -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Prompt prompt{QStringLiteral("Message"), {}, row.buttons};
        EXPECT_EQ(prompt.dismissIndex(), row.dismiss);
        // Made anew for a row and installed by its constructor, so Prompter::instance() below is
        // this fake with an empty script.
        ScriptedPrompter fake;
        EXPECT_EQ(Prompter::instance().ask(prompt), row.dismiss) << "an empty script dismisses";
    }
}

TEST(DialogServicesTest, ScriptedPrompterAnswersInOrderAndRecords) {
    ScriptedPrompter fake;
    // Four ways to script an answer: by button text, by index, as a dismissal, and by a text that
    // savePrompt() does not have.
    fake.answer(QStringLiteral("Don't Save")).answerIndex(0).dismiss().answer(QStringLiteral("No such button"));
    Prompter& prompter = Prompter::instance();
    // Stops here if the fake is not installed, since the questions below would go to another
    // prompter.
    ASSERT_EQ(&prompter, &fake);

    EXPECT_EQ(prompter.ask(savePrompt()), 1);
    EXPECT_EQ(prompter.ask(savePrompt()), 0);
    EXPECT_EQ(prompter.ask(savePrompt()), 2);
    EXPECT_EQ(prompter.ask(savePrompt()), 2) << "an unknown text answers as a dismissal";
    // The text is kept, so that a misspelt answer can be told from a planned dismissal, which
    // gives the same index 2.
    EXPECT_EQ(fake.unmatched(), QList<QString>{QStringLiteral("No such button")});
    // The unmatched answer counts as used too: four answers for four questions.
    EXPECT_EQ(fake.pending(), 0);
    ASSERT_EQ(fake.asked().size(), 4);
    EXPECT_EQ(fake.asked().front().message, QStringLiteral("Save the current Folio?"));
}

// confirm() turns the chosen index into a bool: true for the action button, false for a dismissal.
TEST(DialogServicesTest, ConfirmAndInformHelpers) {
    ScriptedPrompter fake;
    fake.answer(QStringLiteral("Empty")).dismiss();
    Prompter& prompter = Prompter::instance();
    // The last argument marks the action as destructive, which shows below as the role of button
    // 0. The caller names no Cancel button; confirm() adds it as the second.
    EXPECT_TRUE(prompter.confirm(QStringLiteral("Empty the recycle bin?"), {}, QStringLiteral("Empty"), true));
    EXPECT_FALSE(prompter.confirm(QStringLiteral("Empty the recycle bin?"), {}, QStringLiteral("Empty"), true));
    const Prompt& asked = fake.asked().front();
    ASSERT_EQ(asked.buttons.size(), 2);
    EXPECT_EQ(asked.buttons[0].role, PromptRole::Destructive);
    EXPECT_EQ(asked.buttons[1].text, QStringLiteral("Cancel"));
    EXPECT_EQ(asked.buttons[1].role, PromptRole::Cancel);

    // The two confirmations have used up the script, so this message is answered by the dismissal
    // of an empty one.
    prompter.inform(QStringLiteral("Nothing new to import"),
                    QStringLiteral("All 3 chosen photos are already in this Folio."));
    // Asks for the effective buttons, which include the OK implied when a prompt lists none.
    EXPECT_EQ(fake.asked().back().effectiveButtons().size(), 1);
    EXPECT_EQ(fake.asked().back().effectiveButtons().front().text, QStringLiteral("OK"));
}

TEST(DialogServicesTest, FakesInstallThemselvesAndRestoreWhatTheyReplaced) {
    // Taken before a fake exists, to compare with what is installed once the fakes are gone.
    Prompter* headless = &Prompter::instance();
    FileChooser* headlessChooser = &FileChooser::instance();
    {
        // The fakes must go in the reverse order of their making, as these scopes ensure: inner
        // puts back outer, and outer puts back the headless prompter.
        ScriptedPrompter outer;
        {
            ScriptedPrompter inner;
            EXPECT_EQ(&Prompter::instance(), &inner);
        }
        EXPECT_EQ(&Prompter::instance(), &outer);
        ScriptedFileChooser chooser;
        EXPECT_EQ(&FileChooser::instance(), &chooser);
    }
    EXPECT_EQ(&Prompter::instance(), headless);
    EXPECT_EQ(&FileChooser::instance(), headlessChooser);
    // Without a user the headless services choose nothing, and say so in the log.
    LogCapture log;
    // Index 2 is Cancel, the same answer a dismissal of this prompt gives.
    EXPECT_EQ(Prompter::instance().ask(savePrompt()), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: prompt without a prompter: Save the current Folio?")));
    EXPECT_TRUE(FileChooser::instance().chooseToOpen({}).isEmpty());
    EXPECT_FALSE(FileChooser::instance().chooseToSave({}).has_value());
}

TEST(DialogServicesTest, ScriptedFileChooserAnswersAndRecords) {
    ScriptedFileChooser fake;
    // The empty list is an answer as well: it stands for a person who cancels the panel.
    fake.openAnswer({QStringLiteral("/photos/a.jpg"), QStringLiteral("/photos/b.jpg")}).openAnswer({});
    fake.saveAnswer(QStringLiteral("/orders/Smith.cvf")).saveAnswer(std::nullopt);
    FileChooser& chooser = FileChooser::instance();

    OpenRequest open;
    open.message = QStringLiteral("Choose photos");
    open.multiple = true;
    open.extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    EXPECT_EQ(chooser.chooseToOpen(open).size(), 2);
    EXPECT_TRUE(chooser.chooseToOpen(open).isEmpty());
    // The caller sees the same empty list for a scripted cancel and for a script that has run out.
    EXPECT_TRUE(chooser.chooseToOpen(open).isEmpty()) << "an exhausted script cancels";

    SaveRequest save;
    save.suggestedName = QStringLiteral("Smith");
    save.extensions = {QStringLiteral("cvf")};
    EXPECT_EQ(chooser.chooseToSave(save), std::optional<QString>(QStringLiteral("/orders/Smith.cvf")));
    EXPECT_FALSE(chooser.chooseToSave(save).has_value());
    // The third request finds no answer left and comes back without a path, like the scripted
    // nullopt before it.
    EXPECT_FALSE(chooser.chooseToSave(save).has_value());

    // Cancelled requests are recorded too, so three calls leave three entries.
    ASSERT_EQ(fake.openRequests().size(), 3);
    EXPECT_EQ(fake.openRequests().front().message, QStringLiteral("Choose photos"));
    EXPECT_EQ(fake.saveRequests().size(), 3);
    EXPECT_EQ(fake.pending(), 0);
}

// A name keeps its ending if the list has it, whatever the case; otherwise the extension is added,
// not swapped, so "order.pdf" becomes "order.pdf.cvf". The dot in the folder "/a.b" does not count
// as an ending, and an empty list leaves the name alone.
TEST(DialogServicesTest, SavedNamesGetAnAllowedExtension) {
    const struct {
        const char* path;
        QStringList extensions;
        const char* expected;
    } rows[] = {
        {"/a/Smith", {"cvf"}, "/a/Smith.cvf"},
        {"/a/Smith.cvf", {"cvf"}, "/a/Smith.cvf"},
        {"/a/Smith.CVF", {"cvf"}, "/a/Smith.CVF"},
        {"/a/order.pdf", {"cvf"}, "/a/order.pdf.cvf"},
        {"/a/photo.jpeg", {"jpg", "jpeg"}, "/a/photo.jpeg"},
        {"/a/any", {}, "/a/any"},
        {"/a.b/name", {"xml"}, "/a.b/name.xml"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(withAllowedExtension(QString::fromLatin1(row.path), row.extensions),
                  QString::fromLatin1(row.expected))
            << row.path;
    // A letter becomes a bracket pair of both cases, so the pattern also matches "JPG" where file
    // names are compared by case. Digits have no case and stay as they are, as in "mp3" and "7z"
    // below.
    EXPECT_EQ(corvane::ui::WidgetFileChooser::nameFilters({QStringLiteral("jpg"), QStringLiteral("jpeg")}),
              QStringList{QStringLiteral("Files (*.[jJ][pP][gG] *.[jJ][pP][eE][gG])")});
    EXPECT_EQ(corvane::ui::WidgetFileChooser::nameFilters({QStringLiteral("mp3"), QStringLiteral("7z")}),
              QStringList{QStringLiteral("Files (*.[mM][pP]3 *.7[zZ])")});
    EXPECT_TRUE(corvane::ui::WidgetFileChooser::nameFilters({}).isEmpty());
}

TEST(DialogServicesTest, AlertAnswersClicksReturnAndEscape) {
    enum class Action { ClickDontSave, Return, Escape, CloseWindow };
    const struct {
        Action action;
        int expected;
    } rows[] = {{Action::ClickDontSave, 1}, {Action::Return, 0}, {Action::Escape, 2}, {Action::CloseWindow, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.action));
        // An answer closes the dialog, so a row needs its own.
        corvane::ui::AlertDialog dialog(savePrompt());
        dialog.show();
        // Mouse and key events are sent only once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        switch (row.action) {
            case Action::ClickDontSave:
                QTest::mouseClick(dialog.button(1), Qt::LeftButton);
                break;
            case Action::Return:
                QTest::keyClick(&dialog, Qt::Key_Return);
                break;
            case Action::Escape:
                QTest::keyClick(&dialog, Qt::Key_Escape);
                break;
            case Action::CloseWindow:
                // Closing the window without a button must give Cancel's index 2, just as Escape
                // does.
                dialog.close();
                break;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.choice(), row.expected);
    }
}

TEST(DialogServicesTest, AnAlertWithNoActiveWindowSitsOnTheMainWindow) {
    // A Folio handed in by a second launch fails to open while another application is in front: the alert
    // must still belong to the main window rather than float in the middle of the screen.
    QMainWindow window;
    window.show();
    // A second top-level window that is not a QMainWindow: an alert placed on it would show that
    // the main window was not picked.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    corvane::ui::WidgetPrompter prompter;
    // The prompter is a local object, so the previous one has to be put back before this test
    // returns.
    Prompter* previous = Prompter::setInstance(&prompter);
    // Starts as the wrong window, so the last check fails if the timer below does not run.
    QWidget* parent = &other;
    // Queued before inform(), which blocks in the alert's own event loop. The timer fires inside
    // that loop, notes the alert's parent and closes the alert; without the close, inform() would
    // not return.
    QTimer::singleShot(0, [&parent] {
        QWidget* alert = QApplication::activeModalWidget();
        parent = alert ? alert->parentWidget() : nullptr;
        if (alert) alert->close();
    });
    Prompter::instance().inform(QStringLiteral("Folio"), QStringLiteral("That file could not be opened as a Folio."));
    Prompter::setInstance(previous);
    EXPECT_EQ(parent, &window);
}

TEST(DialogServicesTest, AnAlertShowsEveryLineOfALongMessage) {
    const Prompt prompt{
        QStringLiteral("Clear cart"),
        QStringLiteral("Remove all 3 items and any payments from this order? The customer details and "
                       "notes are kept."),
        {{QStringLiteral("Clear cart"), PromptRole::Destructive}, {QStringLiteral("Cancel"), PromptRole::Cancel}}};
    corvane::ui::AlertDialog dialog(prompt);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // Only a label that wraps has a height that depends on the width it was given.
        if (!label->wordWrap()) continue;
        SCOPED_TRACE(label->text().toStdString());
        // A label lower than its text needs at this width would cut off the last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
}
