#pragma once
// Files and preferences that belong with one new "globals.json" (the sync base and the change date that
// describe the settings a sync gave the store). They are written on the save queue right after it, through a
// journal ("globals.after.json") written first: a process stopped between the settings file and the writes
// that belong with it leaves the journal, and the next start completes them when "globals.json" is the file
// the journal names, or drops them when it is not. So the settings file and what describes it never part.
// Plain values and functions; the save queue's thread and start-up.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace corvane::platform {
class Preferences;
}

namespace corvane::store {

struct AfterGlobalsWrites {
    /// Whole files of the data folder, each by its bare name.
    std::vector<std::pair<QString, QByteArray>> files;
    /// Preferences ("vmv." keys) and their values.
    std::vector<std::pair<QString, QString>> preferences;
    /// Where `preferences` go; null: the document's own. A start completes them in the document's own.
    platform::Preferences* preferenceStore = nullptr;

    bool empty() const { return files.empty() && preferences.empty(); }
};

/// "globals.after.json" in the data folder.
QString afterGlobalsJournalFile();
/// Writes the journal of `writes`, which belong with the settings file whose bytes are `globals`; false when it
/// could not be written (the caller then writes nothing that belongs with it).
bool writeAfterGlobalsJournal(const QByteArray& globals, const AfterGlobalsWrites& writes);
/// Performs `writes`: each file replaced whole (a name that is not a bare name is passed over), each preference
/// set in `preferences`, which are then written to their file.
void performAfterGlobalsWrites(const AfterGlobalsWrites& writes, platform::Preferences& preferences);
/// Start-up, before anything writes "globals.json": completes a journal left behind when "globals.json" holds
/// the bytes it names, and removes it either way. True when it completed one.
bool completeAfterGlobalsJournal(platform::Preferences& preferences);

}  // namespace corvane::store
