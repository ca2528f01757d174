// The "Set up on this computer" section (the GNOME Files right-click menu) through its controls, with a fake
// of this computer's file manager, and the "Import" section's display-copy picker. The section in its states
// and the Display tab with "Import" open are also written as PNG files (in $CORVANE_GALLERY_DIR, else the
// temporary folder).
#include "DocumentFixture.h"
#include "SettingsPageContextFor.h"
#include "platform/FileChooser.h"
#include "platform/FileManagerExtension.h"
#include "platform/Prompter.h"
#include "settings/SettingsView.h"
#include "settings/kit/SectionCard.h"
#include "settings/sections/ImportSection.h"
#include "settings/sections/SetupSection.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "ui/Button.h"
#include "ui/Tokens.h"
#include "ui/section/NoShellRequests.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QThread>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

/// This computer as the test says it is; installing succeeds when `installWorks`, and then counts as installed.
struct FakeState {
    // The defaults describe a computer that uses Files, where Files is closed, nothing is
    // installed yet and an install would work. Tests name just the fields that differ, as in
    // `FakeState{.running = true}`.
    bool fileManager = true;
    bool installed = false;
    bool running = false;
    bool installWorks = true;
    // Calls counted since `state` was last assigned as a whole. A test that assigns a fresh
    // `FakeState` in each pass counts from 0 again.
    int installs = 0;
    int restarts = 0;
    // Written anew by each `install()` call, so it tells about the latest one. It means something
    // only once `installs` is above 0.
    bool installedOnMainThread = false;
};

// Answers from a `FakeState` that the test owns. The section owns the fake, but the test can still
// change the answers and read the counters through the shared state, which therefore has to
// outlive the section.
class FakeExtension : public platform::FileManagerExtension {
public:
    explicit FakeExtension(FakeState& state) : m_state(state) {}
    bool isFileManager() const override { return m_state.fileManager; }
    bool isInstalled() const override { return m_state.installed; }
    bool isRunning() const override { return m_state.running; }
    bool install() override {
        ++m_state.installs;
        // Compares the calling thread with the one the application object lives on, which is the
        // thread the tests and widgets run on.
        m_state.installedOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // A failed install doesn't undo an earlier one: with `installed` true and `installWorks`
        // false the call returns false and `installed` stays true.
        m_state.installed = m_state.installed || m_state.installWorks;
        return m_state.installWorks;
    }
    bool restart() override {
        ++m_state.restarts;
        // A restart leaves Files closed here, which gives the state line a visible change to
        // follow: "Files is running" becomes "Files is not running".
        m_state.running = false;
        return true;
    }

private:
    FakeState& m_state;
};

// Compared with the caption character by character, curly quotes and dash included, so a change of
// the section's wording has to be made here too.
const QString kDescription = "“Corvane” on folders in Files — start a viewing straight from a shoot folder.";

// `WindowText` is the palette role a `QLabel` draws its text with, so this is the colour asked for
// by the palette, not one read from pixels.
QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Returns void because `ASSERT_TRUE` leaves the function with a plain return. A picture that can't
// be saved fails the test but ends only this helper, and the caller carries on.
void saveToGallery(QWidget& widget, const QString& name) {
    ASSERT_TRUE(widget.grab().save(corvane::test::galleryPath(name)));
}

class SetupSectionTest : public ::testing::Test {
protected:
    std::unique_ptr<SetupSection> makeSection() {
        // Each section gets its own extension object, while all of them share the fixture's
        // `state` and `prompter`. What a section did can thus be read after it is gone.
        return std::make_unique<SetupSection>(std::make_unique<FakeExtension>(state), prompter);
    }
    /// Lets the install that "Enable" started end and the section follow it.
    static void waitForEnable(const SetupSection& section) {
        ASSERT_TRUE(test::waitUntil([&] { return !section.isEnabling(); }));
    }
    FakeState state;
    platform::ScriptedPrompter prompter;
};

