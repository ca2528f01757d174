// The "Slideshow" section: the timing rows (the Auto toggle choosing which rows show, sliders snapping to
// their steps, stored values outside a slider's range left alone) and the welcome slides with their intro
// music, whose files the store copies and deletes.
#include "DocumentFixture.h"
#include "SettingsPageContextFor.h"
#include "platform/FileChooser.h"
#include "settings/fields/SliderRow.h"
#include "platform/DataFolders.h"
#include "platform/Prompter.h"
#include "settings/kit/SectionCard.h"
#include "settings/SettingsView.h"
#include "settings/sections/BackupsSection.h"
#include "settings/sections/ColourSection.h"
#include "store/StudioCatalogue.h"
#include "ui/section/NoShellRequests.h"
#include "settings/sections/SlideshowSection.h"
#include "settings/sections/WelcomeSlidesPanel.h"
#include "ui/Button.h"
#include "support/EventWaits.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

using SlideshowSectionTest = DocumentTest;

TEST_F(SlideshowSectionTest, autoToggleSwapsTheRowsAndKeepsEveryDuration) {
    SlideshowSection section(store->catalogue(), platform::FileChooser::instance());
    const AppSettings before = store->catalogue().settings();
    // Reports the rows as duration, fastest, slowest, dissolve, end fade. The section is never
    // shown here, so isVisible() would be false for all five; isHidden() tells whether the row
    // itself was hidden.
    const auto shown = [&] {
        return std::vector<bool>{!section.slideDurationRow()->isHidden(), !section.fastestRow()->isHidden(),
                                 !section.slowestRow()->isHidden(), !section.dissolveRow()->isHidden(),
                                 !section.endFadeRow()->isHidden()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true, true}));
    section.autoToggle()->click();
    EXPECT_TRUE(store->catalogue().settings().autoSlideshow);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, true}));
    section.autoToggle()->click();
    EXPECT_FALSE(store->catalogue().settings().autoSlideshow);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true, true}));
    // The toggle was clicked twice, so the flag is back where it started and the whole struct can
    // be compared with the copy taken at the top. A duration rewritten by hiding or showing its
    // row would make the two differ.
    EXPECT_EQ(store->catalogue().settings(), before) << "toggling changes no duration";

    // Another writer of the flag moves the toggle.
    store->catalogue().editSettings([](AppSettings& s) { s.autoSlideshow = true; });
    // This edit goes straight to the catalogue and no click follows, so the check mark can only
    // have come from the section listening to the store.
    EXPECT_TRUE(section.autoToggle()->isChecked());
}

TEST_F(SlideshowSectionTest, slidersSnapToTheirStepsAndLeaveOutOfRangeValuesAlone) {
    SlideshowSection section(store->catalogue(), platform::FileChooser::instance());
    EXPECT_EQ(section.slideDurationRow()->valueLabel()->text(), "5.0 s");
    struct Row {
        SliderRow* row;
        // A pointer to member lets one loop read a different setting for each row, through
        // settings().*field.
        double AppSettings::*field;
        // Slider positions count steps, not seconds. For the slide duration, position 3 is 2.5 s
        // and position 38 is 20 s: 35 steps over 17.5 s, so a step is 0.5 s and position 0 stands
        // for 1.0 s.
        int position;
        double value;
        const char* text;
    };
    const Row rows[] = {
        {section.slideDurationRow(), &AppSettings::slideDuration, 3, 2.5, "2.5 s"},
        {section.slideDurationRow(), &AppSettings::slideDuration, 38, 20, "20.0 s"},
        {section.fastestRow(), &AppSettings::autoMinPerSlide, 17, 2.0, "2.0 s"},
        {section.slowestRow(), &AppSettings::autoMaxPerSlide, 0, 1.0, "1.0 s"},
        {section.dissolveRow(), &AppSettings::dissolveDuration, 1, 0.3, "0.3 s"},
        {section.endFadeRow(), &AppSettings::endFadeDuration, 7, 4.5, "4.5 s"},
    };
    for (const Row& row : rows) {
        // QSlider signals a change only when the value differs from the current one, so a position
        // added to the table must not be where that slider already stands, or the write to the
        // store is not exercised.
        row.row->slider()->setValue(row.position);
        // Compares doubles exactly, on purpose: the stored value has to be the very number the
        // step stands for, such as 0.3, without the residue that adding up steps can leave.
        EXPECT_EQ(store->catalogue().settings().*row.field, row.value) << row.text;
        EXPECT_EQ(row.row->valueLabel()->text(), row.text);
    }
    // Relies on what the loop left behind: fastest at 2.0 s and slowest at 1.0 s. Neither row
    // pushes the other, so code reading the two limits cannot assume they are in order.
    EXPECT_GT(store->catalogue().settings().autoMinPerSlide, store->catalogue().settings().autoMaxPerSlide)
        << "fastest above slowest is kept";

    // A value from another computer beyond the range: shown as it is, slider at the end, never rewritten.
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 25; });
    EXPECT_EQ(section.slideDurationRow()->valueLabel()->text(), "25.0 s");
    // By the 0.5 s step, 25 s would need position 48, so the slider can only rest at its maximum
    // while the label tells the real value.
    EXPECT_EQ(section.slideDurationRow()->slider()->value(), section.slideDurationRow()->slider()->maximum());
    // Checked after the slider was placed at its end. If placing it from the store were treated
    // like a drag, the 25 would be replaced by the end of the range.
    EXPECT_EQ(store->catalogue().settings().slideDuration, 25);
}

