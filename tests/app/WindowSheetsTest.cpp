// The welcome, What's New and help sheets over a real main window: what their buttons and keys do, what
// they list, and the manual compiled in.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/MainWindow.h"
#include "app/shell/sheets/HelpTopics.h"
#include "app/shell/sheets/HelpView.h"
#include "app/shell/sheets/OnboardingView.h"
#include "app/shell/sheets/WhatsNewView.h"
#include "ui/Button.h"
#include "ui/ChangeEntryView.h"
#include "ui/Sheet.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/MenuCommands.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using app::ShellSheet;

namespace {

// findChildren() searches the whole tree below the widget and includes hidden labels, so a text
// found here exists in the sheet but isn't necessarily in view.
QStringList labelTexts(QWidget* widget) {
    QStringList all;
    for (QLabel* label : widget->findChildren<QLabel*>()) all << label->text();
    return all;
}

// The fixture opens a window whose web page action is recorded instead of starting a browser. The
// tests then reach each sheet through content().
class WindowSheetsTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        app::AppMenuActions actions;
        // The lambda reads browser when it is called, so a test can set it to false after the
        // window is open and get the failure path.
        actions.openWebPage = [this](const QString& url) {
            opened << url;
            return browser;
        };
        openWindow(actions);
    }
    // Gives null when the sheet doesn't exist, isn't open or holds another kind of content. One
    // ASSERT_TRUE on the result therefore covers all three before the test goes on.
    template <class View>
    View* content(ShellSheet which) {
        ui::Sheet* sheet = view().sheet(which);
        return sheet && sheet->isOpen() ? qobject_cast<View*>(sheet->content()) : nullptr;
    }

    QStringList opened;
    // What openWebPage reports back: true for a page that opened, false for a desktop without a
    // browser.
    bool browser = true;
};

// Each pass presses one of the three buttons on a freshly shown sheet. All of them must close it
// and store the seen flag; only then do they differ in where they lead.
TEST_F(WindowSheetsTest, WelcomeButtonsCloseFirstMarkItSeenAndLeadOn) {
    // The counter runs on across the passes. Import is the last button, so the expected values are
    // 0, 0 and 1.
    int imports = 0;
    QObject owner;
    window->commands().handle(ui::commands::importImages, &owner, [&] {
        // The sheet is gone before the import panel would open.
        EXPECT_FALSE(view().isSheetShown(ShellSheet::onboarding));
        ++imports;
    });
    for (const int button : {0, 1, 2}) {
        SCOPED_TRACE(button);
        // The flag is removed on each pass, or the value stored by the previous button would let
        // the later check pass without this click having done anything.
        prefs().remove(QStringLiteral("vmv.onboarded"));
        // Settings are left on another tab with a scroll target, and then a section is chosen to
        // leave them. The second button must therefore really switch to the products tab and drop
        // the old "tags" target, not merely show settings again.
        view().openSettings(app::SettingsTab::display, QStringLiteral("tags"));
        view().chooseSection(app::AppSection::show);
        view().showWelcome();
        auto* sheet = content<app::OnboardingView>(ShellSheet::onboarding);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->size(), app::OnboardingView::kSize);
        EXPECT_TRUE(labelTexts(sheet).contains(QStringLiteral("Drag in a folder, or use Import (Ctrl+I).")));

        // The order of this array gives the loop's numbers their meaning: 0 starts, 1 leads to the
        // product settings and 2 imports.
        QAbstractButton* buttons[] = {sheet->getStartedButton(), sheet->setUpProductsButton(),
                                      sheet->importPhotosButton()};
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        EXPECT_FALSE(view().isSheetShown(ShellSheet::onboarding));
        EXPECT_TRUE(prefs().boolValue(QStringLiteral("vmv.onboarded")));
        EXPECT_EQ(view().showingSettings(), button == 1);
        if (button == 1) {
            EXPECT_EQ(view().settingsTab(), app::SettingsTab::products);
            // A leftover target would scroll the products tab towards a place that belongs to the
            // display tab.
            EXPECT_FALSE(view().settingsScroll().has_value());
        }
        EXPECT_EQ(imports, button == 2 ? 1 : 0);
    }
}

