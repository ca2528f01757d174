// The product's audio backend against real files: made by ffmpeg in the test, played to a private sound
// server whose only output is a null sink, so that the test hears nothing and needs no sound card.
#include "slideshow/QtAudioBackend.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

namespace corvane::test {
namespace {

using slideshow::AudioPlayer;

class QtAudioBackendTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        ASSERT_FALSE(pulse.isEmpty()) << "the sound server of the audio tests is missing: install scripts/packages.txt";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty());
        // The server's socket path goes into a module argument, which stops at the first space.
        ASSERT_TRUE(m_runtime.isValid());
        const QString runtime = m_runtime.path();
        const QString socket = runtime + QStringLiteral("/native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), runtime);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(pulse,
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes", "-L",
                        "module-null-sink", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        ASSERT_TRUE(m_server.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socket); })) << serverLog().toStdString();
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << "sound server: " << serverLog().toStdString() << "\n";
        m_server.kill();
        m_server.waitForFinished();
        IsolatedTest::TearDown();
    }

    /// One second of a tone in `extension`'s format, made by ffmpeg.
    QString tone(const QString& extension) {
        const QString file = root() + QStringLiteral("/tone.") + extension;
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2", file});
        EXPECT_TRUE(ffmpeg.waitForFinished(30000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return file;
    }

    QString serverLog() { return QString::fromLocal8Bit(m_server.readAll()); }

    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/corvane-pulse-XXXXXX")};
    QProcess m_server;
};

TEST_F(QtAudioBackendTest, playsMp3M4aWavAndAiffToTheirEnd) {
    slideshow::QtAudioBackend backend;
    for (const QString extension : {"mp3", "m4a", "wav", "aiff"}) {
        SCOPED_TRACE(extension.toStdString());
        auto opened = backend.open(tone(extension));
        ASSERT_TRUE(opened) << opened.error().toStdString();
        AudioPlayer& player = **opened;
        bool finished = false;
        QString error;
        player.onFinished = [&] { finished = true; };
        player.onFailed = [&](const QString& text) { error = text; };
        player.setVolume(0.5);
        player.play();
        ASSERT_TRUE(waitUntil([&] { return player.duration() > 0 || !error.isEmpty(); }));
        EXPECT_NEAR(player.duration(), 1.0, 0.1);
        ASSERT_TRUE(waitUntil([&] { return finished || !error.isEmpty(); }));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_DOUBLE_EQ(player.volume(), 0.5);
    }
}

TEST_F(QtAudioBackendTest, aFileThatIsNotAudioFails) {
    slideshow::QtAudioBackend backend;
    EXPECT_FALSE(backend.open(root() + QStringLiteral("/missing.mp3")));

    const QString text = root() + QStringLiteral("/notes.mp3");
    writeFile(text, "not a song at all");
    auto opened = backend.open(text);
    ASSERT_TRUE(opened);
    QString error;
    (*opened)->onFailed = [&](const QString& message) { error = message; };
    (*opened)->play();
    EXPECT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
}

// The program's main chose the backend before any thread started: making one later changes no variable of the
// environment, which other threads read at any moment.
TEST(MediaBackendChoiceTest, makingTheBackendLeavesTheEnvironmentAlone) {
    const QStringList before = QProcess::systemEnvironment();
    slideshow::QtAudioBackend backend;
    EXPECT_EQ(QProcess::systemEnvironment(), before);
}

}  // namespace
}  // namespace corvane::test