// Reduces the slides to their kinds in list order, so that one comparison checks both which slides
// there are and how they are ordered, whatever their names and durations.
std::vector<WelcomeSlide::Kind> kindsOf(const std::vector<WelcomeSlide>& slides) {
    std::vector<WelcomeSlide::Kind> kinds;
    for (const WelcomeSlide& slide : slides) kinds.push_back(slide.kind);
    return kinds;
}

TEST_F(SlideshowSectionTest, welcomeSlidesAreAddedEditedMovedAndRemoved) {
    using Kind = WelcomeSlide::Kind;
    SlideshowSection section(store->catalogue(), platform::FileChooser::instance());
    WelcomeSlidesPanel& panel = *section.welcomePanel();
    EXPECT_TRUE(panel.isHidden()) << "off: nothing below the toggle";
    // The first click turns the slides on while the list is still empty, which is the state where
    // the panel shows its empty text and the music line names the fallback.
    section.welcomeToggle()->click();
    ASSERT_TRUE(store->catalogue().settings().showWelcomeSlides);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_FALSE(panel.emptyText()->isHidden());
    EXPECT_EQ(panel.introMusicText()->text(), "Same as slideshow music");
    EXPECT_TRUE(panel.removeMusicButton()->isHidden());

    section.welcomeToggle()->click();  // off again: adding a slide turns the slides on
    panel.addNameButton()->click();
    panel.addNoticeButton()->click();
    EXPECT_TRUE(store->catalogue().settings().showWelcomeSlides);
    EXPECT_TRUE(panel.emptyText()->isHidden());
    // An ASSERT, since the lines below index the rows and would read past the end if a row were
    // missing.
    ASSERT_EQ(panel.rows().size(), 2u);
    EXPECT_EQ(kindsOf(store->catalogue().settings().welcomeSlides), (std::vector{Kind::customerName, Kind::notice}));
    EXPECT_EQ(panel.rows()[1]->nameField()->placeholderText(), QString::fromUtf8("“No photography” notice"));

    // Typing and sliding write the slide; the rows stay (a dragged slider is never replaced).
    WelcomeSlideRow* first = panel.rows()[0];
    // keyClicks sends one key at a time, so "Welcome" reaches the field as seven separate edits. A
    // row rebuilt after any of them would leave this pointer dangling and the rest of the word
    // lost.
    QTest::keyClicks(first->nameField(), "Welcome");
    // Position 1 is 2.5 s here, whereas the section's own slide duration row has 2.5 s at position
    // 3: the two sliders start from different values.
    first->durationRow()->slider()->setValue(1);
    EXPECT_EQ(store->catalogue().settings().welcomeSlides[0].name, "Welcome");
    EXPECT_EQ(store->catalogue().settings().welcomeSlides[0].duration, 2.5);
    EXPECT_EQ(first->durationRow()->valueLabel()->text(), "2.5s");
    // Compares pointers, not contents: it has to be the same widget after the typing and the
    // slider move.
    EXPECT_EQ(panel.rows()[0], first);

    // The ends of the list do not move; the others swap.
    first->upButton()->click();
    // With two slides, up on row 0 and down on row 1 both point outside the list, so the order
    // checked next is still the one they were added in.
    panel.rows()[1]->downButton()->click();
    EXPECT_EQ(kindsOf(store->catalogue().settings().welcomeSlides), (std::vector{Kind::customerName, Kind::notice}));
    first->downButton()->click();
    // Lets pending events run before the rows are counted again. From here on the rows are fetched
    // anew through panel.rows(), because the pointer taken before the move need not stand for the
    // same slide any more.
    QCoreApplication::processEvents();
    EXPECT_EQ(kindsOf(store->catalogue().settings().welcomeSlides), (std::vector{Kind::notice, Kind::customerName}));
    ASSERT_EQ(panel.rows().size(), 2u);
    // The typed name travels with its slide: the customer name slide went from index 0 to index 1
    // and its text went along.
    EXPECT_EQ(panel.rows()[1]->nameField()->text(), "Welcome");

    // A duration from elsewhere outside the slider's range shows as it is.
    store->catalogue().editSettings([](AppSettings& s) { s.welcomeSlides[0].duration = 25; });
    EXPECT_EQ(panel.rows()[0]->durationRow()->valueLabel()->text(), "25.0s");

    // Row 0 is the notice since the swap, so the customer name slide is the one that has to
    // remain.
    panel.rows()[0]->removeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(kindsOf(store->catalogue().settings().welcomeSlides), (std::vector{Kind::customerName}));
    ASSERT_EQ(panel.rows().size(), 1u);

    // Off hides the list and keeps it.
    section.welcomeToggle()->click();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(store->catalogue().settings().welcomeSlides.size(), 1u);
}

