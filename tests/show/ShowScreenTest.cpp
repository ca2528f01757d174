// The Show screen driven as the photographer drives it: import by the panel, the menu and a drop, with the
// progress row, a cancelled import and a folder with bad files; reordering by drag, Shuffle, the keys and the
// removal prompt; Play and Stop in manual and Auto timing with their disabled states; the customer-screen
// picker; settings edits saving the Folio; the onboarding sheet offered once a viewing; where the panel starts.
#include "ShowFixture.h"

#include "jobs/Job.h"
#include "platform/DataFolders.h"
#include "render/display/CustomerWindow.h"
#include "show/grid/RunningOrderGrid.h"
#include "show/panels/ClientCard.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "show/panels/IntroSlideChoice.h"
#include "show/panels/RunningOrderHeader.h"
#include "show/screen/ImportProgressRow.h"
#include "show/screen/ShowScreen.h"
#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "support/EventWaits.h"
#include "ui/JobSheet.h"
#include "ui/Button.h"
#include "ui/section/MenuCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using show::ShowKeyPress;

class ShowScreenTest : public ShowTest {
protected:
    /// Four photos in a known running order; their ids in that order.
    std::vector<QUuid> fourPhotosInOrder() {
        importAndWait({jpegFolder(QStringLiteral("four"), 4)});
        std::vector<QUuid> ids;
        for (const ImageItem& photo : store().photoLibrary().items()) ids.push_back(photo.id);
        store().photoLibrary().setShuffledOrder(ids);
        return ids;
    }
    ShowKeyPress press(int key) {
        ShowKeyPress p;
        p.key = key;
        return p;
    }
    void drop(QWidget& target, const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(view().isDropTargeted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        EXPECT_FALSE(view().isDropTargeted());
        QCoreApplication::processEvents();
    }
};

TEST_F(ShowScreenTest, importThroughThePanelShowsProgressAndTellsWhatWasSkipped) {
    showPage();
    EXPECT_EQ(view().currentContent(), view().emptyStatePage());
    EXPECT_FALSE(view().playButton().isEnabled()) << "an empty Folio cannot play";

    // A shoot in nested folders, with a text file named as a JPEG and a JPEG cut off in its picture data.
    const QString shoot = jpegFolder(QStringLiteral("shoot"), 3);
    writeJpeg(shoot + QStringLiteral("/day2/more/deep.jpeg"));
    writeFile(shoot + QStringLiteral("/notes.jpg"), "not a photo at all\n");
    QImage noise(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    ASSERT_TRUE(noise.save(shoot + QStringLiteral("/cut.jpg"), "JPG"));
    const QByteArray whole = readFile(shoot + QStringLiteral("/cut.jpg"));
    writeFile(shoot + QStringLiteral("/cut.jpg"), whole.left(whole.size() * 2 / 3));
    writeFile(shoot + QStringLiteral("/readme.txt"), "not collected");
    files.openAnswer({shoot});

    QStringList captions;
    // The row's caption each time the import's job shows progress (after the row's own follower).
    QObject::connect(&store().photoLibrary(), &store::PhotoLibrary::importJobChanged, &view(), [&] {
        if (const auto& job = store().photoLibrary().importJob(); job && job->isRunning())
            ui::followJob(*job, &view(), [&] { captions << view().importRow().caption(); });
    });
    screen().openImportPanel();
    ASSERT_EQ(files.openRequests().size(), 1);
    const platform::OpenRequest& request = files.openRequests().front();
    EXPECT_EQ(request.message, QStringLiteral("Choose JPG images or folders to import"));
    EXPECT_TRUE(request.chooseFiles && request.chooseFolders && request.multiple);
    EXPECT_EQ(request.extensions, (QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg")}));
    EXPECT_TRUE(store().photoLibrary().isImportRunning());
    EXPECT_TRUE(view().importRow().isVisibleTo(&view()));
    EXPECT_EQ(view().importRow().caption(), QStringLiteral("Importing\u2026")) << "no count while folders are walked";

    waitForImport();
    EXPECT_FALSE(view().importRow().isVisibleTo(&view()));
    EXPECT_EQ(store().photoLibrary().items().size(), 4u);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.back(), QStringLiteral("Importing\u2026 6/6"));
    EXPECT_EQ(view().currentContent(), view().runningOrderPage());
    EXPECT_TRUE(view().playButton().isEnabled());

    // Told once the import has ended: how many files were left out and why, each named, in file order.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Some files were not imported"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("2 files were skipped: 1 not a JPEG image, 1 damaged or cut short.\n"
                             "\u2068cut.jpg\u2069: damaged or cut short\n"
                             "\u2068notes.jpg\u2069: not a JPEG image\n"
                             "4 photos were imported."));

    // Cancel in the panel does nothing.
    screen().openImportPanel();
    EXPECT_FALSE(store().photoLibrary().isImportRunning());
    EXPECT_EQ(store().photoLibrary().items().size(), 4u);
}

TEST_F(ShowScreenTest, theMenuCommandAndADropImportToo) {
    showPage();
    shell.selected.clear();
    files.openAnswer({jpegFolder(QStringLiteral("menu"), 2)});
    ASSERT_TRUE(commands.trigger(ui::commands::importImages));
    EXPECT_EQ(shell.selected, QList<ui::AppSection>{ui::AppSection::show}) << "the Show screen comes forward";
    waitForImport();
    EXPECT_EQ(store().photoLibrary().items().size(), 2u);
    EXPECT_TRUE(prompter.asked().isEmpty()) << "nothing skipped, nothing said";

    // A drop anywhere on the page: a folder and a loose file, and a PNG that is accepted and ignored.
    const QString loose = root() + QStringLiteral("/loose.JPG");
    writeJpeg(loose);
    const QString png = root() + QStringLiteral("/drawing.png");
    QImage(8, 8, QImage::Format_RGB32).save(png, "PNG");
    drop(view().grid(), {jpegFolder(QStringLiteral("dropped"), 2), loose, png});
    waitForImport();
    EXPECT_EQ(store().photoLibrary().items().size(), 5u);

    // Everything again: nothing new, and the store says so once it has looked.
    drop(view(), {loose});
    waitForImport();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Nothing new to import"));
}

TEST_F(ShowScreenTest, aCancelledImportKeepsWhatWasMadeAndSaysNothing) {
    showPage();
    const QString big = jpegFolder(QStringLiteral("big"), 60);
    store().photoLibrary().importPhotos({big});
    ASSERT_TRUE(store().photoLibrary().isImportRunning());
    screen().cancelImport();
    EXPECT_FALSE(store().photoLibrary().isImportRunning());
    EXPECT_FALSE(view().importRow().isVisibleTo(&view()));
    ASSERT_TRUE(jobs::Job::waitForAll(kPatienceMs));
    QCoreApplication::processEvents();  // what the import posted before it ended
    EXPECT_LT(store().photoLibrary().items().size(), 60u);
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_FALSE(screen().showIngestOnboarding() && store().photoLibrary().items().empty());
}

TEST_F(ShowScreenTest, reorderingByDrag) {
    const std::vector<QUuid> ids = fourPhotosInOrder();
    const auto order = [&](std::initializer_list<int> rows) {
        std::vector<QUuid> expected;
        for (int row : rows) expected.push_back(ids[std::size_t(row)]);
        return expected;
    };
    struct Row {
        int dragged, target;
        std::vector<int> result;
    };
    const std::vector<Row> rows{
        {0, 2, {1, 0, 2, 3}},  // the first onto the third
        {3, 1, {0, 3, 1, 2}},  // the fourth onto the second
        {0, 3, {1, 2, 0, 3}},  // onto the last: second to last
        {1, 1, {0, 1, 2, 3}},  // onto itself: nothing
    };
    for (const Row& row : rows) {
        store().photoLibrary().setShuffledOrder(ids);
        screen().setDraggingID(ids[std::size_t(row.dragged)]);
        screen().dropped(ids[std::size_t(row.target)]);
        EXPECT_EQ(runningOrder(), order({row.result[0], row.result[1], row.result[2], row.result[3]}))
            << row.dragged << " onto " << row.target;
        EXPECT_FALSE(screen().draggingID());
    }

    // Text dropped from elsewhere while no photo is dragged is taken and changes nothing.
    store().photoLibrary().setShuffledOrder(ids);
    screen().dropped(ids[2]);
    EXPECT_EQ(runningOrder(), ids);

    // An empty show order is filled from the running order before the move.
    store().photoLibrary().setShuffledOrder({});
    const std::vector<QUuid> before = runningOrder();
    screen().setDraggingID(before[3]);
    screen().dragEntered(before[0]);
    EXPECT_EQ(runningOrder(), (std::vector<QUuid>{before[3], before[0], before[1], before[2]}));
    EXPECT_TRUE(store().folioDirty());
}

TEST_F(ShowScreenTest, theGridMovesThePhotoLiveAsItIsDraggedAcross) {
    const std::vector<QUuid> ids = fourPhotosInOrder();
    showPage();
    show::RunningOrderGrid& grid = view().grid();
    QCoreApplication::processEvents();
    ASSERT_EQ(grid.model()->rowCount(), 4);
    screen().setDraggingID(ids[0]);
    QMimeData mime;
    mime.setText(ids[0].toString(QUuid::WithoutBraces).toUpper());
    const auto moveOver = [&](int row) {
        const QPoint at = grid.cellRect(row).center();
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
    };
    QDragEnterEvent enter(grid.cellRect(0).center(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    moveOver(2);  // entering the third cell moves the first in front of it
    EXPECT_EQ(runningOrder(), (std::vector<QUuid>{ids[1], ids[0], ids[2], ids[3]}));
    moveOver(3);
    EXPECT_EQ(runningOrder(), (std::vector<QUuid>{ids[1], ids[2], ids[0], ids[3]}));
    QDropEvent dropped(QPointF(grid.cellRect(2).center()), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_FALSE(screen().draggingID());
    EXPECT_EQ(runningOrder(), (std::vector<QUuid>{ids[1], ids[2], ids[0], ids[3]}));

    // A click selects; Shuffle makes a new order of all photos.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1).center());
    EXPECT_EQ(screen().selectedID(), ids[2]);
    store().setFolioDirty(false);
    store().photoLibrary().reshuffle();
    std::vector<QUuid> shuffled = runningOrder();
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<QUuid> all = ids;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(shuffled, all);
    EXPECT_TRUE(store().folioDirty());
}

TEST_F(ShowScreenTest, deleteAsksFirstAndVFlipsBlackAndWhite) {
    const std::vector<QUuid> ids = fourPhotosInOrder();
    EXPECT_FALSE(screen().handleKey(press(Qt::Key_Backspace))) << "nothing selected: the key goes on";
    screen().select(ids[1]);

    prompter.answer(QStringLiteral("Cancel"));
    EXPECT_TRUE(screen().handleKey(press(Qt::Key_Delete)));
    EXPECT_TRUE(prompter.asked().isEmpty()) << "asked after the key press, not inside it";
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Remove this photo from the folio?"));
    EXPECT_EQ(
        prompter.asked()[0].informativeText,
        QStringLiteral("It\u2019ll be removed from Choose, Show and the cart. Your original file is not deleted."));
    EXPECT_EQ(store().photoLibrary().items().size(), 4u);
    EXPECT_EQ(screen().selectedID(), ids[1]);

    prompter.answer(QStringLiteral("Remove"));
    EXPECT_TRUE(screen().handleKey(press(Qt::Key_Backspace)));
    QCoreApplication::processEvents();
    EXPECT_EQ(store().photoLibrary().items().size(), 3u);
    EXPECT_FALSE(screen().selectedID());
    const QString original = root() + QStringLiteral("/four/photo-01.jpg");
    EXPECT_TRUE(QFileInfo::exists(original)) << "the photographer's file stays";

    screen().select(ids[2]);
    EXPECT_TRUE(screen().handleKey(press(Qt::Key_V)));
    QCoreApplication::processEvents();
    const auto photo = [&](QUuid id) {
        return *std::find_if(store().photoLibrary().items().begin(), store().photoLibrary().items().end(),
                             [&](const ImageItem& p) { return p.id == id; });
    };
    EXPECT_TRUE(photo(ids[2]).blackAndWhite);
    ShowKeyPress typing = press(Qt::Key_V);
    typing.typing = true;
    EXPECT_FALSE(screen().handleKey(typing));
    ShowKeyPress command = press(Qt::Key_V);
    command.modifiers = Qt::ControlModifier;
    EXPECT_FALSE(screen().handleKey(command));
    QCoreApplication::processEvents();
    EXPECT_TRUE(photo(ids[2]).blackAndWhite);
}

TEST_F(ShowScreenTest, keysReachTheScreenOnlyWhileItIsShownAndNotWhileTyping) {
    const std::vector<QUuid> ids = fourPhotosInOrder();
    showPage();
    // The onboarding sheet came up after the import; while it is open its fields have the keys.
    ASSERT_TRUE(view().onboardingSheet());
    view().onboardingSheet()->notNowButton()->click();
    QCoreApplication::processEvents();
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    screen().select(ids[0]);
    QTest::keyClick(view().windowHandle(), Qt::Key_V);
    QCoreApplication::processEvents();
    EXPECT_TRUE(store().photoLibrary().items()[0].blackAndWhite);
    // The photographer types in another window's text field: V is a letter there.
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    typingField().setFocus();
    QTest::keyClick(&typingField(), Qt::Key_V);
    QCoreApplication::processEvents();
    EXPECT_TRUE(store().photoLibrary().items()[0].blackAndWhite);
    EXPECT_EQ(typingField().text(), QStringLiteral("v"));
    // Hidden, the screen hears nothing.
    view().hide();
    mainWindow().setFocus();
    QTest::keyClick(mainWindow().windowHandle(), Qt::Key_V);
    QCoreApplication::processEvents();
    EXPECT_TRUE(store().photoLibrary().items()[0].blackAndWhite);
}

TEST_F(ShowScreenTest, playAndStopManualAndAuto) {
    showPage();
    importAndWait({jpegFolder(QStringLiteral("play"), 3)});
    show::SlideshowController& slideshow = view().slideshow();
    ui::Button& play = view().playButton();

    // Manual, repeating: the show loops on the customer screen with the intro slides of this viewing.
    store().catalogue().editSettings([](AppSettings& s) {
        s.loopSlideshow = true;
        s.showWelcomeSlides = true;
        WelcomeSlide notice;
        notice.kind = WelcomeSlide::Kind::notice;
        WelcomeSlide name;
        name.kind = WelcomeSlide::Kind::customerName;
        s.welcomeSlides = {notice, name};
    });
    screen().intro().setEnabled(store().catalogue().settings().welcomeSlides[0].id, false);
    ASSERT_TRUE(play.isEnabled());
    QTest::mouseClick(&play, Qt::LeftButton);
    ASSERT_TRUE(slideshow.isRunning());
    EXPECT_FALSE(slideshow.endsAt()) << "a repeating show";
    EXPECT_TRUE(slideshow.inIntro());
    EXPECT_EQ(slideshow.runningItems().size(), 3u);
    ASSERT_TRUE(slideshow.window());
    EXPECT_EQ(slideshow.window()->screenEntry().id, customerScreen().id);
    EXPECT_EQ(view().currentContent(), view().nowPlayingPage());
    EXPECT_EQ(play.text(), QStringLiteral("Stop"));
    EXPECT_TRUE(play.isDestructive());
    EXPECT_EQ(store().catalogue().settings().welcomeSlides.size(), 2u)
        << "switching a slide off is for this viewing only";

    QTest::mouseClick(&play, Qt::LeftButton);
    settle();
    EXPECT_FALSE(slideshow.isRunning());
    EXPECT_EQ(play.text(), QStringLiteral("Play Slideshow"));
    EXPECT_EQ(view().currentContent(), view().runningOrderPage());

    // Auto without music: Play is disabled and does nothing.
    store().catalogue().editSettings([](AppSettings& s) {
        s.autoSlideshow = true;
        s.showWelcomeSlides = false;
        s.musicTracks.clear();
        s.musicPath.reset();
    });
    EXPECT_FALSE(play.isEnabled());
    screen().startSlideshow();
    EXPECT_FALSE(slideshow.isRunning());

    // Auto with a song: one pass, the plan's song.
    store().catalogue().editSettings([](AppSettings& s) {
        MusicTrack song;
        song.filename = QStringLiteral("waltz.mp3");
        song.duration = 20;
        s.musicTracks = {song};
        s.loopSlideshow = true;  // Auto always plays once
    });
    EXPECT_TRUE(play.isEnabled());
    QTest::mouseClick(&play, Qt::LeftButton);
    ASSERT_TRUE(slideshow.isRunning());
    EXPECT_TRUE(slideshow.endsAt()) << "a single pass";
    EXPECT_TRUE(audio.last(platform::DataFolders::musicFolder() + QStringLiteral("/waltz.mp3")));
    screen().stopSlideshow();
    settle();
    EXPECT_FALSE(slideshow.isRunning());
}

TEST_F(ShowScreenTest, theDisplayPickerAndTheChoiceFollowTheScreens) {
    showPage();
    QComboBox& picker = view().displayPicker();
    ASSERT_EQ(picker.count(), 2);
    EXPECT_EQ(store().catalogue().selectedDisplayID(), customerScreen().id) << "two screens: the second";
    EXPECT_EQ(picker.currentIndex(), 1);
    EXPECT_TRUE(picker.itemText(0).startsWith(QStringLiteral("Display 1 \u2014 ")));

    picker.activated(0);
    EXPECT_EQ(store().catalogue().selectedDisplayID(), mainScreen().id);
    unplugCustomer();
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(store().catalogue().selectedDisplayID(), mainScreen().id) << "a choice still attached stands";

    picker.activated(0);
    plugCustomerBack();
    EXPECT_EQ(store().catalogue().selectedDisplayID(), mainScreen().id);
    store().catalogue().setSelectedDisplayID(customerScreen().id);
    unplugCustomer();
    EXPECT_EQ(store().catalogue().selectedDisplayID(), mainScreen().id) << "the chosen screen went: the one left";
    EXPECT_EQ(picker.currentIndex(), 0);
}

TEST_F(ShowScreenTest, settingsEditsWhileShownMarkTheFolioChanged) {
    store().setFolioDirty(false);
    store().flushPendingSave();
    store().catalogue().editSettings([](AppSettings& s) { s.dissolveDuration = 3; });
    EXPECT_FALSE(store().isSavePending()) << "not shown: not this screen's edit";
    EXPECT_FALSE(store().folioDirty());
    showPage();
    store().catalogue().editSettings([](AppSettings& s) { s.dissolveDuration = 2.5; });
    EXPECT_TRUE(store().isSavePending());
    EXPECT_TRUE(store().folioDirty()) << "a setting edited from the Show screen is a change of the viewing";
}

TEST_F(ShowScreenTest, theOnboardingSheetIsOfferedOnceAfterTheFirstImportOfAnUnnamedClient) {
    showPage();
    QSignalSpy offered(&screen(), &show::ShowScreen::showIngestOnboardingChanged);
    importAndWait({jpegFolder(QStringLiteral("first"), 2)});
    EXPECT_TRUE(screen().showIngestOnboarding());
    ASSERT_TRUE(view().onboardingSheet());
    EXPECT_TRUE(view().onboardingSheet()->isOpen());
    store().setFolioDirty(false);
    view().onboardingSheet()->notNowButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen().showIngestOnboarding());
    EXPECT_FALSE(view().onboardingSheet());
    EXPECT_FALSE(store().folioDirty()) << "closed with nothing typed: nothing changed";

    importAndWait({jpegFolder(QStringLiteral("second"), 1)});
    EXPECT_FALSE(screen().showIngestOnboarding()) << "once per screen";
    EXPECT_FALSE(view().onboardingSheet());
    EXPECT_EQ(offered.count(), 2);
}

TEST_F(ShowScreenTest, eachNewViewingIsOfferedTheOnboardingSheetAfterItsFirstImport) {
    showPage();
    int folders = 0;
    // Imports a new folder of one photo; whether the sheet was offered for it (then closed with "Not now").
    const auto offered = [&] {
        importAndWait({jpegFolder(QStringLiteral("shoot%1").arg(++folders), 1)});
        const bool shown = screen().showIngestOnboarding() && view().onboardingSheet();
        if (view().onboardingSheet()) view().onboardingSheet()->notNowButton()->click();
        QCoreApplication::processEvents();
        return shown;
    };
    EXPECT_TRUE(offered());
    EXPECT_FALSE(offered()) << "the same viewing";

    store().newFolio();
    EXPECT_TRUE(offered()) << "after New Folio";
    EXPECT_FALSE(offered());

    // Another Folio opened is another viewing too, even one saved from this very screen.
    const QString file = root() + QStringLiteral("/Viewing.cvf");
    ASSERT_TRUE(store().saveFolio(file));
    EXPECT_FALSE(offered()) << "saving is no new viewing";
    store().newFolio();
    ASSERT_TRUE(store().openFolioPackage(file));
    EXPECT_TRUE(offered()) << "after opening a Folio";
}

TEST_F(ShowScreenTest, theImportPanelStartsInPicturesThenWhereTheLastShootWasChosen) {
    QDir().mkpath(home() + QStringLiteral("/Pictures"));
    const QString shoot = jpegFolder(QStringLiteral("cards/shoot"), 1);
    files.openAnswer({shoot});
    screen().openImportPanel();
    waitForImport();
    ASSERT_EQ(files.openRequests().size(), 1);
    EXPECT_EQ(files.openRequests()[0].directory, home() + QStringLiteral("/Pictures"));
    screen().openImportPanel();
    ASSERT_EQ(files.openRequests().size(), 2);
    EXPECT_EQ(files.openRequests()[1].directory, root() + QStringLiteral("/cards"));
}

TEST_F(ShowScreenTest, theOnboardingSheetComesNeitherOverAQuestionNorAfterAnImportStoppedFromOutside) {
    showPage();
    {
        // An import that ends while a question is on screen (the quit prompt) puts no sheet over it.
        QDialog question(&view());
        question.setWindowModality(Qt::ApplicationModal);
        question.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        importAndWait({jpegFolder(QStringLiteral("behind"), 2)});
        QCoreApplication::processEvents();
        EXPECT_FALSE(screen().showIngestOnboarding());
        EXPECT_FALSE(view().onboardingSheet());
    }
    // Stopped by quitting or by another Folio: nothing is offered for it.
    store().photoLibrary().importPhotos({jpegFolder(QStringLiteral("stopped"), 40)});
    ASSERT_TRUE(store().photoLibrary().isImportRunning());
    store().photoLibrary().cancelImports();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen().showIngestOnboarding());
    EXPECT_FALSE(view().onboardingSheet());

    // Stopped from the screen's own progress row, the photographer is still offered to name the client.
    store().photoLibrary().importPhotos({jpegFolder(QStringLiteral("cancelled"), 40)});
    screen().cancelImport();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen().showIngestOnboarding());
    ASSERT_TRUE(view().onboardingSheet());
    view().onboardingSheet()->notNowButton()->click();
}

TEST_F(ShowScreenTest, thePanelsTakeTheirPlaces) {
    importAndWait({jpegFolder(QStringLiteral("panels"), 3)});
    showPage();
    // The header's Add Images is the screen's import panel; "More settings…" opens the settings page there.
    view().header().addImagesButton()->click();
    EXPECT_EQ(files.openRequests().size(), 1);
    Q_EMIT view().header().moreSettingsRequested();
    // The intro slides switched off in the popover leave the next show.
    WelcomeSlide notice;
    notice.kind = WelcomeSlide::Kind::notice;
    store().catalogue().editSettings([&](AppSettings& s) {
        s.showWelcomeSlides = true;
        s.welcomeSlides = {notice};
    });
    EXPECT_EQ(screen().enabledIntroSlides().size(), 1u);
    screen().intro().setEnabled(notice.id, false);
    EXPECT_TRUE(screen().enabledIntroSlides().empty());
    // While a show runs the now-playing panel follows it.
    screen().startSlideshow();
    ASSERT_TRUE(view().slideshow().isRunning());
    EXPECT_EQ(view().currentContent(), view().nowPlayingPage());
    EXPECT_TRUE(view().clientCard().isVisibleTo(&view()));
    screen().stopSlideshow();
    settle();
}

}  // namespace
}  // namespace corvane::test
