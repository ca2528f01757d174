// The Folio prompts, the quit prompt, Folio files handed in and the "corvaneview://new-folio" URL.
#include "ShellFixture.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/core/StoreRecords.h"
#include "jobs/Job.h"
#include "support/EventWaits.h"
#include "support/QuietStoreHooks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvane;
using app::FolioCommands;

namespace {

// Runs FolioCommands against file operations that only note their calls in opsCalled ("save:" or
// "open:" with the path, "new", "import:" with the folder), while the prompter and the file
// chooser give answers queued beforehand. A test therefore queues its answers first, runs a
// command, then compares the questions asked and the operations called. Tests that need an
// operation to do more replace it in the ops and build their own FolioCommands.
class FolioCommandsTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        commands = std::make_unique<FolioCommands>(recordingOps(), gate);
        commands->setStore(&store());
    }
    std::unique_ptr<FolioCommands> commands;
    /// After a command, with `askedBefore` questions asked before it: one "Folio" alert saying `told`, or none
    /// when `told` is empty.
    void expectFolioAlert(qsizetype askedBefore, const QString& told) {
        if (told.isEmpty()) {
            EXPECT_EQ(prompter.asked().size(), askedBefore);
            return;
        }
        // This must stop the helper when no alert came, since last() on an empty list is undefined
        // and on a longer one would give an earlier question. It leaves only this helper, not the
        // calling test.
        ASSERT_EQ(prompter.asked().size(), askedBefore + 1);
        EXPECT_EQ(prompter.asked().last().message, QStringLiteral("Folio"));
        EXPECT_EQ(prompter.asked().last().informativeText, told);
    }
};

// Each row sets up a Folio by its photos, its changed mark and its file, and checks whether the
// question comes up, what the answer leads to and whether the caller may go on. Photos decide
// first: an empty Folio is let go even when marked changed, while one with photos is asked about
// if it is changed or was never saved to a file.
TEST_F(FolioCommandsTest, SaveFirstPromptFollowsWorkAndAnswer) {
    struct Row {
        const char* name;
        bool photos;
        bool dirty;
        std::optional<QString> folioFile;  // the file the Folio was last saved to
        const char* answer;                // nullptr: no prompt expected
        // The save panel's answer, where an empty value means the panel was cancelled. It is
        // queued only for rows that answer "Save" and have no Folio file, as a known file is
        // written without a panel.
        std::optional<QString> panel;
        bool goesOn;
        QStringList ops;
    };
    const QString target = QStringLiteral("/tmp/x.cvf");
    const QString known = QStringLiteral("/tmp/known.cvf");
    const Row rows[] = {
        {"clean Folio saved to its file", true, false, known, nullptr, {}, true, {}},
        {"dirty but empty", false, true, {}, nullptr, {}, true, {}},
        {"never saved, clean since the launch: cancel", true, false, {}, "Cancel", {}, false, {}},
        {"never saved, clean since the launch: don't save", true, false, {}, "Don't Save", {}, true, {}},
        {"never saved, empty", false, false, {}, nullptr, {}, true, {}},
        {"don't save", true, true, {}, "Don't Save", {}, true, {}},
        {"cancel", true, true, {}, "Cancel", {}, false, {}},
        {"save, panel cancelled", true, true, {}, "Save", std::nullopt, false, {}},
        {"save through panel", true, true, {}, "Save", target, true, {QStringLiteral("save:") + target}},
        {"dirty with its file: save to it", true, true, known, "Save", {}, true, {QStringLiteral("save:") + known}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one store, so each begins by emptying it and clearing its mark and its
        // file; otherwise the photo of one row would make the next one ask.
        store().photoLibrary().setItems({});
        store().setFolioDirty(false);
        store().setCurrentFolioURL(row.folioFile);
        opsCalled.clear();
        if (row.photos) addUnsavedPhoto();
        // Set after the photo is added, so that the row's value stands whatever adding the photo
        // did to the mark.
        store().setFolioDirty(row.dirty);
        const int askedBefore = int(prompter.asked().size());
        if (row.answer) prompter.answer(QString::fromUtf8(row.answer));
        if (row.answer && QString::fromUtf8(row.answer) == QStringLiteral("Save") && !row.folioFile)
            chooser.saveAnswer(row.panel);

        // The phrase passed in ends the question's text: "Save it before" is followed by "starting
        // a new Folio" and a question mark.
        EXPECT_EQ(commands->confirmSaveBefore(QStringLiteral("starting a new Folio")), row.goesOn);
        EXPECT_EQ(opsCalled, row.ops);
        // The count must be checked before last() is read, or a missing question would be compared
        // with that of an earlier row.
        ASSERT_EQ(int(prompter.asked().size()), askedBefore + (row.answer ? 1 : 0));
        if (row.answer) {
            const auto& prompt = prompter.asked().last();
            EXPECT_EQ(prompt.message, QStringLiteral("Save the current Folio?"));
            EXPECT_EQ(prompt.informativeText,
                      QStringLiteral("You have unsaved photo and cart work. Save it before starting a new Folio?"));
            ASSERT_EQ(prompt.buttons.size(), 3);
            EXPECT_EQ(prompt.buttons[1].text, QStringLiteral("Don't Save"));
        }
    }
    // Answers left over would mean that a question or panel some row expected never came up, even
    // if its result happened to match.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(chooser.pending(), 0);
}

TEST_F(FolioCommandsTest, AViewingNeverSavedIsAskedAboutAfterARelaunch) {
    // Quitting with "Don't Save" keeps the viewing in the working files and the next launch brings it back.
    // Replacing it must ask, or its photos go without a word.
    ImageItem photo;
    photo.filename = QStringLiteral("a.jpg");
    photo.displayPath = platform::DataFolders::cacheFolder() + QStringLiteral("/A_display.jpg");
    // The display copy is written as a real file in the cache folder, so the photo names a picture
    // that exists when the working files are read again.
    writeFile(photo.displayPath, QByteArrayLiteral("display copy"));
    store().photoLibrary().setItems({photo});
    store().folioChanged();
    // Writes the working files now instead of after the save's delay; the second document below
    // reads what is on disk.
    store().flushPendingSave();
    // As an older version leaves the preferences: nothing says the viewing was changed. Never saved to a file,
    // it is unsaved work all the same.
    prefs().remove(QStringLiteral("vmv.folioDirty"));

    // A second document over the same preferences and working files plays the next launch. The
    // three checks after it pin down the case: a photo is there, nothing is marked as changed and
    // no file is known, so the question can only come from the Folio never having been saved.
    store::FolioDocument relaunched(test::quietStoreHooks(prefs()));
    ASSERT_EQ(relaunched.photoLibrary().items().size(), 1u);
    ASSERT_FALSE(relaunched.folioDirty());
    ASSERT_FALSE(relaunched.currentFolioURL());
    app::FolioFileOps ops = recordingOps();
    ops.saveFolioTo = [this, &relaunched](const QString& path) {
        opsCalled.append(QStringLiteral("save:") + path);
        relaunched.setCurrentFolioURL(path);
        relaunched.setFolioDirty(false);
        return store::FolioFileResult{};
    };
    FolioCommands afterLaunch(std::move(ops), gate);
    afterLaunch.setStore(&relaunched);

    // With "Cancel" neither a save nor "new" may be called, as "new" would replace the photos
    // brought back.
    prompter.answer(QStringLiteral("Cancel"));
    afterLaunch.newFolioCommand();
    EXPECT_TRUE(opsCalled.isEmpty()) << "the viewing is kept";
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Save the current Folio?"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("You have unsaved photo and cart work. Save it before starting a new Folio?"));

    // Once saved to a file it is no longer asked about while nothing changes.
    prompter.answer(QStringLiteral("Save"));
    chooser.saveAnswer(root() + QStringLiteral("/Viewing.cvf"));
    afterLaunch.newFolioCommand();
    // The order matters as much as the calls: the save has to come before "new", which empties
    // what is to be saved.
    EXPECT_EQ(opsCalled,
              (QStringList{QStringLiteral("save:") + root() + QStringLiteral("/Viewing.cvf"), QStringLiteral("new")}));
    // The third command finds a saved, unchanged Folio, so the number of questions stays at the 2
    // asked before.
    afterLaunch.newFolioCommand();
    EXPECT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.pending(), 0);
}

