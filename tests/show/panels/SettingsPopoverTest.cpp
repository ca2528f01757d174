// The running-order header and the slideshow settings popover on a real store: what shows in Auto and manual
// timing, the steppers' bounds, the intro slides of one viewing, and that every control writes the settings.
#include "PanelsFixture.h"

#include "show/panels/AutoPlanRow.h"
#include "show/panels/PanelControls.h"
#include "show/panels/RunningOrderHeader.h"
#include "store/FolioDocument.h"
#include "show/panels/SlideshowSettingsView.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Popover.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::show;

namespace {

class SettingsPopoverTest : public test::PanelsTest {
protected:
    // The header is built on parts of the store, so the store has to exist first; TearDown goes
    // the other way round and drops the header before it.
    void SetUp() override {
        PanelsTest::SetUp();
        header = std::make_unique<RunningOrderHeader>(store->photoLibrary(), store->catalogue(), intro,
                                                      store->audioDuration());
        header->resize(600, 40);
        header->show();
    }
    void TearDown() override {
        header.reset();
        PanelsTest::TearDown();
    }
    // Opens the popover as a user would, by a click. The view belongs to the header, so the
    // reference must not be used after the header is gone. EXPECT is used because ASSERT can't
    // return from a function with a result.
    SlideshowSettingsView& open() {
        header->settingsButton()->click();
        EXPECT_TRUE(header->isSettingsOpen());
        return *header->settingsView();
    }
    void useIntroSlides(int count) {
        store->catalogue().editSettings([&](AppSettings& s) {
            s.welcomeSlides.clear();
            // Default slides are images without a name, so they are listed as Image 1, Image 2 and
            // so on.
            for (int i = 0; i < count; ++i) s.welcomeSlides.push_back(WelcomeSlide{});
        });
    }

    std::unique_ptr<RunningOrderHeader> header;
};

}  // namespace

TEST_F(SettingsPopoverTest, autoShowsThePlanInPlaceOfTheManualControls) {
    usePhotos(20);
    // For 20 photos the first song gives 20 s each, above the 12 s maximum set below. The second
    // gives about 9 s with the dissolve included, which is inside the limits, so the plan takes it
    // though it is listed later.
    useSongs({{"Long.mp3", 400}, {"Fits.mp3", 185}});
    store->catalogue().editSettings([](AppSettings& s) {
        s.dissolveDuration = 1;
        s.autoMinPerSlide = 3;
        s.autoMaxPerSlide = 12;
    });
    SlideshowSettingsView& view = open();
    // isVisibleTo asks whether the control would show if the view did, so the answer doesn't
    // depend on the popover really being on screen.
    EXPECT_FALSE(view.autoPlanRow()->isVisibleTo(&view));
    EXPECT_TRUE(view.perSlideStepper()->isVisibleTo(&view));
    EXPECT_TRUE(view.repeatCheck()->isVisibleTo(&view));

    view.autoCheck()->click();
    EXPECT_TRUE(store->catalogue().settings().autoSlideshow);
    EXPECT_TRUE(view.autoPlanRow()->isVisibleTo(&view));
    EXPECT_EQ(view.autoPlanRow()->title(), "Auto \u00B7 8.0s per slide");
    EXPECT_EQ(view.autoPlanRow()->detail(), "\u266A \u2068Fits.mp3\u2069 \u00B7 fills the song");
    // The casts give the three different control types one common type, which the list in the loop
    // needs.
    for (QWidget* manual : {static_cast<QWidget*>(view.perSlideStepper()), static_cast<QWidget*>(view.repeatCheck()),
                            static_cast<QWidget*>(view.repeatCaption())})
        EXPECT_FALSE(manual->isVisibleTo(&view));
    EXPECT_TRUE(view.dissolveStepper()->isVisibleTo(&view)) << "the dissolve stays in Auto";

    // The row follows the Folio: more photos than the songs hold, then none at all.
    usePhotos(400);
    EXPECT_EQ(view.autoPlanRow()->title(), "Too many photos for your songs \u2014 add a longer song");
    // Both songs are still in the settings: with no photos the row shows this same text.
    usePhotos(0);
    EXPECT_EQ(view.autoPlanRow()->title(), "Add music for Auto");
}

TEST_F(SettingsPopoverTest, steppersStopAtTheirEndsAndLabelWithOneDecimal) {
    store->catalogue().editSettings([](AppSettings& s) {
        s.slideDuration = 19.5;
        s.dissolveDuration = 0.3;
    });
    SlideshowSettingsView& view = open();
    EXPECT_EQ(view.perSlideStepper()->text(), "19.5s per slide");
    // 19.5 + 0.5 lands exactly on the upper end, so the button that led there must now be off.
    view.perSlideStepper()->upButton()->click();
    EXPECT_EQ(store->catalogue().settings().slideDuration, 20.0);
    EXPECT_EQ(view.perSlideStepper()->text(), "20.0s per slide");
    EXPECT_FALSE(view.perSlideStepper()->upButton()->isEnabled());

    view.dissolveStepper()->downButton()->click();
    EXPECT_EQ(view.dissolveStepper()->text(), "0.2s dissolve");
    EXPECT_FALSE(view.dissolveStepper()->downButton()->isEnabled());
    // Stepping back from the lower end has to give a clean 0.3, both in the value and in the
    // label.
    view.dissolveStepper()->upButton()->click();
    EXPECT_EQ(view.dissolveStepper()->text(), "0.3s dissolve");
}

