// The "Music" section: the summary and volume texts, adding songs through the open panel (a song of a
// name already in the library replaces it in place), removing them with their files, and the volume slider.
#include "ListSectionFixture.h"

#include "platform/DataFolders.h"
#include "support/EventWaits.h"
#include "settings/fields/SliderRow.h"
#include "settings/sections/MusicSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>

namespace corvane::test {
namespace {

using namespace corvane::settings;

TEST(MusicSectionTexts, SummaryAndVolume) {
    const std::vector<MusicTrack> tracks = {{QUuid::createUuid(), "a.mp3", 200.4},
                                            {QUuid::createUuid(), "b.mp3", 300},
                                            {QUuid::createUuid(), "c.mp3", 201.6}};
    EXPECT_EQ(musicSummaryText(tracks), QStringLiteral("3 songs · 11:42 total"));
    EXPECT_EQ(musicSummaryText({tracks[0]}), QStringLiteral("1 songs · 3:20 total"));

    const std::pair<double, const char*> volumes[] = {{0.705, "70%"}, {1.0, "100%"}, {0.0, "0%"}, {0.999, "99%"}};
    for (const auto& [volume, text] : volumes) EXPECT_EQ(musicVolumeText(volume), QString(text)) << volume;
}

class MusicSectionTest : public ListSectionTest {
protected:
    QString song(const QString& name) {
        const QString path = root() + "/chosen/" + name;
        writeFile(path, "not really audio");
        return path;
    }
    static QStringList rowNames(MusicSection& music) {
        QStringList names;
        for (QWidget* row : music.songRows()) names << row->findChild<ui::ElidedLabel*>()->fullText();
        return names;
    }
};

TEST_F(MusicSectionTest, AddsReplacesAndRemovesSongs) {
    platform::ScriptedFileChooser files;  // the page asks the chooser there is when it is made
    auto& music = open<MusicSection>(ui::SettingsTab::display, "music");
    EXPECT_TRUE(music.helpText()->isVisible());
    EXPECT_FALSE(music.summaryLabel()->isVisible());
    EXPECT_TRUE(music.songRows().isEmpty());
    EXPECT_TRUE(music.addButton()->isVisible());
    EXPECT_TRUE(music.volumeRow()->isVisible());

    files.openAnswer({}).openAnswer({song("Dawn.mp3"), song("Dusk.m4a")});
    music.addButton()->click();  // cancelled: nothing
    EXPECT_TRUE(store->catalogue().settings().musicTracks.empty());
    music.addButton()->click();
    ASSERT_EQ(files.openRequests().size(), 2);
    EXPECT_EQ(files.openRequests()[1].message, QStringLiteral("Choose songs for the slideshow soundtrack"));
    EXPECT_TRUE(files.openRequests()[1].multiple);
    EXPECT_FALSE(files.openRequests()[1].chooseFolders);
    EXPECT_EQ(rowNames(music), (QStringList{"Dawn.mp3", "Dusk.m4a"}));
    EXPECT_FALSE(music.helpText()->isVisible());
    EXPECT_EQ(music.summaryLabel()->text(), QStringLiteral("2 songs · 1:24 total"));
    EXPECT_EQ(count(), 2);
    QApplication::processEvents();  // the rows just added are laid out
    savePicture(QStringLiteral("settings-music-section.png"));

    // The same name again replaces its entry in place, under a new id.
    const QUuid firstID = store->catalogue().settings().musicTracks[0].id;
    files.openAnswer({song("Dawn.mp3")});
    music.addButton()->click();
    ASSERT_EQ(store->catalogue().settings().musicTracks.size(), 2u);
    EXPECT_NE(store->catalogue().settings().musicTracks[0].id, firstID);
    EXPECT_EQ(rowNames(music), (QStringList{"Dawn.mp3", "Dusk.m4a"}));

    // Removing takes the song and its copy; the last one brings the help text back.
    const QString copy = platform::DataFolders::musicFolder() + "/Dawn.mp3";
    ASSERT_TRUE(QFileInfo::exists(copy));
    MusicSection::removeButton(music.songRows()[0])->click();
    EXPECT_EQ(rowNames(music), QStringList{"Dusk.m4a"});
    // The copy goes once the settings file that no longer names it is on the disk.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(copy); }));
    MusicSection::removeButton(music.songRows()[0])->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(music.songRows().isEmpty());
    EXPECT_TRUE(music.helpText()->isVisible());
    EXPECT_FALSE(music.summaryLabel()->isVisible());
}

TEST_F(MusicSectionTest, VolumeSliderWritesAndFollowsTheSettings) {
    store->catalogue().editSettings([](AppSettings& s) { s.musicVolume = 0.705; });
    auto& music = open<MusicSection>(ui::SettingsTab::display, "music");
    QSlider* slider = music.volumeRow()->slider();
    QLabel* text = music.volumeRow()->valueLabel();
    EXPECT_EQ(text->text(), QStringLiteral("70%"));
    slider->setValue(slider->maximum());
    EXPECT_DOUBLE_EQ(store->catalogue().settings().musicVolume, 1.0);
    EXPECT_EQ(text->text(), QStringLiteral("100%"));
    slider->setValue(slider->maximum() / 4);
    EXPECT_DOUBLE_EQ(store->catalogue().settings().musicVolume, 0.25);
    store->catalogue().editSettings([](AppSettings& s) { s.musicVolume = 0.5; });
    EXPECT_EQ(slider->value(), slider->maximum() / 2);
    EXPECT_EQ(text->text(), QStringLiteral("50%"));
}

}  // namespace
}  // namespace corvane::test