TEST_F(SlideshowSectionTest, picturesAndIntroMusicAreCopiedByTheStore) {
    // Hands out the queued answers in the order they were given and records each request. The
    // section gets it in its constructor, so it is declared first and outlives the section.
    platform::ScriptedFileChooser files;
    const QString picture = root() + "/Logo.PNG";
    QImage image(80, 50, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));
    const QString song = root() + "/Intro Song.mp3";
    // The content is no real audio: importing the song here depends on the file being there to
    // copy, not on its being playable.
    writeFile(song, "not really audio");

    SlideshowSection section(store->catalogue(), files);
    WelcomeSlidesPanel& panel = *section.welcomePanel();
    // Two answers for two clicks: an empty one, which stands for cancelling, then a list with one
    // real picture and one path that does not exist.
    files.openAnswer({}).openAnswer({picture, root() + "/missing.png"});
    panel.addImagesButton()->click();  // cancelled
    EXPECT_TRUE(store->catalogue().settings().welcomeSlides.empty());
    panel.addImagesButton()->click();
    ASSERT_EQ(files.openRequests().size(), 2);
    EXPECT_TRUE(files.openRequests()[0].multiple);
    ASSERT_EQ(store->catalogue().settings().welcomeSlides.size(), 1u) << "a picture that cannot be copied is not taken";
    const WelcomeSlide slide = store->catalogue().settings().welcomeSlides[0];
    ASSERT_TRUE(slide.imageFilename.has_value());
    // The source is called "Logo.PNG"; the copy gets a name of its own beginning with "welcome-"
    // and its extension in lower case.
    EXPECT_TRUE(slide.imageFilename->startsWith("welcome-") && slide.imageFilename->endsWith(".png"));
    EXPECT_TRUE(store->catalogue().settings().showWelcomeSlides);
    ASSERT_EQ(panel.rows().size(), 1u);
    EXPECT_TRUE(panel.rows()[0]->showsPicture());

    // A picture that went missing shows the symbol and can still be removed.
    ASSERT_TRUE(QFile::remove(*slide.imagePath()));
    // The added slide changes the list, and after that the first row is asked again whether it has
    // a picture. Its file is gone, so it has none, yet the slide itself is still listed.
    store->catalogue().editSettings([](AppSettings& s) { s.welcomeSlides.push_back(WelcomeSlide{}); });
    ASSERT_EQ(panel.rows().size(), 2u);
    EXPECT_FALSE(panel.rows()[0]->showsPicture());
    panel.rows()[0]->removeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->catalogue().settings().welcomeSlides.size(), 1u);

    files.openAnswer({song});
    panel.chooseMusicButton()->click();
    // Intro music is a single song, so this request must not allow several files, unlike the one
    // for pictures above.
    EXPECT_FALSE(files.openRequests().back().multiple);
    const std::optional<QString> music = store->catalogue().settings().welcomeMusicPath;
    ASSERT_TRUE(music.has_value());
    EXPECT_TRUE(music->startsWith("welcome-") && music->endsWith(".mp3"));
    EXPECT_EQ(panel.introMusicText()->toolTip(), *music);
    // The visible text is checked by its beginning alone, while the tooltip has to carry the
    // complete file name.
    EXPECT_TRUE(panel.introMusicText()->text().startsWith("welcome-"));
    EXPECT_FALSE(panel.removeMusicButton()->isHidden());
    // The setting holds a bare file name in spite of being called a path, so the music folder is
    // put in front to find the copy. The result is kept because the setting is empty after the
    // removal below.
    const QString copy = platform::DataFolders::musicFolder() + "/" + *music;
    EXPECT_TRUE(QFile::exists(copy));

    panel.removeMusicButton()->click();
    EXPECT_FALSE(store->catalogue().settings().welcomeMusicPath.has_value());
    // The song goes once the settings file that no longer names it is on the disk.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(copy); }));
    EXPECT_EQ(panel.introMusicText()->text(), "Same as slideshow music");
    EXPECT_TRUE(panel.removeMusicButton()->isHidden());
}

