// The pictures a Folio unpacks are on the disk before their names are: after a power cut, a working copy never
// names an empty display copy that the next save would carry. A disk that cannot flush them fails the unpacking,
// and no picture takes its name.
#include "support/DiskFaults.h"

#include "store/folio/FolioArchive.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class FolioExtractFlushTest : public IsolatedTest {};

TEST_F(FolioExtractFlushTest, unpackedPicturesTakeTheirNamesOnlyOnceTheyAreOnTheDisk) {
    const QString source = root() + QStringLiteral("/source/");
    const QString unpacked = root() + QStringLiteral("/unpacked");
    QDir().mkpath(unpacked);
    std::vector<QString> paths;
    std::vector<store::folio::AssetExtraction> plan;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("P%1_thumb.jpg").arg(i);
        writeFile(source + name, QByteArray(2000 + i, char('a' + i)));
        paths.push_back(source + name);
        plan.push_back({name, unpacked + u'/' + name, store::folio::AssetRole::thumbnail});
    }
    const QString folio = root() + QStringLiteral("/Viewing.cvf");
    ASSERT_TRUE(store::folio::writeFolioArchive("{}", paths, folio, nullptr, plan));
    const auto reader = store::folio::FolioArchiveReader::open(folio);
    ASSERT_TRUE(reader.has_value()) << reader.error().detail.toStdString();

    {
        const FlushesRefusedIn refused(unpacked);
        const auto failed = (*reader)->extract(plan);
        ASSERT_FALSE(failed.has_value());
        EXPECT_EQ(failed.error().error, store::folio::ArchiveError::writeFailed);
        EXPECT_TRUE(QDir(unpacked).isEmpty(QDir::Files | QDir::Hidden | QDir::System)) << "nothing named, nothing left";
    }
    const auto done = (*reader)->extract(plan);
    ASSERT_TRUE(done.has_value()) << done.error().detail.toStdString();
    for (const store::folio::AssetExtraction& asset : plan)
        EXPECT_EQ(readFile(asset.target), readFile(source + asset.name)) << asset.name.toStdString();
    EXPECT_EQ(QDir(unpacked).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

}  // namespace
}  // namespace corvane::test
