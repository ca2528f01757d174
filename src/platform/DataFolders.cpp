/*
 * Works out the data and backups folders from the environment and the system's standard locations,
 * and remembers each answer under a text key in one shared table. Public calls for fixed folders
 * go through location() to Locations::get, which runs a resolver only for a key it has not seen;
 * resolvers take over an earlier folder and create the current one. File paths and dataSubfolder
 * are built afresh on the remembered root.
 */
#include "platform/DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace corvane::platform {
namespace {

// "~/x" becomes the home path plus "/x", as mid(1) keeps the slash. A form such as "~name/x" is
// returned unchanged.
QString expandTilde(const QString& path) {
    if (path == QLatin1String("~")) return QDir::homePath();
    if (path.startsWith(QLatin1String("~/"))) return QDir::homePath() + path.mid(1);
    return path;
}

/// Moves `earlier` to `current` when only the earlier one exists; a failure leaves both as they were.
void takeOver(const QString& earlier, const QString& current) {
    if (QFileInfo::exists(earlier) && !QFileInfo::exists(current)) QDir().rename(earlier, current);
}

QString resolveDataRoot() {
    const QString env = qEnvironmentVariable("CORVANE_DATA_ROOT");
    if (!env.isEmpty()) {
        // A relative value is fixed against the working directory of this moment, so a later
        // change of directory does not move the data folder.
        const QString root = QDir::cleanPath(QFileInfo(expandTilde(env)).absoluteFilePath());
        QDir().mkpath(root);
        return root;
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString root = base + QStringLiteral("/Corvane View");
    // Must come before mkpath: once the new folder exists, takeOver does nothing and the earlier
    // data would stay behind.
    takeOver(base + QStringLiteral("/Velmora"), root);
    QDir().mkpath(root);
    return root;
}

// Only the path, with nothing moved or created, so that writtenFolders can ask whether the folder
// is there.
QString backupsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Corvane Backups");
}

QString resolveBackups() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = backupsPath();
    takeOver(documents + QStringLiteral("/Velmora Backups"), folder);
    QDir().mkpath(folder);
    return folder;
}

/// The resolved locations of one "process lifetime" (replaced only by resetForTesting).
class Locations {
public:
    // The resolver runs under the lock, so threads that ask for the same key at once get one
    // resolution and one folder move. The value is kept even if its folder could not be made, and
    // a later call does not create the folder again.
    QString get(const QString& key, QString (*resolve)(const QString&)) {
        std::lock_guard lock(m_mutex);  // recursive: a sub-folder resolves the root first
        auto it = m_values.find(key);
        if (it != m_values.end()) return it->second;
        QString value = resolve(key);
        m_values.emplace(key, value);
        return value;
    }

private:
    std::recursive_mutex m_mutex;
    std::map<QString, QString> m_values;
};

std::mutex g_instanceMutex;
std::shared_ptr<Locations> g_instance = std::make_shared<Locations>();

// Hands out a shared owner, so a caller still inside get() keeps its table alive while
// resetForTesting puts a new one in place.
std::shared_ptr<Locations> locations() {
    std::lock_guard lock(g_instanceMutex);
    return g_instance;
}

QString location(const QString& key, QString (*resolve)(const QString&)) {
    return locations()->get(key, resolve);
}

// The resolver is a plain function pointer and cannot capture `name`, so it reads it back from the
// key: "folder:music" without its first 7 characters is "music". The prefix also keeps these keys
// apart from "root" and "backups".
QString subfolder(const QString& name) {
    return location(QStringLiteral("folder:") + name, [](const QString& key) {
        const QString path = DataFolders::dataRoot() + QLatin1Char('/') + key.mid(7);
        QDir().mkpath(path);
        return path;
    });
}

}  // namespace

QString DataFolders::dataRoot() {
    return location(QStringLiteral("root"), [](const QString&) { return resolveDataRoot(); });
}

QString DataFolders::backupsFolder() {
    return location(QStringLiteral("backups"), [](const QString&) { return resolveBackups(); });
}

// Not remembered, unlike the fixed folders: each call runs mkpath, so a folder removed in the
// meantime is made again.
QString DataFolders::dataSubfolder(const QString& name) {
    const QString path = dataRoot() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

QString DataFolders::dataFile(const QString& name) { return dataRoot() + QLatin1Char('/') + name; }

QString DataFolders::cacheFolder() { return subfolder(QStringLiteral("cache")); }
QString DataFolders::musicFolder() { return subfolder(QStringLiteral("music")); }
QString DataFolders::framesFolder() { return subfolder(QStringLiteral("frames")); }
QString DataFolders::brandingFolder() { return subfolder(QStringLiteral("branding")); }
QString DataFolders::albumSwatchesFolder() { return subfolder(QStringLiteral("albumSwatches")); }
QString DataFolders::roomsFolder() { return subfolder(QStringLiteral("rooms")); }
QString DataFolders::cartFolder() { return subfolder(QStringLiteral("cart")); }
QString DataFolders::designsFolder() { return subfolder(QStringLiteral("designs")); }
QString DataFolders::syncHistoryFolder() { return subfolder(QStringLiteral("syncHistory")); }
QString DataFolders::libraryFile() { return dataFile(QStringLiteral("library.json")); }
QString DataFolders::globalsFile() { return dataFile(QStringLiteral("globals.json")); }

QStringList DataFolders::writtenFolders() {
    const QString root = dataRoot();
    QStringList folders{root};
    for (const QString& name :
         QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        folders.append(root + QLatin1Char('/') + name);
    // Asked of backupsPath first, because backupsFolder() would create the folder on its first
    // use.
    if (QFileInfo(backupsPath()).isDir()) folders.append(backupsFolder());
    return folders;
}

bool DataFolders::isLibraryFolder(const QString& folder) {
    static const QStringList library = {QStringLiteral("music"), QStringLiteral("branding"), QStringLiteral("frames"),
                                        QStringLiteral("rooms"), QStringLiteral("albumSwatches")};
    const QFileInfo info(folder);
    // Compares text, so `folder` must be spelled as writtenFolders spells it: with a closing slash
    // the file name is empty and the answer is false. A folder deeper down fails on its parent
    // path.
    return info.path() == dataRoot() && library.contains(info.fileName());
}

void DataFolders::resetForTesting() {
    std::lock_guard lock(g_instanceMutex);
    g_instance = std::make_shared<Locations>();
}

}  // namespace corvane::platform
