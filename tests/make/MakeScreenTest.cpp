#include "ExportFixture.h"
#include "support/EventWaits.h"
#include "support/QuietStoreHooks.h"
#include "jobs/Job.h"
#include "make/MakeControls.h"
#include "make/MakeTab.h"
#include "make/MakeView.h"
#include "make/VideoExportTab.h"
#include "make/export/SlideshowExporter.h"
#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/AlertDialog.h"
#include "ui/Button.h"
#include "ui/Theme.h"
#include "ui/account/AccountControls.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace corvane::test {
namespace {

using namespace corvane::make;

TEST(VideoExportTab, textsOfTheTab) {
    EXPECT_EQ(photoCountText(0), "0 photos");
    EXPECT_EQ(photoCountText(1), "1 photo");
    EXPECT_EQ(photoCountText(24), "24 photos");
    EXPECT_EQ(percentText(0.875), "87%");
    EXPECT_EQ(percentText(0.999), "99%");
    EXPECT_EQ(percentText(1.0), "100%");
    EXPECT_EQ(slideDurationText(6.9), "6s");
    EXPECT_EQ(qualityTitle(SlideshowQuality::uhd), "4K UHD");
    EXPECT_EQ(makeTabFromRaw("Export slideshow"), MakeTab::slideshow);
    EXPECT_EQ(makeTabFromRaw("Export files"), MakeTab::files);
    EXPECT_EQ(makeTabFromRaw("export files"), std::nullopt);
    EXPECT_EQ(exportFailureMessage(ExportError::exportFailed("status 4")),
              "Couldn't export the video: The export failed: status 4");
    EXPECT_EQ(exportFailureMessage(ExportError::cancelled()), std::nullopt);

    WelcomeSlide name;
    name.kind = WelcomeSlide::Kind::customerName;
    EXPECT_EQ(slideCustomerSuffix(name, " Ada "), "·  Ada ");
    EXPECT_EQ(slideCustomerSuffix(name, "   "), "");
    WelcomeSlide notice;
    notice.kind = WelcomeSlide::Kind::notice;
    EXPECT_EQ(slideCustomerSuffix(notice, "Ada"), "");
}

class MakeScreen : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + "/prefs.ini");
        m_prefs->setValue("vmv.didSeedStarterContent", true);
        m_store = std::make_unique<store::FolioDocument>(quietStoreHooks(*m_prefs));
    }
    void TearDown() override {
        m_store.reset();
        m_prefs.reset();
        ExportFixture::TearDown();
    }

    /// The Make screen on the store; reveals are recorded.
    std::unique_ptr<MakeView> screen() {
        ui::applyTheme(*qApp);
        VideoExportPanel::Hooks hooks;
        hooks.reveal = [this](const QString& path) { m_revealed << path; };
        hooks.environment = environment();
        auto view = std::make_unique<MakeView>(m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(),
                                               *m_store, platform::Prompter::instance(),
                                               std::vector<MakeTab>{MakeTab::slideshow}, std::move(hooks));
        view->resize(900, 760);
        return view;
    }

    void showPhotos() {
        const ExportRequest show = plainShow(m_outputs + "/unused.mp4");
        m_store->photoLibrary().setItems(show.photos);
        AppSettings settings = m_store->catalogue().settings();
        settings.dissolveDuration = settings.slideDuration = settings.endFadeDuration = 1;
        settings.musicTracks.clear();
        settings.musicPath.reset();
        settings.welcomeMusicPath.reset();
        settings.welcomeSlides.clear();
        m_store->catalogue().setSettings(settings);
    }

    void setWelcomeSlides(std::vector<WelcomeSlide> slides) {
        AppSettings settings = m_store->catalogue().settings();
        settings.welcomeSlides = std::move(slides);
        m_store->catalogue().setSettings(settings);
    }

    static void grab(QWidget& widget, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(corvane::test::galleryPath(name)));
    }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::FolioDocument> m_store;
    QStringList m_revealed;
};

TEST_F(MakeScreen, welcomeSlidesChosenForTheFilmAndTheExportItGets) {
    WelcomeSlide notice, name, picture;
    notice.kind = WelcomeSlide::Kind::notice;
    name.kind = WelcomeSlide::Kind::customerName;
    picture.kind = WelcomeSlide::Kind::image;
    setWelcomeSlides({notice, name, picture});
    m_store->orderBook().setActiveCustomerName("  Jane Smith ");
    EXPECT_EQ(defaultVideoFileName(m_store->orderBook()), "Jane Smith Slideshow.mp4");
    m_store->orderBook().setActiveCustomerName("A/B");
    EXPECT_EQ(defaultVideoFileName(m_store->orderBook()), "A B Slideshow.mp4");
    m_store->orderBook().setActiveCustomerName(" \t");
    EXPECT_EQ(defaultVideoFileName(m_store->orderBook()), "Slideshow.mp4");

    WelcomeSelection selection;
    const auto& slides = m_store->catalogue().settings().welcomeSlides;
    EXPECT_EQ(selection.toggleTitle(), "None");
    selection.setIncluded(name.id, false);
    EXPECT_EQ(selection.toggleTitle(), "All");
    ExportRequest request = videoExportRequest(m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(),
                                               selection, "/out/film.mp4");
    EXPECT_EQ(request.welcomeSlides, (std::vector<WelcomeSlide>{notice, picture}));
    EXPECT_TRUE(request.includeWelcomeSlides);
    EXPECT_EQ(request.outputPath, "/out/film.mp4");

    selection.toggleAll(slides);  // "All": everything ticked again
    EXPECT_EQ(videoExportRequest(m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(), selection, {})
                  .welcomeSlides.size(),
              3u);
    selection.toggleAll(slides);  // "None"
    request = videoExportRequest(m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(), selection, {});
    EXPECT_TRUE(request.welcomeSlides.empty());
    EXPECT_FALSE(request.includeWelcomeSlides);

    // A slide deleted while unticked leaves the button on "All" and nothing else.
    setWelcomeSlides({notice});
    EXPECT_EQ(selection.toggleTitle(), "All");
    EXPECT_FALSE(videoExportRequest(m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(), selection, {})
                     .includeWelcomeSlides);
    setWelcomeSlides({});
    EXPECT_FALSE(
        videoExportRequest(m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(), WelcomeSelection(), {})
            .includeWelcomeSlides);
}