TEST_F(SettingsPopoverTest, repeatSwitchesItsCaptionAtOnce) {
    SlideshowSettingsView& view = open();
    // In a new store repeat is off, so the first click switches it on.
    EXPECT_EQ(view.repeatCaption()->text(), "Plays through once, then fades out and stops.");
    view.repeatCheck()->click();
    EXPECT_TRUE(store->catalogue().settings().loopSlideshow);
    EXPECT_EQ(view.repeatCaption()->text(), "Plays continuously until you stop it.");
}

TEST_F(SettingsPopoverTest, everyControlWritesTheSettingsOnce) {
    usePhotos(3);
    useSongs({{"Song.mp3", 200}});
    SlideshowSettingsView& view = open();
    // Counts the catalogue's change signals. A second one for a single click would mean that the
    // view, while updating itself from the first, wrote its values back.
    QSignalSpy changes(&store.get()->catalogue(), &store::StudioCatalogue::settingsChanged);
    // The order matters: Auto is clicked twice so that it is off again, since the per-slide
    // stepper and the repeat check are hidden while it is on.
    const std::function<void()> edits[] = {
        [&] { view.autoCheck()->click(); },
        [&] { view.autoCheck()->click(); },
        [&] { view.perSlideStepper()->upButton()->click(); },
        [&] { view.repeatCheck()->click(); },
        [&] { view.dissolveStepper()->downButton()->click(); },
        [&] { view.introCheck()->click(); },
    };
    for (const auto& edit : edits) {
        // A copy taken before the edit, to show that the one signal came with a real change.
        const AppSettings before = store->catalogue().settings();
        changes.clear();
        edit();
        EXPECT_EQ(changes.count(), 1);
        EXPECT_NE(store->catalogue().settings(), before);
    }
}

TEST_F(SettingsPopoverTest, introSlidesAreChosenForThisViewingOnly) {
    useIntroSlides(3);
    SlideshowSettingsView& view = open();
    // The three slides are in the settings, but no checks are listed until the main switch is on.
    EXPECT_TRUE(view.introSlideChecks().isEmpty()) << "intro slides are off";

    view.introCheck()->click();
    ASSERT_EQ(view.introSlideChecks().size(), 3);
    EXPECT_EQ(view.introSlideChecks()[0]->text(), "Image 1");
    // The click goes to the fixture's `intro` object, which the header was given, and not to the
    // catalogue.
    view.introSlideChecks()[1]->click();
    const QUuid off = store->catalogue().settings().welcomeSlides[1].id;
    EXPECT_FALSE(intro.isEnabled(off));
    EXPECT_EQ(store->catalogue().settings().welcomeSlides.size(), 3u) << "the studio's slides keep it";

    // Off and on again: the choice is still there.
    view.introCheck()->click();
    EXPECT_TRUE(view.introSlideChecks().isEmpty());
    view.introCheck()->click();
    // The checks are asked for again after each switch, as the list was empty in between. Their
    // state comes from `intro`, which kept the id of the slide that was switched off.
    ASSERT_EQ(view.introSlideChecks().size(), 3);
    EXPECT_FALSE(view.introSlideChecks()[1]->isChecked());
    EXPECT_TRUE(view.introSlideChecks()[0]->isChecked());

    // A slide added on the settings page is listed switched on.
    store->catalogue().addWelcomeSlide(WelcomeSlide::Kind::notice);
    // The open view follows the catalogue. `intro` has never heard of the new id, and an unknown
    // slide counts as enabled.
    ASSERT_EQ(view.introSlideChecks().size(), 4);
    EXPECT_TRUE(view.introSlideChecks()[3]->isChecked());
    EXPECT_EQ(view.introSlideChecks()[3]->text(), "No-photo");
}

TEST_F(SettingsPopoverTest, noIntroSlidesAsksForSome) {
    SlideshowSettingsView& view = open();
    // The store starts without starter content, so switching the intro on finds no slides.
    view.introCheck()->click();
    EXPECT_TRUE(view.introCaption()->isVisibleTo(&view));
    EXPECT_EQ(view.introCaption()->text(), "No intro slides yet \u2014 add some in Settings.");
}

TEST_F(SettingsPopoverTest, moreSettingsClosesThePopoverFirst) {
    SlideshowSettingsView& view = open();
    // Starts as true, so the check below can only pass if the handler ran and found the popover
    // closed.
    bool openWhenAsked = true;
    // Reads the state at the moment of the signal. After the click it would be too late to tell
    // whether the popover closed before or after the request.
    QObject::connect(header.get(), &RunningOrderHeader::moreSettingsRequested,
                     [&] { openWhenAsked = header->isSettingsOpen(); });
    QSignalSpy asked(header.get(), &RunningOrderHeader::moreSettingsRequested);
    view.moreSettingsButton()->click();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(openWhenAsked);
    EXPECT_FALSE(header->isSettingsOpen());
}

TEST_F(SettingsPopoverTest, headerButtons) {
    usePhotos(30);
    QSignalSpy addImages(header.get(), &RunningOrderHeader::addImagesRequested);
    header->addImagesButton()->click();
    EXPECT_EQ(addImages.count(), 1);

    // Cleared after the photos are set, so that the flag found at the end comes from the shuffle.
    store->setFolioDirty(false);
    const auto before = store->photoLibrary().shuffledOrder();
    header->shuffleButton()->click();
    EXPECT_EQ(store->photoLibrary().shuffledOrder().size(), 30u);
    // With 30 photos a shuffle that happens to repeat the earlier order is practically ruled out,
    // so the test doesn't fail by chance.
    EXPECT_NE(store->photoLibrary().shuffledOrder(), before);
    EXPECT_TRUE(store->folioDirty());
    EXPECT_EQ(header->settingsButton()->toolTip(), "Slideshow settings \u2014 playback, intro slides and music");
}