// Goes through a save, a quit and a relaunch twice, once with a decision changed after the save
// and once without. The mark of the change has to survive the relaunch together with the change
// itself: the Folio file is known in both rows, so only that mark tells them apart.
TEST_F(FolioCommandsTest, ASavedFolioChangedBeforeQuittingIsAskedAboutAfterARelaunch) {
    // Saved to its file, changed, then "Don't Save" at the quit prompt: the change is kept in the working files
    // and comes back at the next launch, where its Folio file still lacks it.
    struct Row {
        const char* name;
        bool changed;  ///< a decision after the save
    };
    const Row rows[] = {{"changed after its save", true}, {"left as saved", false}};
    ImageItem photo;
    photo.filename = QStringLiteral("a.jpg");
    photo.displayPath = platform::DataFolders::cacheFolder() + QStringLiteral("/A_display.jpg");
    writeFile(photo.displayPath, QByteArrayLiteral("display copy"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = root() + QStringLiteral("/Viewing.cvf");
        store().photoLibrary().setItems({photo});
        store().folioChanged();
        // Saved by the store itself rather than by a recording operation, so that the file, its
        // path and the cleared mark are the real ones that the relaunch reads back.
        ASSERT_TRUE(store().saveFolio(file));
        // The photo starts as "yes", so "maybe" is a real change; setting the value it already has
        // would prove nothing.
        if (row.changed) store().photoLibrary().setDecision(Decision::maybe, {photo.id});
        // Asked only about a change: a Folio left as saved quits without a word.
        const auto askedAtQuit = prompter.asked().size();
        if (row.changed) prompter.answer(QStringLiteral("Don't Save"));
        ASSERT_TRUE(commands->confirmQuit());
        ASSERT_EQ(prompter.asked().size(), askedAtQuit + (row.changed ? 1 : 0));
        if (row.changed) {
            EXPECT_EQ(prompter.asked().back().informativeText,
                      QStringLiteral("You have unsaved photo and cart work in this Folio."));
        }

        // No flush is called in this test: the decision has to be in the working files by the time
        // this second document reads them.
        store::FolioDocument relaunched(test::quietStoreHooks(prefs()));
        ASSERT_EQ(relaunched.currentFolioURL(), file);
        ASSERT_EQ(relaunched.photoLibrary().items().size(), 1u);
        EXPECT_EQ(relaunched.photoLibrary().items()[0].decision, row.changed ? Decision::maybe : Decision::yes);
        FolioCommands afterLaunch(recordingOps(), gate);
        afterLaunch.setStore(&relaunched);
        // The recording list is shared by both FolioCommands, so it is emptied here to hold only
        // what happens after the relaunch.
        opsCalled.clear();
        const auto askedBefore = prompter.asked().size();

        if (row.changed) prompter.answer(QStringLiteral("Cancel"));
        afterLaunch.newFolioCommand();
        if (row.changed) {
            EXPECT_TRUE(opsCalled.isEmpty()) << "the change is kept";
            ASSERT_EQ(prompter.asked().size(), askedBefore + 1);
            EXPECT_EQ(prompter.asked().back().message, QStringLiteral("Save the current Folio?"));
            EXPECT_EQ(prompter.asked().back().informativeText,
                      QStringLiteral("You have unsaved photo and cart work. Save it before starting a new Folio?"));
            // The cancelled command must not have used up the mark: quitting the same Folio asks
            // again, now with the text for quitting.
            prompter.answer(QStringLiteral("Cancel"));
            EXPECT_FALSE(afterLaunch.confirmQuit());
            EXPECT_EQ(prompter.asked().back().informativeText,
                      QStringLiteral("You have unsaved photo and cart work in this Folio."));
        } else {
            // Left as saved, the Folio gives way to a new one at once, with neither a question nor
            // another save.
            EXPECT_EQ(opsCalled, QStringList{QStringLiteral("new")});
            EXPECT_EQ(prompter.asked().size(), askedBefore);
        }
    }
    EXPECT_EQ(prompter.pending(), 0);
}

// A plain save goes to the known file without a panel; Save As brings up the panel although the
// file is known. A failed save is told in an alert, a cancelled panel is not, so the number of
// alerts stays at 1 to the end.
TEST_F(FolioCommandsTest, SaveUsesTheFolioFileAndReportsFailure) {
    store().setCurrentFolioURL(QStringLiteral("/tmp/known.cvf"));
    EXPECT_EQ(commands->saveFolio(), app::FolioSaveOutcome::saved);
    EXPECT_EQ(opsCalled, QStringList{QStringLiteral("save:/tmp/known.cvf")});
    EXPECT_TRUE(chooser.saveRequests().isEmpty());

    // From here on the recording operations report failure. No reason comes with it, so the alert
    // holds the bare sentence.
    opsSucceed = false;
    commands->runFolioSaveCommand(false);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Folio"));
    EXPECT_EQ(prompter.asked()[0].informativeText, QStringLiteral("The Folio could not be saved."));

    // Save As always asks; a cancelled panel shows nothing.
    commands->runFolioSaveCommand(true);
    // No answer was queued for the panel, which counts as cancelling it; the request is still
    // recorded and can be checked.
    ASSERT_EQ(chooser.saveRequests().size(), 1);
    EXPECT_EQ(chooser.saveRequests()[0].suggestedName, QStringLiteral("Untitled.cvf"));
    EXPECT_EQ(chooser.saveRequests()[0].message, QStringLiteral("Save this Folio (images, frames, cart and settings)"));
    EXPECT_EQ(prompter.asked().size(), 1);
}

// Quitting follows the same rule as replacing a Folio, but a cart line alone counts as work here
// as well, and the text tells two cases apart: changes not yet saved, and a viewing that is
// unchanged but was never saved to a file. Each row also checks that the application quits only
// when nothing needs saving, the save went through or "Don't Save" was chosen.
TEST_F(FolioCommandsTest, QuitAsksOnlyWhenSomethingIsUnsaved) {
    const QString unsaved = QStringLiteral("You have unsaved photo and cart work in this Folio.");
    const QString unchanged = QStringLiteral("Save this viewing's photos and cart as a Folio before quitting.");
    const QString known = QStringLiteral("/tmp/known.cvf");
    const QString target = QStringLiteral("/tmp/x.cvf");
    struct Row {
        const char* name;
        bool photo;
        bool cartLine;
        bool dirty;
        std::optional<QString> folioFile;  // the file the Folio was last saved to
        const char* answer;                // nullptr: no prompt expected
        std::optional<QString> informative;
        std::optional<QString> panel;  // the save panel's answer, asked only without a Folio file
        bool quits;
        QStringList ops;
    };
    const Row rows[] = {
        {"nothing to keep, though changed", false, false, true, {}, nullptr, {}, {}, true, {}},
        {"never saved, clean: cancel", true, false, false, {}, "Cancel", unchanged, {}, false, {}},
        {"changed: don't save", true, false, true, {}, "Don't Save", unsaved, {}, true, {}},
        {"changed: save, panel cancelled", true, false, true, {}, "Save", unsaved, std::nullopt, false, {}},
        {"changed: save through the panel",
         true,
         false,
         true,
         {},
         "Save",
         unsaved,
         target,
         true,
         {QStringLiteral("save:") + target}},
        {"just saved to its file: not asked", true, false, false, known, nullptr, {}, {}, true, {}},
        {"a cart line only, saved and unchanged", false, true, false, known, nullptr, {}, {}, true, {}},
        {"changed since its save: cancel", true, false, true, known, "Cancel", unsaved, {}, false, {}},
        {"changed since its save: save again to its file",
         true,
         false,
         true,
         known,
         "Save",
         unsaved,
         {},
         true,
         {QStringLiteral("save:") + known}},
        {"a cart line changed since its save", false, true, true, known, "Don't Save", unsaved, {}, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store().photoLibrary().setItems({});
        // The cart is not part of the photo list, so it needs emptying on its own, or the line of
        // one row would count as work in the next.
        store().orderBook().clearCart();
        if (row.photo) addUnsavedPhoto();
        if (row.cartLine) {
            CartItem line;
            line.title = QStringLiteral("Session fee");
            line.kind = CartLineKind::custom;
            store().orderBook().addCartLines({line});
        }
        // The file and the mark are set last, after the photo and the cart line, so that adding
        // those cannot alter what the row asks for.
        store().setCurrentFolioURL(row.folioFile);
        store().setFolioDirty(row.dirty);
        opsCalled.clear();
        const auto askedBefore = prompter.asked().size();
        if (row.answer) prompter.answer(QString::fromUtf8(row.answer));
        if (row.answer && QString::fromUtf8(row.answer) == QStringLiteral("Save") && !row.folioFile)
            chooser.saveAnswer(row.panel);

        EXPECT_EQ(commands->confirmQuit(), row.quits);
        EXPECT_EQ(opsCalled, row.ops);
        ASSERT_EQ(prompter.asked().size(), askedBefore + (row.answer ? 1 : 0));
        // Rows without an answer expect no question, so last() would hold the one of an earlier
        // row, or nothing at all.
        if (!row.answer) continue;
        const auto& prompt = prompter.asked().last();
        EXPECT_EQ(prompt.message, QStringLiteral("Save the current Folio before quitting?"));
        EXPECT_EQ(prompt.informativeText, row.informative);
        // The order of the buttons is checked here as well as their texts, with "Save" first and
        // "Cancel" last.
        ASSERT_EQ(prompt.buttons.size(), 3);
        EXPECT_EQ(prompt.buttons[0].text, QStringLiteral("Save"));
        EXPECT_EQ(prompt.buttons[1].text, QStringLiteral("Don't Save"));
        EXPECT_EQ(prompt.buttons[2].text, QStringLiteral("Cancel"));
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(chooser.pending(), 0);

    // Without a store (no window yet) the application quits at once.
    FolioCommands bare(recordingOps(), gate);
    EXPECT_TRUE(bare.confirmQuit());
}

// Quits in the middle of a real import, once for each answer. "Cancel" must leave the import
// running and write no note; the other two must stop it, keep exactly the photos that had come in
// and leave a note for the next launch. The number imported differs from run to run, so the test
// reads it from the store and compares everything else with it.
TEST_F(FolioCommandsTest, QuittingDuringAnImportNamesItStopsItAndTellsTheNextLaunch) {
    // One picture copied under many names: a shoot far longer to import than its first batch takes.
    constexpr int kShoot = 200;
    // Encoded once and written 200 times: making the files stays quick, while the import still has
    // to decode a full picture for each of them.
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray picture;
    QBuffer buffer(&picture);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG"));

    const struct Row {
        const char* answer;
        bool quits;
    } rows[] = {{"Cancel", false}, {"Don't Save", true}, {"Save", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        const QString shoot = root() + QStringLiteral("/") + QString::fromUtf8(row.answer);
        for (int i = 0; i < kShoot; ++i)
            writeFile(shoot + QStringLiteral("/photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')), picture);
        store().photoLibrary().setItems({});
        store().setCurrentFolioURL(std::nullopt);
        // Stays empty unless the save operation runs, which happens in the "Save" row alone; the
        // comparison further down is skipped for the others.
        std::optional<std::size_t> photosAtSave;
        app::FolioFileOps ops = recordingOps();
        ops.saveFolioTo = [this, &photosAtSave](const QString& path) {
            opsCalled.append(QStringLiteral("save:") + path);
            // The Folio file gets what the viewing kept for the next launch gets: the import is over.
            EXPECT_FALSE(store().photoLibrary().isImportRunning());
            photosAtSave = store().photoLibrary().items().size();
            return store::FolioFileResult{};
        };
        // The import is stopped before the flush, so that the working files are written with the
        // final list; the other way round, photos could still arrive after the write.
        ops.finishSession = [this] {
            store().photoLibrary().cancelImports();
            store().flushPendingSave();
        };
        // Takes the place of the commands made in SetUp(), as the operations are handed over on
        // construction.
        commands = std::make_unique<FolioCommands>(std::move(ops), gate);
        commands->setStore(&store());

        store().photoLibrary().importPhotos({shoot});
        // Waits until at least 8 photos are in, then checks that the import still runs: there must
        // be something to keep and something left to stop, or the rest of the row would test an
        // ordinary quit.
        ASSERT_TRUE(test::waitUntil([&] { return store().photoLibrary().items().size() >= 8; }));
        ASSERT_TRUE(store().photoLibrary().isImportRunning()) << "the shoot is still being imported";

        prompter.answer(QString::fromUtf8(row.answer));
        if (QLatin1String(row.answer) == QLatin1String("Save"))
            chooser.saveAnswer(root() + QStringLiteral("/Shoot.cvf"));
        const qsizetype asked = prompter.asked().size();
        const bool quits = commands->confirmQuit();
        EXPECT_EQ(quits, row.quits);
        ASSERT_EQ(prompter.asked().size(), asked + 1);
        const platform::Prompt& prompt = prompter.asked().last();
        EXPECT_EQ(prompt.message, QStringLiteral("Save the current Folio before quitting?"));
        // Only the beginning and the end of the import sentence are compared, because the number
        // between the bracket and "of 200" depends on how far the import got.
        EXPECT_TRUE(prompt.informativeText.startsWith(
            QStringLiteral("You have unsaved photo and cart work in this Folio. Photos are still being imported (")))
            << prompt.informativeText.toStdString();
        EXPECT_TRUE(prompt.informativeText.contains(QStringLiteral(" of 200): quitting stops the import")))
            << prompt.informativeText.toStdString();

        if (!quits) {
            EXPECT_TRUE(store().photoLibrary().isImportRunning()) << "\"Cancel\" keeps the import going";
            // The note is for an import that quitting stopped, so a cancelled quit must leave
            // none. This is read before the import is stopped to clear the way for the next row.
            EXPECT_FALSE(app::RunningImport::takeNote(prefs()));
            store().photoLibrary().cancelImports();
            continue;
        }
        // Called as the application does once it may quit; after it the import must be over,
        // whichever of the two answers was given.
        commands->finishSession();
        EXPECT_FALSE(store().photoLibrary().isImportRunning());
        // The number every later check is held against: the Folio file's photos, the list after
        // the last events, the relaunched document and the note's text.
        const std::size_t kept = store().photoLibrary().items().size();
        if (photosAtSave) {
            EXPECT_EQ(*photosAtSave, kept);
        }
        // Jobs may still be ending and may have posted batches to the main thread. Waiting for
        // them and then processing events gives a late batch its chance to arrive, so an unchanged
        // count shows that it was turned away.
        ASSERT_TRUE(jobs::Job::waitForAll(test::kPatienceMs));
        QCoreApplication::processEvents();  // the batches the import posted before it ended
        EXPECT_EQ(store().photoLibrary().items().size(), kept)
            << "no photo arrives once quitting has stopped the import";
        // A photo enters the list together with its display copy and its thumbnail; one without
        // either file would show that the stop cut its making in two.
        for (const ImageItem& photo : store().photoLibrary().items()) {
            EXPECT_TRUE(QFileInfo(photo.displayPath).isFile()) << "no photo is kept half-made";
            EXPECT_TRUE(QFileInfo(photo.thumbnailPath).isFile()) << "no photo is kept half-made";
        }

        // The next launch: the viewing holds what the import brought in, and says so once.
        store::FolioDocument relaunched(test::quietStoreHooks(prefs()));
        EXPECT_EQ(relaunched.photoLibrary().items().size(), kept);
        // takeNote() hands the note over and removes it, which is why the second call below finds
        // nothing.
        const auto note = app::RunningImport::takeNote(prefs());
        ASSERT_TRUE(note);
        EXPECT_EQ(note->message, QStringLiteral("The last import was stopped"));
        EXPECT_EQ(note->text, QString::number(kept) +
                                  QStringLiteral(" of the 200 photos chosen were imported before Corvane View quit. "
                                                 "Import the same photos again to add the rest: those already in "
                                                 "this viewing are skipped."));
        EXPECT_FALSE(app::RunningImport::takeNote(prefs())) << "told once";
    }
    EXPECT_EQ(prompter.pending(), 0);
}

// Follows one failing open through the menu and one through a file handed in, which must end in
// the same alert. It also checks where the panels start: in Documents at first, then in the folder
// of the last choice, shared by opening and saving.
TEST_F(FolioCommandsTest, OpenFolioCommandReportsAFileThatWillNotOpen) {
    chooser.openAnswer({QStringLiteral("/tmp/broken.cvf")});
    opsSucceed = false;
    commands->openFolioCommand();
    EXPECT_EQ(opsCalled, QStringList{QStringLiteral("open:/tmp/broken.cvf")});
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Folio"));
    EXPECT_EQ(prompter.asked()[0].informativeText, QStringLiteral("That file could not be opened as a Folio."));
    ASSERT_EQ(chooser.openRequests().size(), 1);
    EXPECT_EQ(chooser.openRequests()[0].message, QStringLiteral("Open a Corvane Folio (.cvf)"));
    // Nothing has been chosen yet in this test, so the panel starts from the home folder's
    // Documents.
    EXPECT_EQ(chooser.openRequests()[0].directory, home() + QStringLiteral("/Documents"));

    // The folder was remembered from the choice itself, although the file chosen there did not
    // open.
    commands->openFolioCommand();  // cancelled panel: nothing
    EXPECT_EQ(opsCalled.size(), 1);
    EXPECT_EQ(chooser.openRequests()[1].directory, QStringLiteral("/tmp")) << "where the last Folio was chosen";
    commands->runFolioSaveCommand(true);
    EXPECT_EQ(chooser.saveRequests()[0].directory, QStringLiteral("/tmp")) << "Folios share their folder";

    // A damaged file handed in from outside (a double-click, a second launch) gets the same alert.
    gate.setSignedIn(true);
    commands->openDocuments({QUrl::fromLocalFile(QStringLiteral("/tmp/handed.cvf"))});
    EXPECT_EQ(opsCalled.last(), QStringLiteral("open:/tmp/handed.cvf"));
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[1].message, prompter.asked()[0].message);
    EXPECT_EQ(prompter.asked()[1].informativeText, prompter.asked()[0].informativeText);
}

// Uses the store's real file operations, because the reason added to each alert comes from them:
// the recording ones give only success or failure.
TEST_F(FolioCommandsTest, FolioAlertsSayWhyTheFileWasNotSavedOrOpened) {
    // Through the store's own file operations, as the application runs them.
    FolioCommands real(app::storeFolioOps(store()), gate);
    real.setStore(&store());
    const QString junk = root() + QStringLiteral("/junk.cvf");
    writeFile(junk, "a note, not a Folio");
    chooser.openAnswer({junk});
    real.openFolioCommand();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Folio"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("That file could not be opened as a Folio. It is not a Folio file."));

    // A folder stands where the file is to go: the new file cannot take its place.
    const QString blocked = root() + QStringLiteral("/Blocked.cvf");
    // The folder has another folder inside it, so it cannot be replaced like an empty one. The end
    // of the alert is the system's own text for this error, passed on as it is.
    QDir().mkpath(blocked + QStringLiteral("/inside"));
    store().setCurrentFolioURL(blocked);
    real.runFolioSaveCommand(false);
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[1].informativeText,
              QStringLiteral("The Folio could not be saved. The system reported: Is a directory."));
}

// An open can succeed and still have something to tell. The rows cover the wording for none, one
// and several photos, and the limit on names: of 12, the first 10 are listed and the rest become
// "and 2 more".
TEST_F(FolioCommandsTest, AnOpenThatKeptPhotosItCouldNotReadNamesThem) {
    QStringList twelve;
    for (int i = 1; i <= 12; ++i) twelve << QStringLiteral("IMG_%1.jpg").arg(i);
    struct Row {
        const char* name;
        QStringList unreadable;
        QString told;  // empty: no alert
    };
    // The name holding "%1" guards the way the text is put together: filled in by one
    // QString::arg() call after another, the marker inside the name would be taken for the next
    // place to fill.
    const Row rows[] = {
        {"every photo read", {}, {}},
        {"one",
         {QStringLiteral("IMG_0002.jpg")},
         QStringLiteral("1 photo of this Folio could not be read: \u201CIMG_0002.jpg\u201D. Its picture is not in the "
                        "file and its original could not be read on this computer. It stays in the Folio, shown as "
                        "missing.")},
        {"two, one named like a placeholder",
         {QStringLiteral("a.jpg"), QStringLiteral("%1 b.jpg")},
         QStringLiteral("2 photos of this Folio could not be read: \u201Ca.jpg\u201D, \u201C%1 b.jpg\u201D. Their "
                        "pictures are not in the file and their originals could not be read on this computer. They "
                        "stay in the Folio, shown as missing.")},
        {"more than ten: the first ten named", twelve,
         QStringLiteral("12 photos of this Folio could not be read: \u201CIMG_1.jpg\u201D, \u201CIMG_2.jpg\u201D, "
                        "\u201CIMG_3.jpg\u201D, \u201CIMG_4.jpg\u201D, \u201CIMG_5.jpg\u201D, \u201CIMG_6.jpg\u201D, "
                        "\u201CIMG_7.jpg\u201D, \u201CIMG_8.jpg\u201D, \u201CIMG_9.jpg\u201D, \u201CIMG_10.jpg\u201D "
                        "and 2 more. Their pictures are not in the file and their originals could not be read on this "
                        "computer. They stay in the Folio, shown as missing.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app::FolioFileOps ops = recordingOps();
        // The operation succeeds without reading anything and returns the row's list as its notes,
        // so the path chosen below need not exist.
        ops.openFolioPackage = [&row](const QString&) { return store::FolioFileResult{{row.unreadable}}; };
        FolioCommands withNotes(std::move(ops), gate);
        withNotes.setStore(&store());
        const auto askedBefore = prompter.asked().size();
        chooser.openAnswer({root() + QStringLiteral("/Viewing.cvf")});
        withNotes.openFolioCommand();
        expectFolioAlert(askedBefore, row.told);
    }
}

// The counterpart for saving: the file is written, yet the alert names the pictures it lacks.
// Pictures too large and pictures this computer does not have are told in different sentences,
// since only the first kind can be expected to come back from the original elsewhere.
TEST_F(FolioCommandsTest, ASaveThatLeftPicturesOutSaysWhich) {
    struct Row {
        const char* name;
        store::FolioFileNotes notes;
        QString told;  // empty: no alert
    };
    // The lists in the braces stand in a fixed order: photos unreadable on opening, pictures too
    // large to carry, pictures not on this computer. An empty first pair of braces therefore skips
    // the list that only opening fills.
    const Row rows[] = {
        {"everything carried", {}, {}},
        {"one picture too large",
         {{}, {QStringLiteral("IMG_0001.jpg")}},
         QStringLiteral("The Folio was saved without 1 picture larger than a Folio file carries: "
                        "\u201C\u2068IMG_0001.jpg\u2069\u201D. Where the file is opened, a photo's picture is made "
                        "again from its original.")},
        {"a photo and a cart line",
         {{}, {QStringLiteral("IMG_0001.jpg"), QStringLiteral("Canvas 30 \u00D7 40")}},
         QStringLiteral("The Folio was saved without 2 pictures larger than a Folio file carries: "
                        "\u201C\u2068IMG_0001.jpg\u2069\u201D, \u201C\u2068Canvas 30 \u00D7 40\u2069\u201D. Where "
                        "the file is opened, a photo's picture is made again from its original.")},
        {"a photo this computer neither has nor can make again",
         {{}, {}, {QStringLiteral("IMG_0002.jpg")}},
         QStringLiteral("The Folio was saved without 1 picture this computer does not have: "
                        "\u201C\u2068IMG_0002.jpg\u2069\u201D. A photo's picture is made again only from its "
                        "original, which is not here or is not a photo.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app::FolioFileOps ops = recordingOps();
        ops.saveFolioTo = [&row](const QString&) { return store::FolioFileResult{row.notes}; };
        FolioCommands withNotes(std::move(ops), gate);
        withNotes.setStore(&store());
        const auto askedBefore = prompter.asked().size();
        // With a file known the save needs no panel, so no answer has to be queued and the alert
        // is the only thing that can come up.
        store().setCurrentFolioURL(root() + QStringLiteral("/Viewing.cvf"));
        withNotes.runFolioSaveCommand(false);
        expectFolioAlert(askedBefore, row.told);
    }
}

// Runs an open through the real store for two photos whose display copies are not here. One has
// its original on this computer and gets a new display copy from it; the other has neither, yet
// stays in the Folio and is the only one named in the alert.
TEST_F(FolioCommandsTest, AFolioLackingAPhotosPictureOpensWithItAndSaysWhichCouldNotBeRead) {
    // Written on a computer whose cache held neither photo's display copy: the file carries none of them.
    const QString shoot = root() + QStringLiteral("/shoot/");
    store::FolioData folio;
    for (const char* name : {"here.jpg", "gone.jpg"}) {
        ImageItem photo;
        photo.filename = QString::fromUtf8(name);
        // Both photos point into the shoot folder, but only here.jpg is written there below; that
        // is the whole difference between the two.
        photo.originalPath = shoot + photo.filename;
        photo.displayPath = QStringLiteral("/elsewhere/cache/") + photo.filename;
        photo.decision = Decision::maybe;
        folio.items.push_back(photo);
    }
    QImage original(900, 600, QImage::Format_RGB32);
    original.fill(Qt::darkYellow);
    // QImage::save() does not create folders, so the shoot folder has to be there first.
    QDir().mkpath(shoot);
    ASSERT_TRUE(original.save(shoot + QStringLiteral("here.jpg"), "JPEG"));
    // The older plain form: a display path outside the data folder counts as missing, as an uncarried one does.
    const QString file = root() + QStringLiteral("/Viewing.cvf");
    writeFile(file, json::serialize(folio).value());

    FolioCommands real(app::storeFolioOps(store()), gate);
    real.setStore(&store());
    chooser.openAnswer({file});
    real.openFolioCommand();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Folio"));
    // Only the beginning is compared: it gives the count of 1 and the one name, which shows that
    // here.jpg was not reported.
    EXPECT_TRUE(prompter.asked()[0].informativeText.startsWith(
        QStringLiteral("1 photo of this Folio could not be read: \u201Cgone.jpg\u201D.")))
        << prompter.asked()[0].informativeText.toStdString();
    const auto& items = store().photoLibrary().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].filename, QStringLiteral("here.jpg"));
    EXPECT_TRUE(QFileInfo(items[0].displayPath).isFile()) << "made again from its original";
    EXPECT_EQ(items[1].filename, QStringLiteral("gone.jpg"));
    // The file counts as opened in spite of the missing picture, so it becomes the current Folio
    // file and a later save goes back to it.
    EXPECT_EQ(store().currentFolioURL(), file);
}

// Runs every URL twice, signed in and signed out until after it was handed in, and expects the
// same operations both times. Only a local .cvf file, in capitals or not, and a new-folio link
// with an existing folder in its "path" item do anything; the rest are dropped without a question
// or an alert.
TEST_F(FolioCommandsTest, OpenURLHandlesFolioFilesAndNewFolioLinks) {
    // The name holds a space, an ampersand and a letter outside ASCII. Left as it is, the
    // ampersand would end the "path" item after "Shoot 1 ", so the link carries the name
    // percent-encoded.
    const QString folder = root() + QStringLiteral("/Shoot 1 & más");
    QDir().mkpath(folder);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(folder));
    struct Row {
        const char* name;
        QString url;
        QStringList ops;
    };
    // An empty list means the URL must be ignored. Each of those rows differs from the working
    // link in one thing: the folder, the host, the item's name, its value or the scheme.
    const Row rows[] = {
        {"folio file, capital extension",
         QUrl::fromLocalFile(QStringLiteral("/tmp/A.CVF")).toString(),
         {QStringLiteral("open:/tmp/A.CVF")}},
        {"new-folio with existing folder",
         QStringLiteral("corvaneview://new-folio?path=") + encoded,
         {QStringLiteral("new"), QStringLiteral("import:") + folder}},
        {"new-folio with missing folder", QStringLiteral("corvaneview://new-folio?path=%2Fno%2Fsuch"), {}},
        {"other host", QStringLiteral("corvaneview://open?path=") + encoded, {}},
        {"no path item", QStringLiteral("corvaneview://new-folio?folder=") + encoded, {}},
        {"empty path", QStringLiteral("corvaneview://new-folio?path="), {}},
        {"other scheme", QStringLiteral("https://new-folio?path=") + encoded, {}},
        {"not a folio file", QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg")).toString(), {}},
    };
    for (const bool signedIn : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (signedIn ? ", signed in" : ", signed out until after"));
            opsCalled.clear();
            gate.setSignedIn(signedIn);
            commands->handleOpenURL(QUrl(row.url));
            if (!signedIn) {
                EXPECT_TRUE(opsCalled.isEmpty()) << "nothing reaches the store before the sign-in";
                // Signing in runs what was held back before this call returns, so the comparison
                // below needs no wait.
                gate.setSignedIn(true);
            }
            EXPECT_EQ(opsCalled, row.ops);
            // Whether the URL was carried out or ignored, nothing may stay parked, or a later
            // sign-in would open it a second time.
            EXPECT_FALSE(commands->pendingOpen().url());
        }
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(FolioCommandsTest, NewFolioLinksEncodedByTheFileManagerExtensionReachTheSameFolder) {
    // The extension encodes every byte but ASCII letters and digits; the tail below is written that way by hand.
    const QString folder = root() + QStringLiteral("/50% & more?#+\nS\u00e9ance");
    ASSERT_TRUE(QDir().mkpath(folder));
    // By hand, %2F is the slash, %25 the percent sign, %0A the line break and %C3%A9 the two UTF-8
    // bytes of the accented letter. The link must be decoded exactly once to give the folder's
    // name back.
    const QString url = QStringLiteral("corvaneview://new-folio?path=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(root())) +
                        QStringLiteral("%2F50%25%20%26%20more%3F%23%2B%0AS%C3%A9ance");
    gate.setSignedIn(true);
    const QStringList expected{QStringLiteral("new"), QStringLiteral("import:") + folder};
    commands->handleOpenURL(QUrl(url));
    EXPECT_EQ(opsCalled, expected) << "handed over a running instance";
    opsCalled.clear();
    // Here the link arrives as plain text instead of a QUrl, so it also goes through the parsing
    // of arguments and must come out the same.
    commands->openArguments({url});
    EXPECT_EQ(opsCalled, expected) << "on the command line of a new launch";
}

// While signed out there is one slot for a file to open later. Of the three files in this single
// call the picture is passed over, the first Folio takes the slot and the second is not kept.
TEST_F(FolioCommandsTest, HandedFilesParkTheFirstFolioOnly) {
    gate.setSignedIn(false);
    commands->openDocuments({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg")),
                             QUrl::fromLocalFile(QStringLiteral("/tmp/one.cvf")),
                             QUrl::fromLocalFile(QStringLiteral("/tmp/two.cvf"))});
    EXPECT_EQ(commands->pendingOpen().url(), QStringLiteral("/tmp/one.cvf"));
    commands->openPendingFolio();  // signed out: it stays parked
    EXPECT_EQ(commands->pendingOpen().url(), QStringLiteral("/tmp/one.cvf"));
    EXPECT_TRUE(opsCalled.isEmpty());

    // The sign-in takes the file out of the slot, asks first, then opens it.
    addUnsavedPhoto();
    // The answer has to be queued before the sign-in, because setSignedIn(true) itself starts the
    // open and the question comes up inside that call.
    prompter.answer(QStringLiteral("Don't Save"));
    gate.setSignedIn(true);
    // The slot is emptied as the open begins, so neither a second sign-in nor the call below can
    // open the file again.
    EXPECT_FALSE(commands->pendingOpen().url());
    EXPECT_EQ(opsCalled, QStringList{QStringLiteral("open:/tmp/one.cvf")});
    EXPECT_EQ(prompter.asked().value(0).informativeText,
              QStringLiteral("You have unsaved photo and cart work. Save it before opening this Folio?"));
    commands->openPendingFolio();  // empty slot: nothing
    EXPECT_EQ(opsCalled.size(), 1);
}

// Hands files in from inside a running open and records when each open begins and ends. If one
// began inside another, "open:" for the second file would come before "opened:" for the first.
TEST_F(FolioCommandsTest, FilesHandedInDuringAnOpenOpenAfterItInOrder) {
    // An open waits for its job with the event loop running: a file handed in by a later launch meanwhile
    // must open after it, not inside it (where the first open would finish last and win). Handed in twice
    // meanwhile, the later one is the one parked.
    QStringList handedDuringWait = {QStringLiteral("/tmp/two.cvf"), QStringLiteral("/tmp/three.cvf")};
    app::FolioFileOps ops = recordingOps();
    ops.openFolioPackage = [this, &handedDuringWait](const QString& path) {
        opsCalled.append(QStringLiteral("open:") + path);
        // The exchange empties the list before the first file is handed in. The open that follows
        // for three.cvf then finds nothing to hand in; with the list left full the opens would
        // never come to an end.
        for (const QString& handed : std::exchange(handedDuringWait, {}))
            commands->openDocuments({QUrl::fromLocalFile(handed)});
        opsCalled.append(QStringLiteral("opened:") + path);
        return store::FolioFileResult{};
    };
    commands = std::make_unique<FolioCommands>(std::move(ops), gate);
    commands->setStore(&store());
    // The file two.cvf appears nowhere: it was parked first and three.cvf, from a separate call,
    // took its place in the slot.
    const QStringList inOrder = {
        QStringLiteral("open:/tmp/one.cvf"),
        QStringLiteral("opened:/tmp/one.cvf"),
        QStringLiteral("open:/tmp/three.cvf"),
        QStringLiteral("opened:/tmp/three.cvf"),
    };

    // Handed in itself: the later one follows at once.
    commands->openDocuments({QUrl::fromLocalFile(QStringLiteral("/tmp/one.cvf"))});
    EXPECT_EQ(opsCalled, inOrder);

    // Chosen from the Open menu: the handed-in one follows once the command is over.
    opsCalled.clear();
    handedDuringWait = {QStringLiteral("/tmp/two.cvf"), QStringLiteral("/tmp/three.cvf")};
    chooser.openAnswer({QStringLiteral("/tmp/one.cvf")});
    commands->openFolioCommand();
    // When the menu command returns, only its own open has run. The parked file needs a turn of
    // the event loop, hence the wait before the full order is compared.
    EXPECT_EQ(opsCalled, inOrder.mid(0, 2));
    EXPECT_TRUE(test::waitUntil([&] { return opsCalled.size() == inOrder.size(); }));
    EXPECT_EQ(opsCalled, inOrder);
    EXPECT_TRUE(prompter.asked().isEmpty());
}

}  // namespace
