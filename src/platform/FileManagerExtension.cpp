#include "platform/FileManagerExtension.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

#include <unistd.h>

#ifndef CORVANE_NAUTILUS_EXTENSION_DIR
#define CORVANE_NAUTILUS_EXTENSION_DIR ""
#endif

namespace corvane::platform {

namespace {

const QString kModuleName = QStringLiteral("libcorvane-view-nautilus.so");

/// Runs `program` with `arguments` (no shell) and returns its standard output, or nothing when it could not
/// start or failed.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted() || !process.waitForFinished(-1)) return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SystemFileManagerExtension final : public FileManagerExtension {
public:
    bool isFileManager() const override {
        // The desktop's handler of folders names the file manager; without xdg-mime, Files being there is
        // the best sign.
        if (const auto handler = run(QStringLiteral("xdg-mime"), {"query", "default", "inode/directory"});
            handler && !handler->trimmed().isEmpty())
            return handler->toLower().contains("nautilus");
        return !QStandardPaths::findExecutable(QStringLiteral("nautilus")).isEmpty();
    }

    bool isInstalled() const override {
        if (!QFile::exists(installedPath())) return false;
        // An older copy from an earlier build counts as not installed, so "Enable" replaces it.
        return !QFile::exists(builtPath()) || contents(installedPath()) == contents(builtPath());
    }

    bool isRunning() const override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && bus.interface() &&
               bus.interface()->isServiceRegistered(QStringLiteral("org.gnome.Nautilus")).value();
    }

    bool install() override {
        if (installedPath().isEmpty() || !QFile::exists(builtPath())) return false;
        const QStringList copy{"install", "-D", "-m644", builtPath(), installedPath()};
        // Files reads extensions only from its system folder: another user needs the administrator's consent.
        const bool copied = geteuid() == 0 ? run(copy.first(), copy.mid(1)).has_value()
                                           : run(QStringLiteral("pkexec"), copy).has_value();
        return copied && isInstalled();
    }

    bool restart() override { return run(QStringLiteral("nautilus"), {"-q"}).has_value(); }

private:
    static QString builtPath() { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + kModuleName; }
    static QString installedPath() {
        const QString folder = QStringLiteral(CORVANE_NAUTILUS_EXTENSION_DIR);
        return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kModuleName;
    }
};

}  // namespace

std::unique_ptr<FileManagerExtension> systemFileManagerExtension() {
    return std::make_unique<SystemFileManagerExtension>();
}

}  // namespace corvane::platform