TEST_F(SetupSectionTest, theRowShowsWhetherTheExtensionIsInstalledAndFilesRuns) {
    const struct {
        bool installed, running;
        const char* line;
    } rows[] = {
        {false, false, "Not installed · Files is not running"},
        {false, true, "Not installed · Files is running"},
        {true, false, "Installed · Files is not running"},
        {true, true, "Installed · Files is running"},
    };
    for (const auto& row : rows) {
        // Set before the section is made, so that its first reading of the computer already finds
        // this row's values.
        state.installed = row.installed;
        state.running = row.running;
        const auto section = makeSection();
        EXPECT_EQ(section->stateLine()->text(), row.line);
        EXPECT_EQ(section->caption()->text(), kDescription);
        EXPECT_EQ(textColour(section->caption()), ui::colors::secondaryLabel());
        ASSERT_NE(section->enableButton(), nullptr);
        EXPECT_EQ(section->enableButton()->text(), "Enable");
        // The controls and the sentence for another file manager exclude each other: the accessor
        // of whichever is absent gives null.
        EXPECT_EQ(section->otherFileManagerText(), nullptr);
    }
    // `state` is not reset between the rows, so this one check covers all four sections.
    EXPECT_EQ(state.installs, 0) << "looking installs nothing";
}

TEST_F(SetupSectionTest, enablingWhileFilesRunsOffersARestartAndRestartsOnlyWhenAsked) {
    for (const bool accept : {true, false}) {
        // A whole new state for each pass sets the counters back to 0, so `installs` is 1 in the
        // second pass as well, not 2.
        state = FakeState{.running = true};
        const auto section = makeSection();
        // The answer is queued before the click, because the question comes up while the test
        // waits for the install to end.
        if (accept)
            prompter.answer("Restart Files");
        else
            prompter.answer("Not Now");
        section->enableButton()->click();
        waitForEnable(*section);
        EXPECT_EQ(state.installs, 1);
        EXPECT_FALSE(state.installedOnMainThread) << "the install may wait for a password: never on the main thread";
        // Accepting and declining differ only in the restart: the install has already happened by
        // the time the question is asked.
        EXPECT_EQ(state.restarts, accept ? 1 : 0);
        ASSERT_FALSE(prompter.asked().isEmpty());
        const platform::Prompt& asked = prompter.asked().last();
        EXPECT_EQ(asked.message, "Files right-click menu");
        EXPECT_TRUE(asked.informativeText.startsWith("Enabled ✓ — restart Files if it doesn't show\n\n"));
        EXPECT_EQ(asked.indexOf("Restart Files"), 0);
        EXPECT_EQ(section->enableResult(), "Enabled ✓ — restart Files if it doesn't show");
        EXPECT_EQ(section->caption()->text(), "Enabled ✓ — restart Files if it doesn't show");
        EXPECT_EQ(textColour(section->caption()), ui::colors::accent());
        EXPECT_EQ(section->stateLine()->text(),
                  accept ? "Installed · Files is not running" : "Installed · Files is running");
    }
    // Both queued answers were used up, one for each pass, and no question came without a matching
    // answer.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(prompter.unmatched().isEmpty());
}

