#include "support/TestEnvironment.h"

#include "platform/DataFolders.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane::test {

void isolateEnvironment(const QString& root, bool setDataRoot) {
    const QString home = root + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/Documents"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    if (setDataRoot)
        qputenv("CORVANE_DATA_ROOT", (root + QStringLiteral("/data")).toUtf8());
    else
        qunsetenv("CORVANE_DATA_ROOT");
    platform::Preferences::setStandardFile(root + QStringLiteral("/preferences.ini"));
    platform::DataFolders::resetForTesting();
}

void IsolatedTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    isolateEnvironment(m_dir->path());
}

void IsolatedTest::TearDown() {
    // Preferences still being written behind would land in (or recreate) the folder being removed.
    platform::Preferences::syncAll();
    platform::DataFolders::resetForTesting();
    m_dir.reset();
}

QString IsolatedTest::root() const { return m_dir->path(); }
QString IsolatedTest::dataRoot() const { return m_dir->path() + QStringLiteral("/data"); }
QString IsolatedTest::home() const { return m_dir->path() + QStringLiteral("/home"); }

void IsolatedTest::writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray IsolatedTest::readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace corvane::test
