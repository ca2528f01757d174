// Writing a file whole at a destination: a new name or a regular file is written; a link, a folder or a pipe
// in the destination's place is refused and nothing is written through it; no temporary file is ever left.
#include "platform/DestinationFile.h"
#include "support/FileSizeCap.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike; the
// checks here compare with text that is not empty.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Every entry of `folder`, hidden ones included, sorted by character code.
QStringList entriesOf(const QString& folder) {
    // Hidden and System are needed for the checks to see everything: a leftover temporary may have
    // a dot name, and pipes and dangling links are listed only with System.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

}  // namespace

TEST(DestinationFile, writesNewNamesAndFilesButNeverThroughWhatStandsThere) {
    // Writes go to the first folder and the links lead to the second, so anything written through
    // a link shows up there as a changed or an added file.
    QTemporaryDir dir, outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    const auto at = [&dir](const QString& name) { return dir.filePath(name); };
    const QString victim = outside.filePath(QStringLiteral("victim.pdf"));
    ASSERT_TRUE(putFile(victim, "the other folder's file"));
    ASSERT_TRUE(putFile(at("old.pdf"), "earlier"));
    // Owner only, narrower than a new file usually gets, so that the later check can tell kept
    // permissions from default ones.
    ASSERT_TRUE(QFile::setPermissions(at("old.pdf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(victim, at("link.pdf")));
    // Its target does not exist, and a check that follows links would take the name for free;
    // writing would then create not-yet.pdf in the other folder.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("not-yet.pdf")), at("dangling.pdf")));
    ASSERT_TRUE(QFile::link(outside.path(), at("folder-link.pdf")));
    ASSERT_TRUE(QDir().mkpath(at("folder.pdf")));
    ASSERT_TRUE(test::makeFifo(at("pipe.pdf")));
    // 246 letters and the four of ".pdf" stay under the usual limit of 255 bytes for a name, but
    // leave only five for whatever a temporary name adds to it.
    const QString longName = QString(246, QLatin1Char('n')) + QStringLiteral(".pdf");  // 250 bytes

    const struct Row {
        QString name;
        std::optional<QString> refusal;
    } rows[] = {
        {QStringLiteral("new.pdf"), std::nullopt},
        {QStringLiteral("old.pdf"), std::nullopt},
        {longName, std::nullopt},
        {QStringLiteral("link.pdf"),
         QStringLiteral("“\u2068link.pdf\u2069” is a link to another place; nothing was written through it.")},
        {QStringLiteral("dangling.pdf"),
         QStringLiteral("“\u2068dangling.pdf\u2069” is a link to another place; nothing was written through it.")},
        {QStringLiteral("folder-link.pdf"),
         QStringLiteral("“\u2068folder-link.pdf\u2069” is a link to another place; nothing was written through it.")},
        {QStringLiteral("folder.pdf"),
         QStringLiteral("“\u2068folder.pdf\u2069” is not a regular file; nothing was written in its place.")},
        {QStringLiteral("pipe.pdf"),
         QStringLiteral("“\u2068pipe.pdf\u2069” is not a regular file; nothing was written in its place.")},
    };
    {
        // A regression that opened the pipe would wait for a writer: the watchdog ends the wait and says so.
        const test::PipeWatchdog watchdog({at("pipe.pdf")});
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name.toStdString());
            const auto written = platform::writeDestinationFile(at(row.name), "new bytes");
            ASSERT_EQ(written.has_value(), !row.refusal);
            if (row.refusal) {
                // `refused` tells a destination turned down for what stands there from a write
                // that failed, as in the next test.
                EXPECT_TRUE(written.error().refused);
                EXPECT_EQ(written.error().text, *row.refusal);
            } else {
                EXPECT_EQ(contentsOf(at(row.name)), "new bytes");
            }
        }
        EXPECT_FALSE(watchdog.fired());
    }
    // The replaced file keeps its permissions; what the links lead to is untouched, and nothing appeared there.
    EXPECT_EQ(QFileInfo(at("old.pdf")).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(contentsOf(victim), "the other folder's file");
    // Still the victim alone: the dangling link was not used to create its target.
    EXPECT_EQ(entriesOf(outside.path()), QStringList{QStringLiteral("victim.pdf")});
    EXPECT_TRUE(QFileInfo(at("link.pdf")).isSymLink());
    struct stat pipe {};
    // lstat looks at the entry itself and does not open it, so the check cannot hang on the pipe.
    ASSERT_EQ(::lstat(QFile::encodeName(at("pipe.pdf")).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    QStringList expected;
    for (const Row& row : rows) expected << row.name;
    expected.sort();
    // The folder must hold exactly the names of the rows: a temporary left behind would be one too
    // many, a lost link or pipe one too few.
    EXPECT_EQ(entriesOf(dir.path()), expected);
}

TEST(DestinationFile, aFailedOrDiscardedWriteLeavesTheDestinationAndNoTemporary) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("order.xml"));
    ASSERT_TRUE(putFile(path, "earlier"));
    {
        // The cap is 4096 bytes and the write 65536, so it breaks off part of the way. The block
        // ends the cap before the writes that follow.
        const test::FileSizeCap full(4 << 10);
        const auto written = platform::writeDestinationFile(path, QByteArray(64 << 10, 'x'));
        ASSERT_FALSE(written.has_value());
        EXPECT_FALSE(written.error().refused);
        EXPECT_FALSE(written.error().text.isEmpty());
    }
    {
        // The new bytes go to a temporary until commit(), so letting the object go has to remove
        // that file and leave the destination alone.
        auto file = platform::DestinationFile::create(path);
        ASSERT_TRUE(file.has_value());
        (*file)->device().write("half");
    }  // dropped without commit
    EXPECT_EQ(contentsOf(path), "earlier");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("order.xml")});

    // Something put in the destination's place while the file is written is not replaced.
    auto file = platform::DestinationFile::create(path);
    ASSERT_TRUE(file.has_value());
    (*file)->device().write("late");
    // The swap comes after create() has accepted the destination, so only a second look in
    // commit() can notice the folder now standing there.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    const auto committed = (*file)->commit();
    ASSERT_FALSE(committed.has_value());
    EXPECT_TRUE(committed.error().refused);
    // The one entry is now the folder. `file` is still in scope here, so the temporary has to be
    // gone when the refused commit() returns, not only when the object is destroyed.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("order.xml")});

    // A missing parent folder is a failure; it is not made on the way.
    EXPECT_FALSE(platform::writeDestinationFile(dir.filePath(QStringLiteral("missing/order.xml")), "x").has_value());
}

TEST(DestinationFile, aWriteClearsWhatAKilledWriteOfTheSameFileLeftBesideIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("Ann.pdf"));
    // A file put under the name a write would use for its temporary stands for one cut short by a
    // kill.
    const QString killed = platform::temporaryPathBeside(target);
    const QString another = platform::temporaryPathBeside(dir.filePath(QStringLiteral("Bob.pdf")));
    ASSERT_TRUE(putFile(killed, "the start of a PDF") && putFile(another, "the start of a PDF"));
    ASSERT_TRUE(platform::writeDestinationFile(target, "the whole PDF"));
    // The leftover of Bob.pdf stays, because clearing goes by the target: a write of Ann.pdf must
    // not remove what belongs to another file. Its name is read from the path rather than spelled
    // out, hence the sort.
    QStringList expected{QStringLiteral("Ann.pdf"), QFileInfo(another).fileName()};
    expected.sort();
    EXPECT_EQ(entriesOf(dir.path()), expected);
}
