// What the window tells of the Folio's files: a working-file save that fails shows "Save failed" in the sidebar
// with its reason and one alert per run of failures, until a save succeeds; a quit writes it again, and asks,
// naming what would be lost (a cart line's picture by its line's title), while the disk still refuses it; a start that
// took the Folio from its newer Folio file says so once somebody is signed in.
#include "ShellFixture.h"

#include "app/shell/SaveFailureNotice.h"
#include "app/shell/Sidebar.h"
#include "platform/DataFolders.h"
#include "render/CartPicture.h"
#include "store/core/SaveQueue.h"
#include "support/DiskFaults.h"
#include "support/EventWaits.h"
#include "ui/AlertDialog.h"
#include "ui/WidgetPrompter.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using platform::DataFolders;

namespace {

class SaveNoticesTest : public test::WindowTest {
protected:
    /// A folder where the working file `path` should be: no file can take its place.
    static void block(const QString& path) {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/held")));
    }
    static void unblock(const QString& path) { ASSERT_TRUE(QDir(path).removeRecursively()); }
    /// The question a quit asks while the disk refuses the working files.
    static bool isQuitQuestion(const platform::Prompt& prompt) {
        return prompt.message == QStringLiteral("Quit without your latest changes?");
    }
    QLabel* status() { return view().sidebar()->saveStatusLabel(); }
    /// A change and its debounced save, run at once.
    void changeAndSave() {
        store().orderBook().addCustomLine();
        store().performSave(false);
        store().saveQueue().drain();
        test::runPostedEvents();
    }
};

TEST_F(SaveNoticesTest, ASaveThatFailsIsShownWithItsReasonAndToldOnceUntilASaveSucceeds) {
    store().setLastSavedAt(Date::fromDateTime(QDateTime::currentDateTime()));
    ASSERT_TRUE(status()->text().startsWith(QStringLiteral("Saved: ")));
    block(DataFolders::libraryFile());

    changeAndSave();
    EXPECT_EQ(status()->text(), QStringLiteral("Save failed"));
    EXPECT_EQ(status()->toolTip(),
              QStringLiteral("Your latest changes are not saved. Could not write “library.json”: Is a directory."));
    ASSERT_TRUE(test::waitUntil([&] { return !prompter.asked().isEmpty(); }));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Your changes could not be saved"));
    EXPECT_TRUE(prompter.asked()[0].informativeText.startsWith(
        QStringLiteral("Could not write “library.json”: Is a directory. ")));

    // Every later save that fails shows in the sidebar only.
    changeAndSave();
    changeAndSave();
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(status()->text(), QStringLiteral("Save failed"));

    unblock(DataFolders::libraryFile());
    changeAndSave();
    EXPECT_TRUE(status()->text().startsWith(QStringLiteral("Saved: "))) << status()->text().toStdString();
    // A failure after a save that succeeded is a new one, and told again.
    block(DataFolders::libraryFile());
    changeAndSave();
    ASSERT_TRUE(test::waitUntil([&] { return prompter.asked().size() == 2; }));
}

TEST_F(SaveNoticesTest, AQuitWhileTheDiskStillRefusesAsksNamingWhatWouldBeLost) {
    const QString settings = QStringLiteral("the latest changes to the studio settings");
    const QString viewing = QStringLiteral("this viewing's working copy");
    const QString smith = QStringLiteral("the latest changes to “\u2068Smith.cvf\u2069”");
    struct Row {
        const char* name;
        bool globals, library;             // the working files the disk refuses
        std::optional<QString> folioFile;  // the Folio file, and whether it lacks the latest changes
        bool folioChanged;
        QString lost;        // empty: no question
        const char* answer;  // to the question
        bool quits;
    };
    const Row rows[] = {
        {"the settings: don't quit", true, false, {}, false, settings, "Don't Quit", false},
        {"the settings: dismissed", true, false, {}, false, settings, nullptr, false},
        {"the viewing: quit anyway", false, true, {}, false, viewing, "Quit Anyway", true},
        {"both, the Folio file behind", true, true, root() + QStringLiteral("/Smith.cvf"), true,
         settings + QStringLiteral(" and ") + smith, "Don't Quit", false},
        {"the viewing, its Folio file up to date",
         false,
         true,
         root() + QStringLiteral("/Smith.cvf"),
         false,
         {},
         nullptr,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.globals) block(DataFolders::globalsFile());
        if (row.library) block(DataFolders::libraryFile());
        store().catalogue().editSettings([](AppSettings& s) { s.slideDuration += 1; });
        store().performSave(true);
        ASSERT_TRUE(store().workingFilesFailure());
        store().setCurrentFolioURL(row.folioFile);
        store().setFolioDirty(row.folioChanged);
        const auto askedBefore = prompter.asked().size();
        if (row.answer) prompter.answer(QString::fromUtf8(row.answer));

        EXPECT_EQ(folio->confirmQuit(), row.quits);
        test::runPostedEvents();
        const QList<platform::Prompt> asked = prompter.asked().mid(askedBefore);
        const auto question = std::find_if(asked.begin(), asked.end(), isQuitQuestion);
        if (row.lost.isEmpty()) {
            EXPECT_EQ(question, asked.end());
        } else {
            ASSERT_NE(question, asked.end());
            EXPECT_TRUE(question->informativeText.contains(QStringLiteral("If you quit now, ") + row.lost +
                                                           QStringLiteral(" will be lost.")))
                << question->informativeText.toStdString();
            ASSERT_EQ(question->buttons.size(), 2);
            EXPECT_EQ(question->buttons[0].text, QStringLiteral("Don't Quit"));
            EXPECT_EQ(question->buttons[1].text, QStringLiteral("Quit Anyway"));
        }
        EXPECT_EQ(prompter.pending(), 0);
        if (row.globals) unblock(DataFolders::globalsFile());
        if (row.library) unblock(DataFolders::libraryFile());
        store().flushPendingSave();
        ASSERT_FALSE(store().workingFilesFailure());
    }
}

TEST_F(SaveNoticesTest, AQuitWhileACartLinesPictureCannotBeWrittenAsksNamingItsLine) {
    store().setLastSavedAt(Date::fromDateTime(QDateTime::currentDateTime()));
    const auto addLine = [this](const QString& title) {
        CartItem line;
        line.title = title;
        store().orderBook().addCartLineWithPicture(line, [] {
            return writeCartThumbnail(QSizeF(40, 30),
                                      [](QPainter& painter, const QRectF& box) { painter.fillRect(box, Qt::red); });
        });
        store().orderBook().finishPictures();
    };
    std::optional<test::ReadOnlyFolder> refusing(std::in_place, DataFolders::cartFolder());
    ASSERT_TRUE(refusing->ready());
    addLine(QStringLiteral("16×20 Framed Print"));
    store().flushPendingSave();
    EXPECT_EQ(status()->text(), QStringLiteral("Save failed"));

    struct Row {
        const char* added;  // another line whose picture the disk refuses, first
        QString lost;
    };
    const Row rows[] = {
        {nullptr, QStringLiteral("the picture of the cart line “\u206816×20 Framed Print\u2069”")},
        {"Album", QStringLiteral("the pictures of the cart lines “\u206816×20 Framed Print\u2069” and "
                                 "“\u2068Album\u2069”")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lost.toStdString());
        if (row.added) addLine(QString::fromUtf8(row.added));
        const auto askedBefore = prompter.asked().size();
        prompter.answer(QStringLiteral("Don't Quit"));
        EXPECT_FALSE(folio->confirmQuit());
        const QList<platform::Prompt> asked = prompter.asked().mid(askedBefore);
        const auto question = std::find_if(asked.begin(), asked.end(), isQuitQuestion);
        ASSERT_NE(question, asked.end());
        EXPECT_TRUE(question->informativeText.contains(QStringLiteral("If you quit now, ") + row.lost +
                                                       QStringLiteral(" will be lost.")))
            << question->informativeText.toStdString();
        EXPECT_EQ(status()->text(), QStringLiteral("Save failed")) << "shown until the picture is written";
    }

    // Room again: the flush before a quit writes the pictures, and nothing is asked about them.
    refusing.reset();
    store().flushPendingSave();
    EXPECT_NE(status()->text(), QStringLiteral("Save failed"));
    for (const CartItem& line : store().orderBook().activeOrder().cart)
        EXPECT_EQ(QImage(line.thumbnailPath).size(), QSize(88, 68)) << line.title.toStdString();
}

TEST_F(SaveNoticesTest, TheQuitQuestionOverAPictureIsReadWholeAndGoesOnceThePictureIsWritten) {
    store().setLastSavedAt(Date::fromDateTime(QDateTime::currentDateTime()));
    std::optional<test::ReadOnlyFolder> refusing(std::in_place, DataFolders::cartFolder());
    ASSERT_TRUE(refusing->ready());
    CartItem line;
    line.title = QStringLiteral("16×20 Framed Print");
    store().orderBook().addCartLineWithPicture(line, [] {
        return writeCartThumbnail(QSizeF(40, 30),
                                  [](QPainter& painter, const QRectF& box) { painter.fillRect(box, Qt::red); });
    });
    store().orderBook().finishPictures();
    store().flushPendingSave();
    ASSERT_TRUE(store().workingFilesFailure());
    // The failure's own alert, told once from the event loop, is answered by the scripted prompter.
    ASSERT_TRUE(test::waitUntil([&] { return !prompter.asked().isEmpty(); }));

    // The line is named by its title; the picture's file name, made up and long, is nowhere.
    const QString text = app::SaveFailureNotice::quitPrompt(store()).informativeText;
    EXPECT_FALSE(text.contains(QStringLiteral(".png"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("A cart line's picture could not be written: "))) << text.toStdString();

    // Asked on screen: shown whole, and gone by itself once the disk takes the picture, the quit going on.
    ui::WidgetPrompter widgets;
    platform::Prompter* scripted = platform::Prompter::setInstance(&widgets);
    bool shownWhole = false;
    bool stillAsked = false;
    QTimer::singleShot(0, [&] {
        auto* alert = qobject_cast<ui::AlertDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
        shownWhole = true;
        for (QLabel* label : alert->findChildren<QLabel*>()) {
            if (!label->wordWrap()) continue;
            shownWhole = shownWhole && label->height() >= label->heightForWidth(label->width()) &&
                         label->minimumSizeHint().width() <= label->width();
        }
        refusing.reset();
        store().flushPendingSave();
        QPointer<ui::AlertDialog> asked(alert);
        stillAsked = !test::waitUntil([&] { return !asked || !asked->isVisible(); });
        if (stillAsked) alert->answer(0);  // "Don't Quit", so that the test ends
    });
    const bool quits = app::SaveFailureNotice::confirmQuit(store());
    platform::Prompter::setInstance(scripted);
    EXPECT_TRUE(shownWhole);
    EXPECT_FALSE(stillAsked) << "the question stays after the picture was written";
    EXPECT_TRUE(quits);
    EXPECT_FALSE(store().workingFilesFailure());
}

TEST_F(SaveNoticesTest, AChangeWhoseSaveFailedIsSavedByTheQuitOnceThereIsRoom) {
    RoomScene room;
    room.name = QStringLiteral("Nursery");
    room.filename = QStringLiteral("nursery.jpg");
    writeFile(DataFolders::roomsFolder() + QStringLiteral("/nursery.jpg"), QByteArray("picture"));
    store().catalogue().editSettings([&](AppSettings& s) { s.roomScenes.push_back(room); });
    store().performSave(true);
    block(DataFolders::globalsFile());
    room.name = QStringLiteral("Nursery B");
    store().catalogue().updateRoomScene(room);
    store().performSave(true);
    ASSERT_EQ(status()->text(), QStringLiteral("Save failed"));

    // Room again, and Quit: no question, and the rename is on the disk.
    unblock(DataFolders::globalsFile());
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(status()->text(), QStringLiteral("Not saved"));
    EXPECT_FALSE(std::any_of(prompter.asked().begin(), prompter.asked().end(), isQuitQuestion));
    window.reset();
    restartStore();
    ASSERT_EQ(store().catalogue().settings().roomScenes.size(), 1u);
    EXPECT_EQ(store().catalogue().settings().roomScenes[0].name, QStringLiteral("Nursery B"));
}

TEST_F(SaveNoticesTest, AStartThatTookTheNewerFolioFileSaysSoOnceSignedIn) {
    const QString file = root() + QStringLiteral("/Smith.cvf");
    store().orderBook().addCustomLine();
    ASSERT_TRUE(store().saveFolio(file));
    store().flushPendingSave();
    ASSERT_TRUE(QFile::remove(DataFolders::libraryFile()));
    window.reset();
    restartStore();
    openWindow();
    ASSERT_EQ(store().orderBook().activeOrder().cart.size(), 1u);

    gate.setSignedIn(false);
    view().startWorkingLife(nullptr);
    EXPECT_TRUE(prompter.asked().isEmpty()) << "behind the sign-in, nothing of the Folio is told";
    gate.setSignedIn(true);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Opened from “\u2068Smith.cvf\u2069”"));
    // Told once: a later run of the chain has nothing to tell.
    gate.setSignedIn(false);
    gate.setSignedIn(true);
    EXPECT_EQ(prompter.asked().size(), 1);
}

}  // namespace
