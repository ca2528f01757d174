// The PNG of a saved design (never named when it could not be written) and the check whether a photo's
// original is still there.
#include "support/TestEnvironment.h"

#include "support/DiskFaults.h"

#include "model/ImageItem.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/folio/StoreFiles.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

namespace corvane::test {
namespace {

using StoreFilesTest = IsolatedTest;

TEST_F(StoreFilesTest, designPicturesAreWrittenAsPngInTheDesignsFolder) {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);

    const auto named = store::saveDesignThumbnail(image);
    ASSERT_TRUE(named);
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^design-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$"))
                    .match(*named)
                    .hasMatch())
        << named->toStdString();
    const QImage back(platform::DataFolders::designsFolder() + QLatin1Char('/') + *named, "PNG");
    EXPECT_EQ(back.size(), image.size());

    EXPECT_EQ(store::saveDesignThumbnail(image, QStringLiteral("Mine.png")), QStringLiteral("Mine.png"));
    EXPECT_TRUE(QFileInfo::exists(platform::DataFolders::designsFolder() + QStringLiteral("/Mine.png")));

    // A stored name is a name in the designs folder, never a path of its own.
    EXPECT_FALSE(store::saveDesignThumbnail(image, QStringLiteral("../escaped.png")));
    EXPECT_FALSE(QFileInfo::exists(platform::DataFolders::dataRoot() + QStringLiteral("/escaped.png")));
    EXPECT_FALSE(store::saveDesignThumbnail(QImage()));
}

TEST_F(StoreFilesTest, aDesignPictureThatCouldNotBeWrittenIsNotNamed) {
    FullDisk disk;
    ASSERT_TRUE(disk.ready());
    qputenv("CORVANE_DATA_ROOT", (disk.path() + QStringLiteral("/data")).toUtf8());
    platform::DataFolders::resetForTesting();
    const QString designs = platform::DataFolders::designsFolder();
    QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    ASSERT_EQ(store::saveDesignThumbnail(picture, QStringLiteral("design-kept.png")),
              QStringLiteral("design-kept.png"));
    const QByteArray before = readFile(designs + QStringLiteral("/design-kept.png"));
    ASSERT_TRUE(disk.fill());

    platform::LogCapture log;
    picture.fill(Qt::darkRed);
    EXPECT_FALSE(store::saveDesignThumbnail(picture));
    EXPECT_FALSE(store::saveDesignThumbnail(picture, QStringLiteral("design-kept.png")));
    EXPECT_EQ(readFile(designs + QStringLiteral("/design-kept.png")), before);
    EXPECT_EQ(QDir(designs).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("design-kept.png")});
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Corvane: saveDesignThumbnail failed: Could not write “design-kept.png”: No space left on device")))
        << log.lines().join(u'\n').toStdString();
}

// A drawing of a design's picture is written whole beside the file it is to become and takes its place only when
// chosen: then the new name lasts through a power cut (the folder is synced after the rename), and nothing is left
// beside it.
TEST_F(StoreFilesTest, aCommittedDesignPictureTakesItsNameLastingly) {
    const QString designs = platform::DataFolders::designsFolder();
    const QString target = designs + QStringLiteral("/design-A.png");
    writeFile(target, "an older picture");
    QImage picture(30, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    const auto staged = store::stageDesignPicture(picture, target);
    ASSERT_TRUE(staged);
    EXPECT_EQ(readFile(target), "an older picture");

    const FolderSyncs syncs;
    ASSERT_TRUE(store::commitDesignPicture(*staged));
    EXPECT_EQ(syncs.folders(), QStringList{QFileInfo(designs).canonicalFilePath()});
    EXPECT_EQ(QImage(target).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(QDir(designs).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("design-A.png")});
}

TEST_F(StoreFilesTest, anOriginalExistsOnlyWhenItsPathNamesSomething) {
    ImageItem item;
    EXPECT_FALSE(store::originalFileExists(item));
    item.originalPath = root() + QStringLiteral("/shoot/IMG_1.jpg");
    EXPECT_FALSE(store::originalFileExists(item));
    writeFile(item.originalPath, "jpeg");
    EXPECT_TRUE(store::originalFileExists(item));
}

}  // namespace
}  // namespace corvane::test
