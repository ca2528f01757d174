// Whether the open Folio holds changes its Folio file lacks, across a relaunch: the working Folio comes back
// from "library.json" at every start, and so must the knowledge that part of it was never written to the file.
#include "FolioFixture.h"

#include "jobs/Job.h"

#include <QDir>

#include <functional>

namespace corvane::test {
namespace {

class UnsavedChangesTest : public FolioTest {};

TEST_F(UnsavedChangesTest, changesTheFolioFileLacksAreStillUnsavedAfterARelaunch) {
    using Steps = std::function<void(store::FolioDocument&, const ImageItem& photo, const QString& file)>;
    // An ASSERT inside a lambda leaves only that lambda, so after a failed save the row's
    // remaining steps still run.
    const auto save = [](store::FolioDocument& s, const QString& file) { ASSERT_TRUE(s.saveFolio(file)); };
    const auto decide = [](store::FolioDocument& s, const ImageItem& photo) {
        s.photoLibrary().setDecision(Decision::no, {photo.id});
    };
    struct Row {
        const char* name;
        Steps steps;
        bool unsaved;  ///< the relaunched store knows of changes its Folio file lacks
    };
    const Row rows[] = {
        {"saved, then a decision",
         [&](store::FolioDocument& s, const ImageItem& photo, const QString& file) {
             save(s, file);
             decide(s, photo);
         },
         true},
        {"saved, then a cart line",
         [&](store::FolioDocument& s, const ImageItem&, const QString& file) {
             save(s, file);
             s.orderBook().addCustomLine();
         },
         true},
        {"saved, then the customer's name typed",
         [&](store::FolioDocument& s, const ImageItem&, const QString& file) {
             save(s, file);
             s.orderBook().setActiveCustomerName(QStringLiteral("Ann"));
         },
         true},
        {"saved, then a save that failed",
         [&](store::FolioDocument& s, const ImageItem& photo, const QString& file) {
             save(s, file);
             decide(s, photo);
             const QString blocked = file + QStringLiteral(".blocked");
             // A folder standing at the target path makes this save fail. The earlier good save
             // must remain the current Folio file, which the check after the relaunch confirms for
             // this row too.
             QDir().mkpath(blocked);
             EXPECT_FALSE(s.saveFolio(blocked));
         },
         true},
        {"saved and left alone", [&](store::FolioDocument& s, const ImageItem&, const QString& file) { save(s, file); },
         false},
        {"a decision, then saved",
         [&](store::FolioDocument& s, const ImageItem& photo, const QString& file) {
             decide(s, photo);
             save(s, file);
         },
         false},
        {"a decision, then the file opened again",
         [&](store::FolioDocument& s, const ImageItem& photo, const QString& file) {
             save(s, file);
             decide(s, photo);
             // Opening the file replaces the working Folio with the saved one, so the decision is
             // gone and nothing is left that the file lacks.
             ASSERT_TRUE(s.openFolioPackage(file));
         },
         false},
        {"a decision, then autosaved",
         [&](store::FolioDocument& s, const ImageItem& photo, const QString& file) {
             save(s, file);
             decide(s, photo);
             // Moving the last autosave back a day makes one due now. The work is left in pending
             // jobs, which are finished below so that its result is in before the row quits.
             s.setLastAutosave(Date::fromDateTime(QDateTime::currentDateTime().addDays(-1)));
             s.autosaveIfDue();
             for (const auto& job : s.pendingFolioJobs()) job->finish();
         },
         false},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = makeDocument();
        // The working Folio of the row before comes back when the store is made, so each row
        // begins by replacing it with a new one.
        store->newFolio();
        const ImageItem photo = makePhoto(QStringLiteral("one.jpg"));
        store->photoLibrary().setItems({photo});
        // Each row has a file of its own, from Viewing1.cvf to Viewing8.cvf, so no row finds what
        // another saved.
        const QString file = folioPath(QStringLiteral("Viewing%1.cvf").arg(++number));
        row.steps(*store, photo, file);
        // Quitting with "Don't Save": the working files are written, the Folio file is not.
        store->flushPendingSave();
        // Read before the store goes, so that a wrong answer below can be told apart: wrong
        // already at quitting, or lost in the relaunch.
        const bool unsavedAtQuit = store->folioDirty();
        // The old store has to be gone before the next is made. A plain assignment would build the
        // new one first, while the old one still existed.
        store.reset();

        store = makeDocument();
        EXPECT_EQ(store->currentFolioURL(), file);
        // The photo shows that the working Folio really came back, so a "nothing unsaved" answer
        // can't come from an empty one.
        EXPECT_EQ(store->photoLibrary().items().size(), 1u);
        EXPECT_EQ(unsavedAtQuit, row.unsaved);
        EXPECT_EQ(store->folioDirty(), row.unsaved);
    }
}

}  // namespace
}  // namespace corvane::test
