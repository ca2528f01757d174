// Pictures of the panels for a person to look at: written to the folder named by CORVANE_SCREENSHOT_DIR
// (skipped without it). Each grab also checks that the panel lays out at a sensible size.
#include "PanelsFixture.h"

#include "show/panels/ClientCard.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "show/panels/NowPlayingPanel.h"
#include "show/panels/RunningOrderHeader.h"
#include "store/FolioDocument.h"
#include "show/panels/SlideshowSettingsView.h"
#include "store/ContentStore.h"
#include "ui/Popover.h"

#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::show;

namespace {

class PanelScreenshotsTest : public test::PanelsTest {
protected:
    // The skip returns from SetUp before the store is built, and the test body does not run.
    // TearDown still does, with `store` null.
    void SetUp() override {
        m_folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (m_folder.isEmpty()) GTEST_SKIP() << "CORVANE_SCREENSHOT_DIR not set";
        PanelsTest::SetUp();
        // Creates missing parent folders too, and is content with a folder that already exists.
        QDir().mkpath(m_folder);
    }
    // The short wait runs the event loop so that pending layout and paint events are done before
    // the grab. The width check catches a panel that collapsed, and the second check a folder that
    // can't be written.
    void save(QWidget* widget, const QString& name) {
        QTest::qWait(50);
        const QPixmap picture = widget->grab();
        EXPECT_GT(picture.width(), 100) << name.toStdString();
        EXPECT_TRUE(picture.save(m_folder + "/" + name + ".png")) << name.toStdString();
    }
    void fillStudio() {
        usePhotos(24);
        useSongs({{"Golden Hour (Acoustic).m4a", 214}, {"Sunday Morning.mp3", 187}, {"First Dance - Strings.wav", 95}});
        store->catalogue().editSettings([](AppSettings& s) {
            // These limits decide which plan the Auto pictures show for the 24 photos and three
            // songs above.
            s.dissolveDuration = 1.5;
            s.autoMinPerSlide = 3;
            s.autoMaxPerSlide = 12;
            s.showWelcomeSlides = true;
            // Left at its default kind, which is an image slide.
            WelcomeSlide logo;
            WelcomeSlide name;
            name.kind = WelcomeSlide::Kind::customerName;
            WelcomeSlide notice;
            notice.kind = WelcomeSlide::Kind::notice;
            s.welcomeSlides = {logo, name, notice};
        });
        // Must follow the edit above, since it takes the id from the stored slides. The notice is
        // switched off, so the popover shows both checked and unchecked slides.
        intro.setEnabled(store->catalogue().settings().welcomeSlides[2].id, false);
    }
    QString m_folder;
};

QImage samplePhoto() {
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(250, 196, 150));
    sky.setColorAt(1, QColor(90, 110, 160));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(40, 50, 70));
    painter.setPen(Qt::NoPen);
    // The centre lies 100 px below the image's lower edge. With a half-height of 260 the ellipse
    // starts at y = 440, so only its top shows, as a dark hill across the full width.
    painter.drawEllipse(QPointF(450, 700), 600, 260);
    return image;
}

}  // namespace

TEST_F(PanelScreenshotsTest, settingsPopover) {
    fillStudio();
    RunningOrderHeader header(store->photoLibrary(), store->catalogue(), intro, store->document().audioDuration());
    header.resize(700, 44);
    header.show();
    header.openSettings();
    save(header.settingsPopover(), "popover-manual");
    store->catalogue().editSettings([](AppSettings& s) { s.autoSlideshow = true; });
    // Auto swaps the manual controls for the plan row, so the view is fitted to its new content
    // before the picture.
    header.settingsView()->widget()->adjustSize();
    save(header.settingsPopover(), "popover-auto");
    // The choice is the 95 s song. 24 photos at the 3 s minimum plus a 1.5 s dissolve each need
    // about 108 s, so they don't fit.
    store->catalogue().editSettings([](AppSettings& s) { s.chosenMusicFilename = "First Dance - Strings.wav"; });
    save(header.settingsPopover(), "popover-auto-too-long");
    // Closed first, so that the last picture shows the header in its resting state.
    header.closeSettings();
    save(&header, "running-order-header");
}

TEST_F(PanelScreenshotsTest, nowPlaying) {
    // The maker below refers to this image, so it is declared before the panel and outlives it.
    const QImage photo = samplePhoto();
    NowPlayingPanel panel([&](const ImageItem&, QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignCenter);
        // Keeping the 3:2 shape within 560 x 340 makes the height the limit: the result is 510 x
        // 340.
        label->setPixmap(QPixmap::fromImage(photo.scaled(560, 340, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        label->setStyleSheet("background: black");
        return label;
    });
    // The panel keeps its real clock here, so the start is set 83 s back. Of 240 s about 157 are
    // left, and the label reads about 2:37 left.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-83);
    NowPlayingState state{start, start.addSecs(240), true, std::vector<ImageItem>(40), 0};
    panel.resize(760, 560);
    panel.show();
    panel.setState(state);
    save(&panel, "now-playing-intro");
    state.inIntro = false;
    state.currentIndex = 6;
    // Without a planned end the label counts up from the start in place of down, so the two
    // pictures cover both forms.
    state.endsAt.reset();
    panel.setState(state);
    save(&panel, "now-playing-photo");
}

TEST_F(PanelScreenshotsTest, clientCardAndOnboarding) {
    usePhotos(48);
    store->orderBook().setActiveCustomerName("Anna Smith");
    store->orderBook().setActiveCustomerEmail("anna@example.com");
    store->orderBook().setCustomerNickname("The Smiths");
    ClientCard card(store->orderBook(), store->document());
    card.show();
    save(&card, "client-card");
    card.openEditor();
    save(card.editorPopover(), "client-editor");
    // Closed before the sheet comes up, so the two don't overlap.
    card.editorPopover()->close();

    // Only the name is cleared; the email and nickname set for the card still stand when the sheet
    // is built.
    store->orderBook().setActiveCustomerName("");
    IngestOnboardingSheet sheet(store->photoLibrary(), store->orderBook(), store->document());
    sheet.present();
    save(&sheet, "onboarding-sheet");
}
