// Whole-file writes on a small file system that is full: the file stays as it was last written whatever
// the size of the new one, nothing of the attempt is left, and the failure names the file and the reason.
// Then what a replacement keeps of the file it replaces.
#include "platform/AtomicWrite.h"

#include "support/DiskFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;
using platform::FileAccess;
using platform::writeFileAtomically;

namespace {

class AtomicWriteTest : public test::IsolatedTest {
protected:
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static mode_t modeOf(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

// Every amount of room from none to enough: the new file whole, or the old one as it was.
TEST_F(AtomicWriteTest, OnAFullDiskTheFileStaysAsItWasAndTheFailureSaysWhy) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    constexpr qint64 kPage = 4096;
    const struct Row {
        const char* name;
        std::optional<QByteArray> old;  ///< none: no file yet
        qsizetype newSize;
        FileAccess access;
    } rows[] = {
        // Under 16 KB a buffered writer keeps the bytes until it closes the file, and that last flush failed
        // unnoticed.
        {"a small file", QByteArray(402, 'o'), 400, FileAccess::asReplaced},
        {"a file larger than any buffer", QByteArray(20000, 'o'), 40000, FileAccess::asReplaced},
        {"a new file", std::nullopt, 400, FileAccess::asReplaced},
        {"a private file", QByteArray(120, 'o'), 130, FileAccess::ownerOnly},
    };
    const QString path = disk.path() + QStringLiteral("/library.json");
    for (const Row& row : rows) {
        const QByteArray next(row.newSize, 'n');
        const qint64 pagesNeeded = (row.newSize + kPage - 1) / kPage;
        for (qint64 pages = 0; pages <= pagesNeeded; ++pages) {
            SCOPED_TRACE(std::string(row.name) + ", room for " + std::to_string(pages) + " pages");
            QFile::remove(path);
            if (row.old) {
                ASSERT_TRUE(writeFileAtomically(path, *row.old));
            }
            const QStringList before = entries(disk.path());
            ASSERT_TRUE(disk.fill(pages * kPage));

            const auto written = writeFileAtomically(path, next, row.access);
            disk.release();
            if (pages == pagesNeeded) {
                EXPECT_TRUE(written);
                EXPECT_EQ(readFile(path), next);
                continue;
            }
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error(), QStringLiteral("Could not write “library.json”: No space left on device"));
            if (row.old)
                EXPECT_EQ(readFile(path), *row.old);
            else
                EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(entries(disk.path()), before) << "no temporary file is left";
        }
    }
}

TEST_F(AtomicWriteTest, AReplacedFileKeepsItsModeAndItsLinksAndAPrivateOneIsTheOwnersAlone) {
    const QString path = root() + QStringLiteral("/kept.json");
    writeFile(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(modeOf(path), 0640u);

    ASSERT_TRUE(writeFileAtomically(path, "secret", FileAccess::ownerOnly));
    EXPECT_EQ(modeOf(path), 0600u);
    const QString fresh = root() + QStringLiteral("/fresh.json");
    ASSERT_TRUE(writeFileAtomically(fresh, "secret", FileAccess::ownerOnly));
    EXPECT_EQ(modeOf(fresh), 0600u);

    // A link is written through, as an edit in place would be: the link stays, its target is replaced.
    const QString link = root() + QStringLiteral("/link.json");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(writeFileAtomically(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(path), "through the link");

    const auto missingFolder = writeFileAtomically(root() + QStringLiteral("/none/x.json"), "x");
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.error(), QStringLiteral("Could not write “x.json”: No such file or directory"));
}

}  // namespace

// A copy under a new name is there whole or not at all, and never takes the place of a file: on a disk with room
// for part of it, nothing of it is left and the original stays; under a name already taken, the file there stays.
TEST_F(AtomicWriteTest, ACopyUnderANewNameIsWholeOrNotThereAndNeverReplacesAFile) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    const QString from = disk.path() + QStringLiteral("/Oak%20Wood.jpg");
    const QString to = disk.path() + QStringLiteral("/Oak Wood.jpg");
    const QByteArray picture(300'000, 'p');
    ASSERT_TRUE(writeFileAtomically(from, picture));
    const QStringList before = entries(disk.path());

    ASSERT_TRUE(disk.fill(100 * 1024));
    const auto cut = platform::copyWithoutReplacing(from, to);
    disk.release();
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error(), QStringLiteral("Could not write “Oak Wood.jpg”: No space left on device"));
    EXPECT_EQ(entries(disk.path()), before) << "nothing under the new name, no temporary file";
    EXPECT_EQ(readFile(from), picture);

    ASSERT_TRUE(platform::copyWithoutReplacing(from, to));
    EXPECT_EQ(readFile(to), picture);
    EXPECT_EQ(readFile(from), picture);

    ASSERT_TRUE(writeFileAtomically(to, "the person's own"));
    EXPECT_FALSE(platform::copyWithoutReplacing(from, to));
    EXPECT_EQ(readFile(to), "the person's own");
    EXPECT_EQ(entries(disk.path()).size(), 2) << "no temporary file";
}