// Keys must do what the Get Started button does: close the sheet, mark it seen and lead nowhere
// else. The import handler is there only to show that it isn't called.
TEST_F(WindowSheetsTest, WelcomeTakesReturnAndEscapeAsGetStarted) {
    int imports = 0;
    QObject owner;
    window->commands().handle(ui::commands::importImages, &owner, [&] { ++imports; });
    // Qt reports the main Return key and the keypad's Enter as different keys, the latter with the
    // keypad modifier, so each needs its own row.
    const struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                {"Escape", Qt::Key_Escape, Qt::NoModifier}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prefs().remove(QStringLiteral("vmv.onboarded"));
        view().showWelcome();
        ui::Sheet* sheet = view().sheet(ShellSheet::onboarding);
        ASSERT_TRUE(content<app::OnboardingView>(ShellSheet::onboarding));
        // The key goes where the window system would send it: the widget that has the focus in the sheet.
        QWidget* focused = sheet->focusWidget() ? sheet->focusWidget() : sheet;
        // With no focused child the sheet itself receives the key, so the test holds whether or
        // not a button takes the focus on opening.
        QTest::keyClick(focused, row.key, row.modifiers);
        EXPECT_FALSE(view().isSheetShown(ShellSheet::onboarding));
        EXPECT_TRUE(prefs().boolValue(QStringLiteral("vmv.onboarded"))) << "closed as its button closes it";
        EXPECT_FALSE(view().showingSettings());
        EXPECT_EQ(imports, 0);
    }
}

// The first start shows the sheet because nothing is stored yet. Pressing the button stores the
// flag, which the second window then finds in the same preferences.
TEST_F(WindowSheetsTest, WelcomeShowsOnceAtStartUpAndAgainOnRequest) {
    view().startWorkingLife(nullptr);
    EXPECT_TRUE(view().isSheetShown(ShellSheet::onboarding));
    QTest::mouseClick(content<app::OnboardingView>(ShellSheet::onboarding)->getStartedButton(), Qt::LeftButton);

    // The next launch: not again; the request shows it all the same and closing keeps it seen.
    openWindow();
    // A new window stands in for a new launch: the view is rebuilt while the preferences stay, so
    // only the stored flag can hold the sheet back.
    view().startWorkingLife(nullptr);
    EXPECT_FALSE(view().isSheetShown(ShellSheet::onboarding));
    // showWelcome() ignores the flag that startWorkingLife() obeys, which is how a user can see
    // the sheet again.
    view().showWelcome();
    ASSERT_TRUE(view().isSheetShown(ShellSheet::onboarding));
    QTest::mouseClick(content<app::OnboardingView>(ShellSheet::onboarding)->getStartedButton(), Qt::LeftButton);
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("vmv.onboarded")));
}

TEST_F(WindowSheetsTest, WhatsNewListsItsEntriesWithVersionLinesOnlyWhenSeveral) {
    // Picks entries from the real change log in the order the versions are given. A version
    // missing from the log is skipped without a failure, so list.size() counts what was found and
    // not what was asked for.
    const auto entries = [](std::initializer_list<const char*> versions) {
        std::vector<ChangeEntry> list;
        for (const char* version : versions)
            for (const ChangeEntry& entry : changeLog())
                if (entry.version == QLatin1String(version)) list.push_back(entry);
        return list;
    };
    // The first list holds 1.61 alone and the second runs back to 1.56, which gives both the plain
    // layout and one with several entries.
    for (const auto& list : {entries({"1.61"}), entries({"1.61", "1.60", "1.59", "1.58", "1.57", "1.56"})}) {
        SCOPED_TRACE(list.size());
        view().showWhatsNew(list);
        auto* sheet = content<app::WhatsNewView>(ShellSheet::whatsNew);
        ASSERT_TRUE(sheet);
        const QStringList texts = labelTexts(sheet);
        EXPECT_TRUE(texts.contains(QStringLiteral("Updated to v1.61")));
        EXPECT_EQ(sheet->findChildren<ui::ChangeEntryView*>().size(), qsizetype(list.size()));
        // Both sides are booleans, so this checks two things: the version line is present with
        // several entries and absent with one, where the title already names the version.
        EXPECT_EQ(texts.contains(QStringLiteral("Version 1.61")), list.size() > 1);
        // Only the newest entry's changes are compared text by text; for the rest the number of
        // entry views has to do.
        for (const QString& change : list.front().changes) EXPECT_TRUE(texts.contains(change));
        EXPECT_EQ(sheet->width(), app::WhatsNewView::kWidth);
        // The list may grow only up to its limit, however many entries it is given.
        EXPECT_LE(sheet->list()->height(), app::WhatsNewView::kListMaxHeight);
        QTest::keyClick(view().sheet(ShellSheet::whatsNew), Qt::Key_Return);
        EXPECT_FALSE(view().isSheetShown(ShellSheet::whatsNew));
    }
    // An empty list must leave the sheet closed. The loop has just closed it, so a sheet found
    // here would be a new one.
    view().showWhatsNew({});
    EXPECT_FALSE(view().isSheetShown(ShellSheet::whatsNew)) << "nothing new, no sheet";
}

