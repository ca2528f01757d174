// What a Make run or a video export killed with kill -9 left where it wrote (the order folder the person chose, the
// export's folder, the temporary folder) is gone after the next start, and nothing of the person's goes with it.
// Each kill is real: the writer runs in a child process that kills itself mid-write (KilledChild.h).

#include "ExportFixture.h"
#include "KilledChild.h"
#include "StoreFixture.h"
#include "jobs/Job.h"
#include "jobs/ProgressSink.h"
#include "make/export/ExportRun.h"
#include "make/order/MakeRunner.h"
#include "platform/AtomicWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace corvane::test {
namespace {

namespace MR = corvane::make::MakeRunner;

constexpr int kOrdered = 40;  ///< photos in the killed order, every one ordered
constexpr int kChosen = 10;   ///< of them marked Yes, copied again into "Yes"

/// The hidden temporary files directly in `folder`.
QStringList temporariesIn(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (platform::isTemporaryName(name)) names << name;
    return names;
}

/// Every file under `folder`, relative to it, sorted; hidden files included.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

/// The child's progress: killed once `folder` holds `count` of the run's copies waiting for their names.
class KillOnceStaged : public jobs::ProgressSink {
public:
    KillOnceStaged(QString folder, int count) : m_folder(std::move(folder)), m_count(count) {}
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setStatus(const QString&) override {}
    bool isCanceled() const override {
        if (temporariesIn(m_folder).size() >= m_count) killThisProcess();
        return false;
    }

private:
    QString m_folder;
    int m_count;
};

// The child of the Make test: copies the order and is killed halfway through its "Yes" folder.
TEST(KilledMakeChild, copiesUntilKilled) {
    if (!takeKilledChildDataRoot()) GTEST_SKIP() << "runs only as the child of a killed write's test";
    MR::CopyRequest request;
    request.sourceFolder = qEnvironmentVariable("CORVANE_CHILD_SOURCE");
    request.destination = qEnvironmentVariable("CORVANE_CHILD_DESTINATION");
    request.subfolderKeys = {"yes"};
    for (int i = 0; i < kOrdered; ++i) {
        ImageItem photo;
        photo.filename = QString("%1.jpg").arg(i);
        photo.decision = i < kChosen ? Decision::yes : Decision::undecided;
        request.orderedIDs.insert(photo.id);
        request.photos.push_back(photo);
    }
    QObject context;
    jobs::JobOptions options;
    options.progress = std::make_shared<KillOnceStaged>(request.destination + "/Yes", kChosen / 2);
    auto job = jobs::start(
        &context, [request](jobs::Job& job) { return MR::copyOrderedImages(request, &job); },
        [](std::expected<MR::Result, MR::CopyError>) {}, options);
    job->finish();
    FAIL() << "the run ended before the kill";
}

/// The child's progress of an export: killed once the movie is being rendered.
class KillWhileRendering : public make::ExportProgress {
public:
    void setStatus(const QString&) override {}
    void setProgress(double share) override {
        if (share > 0.2) killThisProcess();
    }
    bool isCanceled() const override { return false; }
};

class KilledExportChild : public ExportFixture {};

// The child of the export test: renders a show into the folders it is given and is killed while rendering.
TEST_F(KilledExportChild, rendersUntilKilled) {
    if (qEnvironmentVariableIsEmpty(kKilledChildDataRoot)) GTEST_SKIP() << "runs only as a killed write's child";
    make::ExportRequest request = plainShow(qEnvironmentVariable("CORVANE_CHILD_OUTPUT"));
    make::ExportEnvironment environment;
    environment.temporaryFolder = qEnvironmentVariable("CORVANE_CHILD_TEMPORARY");
    ASSERT_TRUE(takeKilledChildDataRoot());
    KillWhileRendering progress;
    const auto result = make::runExport(request, progress, environment);
    FAIL() << "the export ended before the kill";
}

class KilledWrites : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
    }
    /// A file of the person's beside what the kill left: named as a temporary file of `target`'s is (by another
    /// write, or a copy of a folder), which no note of the killed write names. (`target` is none of the killed
    /// write's own: a write clears its own target's leftovers as it starts.)
    QString lookAlikeOf(const QString& target) {
        const QString path = platform::temporaryPathBeside(target);
        writeFile(path, "the person's");
        return path;
    }
};

TEST_F(KilledWrites, aStartClearsWhatAKilledMakeLeftInTheOrderFolderAndNothingElse) {
    const QString source = root() + "/shoot";
    const QString order = root() + "/orders/Ann Order";
    const QString elsewhere = root() + "/elsewhere";
    for (int i = 0; i < kOrdered; ++i) writeFile(QString("%1/%2.jpg").arg(source).arg(i), QByteArray(20000, 'p'));
    writeFile(order + "/0.jpg", "an earlier copy, which the killed run never replaced");
    writeFile(order + "/notes.txt", "the person's");
    const QString besideTheTarget = lookAlikeOf(order + "/notes.txt");
    const QString inAnotherFolder = lookAlikeOf(elsewhere + "/0.jpg");

    ASSERT_TRUE(runKilledChild("KilledMakeChild.copiesUntilKilled", dataRoot(),
                               {{"CORVANE_CHILD_SOURCE", source}, {"CORVANE_CHILD_DESTINATION", order}}));
    // As the kill left it: every ordered photo and half of "Yes" waiting under a temporary name.
    ASSERT_EQ(temporariesIn(order).size(), std::size_t(kOrdered) + 1);
    ASSERT_EQ(temporariesIn(order + "/Yes").size(), std::size_t(kChosen / 2));

    const auto store = makeDocument();  // the next start
    QStringList expected = {".corvane-order", "0.jpg", "notes.txt", QFileInfo(besideTheTarget).fileName()};
    expected.sort();
    EXPECT_EQ(filesUnder(order), expected);
    EXPECT_EQ(readFile(order + "/0.jpg"), "an earlier copy, which the killed run never replaced");
    EXPECT_EQ(readFile(besideTheTarget), "the person's");
    EXPECT_EQ(readFile(inAnotherFolder), "the person's");
}

TEST_F(KilledWrites, aStartClearsWhatAKilledExportLeftInBothItsFoldersAndNothingElse) {
    const QString outputs = root() + "/out";
    const QString temporary = root() + "/tmp";
    const QString output = outputs + "/Show.mp4";
    writeFile(output, "the movie of an earlier export");
    const QString besideTheTarget = lookAlikeOf(outputs + "/Other.mp4");
    const QString otherMovie = temporary + "/" + make::temporaryMovieName();
    writeFile(otherMovie, "another export's movie, which the killed one never named");

    ASSERT_TRUE(runKilledChild("KilledExportChild.rendersUntilKilled", dataRoot(),
                               {{"CORVANE_CHILD_OUTPUT", output}, {"CORVANE_CHILD_TEMPORARY", temporary}}));
    ASSERT_EQ(temporariesIn(outputs).size(), 2u) << "the killed export's file, and the look-alike";
    ASSERT_EQ(QDir(temporary).entryList(QDir::Files).size(), 2u) << "the killed export's movie, and another";

    const auto store = makeDocument();  // the next start
    EXPECT_EQ(filesUnder(outputs), (QStringList{QFileInfo(besideTheTarget).fileName(), "Show.mp4"}));
    EXPECT_EQ(readFile(output), "the movie of an earlier export");
    EXPECT_EQ(filesUnder(temporary), QStringList{QFileInfo(otherMovie).fileName()});
}

}  // namespace
}  // namespace corvane::test
