#pragma once
// What a write outside the data folder may leave if it is killed, noted while it runs, so that the next start clears
// it wherever it wrote: a Folio saved into a folder the person chose, an order's photos in its order folder, a
// slideshow movie. Such folders are the person's, which no start lists; a killed write's temporary file there (of
// hundreds of megabytes) would otherwise stay until the same file is written again.
//
// The one home of the journals that hold the notes: the data folder's "unfinishedWrites" folder, one journal
// ("<16 letters and digits>.journal") per process that noted a write, made on its first note and locked (flock) by
// that process while it lives. A note is one line appended to the journal and flushed to the disk before the write
// makes its first file; its end is one line appended once the write's files have their names or are gone (not
// flushed: a lost end only makes the start look for files that are no longer there), and the journal is emptied
// whenever no write of the process is under way. The start (clearUnfinishedWrites) reads each journal no living
// process holds, removes what its unended notes name, syncs those folders, then removes the journal.
//
// A note names, exactly, what the start may remove: in each of its folders, the files whose name temporaryPathBeside
// gave with the write's own token (never a target, never another write's file, never a name a person gives), and the
// files it lists by path, which the writer makes under a new unique name. Any thread; notes of several writes at
// once share the process's journal.

#include <QString>
#include <QStringList>

#include <memory>

namespace corvane::platform {

class UnfinishedWrite {
public:
    /// Notes a write that makes files named temporaryPathBeside(target, token()) in the folders `folders`, and makes
    /// the files `files` (new names of its own, removed whatever they hold). A note that cannot be written is one log
    /// line and the write goes on: only a kill of it would then leave its files behind.
    static UnfinishedWrite begin(const QStringList& folders, const QStringList& files = {});

    UnfinishedWrite() = default;
    UnfinishedWrite(UnfinishedWrite&& other) noexcept;
    UnfinishedWrite& operator=(UnfinishedWrite&& other) noexcept;
    UnfinishedWrite(const UnfinishedWrite&) = delete;
    UnfinishedWrite& operator=(const UnfinishedWrite&) = delete;
    /// Ends the note (end).
    ~UnfinishedWrite();

    /// The token the write gives temporaryPathBeside for every file it makes in the noted folders.
    const QString& token() const { return m_token; }
    /// Notes that the write is over: its files have their names or are gone. Once only; the destructor does it too.
    void end();

    struct Journal;

private:
    std::shared_ptr<Journal> m_journal;
    quint64 m_id = 0;
    QString m_token;
};

/// Removes what the writes noted in the journals of processes that are gone left behind (see above), then those
/// journals; a note whose file could not be removed (a folder that became read-only) is kept for the next start.
/// For the start of the application, before it writes. Gives how many files went.
int clearUnfinishedWrites();

/// The folder of the journals, made with the first journal.
QString unfinishedWritesFolder();

/// Drops this process's journal as a kill would: unlocked, its notes left as they are. Tests only.
void abandonUnfinishedWritesForTesting();

}  // namespace corvane::platform
