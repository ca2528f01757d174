// One running instance: a second process hands its arguments to the first, which acts on them as if they
// had been given to it: a Folio file given by a relative path is parked under its full path, and a
// new-folio link starts a new Folio from its folder.
#include "ShellFixture.h"
#include "app/shell/SingleInstance.h"
#include "support/EventWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using app::SingleInstance;

const char* kChildServer = "CORVANE_TEST_INSTANCE_SERVER";
const char* kChildShoot = "CORVANE_TEST_INSTANCE_SHOOT";

// Runs only inside the child process the two-process test starts: it is the "second launch", started in
// a folder of its own, handing a Folio file by relative path and a new-folio link.
TEST(SingleInstanceChild, HandsArgumentsToTheRunningInstance) {
    if (qEnvironmentVariableIsEmpty(kChildServer)) GTEST_SKIP() << "runs as the second process only";
    const QString link = QStringLiteral("corvaneview://new-folio?path=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(qEnvironmentVariable(kChildShoot)));
    const QStringList handed = SingleInstance::absoluteArguments({QStringLiteral("Client One.cvf"), link});
    ASSERT_TRUE(SingleInstance(qEnvironmentVariable(kChildServer)).handOff(handed, 10000));
}

class SingleInstanceTest : public ShellTest {};

TEST_F(SingleInstanceTest, ASecondLaunchStartsANewFolioInTheRunningInstance) {
    const QString launchFolder = root() + QStringLiteral("/elsewhere");
    const QString shoot = root() + QStringLiteral("/Smith shoot");
    QDir().mkpath(launchFolder);
    QDir().mkpath(shoot);
    const QString name = root() + QStringLiteral("/instance.sock");

    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    app::FolioCommands folio(recordingOps(), gate);
    folio.setStore(&store());
    QObject::connect(&first, &SingleInstance::argumentsReceived,
                     [&folio](const QStringList& handed) { folio.openArguments(handed); });
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildServer), name);
    env.insert(QString::fromLatin1(kChildShoot), shoot);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(launchFolder);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.HandsArgumentsToTheRunningInstance")});
    ASSERT_TRUE(child.waitForStarted(test::kPatienceMs));
    while (child.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        child.waitForFinished(20);
    }
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    ASSERT_EQ(received.size(), 1);

    // The path is the second launch's, not the running instance's working folder.
    EXPECT_EQ(opsCalled, (QStringList{QStringLiteral("new"), QStringLiteral("import:") + shoot,
                                      QStringLiteral("open:") + launchFolder + QStringLiteral("/Client One.cvf")}));
}

TEST(SingleInstance, NoRunningInstanceMeansNoHandOff) {
    QTemporaryDir dir;
    SingleInstance lonely(dir.filePath(QStringLiteral("nobody.sock")));
    EXPECT_FALSE(lonely.handOff({QStringLiteral("x")}, 500));
    // A socket file left behind by a crashed run does not stop the next one from listening.
    const QString stale = dir.filePath(QStringLiteral("stale.sock"));
    IsolatedTest::writeFile(stale, "left over");
    SingleInstance next(stale);
    EXPECT_TRUE(next.listen());
}

TEST(SingleInstance, OnlyFilePathsAreMadeAbsolute) {
    const QString here = QDir::currentPath();
    const QStringList given{QStringLiteral("a.cvf"), QStringLiteral("/abs/b.cvf"),
                            QStringLiteral("corvaneview://new-folio?path=%2Ftmp"), QStringLiteral("file:///c.cvf"),
                            QStringLiteral("odd:name.cvf")};
    const QStringList expected{here + QStringLiteral("/a.cvf"), QStringLiteral("/abs/b.cvf"),
                               QStringLiteral("corvaneview://new-folio?path=%2Ftmp"), QStringLiteral("file:///c.cvf"),
                               here + QStringLiteral("/odd:name.cvf")};
    EXPECT_EQ(SingleInstance::absoluteArguments(given), expected);
}

}  // namespace
}  // namespace corvane::test