TEST_F(SlideshowSectionTest, theDisplaySectionsShowOnThePage) {
    // The page with this tab's new sections open, written as a PNG (in $CORVANE_GALLERY_DIR, else the
    // temporary folder) for a person to look at.
    for (const char* key : {"slideshow", "folios", "colour"}) prefs().setValue(QString("vmv.exp.") + key, true);
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 140));
    ASSERT_TRUE(picture.save(root() + "/studio.png"));
    writeFile(root() + "/Intro.mp3", "audio");
    // Fills the list through the catalogue instead of the buttons: a picture, a customer name and
    // a notice, so the image shows a row of every sort added in these tests, plus a chosen intro
    // song.
    store->catalogue().importWelcomeSlides({root() + "/studio.png"});
    store->catalogue().addWelcomeSlide(WelcomeSlide::Kind::customerName);
    store->catalogue().addWelcomeSlide(WelcomeSlide::Kind::notice);
    store->catalogue().importIntroMusic(root() + "/Intro.mp3");
    ui::NoShellRequests shell;
    SettingsPageContext context = settingsPageContextFor(*store, shell);
    // The context is moved into the page and must not be used after this. The shell is declared
    // before both, so it is still there when the page is destroyed.
    SettingsView page(std::move(context), SettingsTab::display, QString("introSlides"));
    page.resize(900, 700);
    page.show();
    // Gives layout and painting a chance to finish before the cards are checked and the picture is
    // taken.
    QApplication::processEvents();
    // qobject_cast gives null for any other class, so these three lines check that each key leads
    // to the card of the right section.
    EXPECT_TRUE(qobject_cast<SlideshowSection*>(page.card("slideshow")->content()));
    EXPECT_TRUE(qobject_cast<BackupsSection*>(page.card("folios")->content()));
    EXPECT_TRUE(qobject_cast<ColourSection*>(page.card("colour")->content()));
    // Grabs the widget inside the scroll area, not the page, so the picture has the full height of
    // the sections and not just what fits into 700 pixels.
    ASSERT_TRUE(page.scrollArea()->widget()->grab().save(corvane::test::galleryPath("settings-display-sections.png")));
}

}  // namespace
}  // namespace corvane::test