TEST_F(MakeScreen, frameTabAndTheCardsControls) {
    auto view = screen();
    view->show();
    EXPECT_EQ(view->makeTab(), MakeTab::slideshow);
    EXPECT_TRUE(view->tabPill(MakeTab::slideshow)->isChecked());
    EXPECT_EQ(view->tabPill(MakeTab::files), nullptr);
    VideoExportPanel* panel = view->videoPanel();
    // No photos: "0 photos" and a disabled button; no welcome slides: the set-up line only.
    EXPECT_EQ(panel->photoCountLabel()->text(), "0 photos");
    EXPECT_FALSE(panel->exportButton()->isEnabled());
    EXPECT_TRUE(panel->slideRows().isEmpty());
    grab(*view, "make-export-empty.png");

    showPhotos();
    WelcomeSlide notice, name;
    notice.kind = WelcomeSlide::Kind::notice;
    name.kind = WelcomeSlide::Kind::customerName;
    name.duration = 6.9;
    m_store->orderBook().setCustomerNickname("The Smiths");
    setWelcomeSlides({notice, name});
    EXPECT_EQ(panel->photoCountLabel()->text(), "2 photos");
    EXPECT_TRUE(panel->exportButton()->isEnabled());
    ASSERT_EQ(panel->slideRows().size(), 2);
    EXPECT_EQ(panel->toggleAllButton()->text(), "None");
    QTest::mouseClick(panel->toggleAllButton(), Qt::LeftButton);
    EXPECT_EQ(panel->toggleAllButton()->text(), "All");
    EXPECT_FALSE(panel->slideRows()[0]->isChecked());
    QTest::mouseClick(panel->slideRows()[1], Qt::LeftButton);
    EXPECT_TRUE(panel->slideRows()[1]->isChecked());

    // The quality and the reveal choice are settings edited on this screen: the Folio is marked changed and
    // saved soon.
    m_store->setFolioDirty(false);
    m_store->flushPendingSave();
    Q_EMIT panel->qualityPicker()->activated(1);
    EXPECT_EQ(m_store->catalogue().settings().videoExportQuality, SlideshowQuality::uhd);
    EXPECT_TRUE(m_store->isSavePending());
    EXPECT_TRUE(m_store->folioDirty());
    QTest::mouseClick(panel->revealRow(), Qt::LeftButton);
    EXPECT_FALSE(m_store->catalogue().settings().makeRevealInFinder);
    grab(*view, "make-export-idle.png");
}

TEST_F(MakeScreen, exportRunsRevealsAndReportsThroughTheMakeAlert) {
    showPhotos();
    platform::ScriptedFileChooser files;
    platform::ScriptedPrompter prompter;
    auto view = screen();
    view->show();
    VideoExportPanel* panel = view->videoPanel();

    // Cancelling the save panel does nothing.
    files.saveAnswer(std::nullopt);
    panel->exportSlideshowVideo();
    EXPECT_FALSE(view->exporter().isExporting());
    EXPECT_EQ(files.saveRequests().last().suggestedName, "Slideshow.mp4");
    EXPECT_EQ(files.saveRequests().last().message, "Save the slideshow video");

    // A finished film is revealed.
    const QString film = m_outputs + "/Film.mp4";
    files.saveAnswer(film);
    QTest::mouseClick(panel->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->showsProgress());
    (void)waitUntil([&] { return view->exporter().progress() > 0.3; });  // judged by the lines below
    EXPECT_EQ(panel->statusLabel()->text(), "Rendering video…");
    grab(*view, "make-export-running.png");
    view->exporter().job()->finish();
    EXPECT_FALSE(panel->showsProgress());
    EXPECT_EQ(m_revealed, QStringList{film});
    EXPECT_TRUE(QFile::exists(film));

    // A cancel: no alert.
    files.saveAnswer(film);
    panel->exportSlideshowVideo();
    panel->cancelVideoExport();
    view->exporter().job()->finish();
    QApplication::processEvents();
    EXPECT_TRUE(prompter.asked().isEmpty());

    // A failure: the "Make" alert with the reason; closing it clears the message.
    writeFile(root() + "/blocker", "x");
    files.saveAnswer(root() + "/blocker/Film.mp4");
    panel->exportSlideshowVideo();
    view->exporter().job()->finish();
    ASSERT_TRUE(view->resultMessage());
    EXPECT_TRUE(view->resultMessage()->startsWith("Couldn't export the video: The export failed: "));
    const QString message = *view->resultMessage();
    ui::AlertDialog alert(platform::Prompt{"Make", message, {}, platform::PromptStyle::Warning}, view.get());
    alert.show();
    QApplication::processEvents();
    grab(*view, "make-export-failed.png");
    grab(alert, "make-export-failed-alert.png");
    alert.close();
    QApplication::processEvents();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, "Make");
    EXPECT_EQ(prompter.asked()[0].informativeText, message);
    EXPECT_FALSE(view->resultMessage());
}

}  // namespace
}  // namespace corvane::test
