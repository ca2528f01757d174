#pragma once
// Where the application keeps its files: the data folder with its fixed sub-folders and files, and the
// backups folder in Documents. Every location is resolved once per process on first use (creating its
// folder then) and is the same for every later caller on any thread.

#include <QString>
#include <QStringList>

namespace corvane::platform {

class DataFolders {
public:
    /// The data folder: $CORVANE_DATA_ROOT (leading "~" expanded; empty counts as unset), else
    /// "Corvane View" in the generic data location, taking over an earlier "Velmora" folder once.
    static QString dataRoot();
    static QString cacheFolder();
    static QString musicFolder();
    static QString framesFolder();
    static QString brandingFolder();
    static QString albumSwatchesFolder();
    static QString roomsFolder();
    static QString cartFolder();
    static QString designsFolder();
    static QString syncHistoryFolder();
    static QString libraryFile();
    static QString globalsFile();
    /// "Corvane Backups" in Documents (never moved by CORVANE_DATA_ROOT), taking over "Velmora Backups" once.
    static QString backupsFolder();

    /// The folders the application writes files in that exist now: the data folder, each folder in it, and the
    /// backups folder once it is there. Nothing is created.
    static QStringList writtenFolders();
    /// Whether `folder` (as writtenFolders gives it) is one whose files the settings name: music, branding, frames,
    /// rooms or album swatches.
    static bool isLibraryFolder(const QString& folder);

    /// Data folder + name as a folder, created with its parents when missing (failure ignored).
    static QString dataSubfolder(const QString& name);
    /// Data folder + name; nothing is created.
    static QString dataFile(const QString& name);

    /// Forgets every resolved location so the next use resolves again. Tests only: each test runs with
    /// its own environment and expects the locations to follow it.
    static void resetForTesting();
};

}  // namespace corvane::platform
