#include "store/core/SyncDiskFiles.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace corvane::store {

QString heldSyncItemsFile() { return platform::DataFolders::dataFile(QStringLiteral("syncHeld.json")); }

QString heldSyncItemsBeforeFile() { return platform::DataFolders::dataFile(QStringLiteral("syncHeld.before.json")); }

QString afterGlobalsJournalFile() { return platform::DataFolders::dataFile(QStringLiteral("globals.after.json")); }

QString keptAfterGlobalsJournalFile() {
    return platform::DataFolders::dataFile(QStringLiteral("globals.after.kept.json"));
}

QString syncBaseFile() { return platform::DataFolders::dataFile(QStringLiteral("syncBase.json")); }

QString syncBaseAsideFile() { return platform::DataFolders::dataFile(QStringLiteral("syncBaseSetAside.json")); }

QString syncBaseStandInFile() { return platform::DataFolders::dataFile(QStringLiteral("syncBaseStandIn.json")); }

QString syncRowWriteFile() { return platform::DataFolders::dataFile(QStringLiteral("syncRowWrite.json")); }

namespace {

/// Logs a change of the sync's files that may not outlast a power cut: its folder could not be synced.
void logUnsynced(const QString& what, const QString& path, const QString& unsynced) {
    if (!unsynced.isEmpty())
        platform::logLine(QStringLiteral("Corvane: ") + what + QStringLiteral(" of ") + QFileInfo(path).fileName() +
                          QStringLiteral(" may not outlast a power cut: ") + unsynced);
}

}  // namespace

bool removeLastingly(const QString& path) {
    QString unsynced;
    if (!platform::removeLastingly(path, &unsynced)) {
        if (QFileInfo::exists(path))
            platform::logLine(QStringLiteral("Corvane: could not remove ") + QFileInfo(path).fileName());
        return false;
    }
    logUnsynced(QStringLiteral("the removal"), path, unsynced);
    return true;
}

bool renameLastingly(const QString& from, const QString& to) {
    QString unsynced;
    if (auto renamed = platform::renameLastingly(from, to, &unsynced); !renamed) {
        errno = renamed.error();
        return false;
    }
    logUnsynced(QStringLiteral("the rename"), to, unsynced);
    return true;
}

void removeWhatALandedBaseReplaces() {
    removeLastingly(syncBaseAsideFile());
    removeLastingly(keptAfterGlobalsJournalFile());
    removeLastingly(afterGlobalsJournalFile());
    removeLastingly(syncBaseStandInFile());
}

}  // namespace corvane::store