TEST_F(WindowSheetsTest, ALongChangeWrapsInsideTheSheet) {
    ChangeEntry entry;
    entry.version = QStringLiteral("2.0");
    // The phrase has 36 characters, so twelve of them make 432, or 431 once trimmed. That is far
    // more than one line of the sheet can hold.
    entry.changes = {QString(QStringLiteral("A change described at great length, ")).repeated(12).trimmed()};
    view().showWhatsNew({entry});
    auto* sheet = content<app::WhatsNewView>(ShellSheet::whatsNew);
    ASSERT_TRUE(sheet);
    // Lets the pending layout run. Before it the label's width and height needn't be the final
    // ones measured below.
    QApplication::processEvents();
    // The label is found by its exact text, so a change that was shortened or split over several
    // labels would leave this null and stop the test.
    QLabel* text = nullptr;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->text() == entry.changes.front()) text = label;
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->wordWrap());
    // Maps the label's right edge into the sheet's coordinates, because its own x says nothing
    // about the margins of the widgets around it.
    EXPECT_LE(text->mapTo(sheet, QPoint(text->width(), 0)).x(), app::WhatsNewView::kWidth);
    EXPECT_GT(text->height(), 3 * text->fontMetrics().height()) << "the text runs over several whole lines";
}

// Compares the compiled-in manual with a fixed outline. Adding, removing or reordering a topic,
// section or paragraph in the manual means changing this table too.
TEST(HelpTopicsTest, TheManualHasItsTopicsSectionsAndParagraphs) {
    const std::vector<app::HelpTopic> topics = app::loadHelpTopics();
    // title, symbol, then each section's heading and paragraph count.
    const struct {
        const char* title;
        const char* symbol;
        std::vector<std::pair<const char*, int>> sections;
    } expected[] = {
        {"Walk throughs", "play.circle", {{"Watch Corvane View in action", 9}}},
        {"Getting started", "sparkles", {{"The Corvane View workflow", 5}, {"Folios", 2}, {"Two screens", 1}}},
        {"Show \u2014 the slideshow",
         "play.rectangle",
         {{"Importing", 1}, {"Arranging the show", 2}, {"Welcome slides & music", 3}, {"Playing", 1}}},
        {"Choose \u2014 sorting", "checklist", {{"Viewing photos", 2}, {"Sorting", 3}, {"Looking closer", 2}}},
        {"Buy \u2014 products & designing", "cart", {{"Designing", 3}, {"Designs pane", 2}, {"Selling", 2}}},
        {"The cart & orders", "list.bullet.rectangle", {{"Building the order", 2}, {"Exporting", 2}}},
        {"Make \u2014 delivery", "hammer", {{"The delivery folder", 2}, {"The slideshow video", 1}}},
        {"The customer display", "rectangle.on.rectangle", {{"What the customer sees", 2}, {"Display settings", 1}}},
        {"Folios, saving & backups", "folder", {{"Saving", 2}, {"Backups", 1}, {"Working across computers", 1}}},
        {"Settings & sync", "gearshape", {{"Your studio setup", 1}, {"Sync", 2}}},
        {"Updates & support", "questionmark.circle", {{"Staying up to date", 1}, {"More help", 3}}},
    };
    // An ASSERT, because the loop uses the same index for both lists and a longer manual would
    // read past the end of expected. The section count below is asserted for the same reason.
    ASSERT_EQ(topics.size(), std::size(expected));
    for (size_t t = 0; t < topics.size(); ++t) {
        SCOPED_TRACE(expected[t].title);
        EXPECT_EQ(topics[t].title, QString::fromUtf8(expected[t].title));
        EXPECT_EQ(topics[t].symbol, QString::fromUtf8(expected[t].symbol));
        ASSERT_EQ(topics[t].sections.size(), expected[t].sections.size());
        for (size_t s = 0; s < topics[t].sections.size(); ++s) {
            EXPECT_EQ(topics[t].sections[s].heading, QString::fromUtf8(expected[t].sections[s].first));
            EXPECT_EQ(topics[t].sections[s].paragraphs.size(), expected[t].sections[s].second)
                << expected[t].sections[s].first;
            for (const QString& paragraph : topics[t].sections[s].paragraphs)
                EXPECT_FALSE(paragraph.contains(QChar(0x2318))) << "Ctrl, not the Command sign";
        }
    }
}

