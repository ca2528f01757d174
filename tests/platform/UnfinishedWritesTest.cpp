// The notes of unfinished writes: what a start removes after a kill (only what a note of a process that is gone
// names), and what it keeps (targets, other writes' files, look-alikes elsewhere, links, a living process's writes).
// The kill is stood in for by dropping this process's journal as a kill does; the tests of the writers kill for real.

#include "platform/AtomicWrite.h"
#include "platform/UnfinishedWrites.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::test {
namespace {

using platform::UnfinishedWrite;

class UnfinishedWrites : public IsolatedTest {
protected:
    void TearDown() override {
        platform::abandonUnfinishedWritesForTesting();
        IsolatedTest::TearDown();
    }
    /// Makes a file at `path` holding its own name; gives the path.
    QString file(const QString& path) {
        writeFile(path, QFileInfo(path).fileName().toUtf8());
        return path;
    }
    QStringList journals() const {
        return QDir(platform::unfinishedWritesFolder()).entryList({"*.journal"}, QDir::Files);
    }
};

TEST_F(UnfinishedWrites, aStartRemovesWhatAKilledWriteNotedAndNothingElse) {
    const QString order = root() + "/order";
    const QString sub = order + "/Yes";
    const QString elsewhere = root() + "/elsewhere";
    const QString movie = root() + "/tmp/velmora-show-1.mov";
    const UnfinishedWrite killed = UnfinishedWrite::begin({order, sub, root() + "/never-made"}, {movie});
    UnfinishedWrite ended = UnfinishedWrite::begin({order});
    const QStringList left = {file(platform::temporaryPathBeside(order + "/a.jpg", killed.token())),
                              file(platform::temporaryPathBeside(order + "/b.jpg", killed.token())),
                              file(platform::temporaryPathBeside(sub + "/a.jpg", killed.token())), file(movie)};
    const QStringList kept = {
        file(order + "/a.jpg"),                                                     // a target
        file(platform::temporaryPathBeside(order + "/c.jpg")),                      // another write's
        file(platform::temporaryPathBeside(order + "/c.jpg", ended.token())),       // a write that ended
        file(platform::temporaryPathBeside(elsewhere + "/a.jpg", killed.token())),  // a folder not noted
        file(order + "/.cv-" + killed.token() + ".tmp"),                            // the token, not the name's form
        file(root() + "/tmp/velmora-show-2.mov"),                                   // another movie
    };
    const QString person = file(root() + "/person.jpg");
    const QString link = platform::temporaryPathBeside(order + "/d.jpg", killed.token());
    ASSERT_TRUE(QFile::link(person, link));
    ended.end();
    ASSERT_EQ(journals().size(), 1);

    platform::abandonUnfinishedWritesForTesting();  // as a kill leaves them
    EXPECT_EQ(platform::clearUnfinishedWrites(), left.size());
    for (const QString& path : left) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept) EXPECT_EQ(readFile(path), QFileInfo(path).fileName()) << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link is never removed, nor followed";
    EXPECT_EQ(readFile(person), "person.jpg");
    EXPECT_EQ(journals(), QStringList());
}

TEST_F(UnfinishedWrites, aLivingWriteIsNeverClearedAndAnEndedOneIsForgotten) {
    const QString folder = root() + "/folios";
    UnfinishedWrite running = UnfinishedWrite::begin({folder});
    const QString mine = file(platform::temporaryPathBeside(folder + "/Viewing.cvf", running.token()));
    EXPECT_EQ(platform::clearUnfinishedWrites(), 0);
    EXPECT_TRUE(QFileInfo::exists(mine)) << "the process that noted it still lives";

    // Ended, then killed: its name taken by the file it wrote, nothing of it is looked for.
    running.end();
    const QString named = file(platform::temporaryPathBeside(folder + "/Viewing.cvf", running.token()));
    ASSERT_EQ(journals().size(), 1);
    EXPECT_EQ(QFileInfo(platform::unfinishedWritesFolder() + u'/' + journals()[0]).size(), 0)
        << "a journal with nothing under way is emptied";
    platform::abandonUnfinishedWritesForTesting();
    EXPECT_EQ(platform::clearUnfinishedWrites(), 0);
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_EQ(journals(), QStringList());
}

TEST_F(UnfinishedWrites, aNoteCutByTheKillIsPassedOverAndTheWholeOnesAreCleared) {
    const QString folder = root() + "/out";
    const UnfinishedWrite whole = UnfinishedWrite::begin({folder});
    const QString left = file(platform::temporaryPathBeside(folder + "/Show.mp4", whole.token()));
    ASSERT_EQ(journals().size(), 1);
    const QString journal = platform::unfinishedWritesFolder() + u'/' + journals()[0];
    platform::abandonUnfinishedWritesForTesting();
    QFile cut(journal);
    ASSERT_TRUE(cut.open(QIODevice::Append));
    cut.write(R"({"note":"9","token":"abcd1234","folders":[")");
    cut.close();

    EXPECT_EQ(platform::clearUnfinishedWrites(), 1);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(journals(), QStringList());
}

}  // namespace
}  // namespace corvane::test