TEST_F(SetupSectionTest, enablingWithoutFilesRunningOrFailingAsksNoRestart) {
    const struct {
        const char* name;
        bool running, works;
        const char* outcome;
        const char* more;
    } rows[] = {
        {"installed, Files not running", false, true, "Enabled ✓ — restart Files if it doesn't show",
         "The menu appears when Files next opens."},
        {"install refused", true, false, "Couldn't enable — follow the steps to do it by hand",
         "If the menu doesn't appear when you right-click a folder:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        state = FakeState{.running = row.running, .installWorks = row.works};
        const auto section = makeSection();
        // The prompter keeps its record over both rows, so the new message is found by comparing
        // with the count from before, not with 1.
        const qsizetype before = prompter.asked().size();
        section->enable();
        waitForEnable(*section);
        ASSERT_EQ(prompter.asked().size(), before + 1);
        const platform::Prompt& told = prompter.asked().last();
        EXPECT_EQ(told.effectiveButtons().size(), 1) << "only OK";
        EXPECT_TRUE(told.informativeText.startsWith(QString(row.outcome) + "\n\n" + row.more));
        EXPECT_EQ(state.restarts, 0);
        EXPECT_EQ(section->caption()->text(), row.outcome);
        EXPECT_EQ(textColour(section->caption()), ui::colors::accent());
        // The match is at the start and case-sensitive: "Not installed · …" doesn't begin with
        // "Installed", so the refused install gives false, equal to `works`.
        EXPECT_EQ(section->stateLine()->text().startsWith("Installed"), row.works);
    }
}

// With another file manager the section builds neither button nor caption, so callers have to
// expect null from those accessors.
TEST_F(SetupSectionTest, anotherFileManagerGetsOneSentenceAndNoControls) {
    state.fileManager = false;
    const auto section = makeSection();
    ASSERT_NE(section->otherFileManagerText(), nullptr);
    EXPECT_EQ(section->otherFileManagerText()->text(),
              "GNOME Files is not this computer's file manager, so there is no folder menu to set up.");
    EXPECT_EQ(section->enableButton(), nullptr);
    EXPECT_EQ(section->caption(), nullptr);
}

TEST_F(SetupSectionTest, gallery) {
    const struct {
        const char* file;
        FakeState state;
        bool enable;
    } shots[] = {
        {"setup-not-installed.png", {.running = true}, false},
        {"setup-enabled.png", {.running = true}, true},
        {"setup-enable-failed.png", {.running = true, .installWorks = false}, true},
        {"setup-other-file-manager.png", {.fileManager = false}, false},
    };
    for (const auto& shot : shots) {
        state = shot.state;
        QWidget frame;
        frame.setAutoFillBackground(true);
        // Ownership passes from the `unique_ptr` to `frame` by way of `setParent`. Without the
        // `release()` both would delete the section. It goes when `frame` does, at the end of each
        // pass.
        auto* section = makeSection().release();
        section->setParent(&frame);
        section->move(16, 12);
        if (shot.enable) {
            // An install that works while Files runs leads to the restart question, so its answer
            // has to be waiting before `enable()`.
            prompter.answer("Not Now");
            section->enable();
            waitForEnable(*section);
        }
        // Sized after enabling, since the result text may need another height than the
        // description. The frame adds the margins of the move above: 16 + 560 + 16 = 592 wide, and
        // 12 above plus 12 below = 24.
        section->resize(560, section->sizeHint().height());
        frame.resize(592, section->height() + 24);
        frame.show();
        QApplication::processEvents();
        saveToGallery(frame, shot.file);
    }
}

class ImportSectionTest : public DocumentTest {};

TEST_F(ImportSectionTest, thePickerOffersThreeSizesAndStoresThePixels) {
    ImportSection section(store->catalogue());
    QComboBox* picker = section.sizePicker();
    const QStringList texts{"1920 px", "2560 px", "3840 px (4K)"};
    const QList<int> values{1920, 2560, 3840};
    ASSERT_EQ(picker->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picker->itemText(i), texts[i]);
        EXPECT_EQ(picker->itemData(i).toInt(), values[i]);
    }
    EXPECT_EQ(picker->currentText(), "2560 px") << "the setting's default";
    // Emitting `activated` by hand stands for the user's pick but doesn't move the combo box
    // itself. What is tested is the section's reaction: index 2 stores 3840.
    picker->activated(2);
    EXPECT_EQ(store->catalogue().settings().displayMaxDimension, 3840);
    // A size from elsewhere shows no choice and stays until one is picked.
    store->catalogue().editSettings([](AppSettings& s) { s.displayMaxDimension = 3000; });
    // 3000 is none of the three values, so the picker has no current entry. The next check makes
    // sure that clearing the choice didn't write a size back.
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(store->catalogue().settings().displayMaxDimension, 3000);
    picker->activated(0);
    EXPECT_EQ(store->catalogue().settings().displayMaxDimension, 1920);
    // The signal alone would have left the picker at -1, so this text shows that it followed the
    // stored setting.
    EXPECT_EQ(picker->currentText(), "1920 px");
    EXPECT_FALSE(section.findChildren<QLabel*>().isEmpty());
}

TEST_F(ImportSectionTest, theDisplayTabShowsTheImportSection) {
    // Written before the page is made, because the picture is to show the section open.
    prefs().setValue("vmv.exp.import", true);
    ui::NoShellRequests shell;
    SettingsView page(settingsPageContextFor(*store, shell), SettingsTab::display, std::nullopt);
    page.resize(900, 900);
    page.show();
    SectionCard* card = page.card(QStringLiteral("import"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(qobject_cast<ImportSection*>(card->content()));
    // Layout has to be settled before scrolling, as `ensureWidgetVisible` works from the card's
    // current position. The second round of events lets the scrolled page settle before it is
    // grabbed.
    QApplication::processEvents();
    page.scrollArea()->ensureWidgetVisible(card);
    QApplication::processEvents();
    saveToGallery(page, "settings-display-import.png");
}

}  // namespace
}  // namespace corvane::test
