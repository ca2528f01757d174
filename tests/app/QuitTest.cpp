// Quitting while a Folio is being saved: the save and the closing backup are finished before the process
// ends, and a launch meanwhile neither hands its files to the quitting instance nor starts beside it on the
// same data folder: it waits until the first process has ended.
#include "ShellFixture.h"
#include "app/shell/SessionEnd.h"
#include "app/shell/SingleInstance.h"
#include "platform/DataFolders.h"
#include "store/folio/FolioReader.h"
#include "support/EventWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using app::SingleInstance;

const char* kRole = "CORVANE_QUIT_CHILD";
const char* kServer = "CORVANE_QUIT_SERVER";
const char* kData = "CORVANE_QUIT_DATA";
const char* kMarks = "CORVANE_QUIT_MARKS";
constexpr int kPhotos = 40;

QString mark(const char* name) { return qEnvironmentVariable(kMarks) + QLatin1Char('/') + QLatin1String(name); }
QString folioFile() { return qEnvironmentVariable(kMarks) + QStringLiteral("/Viewing.cvf"); }

void useDataFolder() {
    qputenv("CORVANE_DATA_ROOT", qgetenv(kData));
    platform::DataFolders::resetForTesting();
}

// The running instance, in a process of its own: it starts quitting, sees a later launch turned away, saves
// its Folio as the quit prompt's "Save" does, and ends the session the way closing the window does.
TEST(QuitChild, firstInstanceQuitsWhileSaving) {
    if (qEnvironmentVariable(kRole) != QLatin1String("first")) GTEST_SKIP() << "runs as the quitting instance only";
    useDataFolder();
    const QString data = qEnvironmentVariable(kData);
    ASSERT_EQ(SingleInstance(qEnvironmentVariable(kServer)).handOffOrClaim({}, data, 10000),
              SingleInstance::Launch::claimed);
    SingleInstance instance(qEnvironmentVariable(kServer));
    ASSERT_TRUE(instance.listen());
    int taken = 0;
    bool turnedAway = false;
    QObject::connect(&instance, &SingleInstance::argumentsReceived, [&] { ++taken; });
    QObject::connect(&instance, &SingleInstance::handOffRefused, [&] { turnedAway = true; });

    platform::Preferences prefs(data + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::StoreHooks hooks;
    hooks.preferences = &prefs;
    store::FolioDocument store(hooks);
    std::vector<ImageItem> items(kPhotos);
    QByteArray picture(2 << 20, Qt::Uninitialized);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
    for (ImageItem& item : items) {
        item.displayPath =
            platform::DataFolders::cacheFolder() + u'/' + json::uuidText(item.id) + QStringLiteral("_display.jpg");
        IsolatedTest::writeFile(item.displayPath, picture);
    }
    store.photoLibrary().setItems(items);

    instance.stopTakingHandOffs();
    IsolatedTest::writeFile(mark("quitting"), {});
    ASSERT_TRUE(waitUntil([&] { return turnedAway; })) << "the later launch never knocked";
    store.startSaveFolio(folioFile());
    app::finishSession(store, instance);
    EXPECT_TRUE(store.pendingFolioJobs().empty());
    EXPECT_EQ(QDir(platform::DataFolders::backupsFolder()).entryList({QStringLiteral("*.cvf")}, QDir::Files).size(), 1)
        << "the closing backup is written";
    EXPECT_EQ(taken, 0) << "a quitting instance takes nothing";
    IsolatedTest::writeFile(mark("ended"), {});
}

// The later launch: it must not be handed to the quitting instance, and may claim the data folder only once
// that instance has ended.
TEST(QuitChild, laterLaunchWaitsForTheQuittingOne) {
    if (qEnvironmentVariable(kRole) != QLatin1String("second")) GTEST_SKIP() << "runs as the later launch only";
    const auto launch = SingleInstance(qEnvironmentVariable(kServer))
                            .handOffOrClaim({folioFile()}, qEnvironmentVariable(kData), 120000);
    ASSERT_EQ(launch, SingleInstance::Launch::claimed);
    EXPECT_TRUE(QFileInfo::exists(mark("ended"))) << "claimed while the first instance was still working";
    IsolatedTest::writeFile(mark("claimed"), {});
}

class QuitTest : public ShellTest {
protected:
    QProcess* startChild(const char* role) {
        auto* child = new QProcess;
        children.emplace_back(child);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRole), QString::fromLatin1(role));
        env.insert(QString::fromLatin1(kServer), root() + QStringLiteral("/instance.sock"));
        env.insert(QString::fromLatin1(kData), root() + QStringLiteral("/shared-data"));
        env.insert(QString::fromLatin1(kMarks), root());
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        const QString test = QStringLiteral("QuitChild.") + (QLatin1String(role) == QLatin1String("first")
                                                                 ? QStringLiteral("firstInstanceQuitsWhileSaving")
                                                                 : QStringLiteral("laterLaunchWaitsForTheQuittingOne"));
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
        EXPECT_TRUE(child->waitForStarted(test::kPatienceMs));
        return child;
    }
    std::vector<std::unique_ptr<QProcess>> children;
};

TEST_F(QuitTest, quittingDuringASaveLosesNothingAndALaunchMeanwhileWaits) {
    QProcess* first = startChild("first");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(root() + QStringLiteral("/quitting")); }))
        << first->readAll().toStdString();
    QProcess* second = startChild("second");
    ASSERT_TRUE(first->waitForFinished(120000));
    ASSERT_TRUE(second->waitForFinished(120000));
    const QString firstOutput = QString::fromUtf8(first->readAll());
    const QString secondOutput = QString::fromUtf8(second->readAll());
    EXPECT_EQ(first->exitCode(), 0) << firstOutput.toStdString();
    EXPECT_EQ(second->exitCode(), 0) << secondOutput.toStdString();
    EXPECT_FALSE(firstOutput.contains(QStringLiteral("[  SKIPPED ]"))) << firstOutput.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/claimed"))) << secondOutput.toStdString();

    // The save the quitting instance was asked for is complete.
    const auto saved = store::readFolioPackage(root() + QStringLiteral("/Viewing.cvf"), 2560);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->folio.items.size(), std::size_t(kPhotos));
}

}  // namespace
}  // namespace corvane::test
