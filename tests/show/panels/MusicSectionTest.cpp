// The music section: its summary line, adding songs (appended or replaced in place), pinning a song or
// leaving it to Auto, removing songs (the pinned one included) and the volume.
#include "PanelsFixture.h"

#include "platform/DataFolders.h"
#include "support/EventWaits.h"
#include "platform/FileChooser.h"
#include "show/panels/MusicSection.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::show;

namespace {

class MusicSectionTest : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        section = std::make_unique<MusicSection>(store->photoLibrary(), store->catalogue(), intro);
        section->resize(270, 300);
        section->show();
    }
    void TearDown() override {
        section.reset();
        PanelsTest::TearDown();
    }
    /// The menu's entries as "title" or "title ✓".
    QStringList menuEntries() {
        std::unique_ptr<QMenu> menu(section->makeSongMenu());
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) entries << action->text() + (action->icon().isNull() ? "" : " \u2713");
        return entries;
    }
    void choose(int entry) {
        std::unique_ptr<QMenu> menu(section->makeSongMenu());
        QList<QAction*> actions = menu->actions();
        actions.removeIf([](QAction* a) { return a->isSeparator(); });
        actions[entry]->trigger();
    }
    QStringList songNames() const {
        QStringList names;
        for (const MusicTrack& song : store->catalogue().settings().musicTracks) names << song.filename;
        return names;
    }

    std::unique_ptr<MusicSection> section;
};

}  // namespace

TEST_F(MusicSectionTest, summaryLine) {
    EXPECT_EQ(section->summaryText(), "No music");
    EXPECT_FALSE(section->songMenuButton()->isVisibleTo(section.get()));

    store->catalogue().editSettings([](AppSettings& s) { s.autoSlideshow = true; });
    useSongs({{"One.mp3", 180}});
    EXPECT_EQ(section->summaryText(), "1 song");
    useSongs({{"One.mp3", 180}, {"Two.mp3", 200}, {"Three.mp3", 90}});
    EXPECT_EQ(section->summaryText(), "3 songs");
    EXPECT_TRUE(section->songMenuButton()->isVisibleTo(section.get()));

    // Manual timing: how the songs cover the show's estimated length (10 × (5 + 2) = 70 s).
    store->catalogue().editSettings([](AppSettings& s) { s.autoSlideshow = false; });
    usePhotos(10);
    EXPECT_EQ(section->summaryText(), "1 song \u00B7 covers the 1:10 show");
}

TEST_F(MusicSectionTest, addingSongsAppendsOrReplacesInPlace) {
    useSongs({{"Existing.mp3", 10}, {"Other.mp3", 20}});
    const QUuid oldID = store->catalogue().settings().musicTracks[0].id;
    platform::ScriptedFileChooser files;
    files.openAnswer({songFile("Existing.mp3"), songFile("New.m4a")}).openAnswer({});
    store->setFolioDirty(false);
    section->addButton()->click();

    ASSERT_EQ(files.openRequests().size(), 1);
    EXPECT_EQ(files.openRequests()[0].message, "Choose songs for the slideshow soundtrack");
    EXPECT_TRUE(files.openRequests()[0].multiple);
    EXPECT_FALSE(files.openRequests()[0].chooseFolders);
    EXPECT_EQ(songNames(), QStringList({"Existing.mp3", "Other.mp3", "New.m4a"}));
    EXPECT_NE(store->catalogue().settings().musicTracks[0].id, oldID) << "replaced with a new id";
    EXPECT_EQ(store->catalogue().settings().musicTracks[0].duration, 42.0) << "measured again";
    EXPECT_TRUE(QFile::exists(platform::DataFolders::musicFolder() + "/New.m4a"));
    EXPECT_TRUE(store->folioDirty());
    EXPECT_EQ(section->removeButtons().size(), 3);

    // A cancelled panel adds nothing.
    section->addButton()->click();
    EXPECT_EQ(songNames().size(), 3);
}

TEST_F(MusicSectionTest, pinningASongAndGoingBackToAuto) {
    useSongs({{"One.mp3", 180}, {"Two.mp3", 200}});
    EXPECT_EQ(section->songMenuButton()->text(), "Auto \u2014 best fit");
    EXPECT_EQ(menuEntries(), QStringList({"Auto \u2014 best fit for the show \u2713", "One.mp3", "Two.mp3"}));

    choose(2);
    EXPECT_EQ(store->catalogue().settings().chosenMusicFilename, "Two.mp3");
    EXPECT_EQ(section->songMenuButton()->text(), "Two.mp3");
    EXPECT_EQ(menuEntries(), QStringList({"Auto \u2014 best fit for the show", "One.mp3", "Two.mp3 \u2713"}));

    choose(0);
    EXPECT_FALSE(store->catalogue().settings().chosenMusicFilename.has_value());
}

TEST_F(MusicSectionTest, removingThePinnedSongLeavesItsNameButNoCheck) {
    const QString file = platform::DataFolders::musicFolder() + "/Two.mp3";
    writeFile(file, "audio");
    useSongs({{"One.mp3", 180}, {"Two.mp3", 200}});
    choose(2);
    store->setFolioDirty(false);

    section->removeButtons()[1]->click();
    EXPECT_EQ(songNames(), QStringList({"One.mp3"}));
    // The file goes once the settings file that no longer names it is on the disk.
    EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(file); }));
    EXPECT_TRUE(store->folioDirty());
    EXPECT_EQ(store->catalogue().settings().chosenMusicFilename, "Two.mp3");
    EXPECT_EQ(section->songMenuButton()->text(), "Auto \u2014 best fit");
    EXPECT_EQ(menuEntries(), QStringList({"Auto \u2014 best fit for the show", "One.mp3"}));
    EXPECT_EQ(section->removeButtons()[0]->toolTip(), "Remove this song");

    section->removeButtons()[0]->click();
    EXPECT_TRUE(store->catalogue().settings().musicTracks.empty());
    EXPECT_EQ(section->summaryText(), "No music");
}

TEST_F(MusicSectionTest, volumeSliderWritesTheVolume) {
    useSongs({{"One.mp3", 180}});
    EXPECT_EQ(section->volumeSlider()->value(), 700);
    QSignalSpy changes(&store.get()->catalogue(), &store::StudioCatalogue::settingsChanged);
    section->volumeSlider()->setValue(250);
    section->volumeSlider()->setValue(1000);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_DOUBLE_EQ(store->catalogue().settings().musicVolume, 1.0);
    section->model().setVolume(std::nan(""));
    EXPECT_DOUBLE_EQ(store->catalogue().settings().musicVolume, 1.0);
    section->model().setVolume(3);
    EXPECT_DOUBLE_EQ(store->catalogue().settings().musicVolume, 1.0);
    section->model().setVolume(0.25);
    EXPECT_EQ(section->volumeSlider()->value(), 250);
}