// The sample text covers the parser's cases: text before the first heading is dropped, a single
// line break joins with a space, several blank lines part paragraphs just as one does, and a
// heading ends the section above it without a blank line between.
TEST(HelpTopicsTest, SectionsSplitAtHeadingsAndParagraphsAtBlankLines) {
    const auto sections = app::parseHelpSections(
        QStringLiteral("ignored\n\n## One\n\nfirst line\ncontinued\n\n\nsecond\n## Two\nonly\n"));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].heading, QStringLiteral("One"));
    EXPECT_EQ(sections[0].paragraphs, (QStringList{QStringLiteral("first line continued"), QStringLiteral("second")}));
    EXPECT_EQ(sections[1].paragraphs, QStringList{QStringLiteral("only")});
}

// Follows the selection from the first topic to another, onto the same one again, to a third and
// finally to an index that doesn't exist, watching the scroll position on the way.
TEST_F(WindowSheetsTest, HelpOpensAtTheFirstTopicAndShowsEachChosenTopicFromItsTop) {
    view().showHelp();
    auto* help = content<app::HelpView>(ShellSheet::help);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->size(), app::HelpView::kSize);
    EXPECT_EQ(help->selection(), 0);
    EXPECT_TRUE(help->topicRow(0)->isChecked());
    EXPECT_TRUE(labelTexts(help->page()).contains(QStringLiteral("Walk throughs")));

    help->select(2);
    QApplication::processEvents();
    QScrollBar* bar = help->page()->verticalScrollBar();
    // The height is forced so that the page can scroll whatever the length of the topic's text or
    // the size of the font.
    help->page()->widget()->setMinimumHeight(3000);  // a page long enough to scroll far down
    QApplication::processEvents();
    bar->setValue(bar->maximum());
    // Without this the later check for a return to the top would prove nothing, since the page
    // might never have left it.
    ASSERT_GT(bar->value(), 0);
    // The topic shown, chosen again: nothing changes and the page stays where it is.
    QTest::mouseClick(help->topicRow(2), Qt::LeftButton);
    EXPECT_EQ(help->selection(), 2);
    EXPECT_TRUE(help->topicRow(2)->isChecked());
    EXPECT_GT(bar->value(), 0);
    QTest::mouseClick(help->topicRow(5), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(help->selection(), 5);
    // The scroll bar is fetched anew here instead of going through bar, so the check doesn't
    // depend on the page keeping the same one.
    EXPECT_EQ(help->page()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(labelTexts(help->page()).contains(QStringLiteral("The cart & orders")));
    EXPECT_FALSE(help->topicRow(2)->isChecked());
    // There are eleven topics, so 99 is out of range. Such a request is ignored and the fifth
    // index stays selected, neither clamped to the last topic nor reset to none.
    help->select(99);
    EXPECT_EQ(help->selection(), 5);

    QTest::keyClick(view().sheet(ShellSheet::help), Qt::Key_Return);
    EXPECT_FALSE(view().isSheetShown(ShellSheet::help));
}

TEST_F(WindowSheetsTest, HelpLinksOpenInTheBrowserAndSayWhereTheyGoWithoutOne) {
    view().showHelp();
    auto* help = content<app::HelpView>(ShellSheet::help);
    ASSERT_TRUE(help);
    const QString video = QStringLiteral("https://corvaneview.com/walkthroughs/quick-start");
    help->openLink(video);
    EXPECT_EQ(opened, QStringList{video});
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_TRUE(view().isSheetShown(ShellSheet::help)) << "the sheet stays open";

    // From here the recorded action reports failure, as on a computer without a browser. The same
    // link must then lead to one prompt that spells out the address, so that the user can still
    // reach it.
    browser = false;
    help->openLink(video);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].informativeText.contains(video));
    EXPECT_TRUE(view().isSheetShown(ShellSheet::help));
}

}  // namespace
