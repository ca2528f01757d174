#pragma once
// Test isolation: every test gets its own temporary home, XDG folders, data folder (CORVANE_DATA_ROOT),
// Documents folder (where backups go) and preferences file, so no test reads or writes a real user's files.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace corvane::test {

class IsolatedTest : public ::testing::Test {
public:
    /// Writes `bytes` to `path` (parents created); fails the test when it cannot.
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

protected:
    void SetUp() override;
    void TearDown() override;

    /// Root of this test's private folders.
    QString root() const;
    /// The data folder the application uses in this test.
    QString dataRoot() const;
    /// The home folder of this test ($HOME).
    QString home() const;
private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

/// Points HOME, the XDG folders, CORVANE_DATA_ROOT and the preferences at folders under `root`, and forgets
/// every resolved data location. Used by IsolatedTest and once by the test main for the whole process.
void isolateEnvironment(const QString& root, bool setDataRoot = true);

}  // namespace corvane::test
