// What the window tells of the Folio's files: a working-file save that fails shows "Save failed" in the sidebar
// with its reason and one alert per run of failures, until a save succeeds; a start that took the Folio from its
// newer Folio file says so once somebody is signed in.
#include "ShellFixture.h"

#include "app/shell/Sidebar.h"
#include "platform/DataFolders.h"
#include "store/core/SaveQueue.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace corvane;
using platform::DataFolders;

namespace {

class SaveNoticesTest : public test::WindowTest {
protected:
    /// A folder where "library.json" should be: no file can take its place.
    static void blockLibraryFile() {
        QFile::remove(DataFolders::libraryFile());
        ASSERT_TRUE(QDir().mkpath(DataFolders::libraryFile() + QStringLiteral("/held")));
    }
    static void unblockLibraryFile() { ASSERT_TRUE(QDir(DataFolders::libraryFile()).removeRecursively()); }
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
    blockLibraryFile();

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

    unblockLibraryFile();
    changeAndSave();
    EXPECT_TRUE(status()->text().startsWith(QStringLiteral("Saved: "))) << status()->text().toStdString();
    // A failure after a save that succeeded is a new one, and told again.
    blockLibraryFile();
    changeAndSave();
    ASSERT_TRUE(test::waitUntil([&] { return prompter.asked().size() == 2; }));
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
