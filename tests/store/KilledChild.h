#pragma once
// A write killed as kill -9 kills it: one test of this program runs in a child process, on the data folder of the test
// that starts it, and kills itself (SIGKILL) at the moment it stands for, leaving on the disk exactly what a killed
// application leaves. The child's test skips itself unless it runs as such a child.

#include "platform/DataFolders.h"
#include "support/EventWaits.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>
#include <map>

namespace corvane::test {

/// Set in the child's environment: the data folder it writes in, and what the starting test passes it.
inline constexpr const char* kKilledChildDataRoot = "CORVANE_KILLED_CHILD_DATA_ROOT";

/// Runs the test `childTest` ("Suite.case") of this program as a child on the data folder `dataRoot`, with `values`
/// added to its environment; true once it ended killed (by itself or otherwise), false when it ended on its own.
inline bool runKilledChild(const QString& childTest, const QString& dataRoot,
                           const std::map<QString, QString>& values = {}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKilledChildDataRoot), dataRoot);
    for (const auto& [key, value] : values) env.insert(key, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + childTest});
    if (!child.waitForStarted(kPatienceMs)) return false;
    child.waitForFinished(-1);
    return child.exitStatus() == QProcess::CrashExit;
}

/// In the child: whether it runs as one; when it does, its data folder is the starting test's from now on.
inline bool takeKilledChildDataRoot() {
    const QByteArray root = qgetenv(kKilledChildDataRoot);
    if (root.isEmpty()) return false;
    qputenv("CORVANE_DATA_ROOT", root);
    platform::DataFolders::resetForTesting();
    return true;
}

/// In the child: the end, as a kill -9 ends it.
[[noreturn]] inline void killThisProcess() {
    std::raise(SIGKILL);
    for (;;) {
    }
}

}  // namespace corvane::test
