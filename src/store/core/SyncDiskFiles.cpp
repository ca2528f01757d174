#include "store/core/SyncDiskFiles.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

/// Syncs the folder of `path`, which a removal or rename changed; a failure is logged.
void syncFolderAfter(const QString& what, const QString& path) {
    if (auto synced = platform::syncFolderOf(path); !synced)
        platform::logLine(QStringLiteral("Corvane: ") + what + QStringLiteral(" of ") + QFileInfo(path).fileName() +
                          QStringLiteral(" may not outlast a power cut: ") + synced.error());
}

}  // namespace

bool removeLastingly(const QString& path) {
    if (!QFile::remove(path)) {
        if (QFileInfo::exists(path))
            platform::logLine(QStringLiteral("Corvane: could not remove ") + QFileInfo(path).fileName());
        return false;
    }
    syncFolderAfter(QStringLiteral("the removal"), path);
    return true;
}

bool renameLastingly(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
    syncFolderAfter(QStringLiteral("the rename"), to);
    return true;
}

void removeWhatALandedBaseReplaces() {
    removeLastingly(syncBaseAsideFile());
    removeLastingly(keptAfterGlobalsJournalFile());
    removeLastingly(afterGlobalsJournalFile());
    removeLastingly(syncBaseStandInFile());
}

}  // namespace corvane::store
