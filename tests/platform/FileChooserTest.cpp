// Where open and save panels start: in the folder last used for their kind of file, else in the user's
// Pictures, Music or Documents folder, never in the program's working folder.
#include "platform/FileChooser.h"

#include "platform/Preferences.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using platform::FileKind;

class FileChooserTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        for (const char* folder : {"Pictures", "Music", "Documents"}) QDir().mkpath(home() + QLatin1Char('/') + folder);
    }

    /// A folder made under the test's home.
    QString folder(const QString& name) const {
        const QString path = home() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    /// The folder the next open panel for `kind` is shown (cancelled).
    QString openedIn(FileKind kind) {
        platform::OpenRequest request;
        request.kind = kind;
        files.openAnswer({});
        files.chooseToOpen(request);
        return files.openRequests().last().directory;
    }

    platform::ScriptedFileChooser files;
};

TEST_F(FileChooserTest, eachKindStartsInItsStandardFolderThenWhereItWasLastUsed) {
    const struct {
        FileKind kind;
        const char* standard;
        const char* key;
    } rows[] = {
        {FileKind::photos, "Pictures", "vmv.lastFolder.photos"},
        {FileKind::rooms, "Pictures", "vmv.lastFolder.rooms"},
        {FileKind::swatches, "Pictures", "vmv.lastFolder.swatches"},
        {FileKind::branding, "Pictures", "vmv.lastFolder.branding"},
        {FileKind::songs, "Music", "vmv.lastFolder.songs"},
        {FileKind::folios, "Documents", "vmv.lastFolder.folios"},
        {FileKind::albums, "Documents", "vmv.lastFolder.albums"},
        {FileKind::exports, "Documents", "vmv.lastFolder.exports"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(platform::lastFolderKey(row.kind), QLatin1String(row.key));
        const QString standard = home() + QLatin1Char('/') + QLatin1String(row.standard);
        EXPECT_EQ(openedIn(row.kind), standard);
        EXPECT_FALSE(platform::Preferences::standard().contains(QLatin1String(row.key))) << "a cancel is no use";

        // A file chosen in a folder: the next panel of the kind starts there, whether it opens or saves.
        const QString shoot = folder(QStringLiteral("used/") + QLatin1String(row.key));
        platform::OpenRequest open;
        open.kind = row.kind;
        files.openAnswer({shoot + QStringLiteral("/a.jpg"), folder(QStringLiteral("elsewhere")) + "/b.jpg"});
        files.chooseToOpen(open);
        EXPECT_EQ(openedIn(row.kind), shoot);
        platform::SaveRequest save;
        save.kind = row.kind;
        files.saveAnswer(std::nullopt);
        files.chooseToSave(save);
        EXPECT_EQ(files.saveRequests().last().directory, shoot);

        // A chosen folder counts as used where it was chosen (its parent), and so does a file saved.
        const QString target = folder(QStringLiteral("saved/") + QLatin1String(row.key));
        files.saveAnswer(target + QStringLiteral("/Order.pdf"));
        files.chooseToSave(save);
        EXPECT_EQ(openedIn(row.kind), target);
        files.openAnswer({folder(QStringLiteral("shoots/") + QLatin1String(row.key) + QStringLiteral("/Family"))});
        files.chooseToOpen(open);
        EXPECT_EQ(openedIn(row.kind), home() + QStringLiteral("/shoots/") + QLatin1String(row.key));
    }
    EXPECT_NE(openedIn(FileKind::photos), openedIn(FileKind::rooms)) << "each kind keeps its own folder";
}

TEST_F(FileChooserTest, aFolderThatIsGoneOrMissingFallsBackAndAnAskedFolderWins) {
    // The last folder deleted (a drive unplugged): the standard folder again.
    const QString card = folder(QStringLiteral("card/DCIM"));
    platform::OpenRequest request;
    request.kind = FileKind::photos;
    files.openAnswer({card + QStringLiteral("/IMG_0001.jpg")});
    files.chooseToOpen(request);
    ASSERT_EQ(openedIn(FileKind::photos), card);
    QDir(card).removeRecursively();
    EXPECT_EQ(openedIn(FileKind::photos), home() + QStringLiteral("/Pictures"));

    // No standard folder on this computer: the home folder, as for a panel of no particular kind.
    QDir(home() + QStringLiteral("/Music")).removeRecursively();
    EXPECT_EQ(openedIn(FileKind::songs), QDir::homePath());
    EXPECT_EQ(openedIn(FileKind::other), QDir::homePath());
    platform::OpenRequest other;
    files.openAnswer({card + QStringLiteral("/x.jpg")});
    files.chooseToOpen(other);
    EXPECT_EQ(openedIn(FileKind::other), QDir::homePath()) << "nothing is remembered for no kind";

    // A folder the caller names is shown as it is.
    request.directory = folder(QStringLiteral("asked"));
    files.openAnswer({});
    files.chooseToOpen(request);
    EXPECT_EQ(files.openRequests().last().directory, request.directory);
}

}  // namespace
}  // namespace corvane::test
