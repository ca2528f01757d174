// One running instance: a second process hands its arguments to the first and is told they were taken.
#include "app/shell/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using corvane::app::SingleInstance;

namespace {

const char* kChildServer = "CORVANE_TEST_INSTANCE_SERVER";

// Runs only inside the child process the two-process test starts: it is the "second launch".
TEST(SingleInstanceChild, HandsArgumentsToTheRunningInstance) {
    if (qEnvironmentVariableIsEmpty(kChildServer)) GTEST_SKIP() << "runs as the second process only";
    SingleInstance second(qEnvironmentVariable(kChildServer));
    const QStringList handed{QStringLiteral("/tmp/Client One.cvf"),
                             QStringLiteral("corvaneview://new-folio?path=%2Ftmp%2Fshoot")};
    ASSERT_TRUE(second.handOff(handed, 10000));
}

TEST(SingleInstance, SecondProcessHandsItsArgumentsOver) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("instance.sock"));
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildServer), name);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.HandsArgumentsToTheRunningInstance")});
    ASSERT_TRUE(child.waitForStarted(10000));
    while (child.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        child.waitForFinished(20);
    }
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].toStringList(),
              (QStringList{QStringLiteral("/tmp/Client One.cvf"), QStringLiteral("corvaneview://new-folio?path=%2Ftmp%2Fshoot")}));
}

TEST(SingleInstance, NoRunningInstanceMeansNoHandOff) {
    QTemporaryDir dir;
    SingleInstance lonely(dir.filePath(QStringLiteral("nobody.sock")));
    EXPECT_FALSE(lonely.handOff({QStringLiteral("x")}, 500));
    // A socket file left behind by a crashed run does not stop the next one from listening.
    const QString stale = dir.filePath(QStringLiteral("stale.sock"));
    corvane::test::IsolatedTest::writeFile(stale, "left over");
    SingleInstance next(stale);
    EXPECT_TRUE(next.listen());
}

}  // namespace
