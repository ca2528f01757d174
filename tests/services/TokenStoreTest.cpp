// The token store where no secret service runs (as on a server or in CI): tokens go to a file only the
// user can read, the log says so once, a later run reads them back, tokens left in plain preferences are
// taken over and removed, and clearing removes every copy.
#include "ScriptedServer.h"
#include "platform/Log.h"
#include "services/KeychainTokenStore.h"
#include "support/DiskFaults.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;
using namespace corvane::services;

namespace {

class KeychainTokenStoreTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        test::IsolatedTest::SetUp();
        // No session bus: the secret service cannot be reached, whatever this machine runs.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root().toUtf8() + "/no-bus");
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
    }
    std::unique_ptr<KeychainTokenStore> makeDocument(const QString& file = {}) {
        return std::make_unique<KeychainTokenStore>(file.isEmpty() ? fallbackFile() : file, m_prefs.get(),
                                                    QStringLiteral("Corvane View Tests"));
    }
    QString fallbackFile() const { return root() + QStringLiteral("/config/Corvane View Tokens.json"); }
    static void load(KeychainTokenStore& store) {
        auto task = store.load();
        ASSERT_TRUE(test::finish(task));
    }
    static void settle(KeychainTokenStore& store) {
        ASSERT_TRUE(test::waitUntil([&] { return !store.isWriting(); }));
    }

    std::unique_ptr<platform::Preferences> m_prefs;
};

const SessionTokens kTokens{QStringLiteral("access-1"), QStringLiteral("refresh-1")};

}  // namespace

TEST_F(KeychainTokenStoreTest, WithoutASecretServiceTheTokensLiveInAPrivateFile) {
    platform::LogCapture log;
    auto store = makeDocument();
    load(*store);
    EXPECT_FALSE(store->tokens().has_value());
    EXPECT_TRUE(store->usesFallbackFile());

    store->store(kTokens);
    settle(*store);
    ASSERT_TRUE(QFileInfo::exists(fallbackFile()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fallbackFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_TRUE(test::IsolatedTest::readFile(fallbackFile()).contains("refresh-1"));

    // A second write and a later run change nothing about that, and the log says it once.
    store->store({QStringLiteral("access-2"), QStringLiteral("refresh-2")});
    settle(*store);
    auto later = makeDocument();
    load(*later);
    EXPECT_EQ(later->tokens(), (SessionTokens{QStringLiteral("access-2"), QStringLiteral("refresh-2")}));
    int mentions = 0;
    for (const QString& line : log.lines()) mentions += line.startsWith(QStringLiteral("Corvane: keychain failed: "));
    EXPECT_LE(mentions, 1);
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("refresh-")));

    later->clear();
    EXPECT_FALSE(later->tokens().has_value());
    EXPECT_FALSE(QFileInfo::exists(fallbackFile()));
    settle(*later);
    auto afterSignOut = makeDocument();
    load(*afterSignOut);
    EXPECT_FALSE(afterSignOut->tokens().has_value());
}

// A sign-in that does not fit on the disk leaves the file with the last one whole (private as before) and
// the log says why; the next one that fits is written.
TEST_F(KeychainTokenStoreTest, OnAFullDiskTheFileKeepsTheLastSignInAndTheLogSaysWhy) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    const QString file = disk.path() + QStringLiteral("/Corvane View Tokens.json");
    auto store = makeDocument(file);
    load(*store);
    store->store(kTokens);
    settle(*store);
    const QByteArray before = test::IsolatedTest::readFile(file);
    ASSERT_TRUE(before.contains("refresh-1"));
    ASSERT_TRUE(disk.fill());

    platform::LogCapture log;
    store->store({QStringLiteral("access-2"), QStringLiteral("refresh-2")});
    settle(*store);
    EXPECT_EQ(test::IsolatedTest::readFile(file), before);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Corvane: storeTokens failed: Could not write “Corvane View Tokens.json”: No space left on device")))
        << log.lines().join(u'\n').toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    disk.release();
    store->store({QStringLiteral("access-3"), QStringLiteral("refresh-3")});
    settle(*store);
    auto later = makeDocument(file);
    load(*later);
    EXPECT_EQ(later->tokens(), (SessionTokens{QStringLiteral("access-3"), QStringLiteral("refresh-3")}));
}

TEST_F(KeychainTokenStoreTest, TokensInPlainPreferencesAreTakenOverAndRemoved) {
    m_prefs->setValue(QStringLiteral("vmv.auth.accessToken"), kTokens.accessToken);
    m_prefs->setValue(QStringLiteral("vmv.auth.refreshToken"), kTokens.refreshToken);
    auto store = makeDocument();
    load(*store);
    EXPECT_EQ(store->tokens(), kTokens);
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("vmv.auth.accessToken")));
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("vmv.auth.refreshToken")));
    settle(*store);
    auto later = makeDocument();
    load(*later);
    EXPECT_EQ(later->tokens(), kTokens);
}

TEST_F(KeychainTokenStoreTest, ClearingRemovesLeftoversInPlainPreferences) {
    auto store = makeDocument();
    load(*store);
    store->store(kTokens);
    m_prefs->setValue(QStringLiteral("vmv.auth.refreshToken"), QStringLiteral("stale"));
    store->clear();
    settle(*store);
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("vmv.auth.refreshToken")));
    EXPECT_FALSE(QFileInfo::exists(fallbackFile()));
}

TEST_F(KeychainTokenStoreTest, AWriteBeforeLoadingEndsIsNotUndoneByTheLoad) {
    auto first = makeDocument();
    load(*first);
    first->store(kTokens);
    settle(*first);

    auto store = makeDocument();
    auto loading = store->load();
    const SessionTokens fresh{QStringLiteral("access-new"), QStringLiteral("refresh-new")};
    store->store(fresh);
    ASSERT_TRUE(test::finish(loading));
    EXPECT_EQ(store->tokens(), fresh);
    settle(*store);
    auto later = makeDocument();
    load(*later);
    EXPECT_EQ(later->tokens(), fresh);
}
